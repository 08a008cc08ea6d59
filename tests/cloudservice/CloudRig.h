// The cloud service on loopback over a chosen database, with a clock the test moves and mail
// read back from the outbox, as a player would read it from their inbox.
#pragma once
#include <httplib.h>

#include <atomic>
#include <filesystem>
#include <map>
#include <memory>
#include <nlohmann/json.hpp>
#include <optional>
#include <string>

#include "common/CloudKit.h"
#include "common/TempPostgres.h"
#include "common/TestWorld.h"
#include "server/HttpServer.h"

namespace testkit {

struct CloudAnswer {
    int status = 0;
    nlohmann::json body;
};

class CloudRig {
public:
    // `database` empty: a SQLite file in a fresh folder. `clear`: start from empty tables (a
    // second instance over the same database keeps what the first has).
    CloudRig(const std::string& database, const cloud::Limits& limits = {}, const cloud::HttpLimits& http = {},
             bool clear = true) {
        dir = FreshDataDir("wv_cloudrig");
        settings.database = database.empty() ? (dir / "cloud.db").string() : database;
        settings.outbox = (dir / "outbox").string();
        settings.port = 0;
        settings.threads = 4;
        settings.limits = limits;
        settings.http = http;
        auto store = std::make_unique<cloud::Store>(cloud::Database::Open(settings.database, 6));
        store->Init();
        if (clear) store->Clear();
        service = std::make_shared<cloud::Service>(
            settings, std::move(store), std::make_unique<cloud::Mailer>(settings.smtp, settings.outbox),
            [this] { return now.load(); });
        server = std::make_unique<cloud::HttpServer>(service, settings);
        std::string error;
        started = server->Start(&error);
        client = std::make_unique<httplib::Client>("127.0.0.1", server->Port());
    }
    ~CloudRig() {
        client.reset();
        server.reset();
        service.reset();
        std::error_code ec;
        std::filesystem::remove_all(dir, ec);
    }

    CloudAnswer Call(const std::string& method, const std::string& path, const nlohmann::json& body = nullptr,
                     const std::string& auth = "") {
        httplib::Headers h;
        if (!auth.empty()) h.emplace("Authorization", auth);
        std::string text = body.is_null() ? std::string() : body.dump();
        httplib::Result r = method == "GET"    ? client->Get(path.c_str(), h)
                            : method == "PUT"  ? client->Put(path.c_str(), h, text, "application/json")
                            : method == "DELETE" ? client->Delete(path.c_str(), h)
                                               : client->Post(path.c_str(), h, text, "application/json");
        CloudAnswer a;
        if (!r) return a;
        a.status = r->status;
        a.body = nlohmann::json::parse(r->body, nullptr, false);
        return a;
    }

    // As the game does: the request id of the newest code asked for goes with the try.
    int RequestCode(const std::string& email) {
        auto a = Call("POST", "/v1/codes", {{"email", email}});
        if (a.status == 202) requests[cloud::Service::NormaliseEmail(email)] = a.body.value("request", "");
        return a.status;
    }
    CloudAnswer Verify(const std::string& email, const std::string& code) {
        nlohmann::json body = {{"email", email}, {"code", code}};
        if (auto it = requests.find(cloud::Service::NormaliseEmail(email)); it != requests.end())
            body["request"] = it->second;
        return Call("POST", "/v1/sessions", body);
    }
    // Straight to the service, as another client would reach it.
    CloudAnswer From(const std::string& client, const std::string& method, const std::string& path,
                     const nlohmann::json& body) {
        auto reply = service->Handle(cloud::Request{method, path, body.dump(), "", client});
        return CloudAnswer{reply.status, nlohmann::json::parse(reply.body, nullptr, false)};
    }
    // The code of the newest mail to `to`, as written in its subject; "" when none came.
    std::string MailedCode(const std::string& to) const { return NewestCode(settings.outbox, to); }
    // Mails a code and verifies it: the session token.
    std::string SignIn(const std::string& email) {
        if (RequestCode(email) != 202) return {};
        auto a = Verify(email, MailedCode(cloud::Service::NormaliseEmail(email)));
        return a.status == 200 ? a.body.value("token", "") : std::string();
    }
    CloudAnswer PutSave(const std::string& token, int64_t version, nlohmann::json record,
                        const std::string& set = "release") {
        return Call("PUT", "/v1/" + set + "/save", {{"version", version}, {"record", std::move(record)}},
                    "Bearer " + token);
    }
    CloudAnswer GetSave(const std::string& token, const std::string& set = "release") {
        return Call("GET", "/v1/" + set + "/save", nullptr, "Bearer " + token);
    }

    static std::string NewestCode(const std::filesystem::path& outbox, const std::string& to) {
        return NewestMailedCode(outbox, to);
    }

    std::filesystem::path dir;
    cloud::Settings settings;
    std::atomic<int64_t> now{1'750'000'000'000};
    std::shared_ptr<cloud::Service> service;
    std::unique_ptr<cloud::HttpServer> server;
    std::unique_ptr<httplib::Client> client;
    std::map<std::string, std::string> requests;  // address -> request id of its newest code
    bool started = false;
};

}  // namespace testkit
