// The cloud service's rules, apart from HTTP: e-mail codes made, mailed and checked here,
// sessions bound to accounts, versioned saves, write-only profiles. Every instance keeps no
// state of its own beyond a sweep timer and the accounts of sessions it has seen save (which
// never change, and every write still checks its session in the database), so many can run over
// one database.
//
//   POST /v1/codes                 {"email"}            mail a code; {"request"} names it
//   POST /v1/sessions              {"email","code","request"}  a session token for the address's
//                                  account (with no request: the code this client asked for last)
//   DELETE /v1/sessions            Bearer               signs that session out
//   GET  /v1/{set}/save            Bearer               {"version","record"} (0 and null: none yet)
//   PUT  /v1/{set}/save            Bearer {"version","record"}; 409 {"version","record"} when stale
//   POST /v1/installs              {}                   {"install","secret"}
//   PUT  /v1/{set}/profile         Bearer, or "Install id:secret"; write-only
//   GET  /v1/{set}/device-crash    {"record"}: the crash-prone device list, as the operator set it
//   GET  /v1/health
// {set} is "release" or "debug" (test builds never touch the release records).
#pragma once
#include <atomic>
#include <cstdint>
#include <functional>
#include <memory>
#include <mutex>
#include <string>
#include <unordered_map>

#include "server/Mailer.h"
#include "server/Settings.h"
#include "server/Store.h"

namespace cloud {

struct Request {
    std::string method, path, body;
    std::string authorization;  // the Authorization header
    std::string client;         // the caller's address, for the rate limits
};

struct Reply {
    int status = 200;
    std::string body;  // JSON
};

class Service {
public:
    using Clock = std::function<int64_t()>;  // milliseconds since the epoch
    // With no code pepper in the settings it takes the one kept for the database, or makes it;
    // throws when it can do neither.
    Service(Settings settings, std::unique_ptr<Store> store, std::unique_ptr<Mailer> mailer, Clock clock = {});

    // Opens the database named by the settings, creates its tables, and mails through SMTP or
    // the outbox. Throws SqlError when the database cannot be opened.
    static std::unique_ptr<Service> FromSettings(const Settings& settings);

    Reply Handle(const Request& request);

    // Address as the service keys it: trimmed and lower-cased; dots are kept, as the mail
    // servers keep them. Empty when it is no address.
    static std::string NormaliseEmail(const std::string& raw);

    Store& store() { return *store_; }
    const Settings& settings() const { return settings_; }

private:
    Reply RequestCode(const Request& r);
    Reply Verify(const Request& r);
    Reply SignOut(const Request& r);
    Reply GetSave(const Request& r, const std::string& set);
    Reply PutSave(const Request& r, const std::string& set);
    Reply NewInstall(const Request& r);
    Reply PutProfile(const Request& r, const std::string& set);
    Reply DeviceCrash(const std::string& set);
    std::optional<Store::Account> Session(const Request& r);
    std::optional<Store::Account> Session(const std::string& tokenHash);  // none for an empty hash
    Reply WriteSave(const Request& r, const std::string& set, const std::string& tokenHash, const Store::Account& account);
    // Sessions whose account is known from an earlier save (a session's account never changes).
    std::optional<Store::Account> Known(const std::string& tokenHash);
    void Remember(const std::string& tokenHash, const Store::Account& account);
    void Forget(const std::string& tokenHash);
    // The stored form of the request's bearer token; empty when it carries none.
    static std::string TokenHash(const Request& r);
    bool Allowed(const std::string& bucket, int perHour);
    void MaybeSweep(int64_t now);
    int64_t Now() const { return clock_(); }

    Settings settings_;
    std::unique_ptr<Store> store_;
    std::unique_ptr<Mailer> mailer_;
    Clock clock_;
    std::atomic<int64_t> lastSweep_{0};
    std::mutex knownMutex_;
    std::unordered_map<std::string, Store::Account> known_;
};

}  // namespace cloud
