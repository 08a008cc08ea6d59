/*
 * Keeps the service's lasting state in SQL tables, with the same queries serving SQLite and
 * PostgreSQL. Init has to run first, since the other methods expect its tables. A method borrows a
 * connection from the database for its own duration and holds no state between calls. Where
 * callers could race, the test and the change are one statement, and whether a row comes back
 * tells who won. Times are passed in by the caller, so the expiry checks here use the caller's
 * clock.
 */
#include "server/Store.h"

namespace cloud {
namespace {
// Run in this order at each Init, so each statement has to be harmless when repeated. IF NOT
// EXISTS leaves an existing table as it is: a column added here does not reach a database that
// already has the table. The primary keys and the unique email are also the targets of the ON
// CONFLICT clauses below, which fail without them.
const char* const kTables[] = {
    "CREATE TABLE IF NOT EXISTS accounts (id TEXT PRIMARY KEY, email TEXT NOT NULL UNIQUE, created_at BIGINT NOT NULL)"
    "%keyed",
    // Codes live minutes: the table of one code per address goes, its rows with it.
    "DROP TABLE IF EXISTS codes",
    "CREATE TABLE IF NOT EXISTS code_requests (request TEXT PRIMARY KEY, email TEXT NOT NULL, client TEXT NOT NULL, "
    "salt TEXT NOT NULL, hash TEXT NOT NULL, expires_at BIGINT NOT NULL, attempts INTEGER NOT NULL, "
    "sent_at BIGINT NOT NULL)",
    "CREATE INDEX IF NOT EXISTS code_requests_by_email ON code_requests (email, client)",
    "CREATE TABLE IF NOT EXISTS secrets (name TEXT PRIMARY KEY, value TEXT NOT NULL)",
    "CREATE TABLE IF NOT EXISTS sessions (token_hash TEXT PRIMARY KEY, account_id TEXT NOT NULL, "
    "expires_at BIGINT NOT NULL)%keyed",
    "CREATE TABLE IF NOT EXISTS saves (account_id TEXT NOT NULL, dataset TEXT NOT NULL, version BIGINT NOT NULL, "
    "record TEXT NOT NULL, updated_at BIGINT NOT NULL, PRIMARY KEY (account_id, dataset))",
    "CREATE TABLE IF NOT EXISTS installs (id TEXT PRIMARY KEY, secret_hash TEXT NOT NULL, created_at BIGINT NOT NULL)",
    "CREATE TABLE IF NOT EXISTS profiles (owner TEXT NOT NULL, dataset TEXT NOT NULL, record TEXT NOT NULL, "
    "updated_at BIGINT NOT NULL, PRIMARY KEY (owner, dataset))",
    "CREATE TABLE IF NOT EXISTS settings (dataset TEXT NOT NULL, name TEXT NOT NULL, value TEXT NOT NULL, "
    "PRIMARY KEY (dataset, name))",
    "CREATE TABLE IF NOT EXISTS rate_hits (bucket TEXT NOT NULL, win BIGINT NOT NULL, hits INTEGER NOT NULL, "
    "PRIMARY KEY (bucket, win))",
};

// The statement as `dialect` writes it. "%keyed": SQLite keeps the table in its key's own tree
// ("WITHOUT ROWID"), for small rows that every request looks up by their text key (its session,
// the session's account): one search instead of two.
std::string Written(std::string sql, Dialect dialect) {
    // A definition ending in ")%keyed" ends in ") WITHOUT ROWID" for SQLite and in plain ")" for
    // PostgreSQL. Only the first marker is replaced, so a statement may carry one at most.
    if (size_t at = sql.find("%keyed"); at != std::string::npos)
        sql.replace(at, 6, dialect == Dialect::Sqlite ? " WITHOUT ROWID" : "");
    return sql;
}
}  // namespace

Store::Store(std::unique_ptr<Database> db) : db_(std::move(db)) {}

// Creates what is missing. One connection is held throughout because a PostgreSQL advisory lock
// belongs to the session that took it and can only be released there.
void Store::Init() {
    auto c = db_->Acquire();
    if (dialect() == Dialect::Postgres) {
        // Concurrent CREATE TABLE IF NOT EXISTS can still collide in the catalogue: one at a time.
        c->Query("SELECT pg_advisory_lock(7301)");
        try {
            for (const char* t : kTables) c->Query(Written(t, dialect()));
        } catch (...) {
            // An error does not release a session's advisory lock, so it is given back before
            // rethrowing; otherwise other instances would wait in Init for as long as this
            // connection stays open.
            c->Query("SELECT pg_advisory_unlock(7301)");
            throw;
        }
        c->Query("SELECT pg_advisory_unlock(7301)");
    } else {
        for (const char* t : kTables) c->Query(Written(t, dialect()));
    }
}

// Counts one hit and tells whether it is within the limit. Adding and reading are one statement,
// so concurrent callers each see a different count. With a limit of 5, the fifth hit returns true
// and the sixth false; refused hits are counted too.
bool Store::Hit(const std::string& bucket, int64_t win, int limit) {
    auto rows = db_->Acquire()->Query(
        "INSERT INTO rate_hits (bucket, win, hits) VALUES (?, ?, 1) "
        "ON CONFLICT (bucket, win) DO UPDATE SET hits = rate_hits.hits + 1 RETURNING hits",
        {bucket, win});
    return !rows.empty() && rows[0].Int(0) <= limit;
}

// Takes back one Hit in the same bucket and window. The count stops at zero, and a row that is not
// there is left uncreated.
void Store::Unhit(const std::string& bucket, int64_t win) {
    db_->Acquire()->Query("UPDATE rate_hits SET hits = hits - 1 WHERE bucket = ? AND win = ? AND hits > 0", {bucket, win});
}

// Leaves a client one outstanding code per address: the delete matches email and client together,
// so codes other clients requested for that address stay. The new row starts with no attempts
// spent.
void Store::PutCode(const std::string& requestHash, const std::string& email, const std::string& client,
                    const std::string& salt, const std::string& hash, int64_t expiresAt, int64_t now) {
    auto c = db_->Acquire();
    c->Query("DELETE FROM code_requests WHERE email = ? AND client = ?", {email, client});
    c->Query("INSERT INTO code_requests (request, email, client, salt, hash, expires_at, attempts, sent_at) "
             "VALUES (?, ?, ?, ?, ?, ?, 0, ?)",
             {requestHash, email, client, salt, hash, expiresAt, now});
}

// With a request hash, the row is found by request and email, and the client is ignored. With an
// empty one, it is the client's latest code for that address. Expiry and spent attempts are not
// tested here; both are returned for the caller to judge.
std::optional<Store::Code> Store::FindCode(const std::string& email, const std::string& requestHash,
                                           const std::string& client) {
    auto c = db_->Acquire();
    SqlRows rows = requestHash.empty()
                       ? c->Query("SELECT request, salt, hash, expires_at, attempts FROM code_requests "
                                  "WHERE email = ? AND client = ? ORDER BY sent_at DESC LIMIT 1",
                                  {email, client})
                       : c->Query("SELECT request, salt, hash, expires_at, attempts FROM code_requests "
                                  "WHERE request = ? AND email = ?",
                                  {requestHash, email});
    if (rows.empty()) return std::nullopt;
    return Code{rows[0].Text(0), rows[0].Text(1), rows[0].Text(2), rows[0].Int(3), int(rows[0].Int(4))};
}

// Spends one try before the caller compares the code, so parallel guesses cannot share the last
// one. With a maximum of 5, a row at 4 goes to 5 and is returned; at 5 nothing matches and the
// result is nullopt, as for an unknown request. Expiry is again left to the caller.
std::optional<Store::Code> Store::TakeAttempt(const std::string& requestHash, int maxAttempts) {
    auto rows = db_->Acquire()->Query(
        "UPDATE code_requests SET attempts = attempts + 1 WHERE request = ? AND attempts < ? "
        "RETURNING request, salt, hash, expires_at, attempts",
        {requestHash, int64_t(maxAttempts)});
    if (rows.empty()) return std::nullopt;
    return Code{rows[0].Text(0), rows[0].Text(1), rows[0].Text(2), rows[0].Int(3), int(rows[0].Int(4))};
}

// Deleting is what claims the code: of two simultaneous calls with the right hash, one gets the
// deleted row and true, the other false. A code can thus be used once.
bool Store::ConsumeCode(const std::string& requestHash, const std::string& hash) {
    return !db_->Acquire()
                ->Query("DELETE FROM code_requests WHERE request = ? AND hash = ? RETURNING request", {requestHash, hash})
                .empty();
}

void Store::DeleteCode(const std::string& requestHash) {
    db_->Acquire()->Query("DELETE FROM code_requests WHERE request = ?", {requestHash});
}

// The first candidate stored under a name wins. Instances starting together may each offer their
// own, but all read back the same value, so callers must use the result and not their candidate.
std::string Store::KeptSecret(const std::string& name, const std::string& candidate) {
    auto c = db_->Acquire();
    c->Query("INSERT INTO secrets (name, value) VALUES (?, ?) ON CONFLICT (name) DO NOTHING", {name, candidate});
    auto rows = c->Query("SELECT value FROM secrets WHERE name = ?", {name});
    if (rows.empty()) throw SqlError("the secret vanished");
    return rows[0].Text(0);
}

// Finds or creates the account in one call. newId is used only if the email is new; otherwise the
// insert does nothing and the select returns the existing id, so two first sign-ins at once end up
// with one account.
std::string Store::AccountFor(const std::string& email, const std::string& newId, int64_t now) {
    auto c = db_->Acquire();
    c->Query("INSERT INTO accounts (id, email, created_at) VALUES (?, ?, ?) ON CONFLICT (email) DO NOTHING",
             {newId, email, now});
    auto rows = c->Query("SELECT id FROM accounts WHERE email = ?", {email});
    if (rows.empty()) throw SqlError("the account vanished");
    return rows[0].Text(0);
}

std::optional<std::string> Store::AccountId(const std::string& email) {
    auto rows = db_->Acquire()->Query("SELECT id FROM accounts WHERE email = ?", {email});
    if (rows.empty()) return std::nullopt;
    return rows[0].Text(0);
}

// A plain insert on purpose of the key: a token hash already present makes it fail instead of
// moving that session to another account.
void Store::PutSession(const std::string& tokenHash, const std::string& accountId, int64_t expiresAt) {
    db_->Acquire()->Query("INSERT INTO sessions (token_hash, account_id, expires_at) VALUES (?, ?, ?)",
                          {tokenHash, accountId, expiresAt});
}

// The comparison is strict, so a session is over at its expiry time itself, even while its row
// still awaits Sweep. An unknown token, an expired one and a missing account all give nullopt.
std::optional<Store::Account> Store::SessionAccount(const std::string& tokenHash, int64_t now) {
    auto rows = db_->Acquire()->Query(
        "SELECT a.id, a.email FROM sessions s JOIN accounts a ON a.id = s.account_id "
        "WHERE s.token_hash = ? AND s.expires_at > ?",
        {tokenHash, now});
    if (rows.empty()) return std::nullopt;
    return Account{rows[0].Text(0), rows[0].Text(1)};
}

void Store::DeleteSession(const std::string& tokenHash) {
    db_->Acquire()->Query("DELETE FROM sessions WHERE token_hash = ?", {tokenHash});
}

// Does not look at sessions: the caller must already know that the account is the requester's.
// Here nullopt means there is no save.
std::optional<Store::Save> Store::GetSave(const std::string& accountId, const std::string& dataset) {
    auto rows = db_->Acquire()->Query("SELECT version, record FROM saves WHERE account_id = ? AND dataset = ?",
                                      {accountId, dataset});
    if (rows.empty()) return std::nullopt;
    return Save{rows[0].Int(0), rows[0].Text(1)};
}

// Checks the session and reads its save in one query. Here nullopt means the session is not valid;
// a valid session without a save still yields a row, with null version and record. That is why the
// dataset is matched in the join: in the WHERE clause it would drop that row.
std::optional<Store::Save> Store::SessionSave(const std::string& tokenHash, const std::string& dataset, int64_t now) {
    auto rows = db_->Acquire()->Query(
        "SELECT s.version, s.record FROM sessions x LEFT JOIN saves s ON s.account_id = x.account_id AND s.dataset = ? "
        "WHERE x.token_hash = ? AND x.expires_at > ?",
        {dataset, tokenHash, now});
    if (rows.empty()) return std::nullopt;
    return Save{rows[0].Int(0), rows[0].Text(1)};
}

// Writes only if the stored version is the one the caller last saw. Two devices both holding
// version 3 may both send 3: the first gets 4 back, the second nullopt. The session is tested
// inside the same statement, so one that has been deleted or has expired cannot write. nullopt
// does not say which of the two conditions failed.
std::optional<int64_t> Store::PutSave(const std::string& tokenHash, const std::string& accountId,
                                      const std::string& dataset, int64_t expected, const std::string& record,
                                      int64_t now) {
    auto c = db_->Acquire();
    SqlRows rows;
    // Zero stands for "no save yet": the insert creates version 1, or does nothing if another
    // writer got there first. The cast is for PostgreSQL, which would otherwise take a bare
    // parameter in a select list as text.
    if (expected == 0)
        rows = c->Query(
            "INSERT INTO saves (account_id, dataset, version, record, updated_at) SELECT ?, ?, 1, ?, CAST(? AS BIGINT) "
            "WHERE EXISTS (SELECT 1 FROM sessions WHERE token_hash = ? AND account_id = ? AND expires_at > ?) "
            "ON CONFLICT (account_id, dataset) DO NOTHING RETURNING version",
            {accountId, dataset, record, now, tokenHash, accountId, now});
    else
        rows = c->Query(
            "UPDATE saves SET version = version + 1, record = ?, updated_at = ? "
            "WHERE account_id = ? AND dataset = ? AND version = ? "
            "AND EXISTS (SELECT 1 FROM sessions WHERE token_hash = ? AND account_id = ? AND expires_at > ?) "
            "RETURNING version",
            {record, now, accountId, dataset, expected, tokenHash, accountId, now});
    if (rows.empty()) return std::nullopt;
    return rows[0].Int(0);
}

void Store::PutInstall(const std::string& id, const std::string& secretHash, int64_t now) {
    db_->Acquire()->Query("INSERT INTO installs (id, secret_hash, created_at) VALUES (?, ?, ?)", {id, secretHash, now});
}

// An unknown id and a wrong secret hash both give false, with no way to tell them apart.
bool Store::InstallValid(const std::string& id, const std::string& secretHash) {
    return !db_->Acquire()->Query("SELECT 1 FROM installs WHERE id = ? AND secret_hash = ?", {id, secretHash}).empty();
}

// The last write wins: unlike PutSave, there is no version to compare. "excluded" is the row the
// insert tried to add.
void Store::PutProfile(const std::string& owner, const std::string& dataset, const std::string& record, int64_t now) {
    db_->Acquire()->Query(
        "INSERT INTO profiles (owner, dataset, record, updated_at) VALUES (?, ?, ?, ?) "
        "ON CONFLICT (owner, dataset) DO UPDATE SET record = excluded.record, updated_at = excluded.updated_at",
        {owner, dataset, record, now});
}

std::optional<std::string> Store::GetProfile(const std::string& owner, const std::string& dataset) {
    auto rows = db_->Acquire()->Query("SELECT record FROM profiles WHERE owner = ? AND dataset = ?", {owner, dataset});
    if (rows.empty()) return std::nullopt;
    return rows[0].Text(0);
}

// nullopt means the setting was never stored, which differs from a stored empty value.
std::optional<std::string> Store::GetSetting(const std::string& dataset, const std::string& name) {
    auto rows = db_->Acquire()->Query("SELECT value FROM settings WHERE dataset = ? AND name = ?", {dataset, name});
    if (rows.empty()) return std::nullopt;
    return rows[0].Text(0);
}

void Store::PutSetting(const std::string& dataset, const std::string& name, const std::string& value) {
    db_->Acquire()->Query(
        "INSERT INTO settings (dataset, name, value) VALUES (?, ?, ?) "
        "ON CONFLICT (dataset, name) DO UPDATE SET value = excluded.value",
        {dataset, name, value});
}

// Removes expired codes and sessions with "<=", the exact opposite of the ">" that session lookups
// use, so no live session is deleted. Window oldWin itself is kept: with 100, window 99 goes and
// 100 stays.
void Store::Sweep(int64_t now, int64_t oldWin) {
    auto c = db_->Acquire();
    c->Query("DELETE FROM code_requests WHERE expires_at <= ?", {now});
    c->Query("DELETE FROM sessions WHERE expires_at <= ?", {now});
    c->Query("DELETE FROM rate_hits WHERE win < ?", {oldWin});
}

// Empties the tables but keeps them, so Init need not run again. The secrets table is left out, so
// KeptSecret goes on returning the same values.
void Store::Clear() {
    auto c = db_->Acquire();
    for (const char* t : {"accounts", "code_requests", "sessions", "saves", "installs", "profiles", "settings", "rate_hits"})
        c->Query(std::string("DELETE FROM ") + t);
}

}  // namespace cloud
