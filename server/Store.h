// What the service keeps: accounts (their own random id; the address is a unique attribute),
// e-mail codes (hash only, with expiry and attempts), sessions (token hash only), saves with a
// version, write-only profiles, service-issued installs, operator settings and rate counters.
// Every operation is one statement or a short sequence of them that is safe when several
// service instances run it at once over one database.
#pragma once
#include <cstdint>
#include <optional>
#include <string>

#include "server/Database.h"

namespace cloud {

class Store {
public:
    explicit Store(std::unique_ptr<Database> db);
    // Creates the tables when they are missing (several instances may start at once).
    void Init();
    Dialect dialect() const { return db_->dialect(); }

    // Counts one hit of `bucket` in window `win`; true while the count stays within `limit`.
    bool Hit(const std::string& bucket, int64_t win, int limit);
    // Takes one hit back (a try that turned out to be no guess).
    void Unhit(const std::string& bucket, int64_t win);

    // A code is the requester's: `requestHash` names it (the hash of the request id only the
    // requesting device holds). The client's older codes for the address give way to it.
    void PutCode(const std::string& requestHash, const std::string& email, const std::string& client,
                 const std::string& salt, const std::string& hash, int64_t expiresAt, int64_t now);
    struct Code {
        std::string request, salt, hash;
        int64_t expiresAt = 0;
        int attempts = 0;
    };
    // The code of that request for the address; with no request, the newest one `client` asked for.
    std::optional<Code> FindCode(const std::string& email, const std::string& requestHash, const std::string& client);
    // Spends one attempt of the code; none when its attempts are used up or it is gone.
    std::optional<Code> TakeAttempt(const std::string& requestHash, int maxAttempts);
    // True for the one caller that consumed the code.
    bool ConsumeCode(const std::string& requestHash, const std::string& hash);
    void DeleteCode(const std::string& requestHash);

    // The secret mixed into every code hash, the same for every instance over this database:
    // made by the first one that asks (`candidate`) and kept from then on.
    std::string KeptSecret(const std::string& name, const std::string& candidate);

    // The address's account, made with `newId` when it has none yet.
    std::string AccountFor(const std::string& email, const std::string& newId, int64_t now);
    std::optional<std::string> AccountId(const std::string& email);

    void PutSession(const std::string& tokenHash, const std::string& accountId, int64_t expiresAt);
    struct Account {
        std::string id, email;
    };
    std::optional<Account> SessionAccount(const std::string& tokenHash, int64_t now);
    void DeleteSession(const std::string& tokenHash);

    struct Save {
        int64_t version = 0;
        std::string record;
    };
    std::optional<Save> GetSave(const std::string& accountId, const std::string& dataset);
    // A live session's save in one look: none when the session is not live; a version of 0
    // and no record when its account has no save yet.
    std::optional<Save> SessionSave(const std::string& tokenHash, const std::string& dataset, int64_t now);
    // Writes when the stored version is `expected` (0: no save yet) and `tokenHash` is a live
    // session of the account, both checked by the write itself; the new version, or none when
    // another write came first or the session has ended.
    std::optional<int64_t> PutSave(const std::string& tokenHash, const std::string& accountId, const std::string& dataset,
                                   int64_t expected, const std::string& record, int64_t now);

    void PutInstall(const std::string& id, const std::string& secretHash, int64_t now);
    bool InstallValid(const std::string& id, const std::string& secretHash);
    void PutProfile(const std::string& owner, const std::string& dataset, const std::string& record, int64_t now);
    std::optional<std::string> GetProfile(const std::string& owner, const std::string& dataset);

    std::optional<std::string> GetSetting(const std::string& dataset, const std::string& name);
    void PutSetting(const std::string& dataset, const std::string& name, const std::string& value);

    // Drops expired codes and sessions and rate windows older than `oldWin`.
    void Sweep(int64_t now, int64_t oldWin);
    // Empties every table (tests).
    void Clear();

private:
    std::unique_ptr<Database> db_;
};

}  // namespace cloud
