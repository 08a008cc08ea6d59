/*
 * Keeps a word dictionary and the player's found words behind one SQLite connection: the writable
 * store is the main schema, and the word tables are attached to it as dict. Construction opens or
 * replaces the store, attaches the words, carries over marks from an earlier copy in the data
 * folder and then loads the found words into marks_, an order that matters because each step uses
 * what the one before it set up. Look-ups take the word from dict and its mark from memory, while
 * writes go to the found tables first and change marks_ after they succeed. Public calls take a
 * table name, turn it into an index from 0 to 2 and use that index for the SQL, the kept
 * statements, the counts and the marks.
 */
#include "puzzle/DataService.h"

#include <sqlite3.h>

#include <cctype>
#include <chrono>
#include <cstring>
#include <string_view>
#include <system_error>

#include "engine/Files.h"
#include "engine/Log.h"
#include "engine/Resources.h"
#include "engine/SqliteFiles.h"
#include "foundation/MyLog.h"

namespace {

// The position in this array is the table's identity: kFoundTables, kIndexes, statements_, marks_
// and wordCounts_ are all indexed by it, so a reordering here has to be made in the other arrays
// too.
constexpr const char* kTables[3] = {WordEN::TABLE, WordFR::TABLE, WordDE::TABLE};
constexpr const char* kFoundTables[3] = {"FoundEN", "FoundFR", "FoundDE"};

// Besides finding the index, this is the gate for names that get pasted into SQL text: a name
// outside kTables gives -1 and the callers stop there. The pointer comparison is a shortcut for
// callers passing the constant itself; equal text at another address still matches through strcmp.
// The name must not be null.
int TableIndex(const char* t) {
    for (int i = 0; i < 3; ++i)
        if (t == kTables[i] || std::strcmp(t, kTables[i]) == 0) return i;
    return -1;
}

// The State and level columns keep the shape of the word table, but found words are recorded in
// main, so a find does not write here.
std::string CreateWordTableSql(const char* table) {
    return std::string("CREATE TABLE dict.\"") + table +
           "\" (\"Id\" integer primary key autoincrement not null, \"Word\" varchar, \"IdWorld\" integer, "
           "\"IdSubWorld\" integer, \"IdLevel\" integer, \"State\" integer)";
}

// A word is found once: the first find's level address is the one kept.
std::string CreateFoundTableSql(const char* found) {
    // Word is the primary key, which is what lets INSERT OR IGNORE drop a second find and ON
    // CONFLICT(Word) replace an address. IF NOT EXISTS makes it harmless to run on each start.
    return std::string("CREATE TABLE IF NOT EXISTS main.") + found +
           " (Word TEXT PRIMARY KEY NOT NULL, IdWorld INTEGER NOT NULL, IdSubWorld INTEGER NOT NULL, "
           "IdLevel INTEGER NOT NULL) WITHOUT ROWID";
}

// The text of each kept statement; %W is the word table, %F its found-word table.
constexpr const char* kQuerySql[] = {
    // GET: the index on (Word, State) covers it; the mark is read from memory.
    "SELECT Id, Word FROM dict.%W WHERE Word = ?1 LIMIT 1",
    // LIST_ASC, LIST_DESC
    "SELECT w.Id, f.Word, f.IdWorld, f.IdSubWorld, f.IdLevel, 1 FROM main.%F f JOIN dict.%W w ON w.Word = f.Word "
    "ORDER BY f.Word ASC",
    "SELECT w.Id, f.Word, f.IdWorld, f.IdSubWorld, f.IdLevel, 1 FROM main.%F f JOIN dict.%W w ON w.Word = f.Word "
    "ORDER BY f.Word DESC",
    // COUNT_ALL, COUNT_FOUND
    "SELECT count(1) FROM dict.%W",
    "SELECT count(1) FROM main.%F f JOIN dict.%W w ON w.Word = f.Word",
    // UPDATE: only a dictionary word, only while unfound.
    "INSERT OR IGNORE INTO main.%F (Word, IdWorld, IdSubWorld, IdLevel) SELECT Word, ?1, ?2, ?3 FROM dict.%W "
    "WHERE Word = ?4 LIMIT 1",
    // ROW_WORD, ROW_FOUND, ROW_UNFOUND: a whole-row write by Id.
    "SELECT Word FROM dict.%W WHERE Id = ?1",
    "INSERT INTO main.%F (Word, IdWorld, IdSubWorld, IdLevel) VALUES (?1, ?2, ?3, ?4) ON CONFLICT(Word) DO UPDATE "
    "SET IdWorld = excluded.IdWorld, IdSubWorld = excluded.IdSubWorld, IdLevel = excluded.IdLevel",
    "DELETE FROM main.%F WHERE Word = ?1",
};

// The number q picks the text by position, so kQuerySql has to stay in the order of the Query
// values. For table 1, "main.%F" becomes "main.FoundFR". Each search restarts at the beginning of
// the text, so a table name containing the token itself would loop forever.
std::string QueryText(int q, int table) {
    std::string sql = kQuerySql[q];
    for (size_t at; (at = sql.find("%W")) != std::string::npos;) sql.replace(at, 2, kTables[table]);
    for (size_t at; (at = sql.find("%F")) != std::string::npos;) sql.replace(at, 2, kFoundTables[table]);
    return sql;
}

// A kept statement in use: reset and unbound when the scope ends, so it holds no read lock.
struct InUse {
    // Borrowed from the statement cache: the destructor resets it but does not finalize it. It may
    // be null, which callers test through operator bool before binding. Declare an InUse after the
    // lock_guard, so that it is destroyed first and the reset still happens under the lock.
    sqlite3_stmt* s;
    explicit InUse(sqlite3_stmt* st) : s(st) {}
    ~InUse() {
        if (s) {
            sqlite3_reset(s);
            // Text is bound by pointer, so clearing here also keeps the cached statement from
            // holding on to a string that is gone after the call.
            sqlite3_clear_bindings(s);
        }
    }
    // A copy would reset the same statement a second time, possibly while another user is stepping
    // it.
    InUse(const InUse&) = delete;
    InUse& operator=(const InUse&) = delete;
    explicit operator bool() const { return s != nullptr; }
    // Parameter numbers start at 1, matching ?1 in the SQL, whereas result columns start at 0.
    void Bind(int i, int v) { sqlite3_bind_int(s, i, v); }
    // The text outlives the step: the caller's string is bound as it stands, no copy.
    void Bind(int i, const std::string& v) { sqlite3_bind_text(s, i, v.data(), int(v.size()), SQLITE_STATIC); }
};

// Relies on the column order of LIST_ASC and LIST_DESC: Id, Word, the three address parts, then
// State. A NULL word leaves Word as it was constructed. The byte count is asked for after the
// text, since fetching the text may convert the value and change its length.
WordRow ReadRow(sqlite3_stmt* s) {
    WordRow r;
    r.Id = sqlite3_column_int(s, 0);
    if (auto* t = sqlite3_column_text(s, 1)) r.Word.assign(reinterpret_cast<const char*>(t), size_t(sqlite3_column_bytes(s, 1)));
    r.IdWorld = sqlite3_column_int(s, 2);
    r.IdSubWorld = sqlite3_column_int(s, 3);
    r.IdLevel = sqlite3_column_int(s, 4);
    r.State = sqlite3_column_int(s, 5);
    return r;
}

// "file:" URI of a path, for opening the packaged file read-only and immutable (no locks).
std::string ReadOnlyUri(const std::filesystem::path& path) {
    // Characters that mean something in a URI must be escaped, or a '?' in a folder name would
    // start the parameter list early. For '?' (0x3F) the high half gives '3' and the low half 'F',
    // so it is written as %3F; a space becomes %20. The unsigned char keeps bytes above 127 from
    // becoming negative indexes into hex.
    std::string uri = "file:";
    for (unsigned char c : std::filesystem::absolute(path).string()) {
        if (std::isalnum(c) || std::strchr("/._-~", c)) {
            uri += char(c);
        } else {
            static constexpr char hex[] = "0123456789ABCDEF";
            uri += '%';
            uri += hex[c >> 4];
            uri += hex[c & 15];
        }
    }
    // With immutable=1 SQLite skips locking and change detection, so the file must not be altered
    // while it is attached.
    return uri + "?mode=ro&immutable=1";
}

// The empty suffix stands for the file itself, the others for SQLite's side files. A missing one
// is normal; passing the error code keeps its absence, or a failed removal, from throwing.
void RemoveWithJournals(const std::filesystem::path& file) {
    std::error_code ec;
    for (const char* side : {"", "-wal", "-shm", "-journal"}) std::filesystem::remove(file.string() + side, ec);
}

}  // namespace

std::optional<std::filesystem::path> DataService::PackagedFile(const std::string& DatabaseName) {
    return eng::Resources::FindFile(DatabaseName);
}

// Tries the file, then a fresh file if the first was damaged, then memory. The object stays usable
// in the last case, but marks made in it are lost at exit.
DataService::DataService(const std::string& DatabaseName) {
    path_ = eng::Files::DataDir() / FOUND_WORDS_NAME;
    eng::SqliteFiles::CheckBeforeOpen(path_, "[SQLite]");
    std::string why;
    Opened opened = OpenStore(why);
    if (opened == Opened::Damaged) {
        // The handle has to be released before the file is moved, and before OpenStore overwrites
        // _connection with a new one.
        Close();
        // Only damage costs the file; what it held is kept beside it.
        std::string moveError;
        auto aside = eng::SqliteFiles::SetStoreAside(path_, &moveError);
        if (aside.empty()) {
            eng::Log::Error("[SQLite] Found-word store " + path_.string() + " is damaged (" + why +
                            ") and cannot be moved aside (" + moveError + ")");
        } else {
            eng::Log::Error("[SQLite] Found-word store is damaged (" + why + "), moved aside to " +
                            aside.filename().string());
            opened = OpenStore(why);
        }
    } else if (opened == Opened::Failed) {
        // A full disk, a folder that cannot be written: the file is good and stays for the next start.
        eng::Log::Error("[SQLite] Found-word store " + path_.string() + " cannot be opened (" + why +
                        "); it is left as it is");
    }
    if (opened != Opened::Ok) {
        // SQLite usually hands back a handle even when an open fails, so the failed connection is
        // closed before the in-memory one takes its place.
        Close();
        eng::Log::Error("[SQLite] Cannot open " + path_.string() + ", keeping found words in memory (in-memory store)");
        // The URI flag is needed here as well, because AttachWords passes the packaged file to
        // ATTACH as a "file:" URI on this same connection.
        sqlite3_open_v2(":memory:", &_connection, SQLITE_OPEN_READWRITE | SQLITE_OPEN_NOMUTEX | SQLITE_OPEN_URI, nullptr);
        inMemory_ = true;
        for (const char* f : kFoundTables) Exec(CreateFoundTableSql(f));
    }
    AttachWords(DatabaseName);
    MigrateOldCopy(DatabaseName);
    // Has to come after the migration, so that words carried over from the old copy are in marks_
    // from the start.
    LoadMarks();
    MyLog::Log("[SQLite] Final PATH: " + path_.string());
}

DataService::~DataService() { Close(); }

// Opens the store, checks it, creates missing found tables and sets the journal mode. The result
// decides the file's fate: Damaged lets the constructor move it aside, Failed leaves it untouched.
// On either one the connection may still be open, and the caller closes it. The text in why is
// filled on each failing path.
DataService::Opened DataService::OpenStore(std::string& why) {
    // One lock (ours) orders every statement, so SQLite's own per-call mutex is left out.
    int rc = sqlite3_open_v2(path_.string().c_str(), &_connection,
                             SQLITE_OPEN_READWRITE | SQLITE_OPEN_CREATE | SQLITE_OPEN_NOMUTEX | SQLITE_OPEN_URI, nullptr);
    if (rc != SQLITE_OK) {
        why = sqlite3_errstr(rc);
        eng::Log::Error(std::string("[SQLite] open failed: ") + why);
        // Something other than a file where the store should be is damage; a file SQLite cannot
        // open here (permissions, a full disk) is not.
        std::error_code ec;
        // symlink_status does not follow links, so a link pointing nowhere counts as existing, yet
        // is not a regular file. Such a link, or a folder with the store's name, is therefore
        // reported as Damaged even when the SQLite code alone would not say so.
        bool inTheWay = std::filesystem::exists(std::filesystem::symlink_status(path_, ec)) &&
                        !std::filesystem::is_regular_file(path_, ec);
        return inTheWay || eng::SqliteFiles::IsDamage(rc) ? Opened::Damaged : Opened::Failed;
    }
    // Another connection holding a lock makes a statement wait up to two seconds before it reports
    // busy.
    sqlite3_busy_timeout(_connection, 2000);
    // Asking for read-write access does not guarantee it: SQLite can open a write-protected file
    // read-only and still report success. Without this test the trouble would first show at a
    // later write.
    if (sqlite3_db_readonly(_connection, "main") == 1) {
        why = "the file is read-only";
        return Opened::Failed;
    }
    // A failure's kind: damage to the file, or a failure that leaves it good.
    auto failed = [this, &why](const std::string& what) {
        // The code and message belong to the latest call on the connection, so this must run
        // before another SQLite call replaces them.
        const int code = sqlite3_extended_errcode(_connection);
        why = what + ": " + sqlite3_errmsg(_connection);
        return eng::SqliteFiles::IsDamage(code) ? Opened::Damaged : Opened::Failed;
    };
    std::string check;
    // Two different outcomes: false means the check could not run, and the error code decides the
    // kind; true with a text other than "ok" means it ran and found a damaged page.
    if (!QuickCheck(check)) return failed("integrity check");
    if (check != "ok") {
        why = "integrity check: " + check;
        return Opened::Damaged;
    }
    // A new store holds nothing to lose while its empty tables are laid down: no syncs for that,
    // and nothing left in the log for the close to fold back.
    if (QueryInt("SELECT count(1) FROM main.sqlite_master") == 0)
        sqlite3_exec(_connection, "PRAGMA synchronous=OFF", nullptr, nullptr, nullptr);
    // One transaction for the three tables, so a failure cannot leave a store with just some of
    // them.
    std::string create = "BEGIN;";
    for (const char* f : kFoundTables) create += CreateFoundTableSql(f) + ";";
    if (!Exec(create + "COMMIT")) {
        // The kind is taken before the ROLLBACK, which would overwrite the error it is derived
        // from.
        Opened kind = failed("laying down its tables");
        sqlite3_exec(_connection, "ROLLBACK", nullptr, nullptr, nullptr);
        return kind;
    }
    // Found-word marks are small, frequent writes: the write-ahead log keeps them cheap and never
    // leaves a damaged file behind (a power cut may lose the last marks, nothing else). Closing
    // the connection folds the log back into the file.
    sqlite3_exec(_connection, "PRAGMA journal_mode=WAL", nullptr, nullptr, nullptr);
    // Also ends the synchronous=OFF that a new store was given above, so this line must be reached
    // before real marks are written.
    sqlite3_exec(_connection, "PRAGMA synchronous=NORMAL", nullptr, nullptr, nullptr);
    return Opened::Ok;
}

// Makes the schema name dict exist one way or the other: the packaged file when it can be read,
// otherwise an empty in-memory database. packaged_ records which it is, and Rebuild and
// EnsureIndexes act on it. The lock is taken again inside Exec, so mutex_ has to be a recursive
// one; the same holds for other methods here that call Exec or QueryInt while locked.
bool DataService::AttachWords(const std::string& DatabaseName) {
    std::lock_guard lock(mutex_);
    auto file = PackagedFile(DatabaseName);
    std::string error = "no packaged copy of " + DatabaseName;
    if (file) {
        sqlite3_stmt* st = nullptr;
        std::string uri = ReadOnlyUri(*file);
        if (sqlite3_prepare_v2(_connection, "ATTACH ?1 AS dict", -1, &st, nullptr) == SQLITE_OK) {
            sqlite3_bind_text(st, 1, uri.c_str(), -1, SQLITE_TRANSIENT);
            int rc = sqlite3_step(st);
            sqlite3_finalize(st);
            if (rc == SQLITE_DONE) {
                sqlite3_stmt* check = nullptr;
                // ATTACH can succeed without reading the content, so a first read of the schema
                // table is what shows that the file is a database.
                bool ok = sqlite3_prepare_v2(_connection, "SELECT count(1) FROM dict.sqlite_master", -1, &check, nullptr) ==
                              SQLITE_OK &&
                          sqlite3_step(check) == SQLITE_ROW;
                sqlite3_finalize(check);
                if (ok) {
                    packaged_ = true;
                    return true;
                }
                // Frees the name dict, which the in-memory fallback below needs. The check
                // statement is finalized before this, as an unfinished read would block the
                // DETACH.
                Exec("DETACH dict");
            }
        }
        error = file->string() + ": " + sqlite3_errmsg(_connection);
    }
    eng::Log::Error("[SQLite] no packaged dictionary (" + error + "); word tables are made at run time");
    Exec("ATTACH ':memory:' AS dict");
    return false;
}

// Copies the found words of an older full dictionary in the data folder into the store, then
// removes that copy, so later starts return at the first test. A copy that gave an error is moved
// aside, and with an in-memory store it stays in place.
void DataService::MigrateOldCopy(const std::string& DatabaseName) {
    std::lock_guard lock(mutex_);
    namespace fs = std::filesystem;
    const fs::path old = eng::Files::DataDir() / DatabaseName;
    std::error_code ec;
    if (!fs::is_regular_file(old, ec)) return;
    // A data folder that is the package folder: the file there is the dictionary itself.
    if (auto file = PackagedFile(DatabaseName); file && fs::equivalent(*file, old, ec)) return;

    bool damaged = false;
    std::string why;
    auto fail = [&] {
        // Keeps the message of the first failure; later ones are often just its consequences.
        if (!damaged) why = sqlite3_errmsg(_connection);
        damaged = true;
    };
    int carried = 0;
    sqlite3_stmt* attach = nullptr;
    if (sqlite3_prepare_v2(_connection, "ATTACH ?1 AS old", -1, &attach, nullptr) == SQLITE_OK) {
        sqlite3_bind_text(attach, 1, old.string().c_str(), -1, SQLITE_TRANSIENT);
        if (sqlite3_step(attach) != SQLITE_DONE) fail();
    } else {
        fail();
    }
    sqlite3_finalize(attach);
    if (!damaged) {
        // Durable before the copy goes.
        Exec("PRAGMA synchronous=FULL");
        Exec("BEGIN IMMEDIATE");
        for (int t = 0; t < TABLES; ++t) {
            sqlite3_stmt* has = nullptr;
            bool present = false;
            if (sqlite3_prepare_v2(_connection, "SELECT count(1) FROM old.sqlite_master WHERE type='table' AND name=?1",
                                   -1, &has, nullptr) == SQLITE_OK) {
                sqlite3_bind_text(has, 1, kTables[t], -1, SQLITE_STATIC);
                int rc = sqlite3_step(has);
                // A copy without one of the language tables is not an error: that table is skipped
                // and the others are still read.
                present = rc == SQLITE_ROW && sqlite3_column_int(has, 0) > 0;
                if (rc != SQLITE_ROW) fail();
            } else {
                fail();
            }
            sqlite3_finalize(has);
            if (!present) continue;
            // INSERT OR IGNORE leaves a word already in the store with the address it has there.
            // Missing address parts become -1, since the found tables refuse NULL. ORDER BY Id
            // makes the lowest Id win when the old table holds a word twice.
            std::string copy = std::string("INSERT OR IGNORE INTO main.") + kFoundTables[t] +
                               " (Word, IdWorld, IdSubWorld, IdLevel) SELECT Word, coalesce(IdWorld, -1), "
                               "coalesce(IdSubWorld, -1), coalesce(IdLevel, -1) FROM old.\"" + kTables[t] +
                               "\" WHERE State = 1 AND Word IS NOT NULL ORDER BY Id";
            // The running total is compared before and after, so ignored rows do not count: a
            // total going from 10 to 14 adds 4 to carried.
            int before = sqlite3_total_changes(_connection);
            if (sqlite3_exec(_connection, copy.c_str(), nullptr, nullptr, nullptr) == SQLITE_OK)
                carried += sqlite3_total_changes(_connection) - before;
            else
                fail();  // what the other tables gave is kept
        }
        // Autocommit being off means a transaction is open. It can be on here if BEGIN failed or
        // SQLite rolled back by itself, and then a COMMIT would just raise another error.
        if (!sqlite3_get_autocommit(_connection) && !Exec("COMMIT")) {
            fail();
            sqlite3_exec(_connection, "ROLLBACK", nullptr, nullptr, nullptr);
            carried = 0;
        }
        Exec("PRAGMA synchronous=NORMAL");
        // Follows the end of the transaction, as a database taking part in an open one cannot be
        // detached. It also closes the old file before it is moved or removed below.
        Exec("DETACH old");
    }
    if (carried > 0) MyLog::Log("[SQLite] carried over " + std::to_string(carried) + " found words from " + old.string());
    if (inMemory_) return;  // nowhere to keep them: the copy stays for the next start
    if (damaged) {
        std::string moveError;
        auto aside = eng::SqliteFiles::SetStoreAside(old, &moveError);
        if (aside.empty())
            eng::Log::Error("[SQLite] old dictionary copy " + old.string() + " is damaged (" + why +
                            ") and cannot be moved aside (" + moveError + ")");
        else
            eng::Log::Error("[SQLite] old dictionary copy " + old.string() + " is damaged (" + why + "); moved aside to " +
                            aside.filename().string());
        return;
    }
    RemoveWithJournals(old);
}

// A file that is not a database opens fine and fails at its first read.
// A damaged page anywhere, not only in the schema: its marks would fail to read or write one by
// one, so the store is set aside and made anew instead.
bool DataService::QuickCheck(std::string& result) {
    // Returns whether the check produced a row, and puts that row's text in result. quick_check
    // answers with the single row "ok" for a sound file, so the first row is enough to tell the
    // cases apart.
    std::lock_guard lock(mutex_);
    sqlite3_stmt* st = nullptr;
    bool ran = false;
    if (sqlite3_prepare_v2(_connection, "PRAGMA main.quick_check", -1, &st, nullptr) == SQLITE_OK &&
        sqlite3_step(st) == SQLITE_ROW) {
        ran = true;
        if (auto* t = sqlite3_column_text(st, 0)) result = reinterpret_cast<const char*>(t);
    }
    sqlite3_finalize(st);
    return ran;
}

// Returns the first column of the first row, or -1 if the query fails or has no row. Callers
// compare with an exact value, so a failure counts neither as an empty store (0) nor as an
// existing row (1).
int DataService::QueryInt(const char* sql) {
    std::lock_guard lock(mutex_);
    sqlite3_stmt* st = nullptr;
    int n = -1;
    if (sqlite3_prepare_v2(_connection, sql, -1, &st, nullptr) == SQLITE_OK && sqlite3_step(st) == SQLITE_ROW)
        n = sqlite3_column_int(st, 0);
    sqlite3_finalize(st);
    return n;
}

// The caller holds the lock. Setting the slots to null lets Statement prepare them anew on a later
// connection; finalizing a slot that is already null does nothing.
void DataService::FinalizeStatements() {
    for (auto& row : statements_)
        for (auto& s : row) {
            sqlite3_finalize(s);
            s = nullptr;
        }
}

void DataService::Close() {
    std::lock_guard lock(mutex_);
    // Comes before the close: sqlite3_close_v2 keeps a connection alive while statements remain,
    // and the file would then still be open when the constructor moves it. Closing twice is
    // harmless, as _connection is null the second time.
    FinalizeStatements();
    if (_connection) sqlite3_close_v2(_connection);
    _connection = nullptr;
}

// Accepts several statements separated by semicolons and stops at the first that fails. It does
// not roll back, so a caller that opened a transaction must do that itself.
bool DataService::Exec(const std::string& sql) {
    std::lock_guard lock(mutex_);
    char* err = nullptr;
    if (sqlite3_exec(_connection, sql.c_str(), nullptr, nullptr, &err) == SQLITE_OK) return true;
    eng::Log::Error("[SQLite] " + sql + ": " + (err ? err : "failed"));
    sqlite3_free(err);
    return false;
}

void DataService::LogFailure(const std::string& what) {
    // insert reports whether the text is new, so a failure repeated on each look-up is logged once
    // per distinct text.
    if (!logged_.insert(what).second) return;
    eng::Log::Warning("[SQLite] " + what + ": " + (_connection ? sqlite3_errmsg(_connection) : "no connection"));
}

// Prepares a statement on first use and keeps it in its slot; s is a reference, so the assignment
// fills the cache. The caller holds the lock, wraps the result in InUse and does not finalize it.
// Null means no connection or a failed prepare.
sqlite3_stmt* DataService::Statement(Query q, int table) {
    sqlite3_stmt*& s = statements_[q][size_t(table)];
    if (s || !_connection) return s;
    const std::string sql = QueryText(q, table);
    // A table missing from the packaged file: tried again next time (CreateDB may make it).
    if (sqlite3_prepare_v3(_connection, sql.c_str(), int(sql.size()), SQLITE_PREPARE_PERSISTENT, &s, nullptr) !=
        SQLITE_OK)
        s = nullptr;
    return s;
}

// Gives word tables made at run time the index that GET relies on. Dropping a table drops its
// index too, so this is needed again after Rebuild.
void DataService::EnsureIndexes() {
    if (packaged_) return;  // built with the file
    static constexpr const char* kIndexes[3] = {
        "CREATE INDEX IF NOT EXISTS dict.idx_word_state_en ON WordEN(Word, State)",
        "CREATE INDEX IF NOT EXISTS dict.idx_word_state_fr ON WordFR(Word, State)",
        "CREATE INDEX IF NOT EXISTS dict.idx_word_state_de ON WordDE(Word, State)",
    };
    for (int t = 0; t < TABLES; ++t)
        if (TableExists(kTables[t])) Exec(kIndexes[t]);
}

// Looks in dict alone; the found tables in main are not seen. A failed query gives false, the same
// as a missing table.
bool DataService::TableExists(const std::string& tableName) {
    std::lock_guard lock(mutex_);
    sqlite3_stmt* st = nullptr;
    if (sqlite3_prepare_v2(_connection, "SELECT count(1) FROM dict.sqlite_master WHERE type='table' AND name=?1", -1,
                           &st, nullptr) != SQLITE_OK)
        return false;
    sqlite3_bind_text(st, 1, tableName.data(), int(tableName.size()), SQLITE_STATIC);
    bool found = sqlite3_step(st) == SQLITE_ROW && sqlite3_column_int(st, 0) > 0;
    sqlite3_finalize(st);
    return found;
}

bool DataService::Contains(const char* table, const std::string& word) {
    const int t = TableIndex(table);
    if (t < 0) return false;
    std::lock_guard lock(mutex_);
    return LookUpId(t, table, word) > 0;
}

// Returns the word's Id, or 0 when it is absent or the statement cannot be prepared. The caller
// holds the lock, and t must be the index of table, whose name is used just for the log.
int DataService::LookUpId(int t, const char* table, const std::string& word) {
    InUse st(Statement(GET, t));
    if (!st) {
        LogFailure(std::string("look-up in ") + table);
        return 0;
    }
    st.Bind(1, word);
    return sqlite3_step(st.s) == SQLITE_ROW ? sqlite3_column_int(st.s, 0) : 0;
}

std::optional<WordRow> DataService::GetRow(const char* table, const std::string& word) {
    const int t = TableIndex(table);
    if (t < 0) return std::nullopt;
    std::lock_guard lock(mutex_);  // the look-up and the mark are read as one
    const int id = LookUpId(t, table, word);
    if (id <= 0) return std::nullopt;
    WordRow r;
    r.Id = id;
    r.Word = word;
    // A dictionary word without a mark is still returned, with its address and State left at the
    // defaults of WordRow. State becomes 1 from the presence of the mark, not from the State
    // column in dict.
    if (auto m = marks_[size_t(t)].find(word); m != marks_[size_t(t)].end()) {
        r.IdWorld = m->second.world;
        r.IdSubWorld = m->second.subWorld;
        r.IdLevel = m->second.level;
        r.State = 1;
    }
    return r;
}

// The query joins found words to the dictionary, so a stored word that the present dictionary
// lacks is left out, though its mark stays. An unknown table or a failed prepare gives an empty
// list.
std::vector<WordRow> DataService::ListPassRows(const char* table, TypeOrder order) {
    std::vector<WordRow> out;
    const int t = TableIndex(table);
    if (t < 0) return out;
    std::lock_guard lock(mutex_);
    InUse st(Statement(order == TypeOrder::DESC ? LIST_DESC : LIST_ASC, t));
    if (!st) {
        LogFailure(std::string("found list of ") + table);
        return out;
    }
    while (sqlite3_step(st.s) == SQLITE_ROW) out.push_back(ReadRow(st.s));
    return out;
}

int DataService::Count(const char* table, bool passedOnly) {
    const int t = TableIndex(table);
    if (t < 0) return 0;
    std::lock_guard lock(mutex_);
    // The dictionary's size is remembered, with a negative value meaning not counted yet. The
    // found count changes with play and is therefore queried each time.
    if (!passedOnly && wordCounts_[size_t(t)] >= 0) return wordCounts_[size_t(t)];
    InUse st(Statement(passedOnly ? COUNT_FOUND : COUNT_ALL, t));
    if (!st) {
        LogFailure(std::string("count of ") + table);
        return 0;
    }
    int n = sqlite3_step(st.s) == SQLITE_ROW ? sqlite3_column_int(st.s, 0) : 0;
    if (!passedOnly) wordCounts_[size_t(t)] = n;
    return n;
}

// Returns true when the statement ran, even if nothing was recorded because the word is unknown or
// already found. False means a refused table or a database failure.
bool DataService::UpdateWord(const std::string& table, const std::string& word, int world, int subWorld, int level) {
    const int t = TableIndex(table.c_str());
    if (t < 0) {
        eng::Log::Error("[SQLite] UpdateWord refused for table " + table);
        return false;
    }
    std::lock_guard lock(mutex_);
    InUse st(Statement(UPDATE, t));
    if (!st) {
        LogFailure("found-word update of " + table);
        return false;
    }
    st.Bind(1, world);
    st.Bind(2, subWorld);
    st.Bind(3, level);
    st.Bind(4, word);
    if (sqlite3_step(st.s) != SQLITE_DONE) {
        eng::Log::Warning(std::string("[SQLite] found-word update failed: ") + sqlite3_errmsg(_connection));
        return false;
    }
    // The change count separates a new find from an ignored one. A find at 1, 2, 3 followed by the
    // same word at 4, 5, 6 reports no change the second time, so memory keeps 1, 2, 3 as the table
    // does.
    if (sqlite3_changes(_connection) > 0) marks_[size_t(t)].emplace(word, Mark{world, subWorld, level});
    return true;
}

// Returns the number of rows deleted, with 0 also covering an unknown table, an empty one and a
// failure. The marks are cleared after the DELETE succeeds, so a failed one leaves memory and
// table in step.
int DataService::ResetFound(const char* table) {
    const int t = TableIndex(table);
    if (t < 0) return 0;
    std::lock_guard lock(mutex_);
    // Nothing to forget (a new player): no write, so nothing for the close to fold back.
    const std::string has = std::string("SELECT EXISTS (SELECT 1 FROM main.") + kFoundTables[t] + ")";
    if (QueryInt(has.c_str()) != 1) return 0;
    if (!Exec(std::string("DELETE FROM main.") + kFoundTables[t])) return 0;
    marks_[size_t(t)].clear();
    return sqlite3_changes(_connection);
}

// Replaces a run-time word table with the given words in one transaction, so a failure brings the
// old table back. Found words are not touched: they are keyed by the word rather than by its Id.
// Repeated words are stored as separate rows.
bool DataService::Rebuild(const char* table, const std::vector<std::string>& words) {
    const int t = TableIndex(table);
    if (t < 0) return false;
    std::lock_guard lock(mutex_);
    if (packaged_) {
        eng::Log::Error(std::string("[SQLite] rebuild of ") + table + " refused: the packaged word tables are read-only");
        return false;
    }
    // The chain stops at its first failure. DROP TABLE needs the kept statements to be at rest,
    // which InUse ensures by resetting them after each use.
    bool ok = Exec("BEGIN IMMEDIATE") && Exec(std::string("DROP TABLE IF EXISTS dict.\"") + table + "\"") &&
              Exec(CreateWordTableSql(table));
    if (ok) {
        sqlite3_stmt* st = nullptr;
        std::string insert = std::string("INSERT INTO dict.\"") + table +
                             "\" (Word, IdWorld, IdSubWorld, IdLevel, State) VALUES (?1, -1, -1, -1, 0)";
        ok = sqlite3_prepare_v2(_connection, insert.c_str(), -1, &st, nullptr) == SQLITE_OK;
        for (size_t i = 0; ok && i < words.size(); ++i) {
            sqlite3_bind_text(st, 1, words[i].data(), int(words[i].size()), SQLITE_STATIC);
            ok = sqlite3_step(st) == SQLITE_DONE;
            // A stepped statement has to be reset before new text can be bound for the next word.
            sqlite3_reset(st);
        }
        sqlite3_finalize(st);
        if (!ok) eng::Log::Error(std::string("[SQLite] rebuild of ") + table + " failed: " + sqlite3_errmsg(_connection));
    }
    if (ok) ok = Exec("COMMIT");
    if (!ok) {
        sqlite3_exec(_connection, "ROLLBACK", nullptr, nullptr, nullptr);
        return false;
    }
    // Forgets the remembered size, so the next Count reads the new table. This happens after
    // COMMIT, as a rolled-back rebuild leaves the old count valid.
    wordCounts_[size_t(t)] = -1;
    _createDB = true;
    return true;
}

// Writes the address and found state of the word that has row.Id; row.Word is ignored. A State
// other than 1 removes the mark, and removing one that was not there still returns 1. An unknown
// Id or a failure returns 0.
int DataService::WriteRow(const char* table, const WordRow& row) {
    const int t = TableIndex(table);
    if (t < 0) return 0;
    std::lock_guard lock(mutex_);
    std::string word;
    {
        // The inner scope ends this read before the write below starts, and word holds a copy
        // because the column's text does not survive the reset.
        InUse st(Statement(ROW_WORD, t));
        if (!st) {
            LogFailure(std::string("row write of ") + table);
            return 0;
        }
        st.Bind(1, row.Id);
        if (sqlite3_step(st.s) != SQLITE_ROW) return 0;
        if (auto* w = sqlite3_column_text(st.s, 0)) word.assign(reinterpret_cast<const char*>(w), size_t(sqlite3_column_bytes(st.s, 0)));
    }
    InUse st(Statement(row.State == 1 ? ROW_FOUND : ROW_UNFOUND, t));
    if (!st) {
        LogFailure(std::string("row write of ") + table);
        return 0;
    }
    st.Bind(1, word);
    if (row.State == 1) {
        st.Bind(2, row.IdWorld);
        st.Bind(3, row.IdSubWorld);
        st.Bind(4, row.IdLevel);
    }
    if (sqlite3_step(st.s) != SQLITE_DONE) {
        eng::Log::Warning(std::string("[SQLite] row write failed: ") + sqlite3_errmsg(_connection));
        return 0;
    }
    // Assignment overwrites an existing address, matching the ON CONFLICT update in ROW_FOUND,
    // whereas UpdateWord keeps the first one.
    if (row.State == 1) marks_[size_t(t)][word] = Mark{row.IdWorld, row.IdSubWorld, row.IdLevel};
    else marks_[size_t(t)].erase(word);
    return 1;
}

// Rebuilds marks_ from the found tables, including words the dictionary does not hold. Each map is
// cleared first, so a table that cannot be read ends up with no marks rather than old ones.
void DataService::LoadMarks() {
    std::lock_guard lock(mutex_);
    for (int t = 0; t < TABLES; ++t) {
        marks_[size_t(t)].clear();
        sqlite3_stmt* st = nullptr;
        std::string sql = std::string("SELECT Word, IdWorld, IdSubWorld, IdLevel FROM main.") + kFoundTables[t];
        if (sqlite3_prepare_v2(_connection, sql.c_str(), -1, &st, nullptr) == SQLITE_OK)
            while (sqlite3_step(st) == SQLITE_ROW)
                if (auto* w = sqlite3_column_text(st, 0))
                    marks_[size_t(t)].emplace(std::string(reinterpret_cast<const char*>(w), size_t(sqlite3_column_bytes(st, 0))),
                                              Mark{sqlite3_column_int(st, 1), sqlite3_column_int(st, 2),
                                                   sqlite3_column_int(st, 3)});
        sqlite3_finalize(st);
    }
}
