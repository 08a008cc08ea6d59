/*
 * Sends JSON requests to the cloud service and turns each response into an Answer. The address is
 * the configured "cloud" host or, when that is empty, a service started inside this process on the
 * loopback address. That local service starts when its address is first needed and is kept with
 * the database and outbox it was built for; if either changes, the next BaseUrl replaces it.
 */
#include "platform/clouddb/CloudClient.h"

#include <cstdlib>
#include <memory>

#include "engine/Files.h"
#include "engine/Log.h"
#include "engine/SqliteFiles.h"
#include "engine/web/WebConfig.h"
#include "engine/web/WebRequest.h"
#include "server/HttpServer.h"

namespace plat::CloudClient {
namespace {
struct Local {
    std::unique_ptr<cloud::HttpServer> server;
    std::string database, outbox;
    bool failed = false;  // for this database: one error line, then no retries
};
struct State {
    std::string database;  // set by tests
    Local local;
};
State& S() {
    static State s;
    return s;
}

// Unset and empty variables are treated alike.
std::string Env(const char* name) {
    const char* v = std::getenv(name);
    return v ? v : "";
}

cloud::Settings LocalSettings() {
    cloud::Settings s = cloud::Settings::FromEnvironment();
    std::filesystem::path dir = eng::Files::DataDir() / "cloud";
    // A database set by SetLocalDatabase comes first, then the environment's, then a file in the
    // data folder.
    if (!S().database.empty()) s.database = S().database;
    else if (Env("WV_CLOUD_DATABASE").empty()) s.database = (dir / "cloud.db").string();
    if (Env("WV_CLOUD_OUTBOX").empty()) s.outbox = (dir / "outbox").string();
    // Loopback keeps the service off the network, and port 0 lets the system pick a free port, so
    // the address is known only after the start.
    s.listen = "127.0.0.1";
    s.port = 0;
    s.threads = 2;
    s.tlsCert.clear();
    s.tlsKey.clear();
    return s;
}

std::string LocalUrl() {
    cloud::Settings s = LocalSettings();
    Local& l = S().local;
    // Same database and outbox: reuse the running service, or repeat the earlier failure without
    // another attempt.
    if (l.database == s.database && l.outbox == s.outbox) {
        if (l.server) return l.server->BaseUrl();
        if (l.failed) return {};
    }
    // Stops the old service before a new one starts and clears the failure flag. The pair is
    // recorded before the attempt, so a failure is remembered for exactly these settings.
    l = Local{};
    l.database = s.database;
    l.outbox = s.outbox;
    // A failed Start is thrown so that it shares one handler with errors from building the
    // service; l.server is set only on success.
    auto start = [&] {
        auto service = std::shared_ptr<cloud::Service>(cloud::Service::FromSettings(s));
        auto server = std::make_unique<cloud::HttpServer>(service, s);
        std::string error;
        if (!server->Start(&error)) throw std::runtime_error(error);
        l.server = std::move(server);
        return l.server->BaseUrl();
    };
    if (!s.UsesPostgres()) eng::SqliteFiles::CheckBeforeOpen(s.database, "[CloudClient]");
    try {
        return start();
    } catch (const std::exception& e) {
        // A damaged database file would stop the service at every start: it goes aside (with its
        // log) and a new one starts. Any other failure (a folder that cannot be written, a full
        // disk) leaves the file as it is.
        std::string why;
        // Damage is looked for only after a failed start and only for a SQLite file. If the file
        // can be set aside, the start is tried once more.
        if (!s.UsesPostgres() && eng::SqliteFiles::Damaged(s.database, &why)) {
            std::string moveError;
            auto aside = eng::SqliteFiles::SetStoreAside(s.database, &moveError);
            if (!aside.empty()) {
                eng::Log::Error("[CloudClient] the local cloud database " + s.database + " is damaged (" + why +
                                "); set aside to " + aside.string() + ", starting a new one");
                try {
                    return start();
                } catch (const std::exception& again) {
                    eng::Log::Error(std::string("[CloudClient] the local cloud service did not start: ") + again.what());
                    l.failed = true;
                    return std::string();
                }
            }
            eng::Log::Error("[CloudClient] the local cloud database " + s.database + " is damaged (" + why +
                            ") and cannot be set aside (" + moveError + ")");
        }
        eng::Log::Error(std::string("[CloudClient] the local cloud service did not start: ") + e.what());
        l.failed = true;
        return std::string();
    }
}
}  // namespace

// Returns an empty string when no host is configured and the local service could not start.
std::string BaseUrl() {
    std::string host = eng::WebConfig::Get("cloud");
    return host.empty() ? LocalUrl() : host;
}

std::filesystem::path LocalOutbox() { return LocalSettings().OutboxFolder(); }

// Takes effect at the next BaseUrl, where the changed path no longer matches the running service;
// an empty string goes back to the environment or the default file.
void SetLocalDatabase(const std::string& where) { S().database = where; }

void Call(const std::string& method, const std::string& path, const nlohmann::json& body,
          const std::string& authorization, Done done) {
    eng::WebRequest r;
    r.method = method;
    std::string base = BaseUrl();
    // Without a base the URL stays empty, so a bare path is not sent as if it were an address.
    r.url = base.empty() ? std::string() : base + path;
    // A null body sends neither content nor a content type; an empty object is still sent as "{}".
    if (!body.is_null()) {
        r.body = body.dump();
        r.headers.emplace_back("Content-Type", "application/json");
    }
    if (!authorization.empty()) r.headers.emplace_back("Authorization", authorization);
    eng::Web::Send(std::move(r), [done = std::move(done)](const eng::WebResponse& w) {
        Answer a;
        a.status = w.status;
        a.error = w.error;
        if (w.status != 0 && !w.body.empty()) {
            // Parsing does not throw. An error page that is not JSON keeps its status, so a 502
            // stays 502 with a null body, while a 200 with the same page becomes status 0.
            a.body = nlohmann::json::parse(w.body, nullptr, false);
            if (a.body.is_discarded()) {
                a.body = nullptr;
                if (w.ok) {
                    a.status = 0;  // a 2xx that is no JSON is no answer of ours
                    a.error = "the answer is not JSON";
                }
            }
        }
        if (done) done(a);
    });
}

// Also forgets a failed start, so the next call that needs the local service tries again.
void StopLocalService() { S().local = Local{}; }

// Unlike StopLocalService, this drops the database set for tests too.
void ResetForTests() { S() = State{}; }

}  // namespace plat::CloudClient
