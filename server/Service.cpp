/*
 * Answers the service's requests: Handle picks a method by path and verb, and turns an exception
 * into a 503. Signing in takes two calls: RequestCode stores a keyed hash of a code and mails the
 * code, then Verify checks it, uses it up and hands out a session token. Later calls bring that
 * token, which is looked up by its hash. Saves carry a version, so a write based on an older one
 * gets a 409 with the current record. Lasting state is in the store; in memory there are the sweep
 * timer and known_, which spares PutSave a session look-up.
 */
#include "server/Service.h"

#include <fcntl.h>
#include <unistd.h>

#include <algorithm>
#include <cctype>
#include <chrono>
#include <cstdio>
#include <fstream>
#include <nlohmann/json.hpp>
#include <regex>
#include <stdexcept>

#include "server/Crypto.h"
#include "server/Records.h"

namespace cloud {
namespace {
using json = nlohmann::json;
// In milliseconds, like the clock. It is also the length of a rate-limit window.
constexpr int64_t kHour = 3600 * 1000;

Reply Json(int status, const json& body) { return Reply{status, body.dump()}; }
Reply Error(int status, const std::string& error) { return Json(status, {{"error", error}}); }

// The stored record is JSON we wrote ourselves: it goes out as it is, not parsed and written again.
Reply SaveAnswer(int status, int64_t version, const std::string& record, const char* error = nullptr) {
    // Nothing is escaped here, so error must be a plain word and record valid JSON. Version 0 with
    // an empty record gives {"version":0,"record":null}.
    std::string body = "{";
    if (error) body += std::string("\"error\":\"") + error + "\",";
    body += "\"version\":" + std::to_string(version) + ",\"record\":" + (record.empty() ? "null" : record) + "}";
    return Reply{status, std::move(body)};
}

std::optional<json> Body(const Request& r) {
    // An empty body counts as {}, so calls without fields need not send one. Broken JSON, and JSON
    // that is no object, give nothing.
    auto j = json::parse(r.body.empty() ? std::string("{}") : r.body, nullptr, false);
    if (j.is_discarded() || !j.is_object()) return std::nullopt;
    return j;
}

std::string Field(const json& j, const char* name) {
    auto it = j.find(name);
    // A field of the wrong type reads as missing, so callers have just the empty string to test
    // for.
    return it != j.end() && it->is_string() ? it->get<std::string>() : std::string();
}

std::string Bearer(const std::string& header) {
    static const std::string prefix = "Bearer ";
    return header.rfind(prefix, 0) == 0 ? header.substr(prefix.size()) : std::string();
}

bool PepperText(const std::string& s) {
    // isxdigit is defined only for unsigned char values and EOF, hence the cast.
    return s.size() == 64 && std::all_of(s.begin(), s.end(), [](char c) { return std::isxdigit(static_cast<unsigned char>(c)); });
}

bool WriteSecretFile(const std::string& path, const std::string& text) {
    // O_EXCL makes the call fail if the name exists, and mode 0600 keeps other users from reading
    // the secret from the moment the file is made.
    int fd = open(path.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, 0600);
    if (fd < 0) return false;
    // Synced before the caller gives the file its final name, so that name does not come to stand
    // for text that is not yet on disk.
    bool ok = write(fd, text.data(), text.size()) == ssize_t(text.size()) && fsync(fd) == 0;
    // close comes first in the expression so that it runs even when the write failed.
    return close(fd) == 0 && ok;
}

// The pepper beside a SQLite file. Several processes may share the file and start at once: the
// first link wins and the others read its pepper.
std::string PepperBeside(const std::string& database) {
    std::string file = database + ".pepper";
    // A process that loses the race to link goes round again and reads the winner's pepper. After
    // three rounds, or when the temporary file cannot be written, it throws.
    for (int round = 0; round < 3; ++round) {
        std::ifstream in(file);
        std::string kept;
        bool exists = bool(in);
        if (exists) in >> kept;
        if (exists && PepperText(kept)) return kept;
        // The temporary name lies in the same folder because link and rename work only within one
        // file system. The random part keeps processes that start together from sharing it.
        std::string fresh = Crypto::RandomHex(32), temp = file + "." + Crypto::RandomHex(4) + ".tmp";
        if (!WriteSecretFile(temp, fresh + "\n")) break;
        // A damaged file is replaced (the codes out now stop working; they live minutes).
        bool placed = exists ? std::rename(temp.c_str(), file.c_str()) == 0 : link(temp.c_str(), file.c_str()) == 0;
        // After a link this drops the second name of the same file; after a rename the name is
        // already gone and the call does nothing.
        unlink(temp.c_str());
        if (placed) {
            std::fprintf(stderr, "wordvesko-cloud: %s code pepper in %s\n", exists ? "replaced the unreadable" : "made a",
                         file.c_str());
            return fresh;
        }
    }
    throw std::runtime_error("cannot keep the code pepper in " + file);
}

std::string CodeHash(const std::string& pepper, const std::string& salt, const std::string& email, int code) {
    // The address is part of the hashed text, so a code proves only the address it was mailed to.
    // The line breaks keep the parts apart, as a normalised address cannot contain one.
    return Crypto::HmacSha256Hex(pepper, salt + "\n" + email + "\n" + std::to_string(code));
}
}  // namespace

Service::Service(Settings settings, std::unique_ptr<Store> store, std::unique_ptr<Mailer> mailer, Clock clock)
    : settings_(std::move(settings)), store_(std::move(store)), mailer_(std::move(mailer)), clock_(std::move(clock)) {
    // Tests or callers may pass a clock of their own; an empty one means system time.
    if (!clock_)
        clock_ = [] {
            return int64_t(std::chrono::duration_cast<std::chrono::milliseconds>(
                               std::chrono::system_clock::now().time_since_epoch())
                               .count());
        };
    // Each process over one database must end up with the same pepper, or a code made by one would
    // fail in another. With PostgreSQL it is kept in the database, otherwise in a file beside it.
    if (settings_.codePepper.empty())
        settings_.codePepper = store_->dialect() == Dialect::Postgres
                                   ? store_->KeptSecret("code_pepper", Crypto::RandomHex(32))
                                   : PepperBeside(settings_.database);
}

std::unique_ptr<Service> Service::FromSettings(const Settings& settings) {
    auto store = std::make_unique<Store>(Database::Open(settings.database, settings.threads + 2));
    store->Init();
    auto mailer = std::make_unique<Mailer>(settings.smtp, settings.OutboxFolder());
    return std::make_unique<Service>(settings, std::move(store), std::move(mailer));
}

std::string Service::NormaliseEmail(const std::string& raw) {
    size_t a = raw.find_first_not_of(" \t\r\n"), b = raw.find_last_not_of(" \t\r\n");
    // Text of nothing but blanks gives the empty string, which callers treat as no address.
    if (a == std::string::npos) return {};
    std::string s = raw.substr(a, b - a + 1);
    for (char& c : s) c = char(std::tolower(static_cast<unsigned char>(c)));
    static const std::regex pattern("^[a-z0-9._-]+@[a-z0-9.-]+\\.[a-z]{2,}$");
    // The length is tested first, so the regex never runs over a longer text. A character outside
    // the pattern's set, such as "+", makes the address invalid.
    if (s.size() > 254 || !std::regex_match(s, pattern)) return {};
    return s;
}

Reply Service::Handle(const Request& r) {
    try {
        MaybeSweep(Now());
        if (r.path == "/v1/health" && r.method == "GET") return Json(200, {{"ok", true}});
        if (r.path == "/v1/codes" && r.method == "POST") return RequestCode(r);
        if (r.path == "/v1/sessions" && r.method == "POST") return Verify(r);
        if (r.path == "/v1/sessions" && r.method == "DELETE") return SignOut(r);
        if (r.path == "/v1/installs" && r.method == "POST") return NewInstall(r);
        // /v1/SET/WHAT
        std::string_view rest = r.path, set, what;
        // Splits at the first slash after "/v1/". In "/v1/release/save" that is index 11, so set
        // is "release" and what is "save". Without such a slash both stay empty and the answer is
        // 404.
        if (rest.substr(0, 4) == "/v1/" && rest.find('/', 4) != std::string_view::npos) {
            set = rest.substr(4, rest.find('/', 4) - 4);
            what = rest.substr(rest.find('/', 4) + 1);
        }
        if ((set == "release" || set == "debug") && (what == "save" || what == "profile" || what == "device-crash")) {
            if (what == "save" && r.method == "GET") return GetSave(r, std::string(set));
            if (what == "save" && r.method == "PUT") return PutSave(r, std::string(set));
            if (what == "profile" && r.method == "PUT") return PutProfile(r, std::string(set));
            if (what == "device-crash" && r.method == "GET") return DeviceCrash(std::string(set));
            // Reached when the path is known but the verb is not served. The fixed paths above
            // answer 404 in that case, as their tests take path and verb together.
            return Error(405, "method_not_allowed");
        }
        return Error(404, "not_found");
    } catch (const std::exception& e) {
        // The reason goes to the log alone; the client learns only that the service is
        // unavailable.
        std::fprintf(stderr, "wordvesko-cloud: %s %s failed: %s\n", r.method.c_str(), r.path.c_str(), e.what());
        return Error(503, "unavailable");
    }
}

// Dividing by the hour gives the number of a fixed window: 7,199,999 ms falls in window 1 and
// 7,200,000 in window 2, where counting starts afresh.
bool Service::Allowed(const std::string& bucket, int perHour) { return store_->Hit(bucket, Now() / kHour, perHour); }

void Service::MaybeSweep(int64_t now) {
    int64_t last = lastSweep_.load();
    // At most one sweep in ten minutes per instance. When several threads find it due, the
    // exchange succeeds for one and the rest return. The timer starts at 0, so with the system
    // clock the first request sweeps.
    if (now - last < 10 * 60 * 1000 || !lastSweep_.compare_exchange_strong(last, now)) return;
    // Codes stay an hour past their expiry so a late try still hears "expired".
    store_->Sweep(now - kHour, now / kHour - 1);
}

Reply Service::RequestCode(const Request& r) {
    auto body = Body(r);
    if (!body) return Error(400, "bad_request");
    std::string email = NormaliseEmail(Field(*body, "email"));
    if (email.empty()) return Error(400, "invalid_email");
    const Limits& l = settings_.limits;
    // Narrowest first: a client over its own share takes nothing from the address's.
    if (!Allowed("code-client:" + r.client, l.codesPerClientPerHour) ||
        !Allowed("code-address-client:" + email + " " + r.client, l.codesPerAddressPerClientPerHour) ||
        !Allowed("code-address:" + email, l.codesPerAddressPerHour))
        return Error(429, "rate_limited");
    int code = Crypto::RandomCode();
    // The store gets the hash of request; the plain value goes back to the caller, who sends it
    // with the code.
    std::string request = Crypto::RandomHex(16), salt = Crypto::RandomHex(16);
    int64_t now = Now();
    // The new code is in force before the mail leaves: this client's older mail no longer works.
    store_->PutCode(Crypto::Sha256Hex(request), email, r.client, salt,
                    CodeHash(settings_.codePepper, salt, email, code), now + l.codeLifetimeMs, now);
    if (!mailer_->SendVerificationCode(email, code)) return Error(502, "mail_failed");
    return Json(202, {{"sent", true}, {"request", request}});
}

Reply Service::Verify(const Request& r) {
    auto body = Body(r);
    if (!body) return Error(400, "bad_request");
    std::string email = NormaliseEmail(Field(*body, "email"));
    if (email.empty()) return Error(400, "invalid_email");
    const Limits& l = settings_.limits;
    if (!Allowed("verify-client:" + r.client, l.verifiesPerClientPerHour)) return Error(429, "rate_limited");
    std::string request = Field(*body, "request");
    // Caps the text before it is hashed.
    if (request.size() > 64) return Error(400, "bad_request");
    auto found = store_->FindCode(email, request.empty() ? std::string() : Crypto::Sha256Hex(request), r.client);
    if (!found) return Error(401, "no_code");
    // Every try is held against the client's and the address's allowance of wrong codes until
    // it proves right; a right one, or one that was never checked, is given back.
    int64_t win = Now() / kHour;
    // The window number is fixed above for the whole call, so a count is given back to the window
    // it was taken from even if the hour turns meanwhile.
    std::string mine = "wrong-address-client:" + email + " " + r.client, all = "wrong-address:" + email;
    if (!store_->Hit(mine, win, l.wrongCodesPerAddressPerClientPerHour)) return Error(429, "rate_limited");
    if (!store_->Hit(all, win, l.wrongCodesPerAddressPerHour)) {
        // The client's count was already taken, so it is returned when the address's allowance
        // refuses.
        store_->Unhit(mine, win);
        return Error(429, "rate_limited");
    }
    auto giveBack = [&] {
        store_->Unhit(mine, win);
        store_->Unhit(all, win);
    };
    // The attempt is taken before the code is compared, so that tries sent side by side each use
    // one up.
    auto code = store_->TakeAttempt(found->request, l.codeAttempts);
    if (!code) {
        giveBack();
        return Error(401, "attempts_exhausted");
    }
    int64_t now = Now();
    // The instant of expiry itself already counts as expired.
    if (now >= code->expiresAt) {
        giveBack();
        store_->DeleteCode(code->request);
        return Error(401, "expired");
    }
    std::string typed = Field(*body, "code");
    // Six digits without a leading zero, 100000 to 999999. The match is tested first in the
    // expression below, so stoi sees only text that it can convert and that fits an int.
    static const std::regex sixDigits("^[1-9][0-9]{5}$");
    bool match = std::regex_match(typed, sixDigits) &&
                 Crypto::SameSecret(CodeHash(settings_.codePepper, code->salt, email, std::stoi(typed)), code->hash);
    // Returns without giveBack, so a wrong code stays counted against both allowances. With
    // codeAttempts 5 and attempts 2 the client is told 3 are left.
    if (!match) return Json(401, {{"error", "wrong_code"}, {"attempts_left", l.codeAttempts - code->attempts}});
    giveBack();
    // Only one request can consume the code; a replay finds it gone.
    if (!store_->ConsumeCode(code->request, code->hash)) return Error(401, "no_code");
    std::string account = store_->AccountFor(email, Crypto::RandomHex(16), now);
    std::string token = Crypto::RandomHex(32);
    // The store keeps only the token's hash; the token itself appears just in the reply below, so
    // it cannot be shown again.
    store_->PutSession(Crypto::Sha256Hex(token), account, now + l.sessionLifetimeMs);
    return Json(200, {{"token", token}, {"account", account}, {"email", email}});
}

Reply Service::SignOut(const Request& r) {
    const std::string hash = TokenHash(r);
    if (!Session(hash)) return Error(401, "unauthorized");
    // Gone from the store first, then from memory. Another instance may still remember the
    // session, but its next write is checked against the store.
    store_->DeleteSession(hash);
    Forget(hash);
    return Json(200, {{"ok", true}});
}

std::optional<Store::Account> Service::Session(const Request& r) { return Session(TokenHash(r)); }

std::optional<Store::Account> Service::Session(const std::string& tokenHash) {
    if (tokenHash.empty()) return std::nullopt;
    return store_->SessionAccount(tokenHash, Now());
}

std::string Service::TokenHash(const Request& r) {
    std::string token = Bearer(r.authorization);
    // A missing or overlong token gives the empty string, which Session, GetSave and Known all
    // take as not signed in.
    return token.empty() || token.size() > 128 ? std::string() : Crypto::Sha256Hex(token);
}

Reply Service::GetSave(const Request& r, const std::string& set) {
    std::string hash = TokenHash(r);
    // One store call both checks the session and reads the save; no result means the session is
    // not live, not that the save is missing.
    auto save = hash.empty() ? std::nullopt : store_->SessionSave(hash, set, Now());
    if (!save) return Error(401, "unauthorized");
    return SaveAnswer(200, save->version, save->record);
}

Reply Service::PutSave(const Request& r, const std::string& set) {
    const std::string hash = TokenHash(r);
    // A session seen saving before needs no look-up: the write itself checks that it is live.
    auto account = Known(hash);
    // Noted before account is filled in below, since only a remembered session can have ended
    // without this call noticing.
    const bool remembered = account.has_value();
    if (!account) account = Session(hash);
    if (!account) return Error(401, "unauthorized");
    Reply reply = WriteSave(r, set, hash, *account);
    if (reply.status == 200) {
        // Remembered only after a write went through.
        if (!remembered) Remember(hash, *account);
    } else if (remembered && !Session(hash)) {
        // Nothing written, and the session has ended since (signed out elsewhere, or expired).
        Forget(hash);
        // Replaces the 400 or 409 that WriteSave gave, so a client whose session has ended is told
        // to sign in and not to merge.
        return Error(401, "unauthorized");
    }
    return reply;
}

Reply Service::WriteSave(const Request& r, const std::string& set, const std::string& tokenHash,
                         const Store::Account& account) {
    auto body = Body(r);
    // A missing version is added as null by the [] operator and then fails the integer test, so it
    // gives 400 as well.
    if (!body || !body->contains("record") || !(*body)["version"].is_number_integer()) return Error(400, "bad_request");
    int64_t expected = (*body)["version"].get<int64_t>();
    if (expected < 0) return Error(400, "bad_request");
    auto checked = Records::CheckSave((*body)["record"], account.email);
    if (!checked.json) return Json(400, {{"error", "out_of_range"}, {"field", checked.badField}});
    // The store writes only if expected still matches, and returns the new version. No result
    // means nothing was written.
    if (auto version = store_->PutSave(tokenHash, account.id, set, expected, *checked.json, Now()))
        return Json(200, {{"version", *version}});
    // Stale: another device wrote first. The caller merges with what is there now.
    auto save = store_->GetSave(account.id, set).value_or(Store::Save{});
    // With no save stored, the default Save fills in the answer.
    return SaveAnswer(409, save.version, save.record, "stale");
}

std::optional<Store::Account> Service::Known(const std::string& tokenHash) {
    std::lock_guard lock(knownMutex_);
    auto it = known_.find(tokenHash);
    if (it == known_.end()) return std::nullopt;
    // A copy, made while the lock is held, because another thread may erase the entry as soon as
    // it is released.
    return it->second;
}

void Service::Remember(const std::string& tokenHash, const Store::Account& account) {
    constexpr size_t kMostKnown = 50000;  // some 15 MB; past it, every session is looked up afresh once
    std::lock_guard lock(knownMutex_);
    // Dropping everything is harmless: a session not found here goes through Session on its next
    // save and is remembered again.
    if (known_.size() >= kMostKnown) known_.clear();
    // If another thread added the same session first, emplace keeps that entry, which names the
    // same account.
    known_.emplace(tokenHash, account);
}

void Service::Forget(const std::string& tokenHash) {
    std::lock_guard lock(knownMutex_);
    known_.erase(tokenHash);
}

Reply Service::NewInstall(const Request& r) {
    if (!Allowed("install-client:" + r.client, settings_.limits.installsPerClientPerHour))
        return Error(429, "rate_limited");
    std::string id = Crypto::RandomHex(16), secret = Crypto::RandomHex(32);
    // Only the hash of the secret is stored, so the reply is the one time the client can get it.
    store_->PutInstall(id, Crypto::Sha256Hex(secret), Now());
    return Json(201, {{"install", id}, {"secret", secret}});
}

Reply Service::PutProfile(const Request& r, const std::string& set) {
    std::string owner;
    if (auto account = Session(r)) {
        // The prefix keeps accounts and installs apart in one column of owners, should their ids
        // ever be equal.
        owner = "account:" + account->id;
    } else {
        static const std::string prefix = "Install ";
        const std::string& h = r.authorization;
        size_t colon = h.find(':');
        // The prefix holds no colon, so once it matches, the first colon lies behind it and the
        // subtraction below cannot go under zero.
        if (h.rfind(prefix, 0) == 0 && colon != std::string::npos && h.size() < 256) {
            // For "Install ab12:ff" the prefix is 8 long and the colon at 12: id is "ab12" and
            // secret "ff".
            std::string id = h.substr(prefix.size(), colon - prefix.size()), secret = h.substr(colon + 1);
            if (store_->InstallValid(id, Crypto::Sha256Hex(secret))) owner = "install:" + id;
        }
    }
    if (owner.empty()) return Error(401, "unauthorized");
    auto body = Body(r);
    if (!body) return Error(400, "bad_request");
    // The profile's fields are the body itself, not wrapped in "record" as a save is.
    auto checked = Records::CheckProfile(*body);
    if (!checked.json) return Json(400, {{"error", "out_of_range"}, {"field", checked.badField}});
    store_->PutProfile(owner, set, *checked.json, Now());
    return Json(200, {{"ok", true}});
}

Reply Service::DeviceCrash(const std::string& set) {
    auto value = store_->GetSetting(set, "remote_device_crash");
    // A setting that was never made answers {"record":null}. One that is not valid JSON makes
    // parse throw, and Handle answers 503.
    return Json(200, {{"record", value ? json::parse(*value) : json()}});
}

}  // namespace cloud
