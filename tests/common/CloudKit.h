// Helpers for tests that meet the cloud service: mail read back from an outbox (as a player
// reads their inbox), web requests waited for in real time, and the service's own store opened
// beside it to look at what it keeps.
#pragma once
#include <chrono>
#include <cstdint>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>
#include <thread>

#include "engine/MainThread.h"
#include "engine/web/WebRequest.h"
#include "server/Store.h"

namespace testkit {

// The code of the newest mail to `to` ("" for any address), as written in its subject.
inline std::string NewestMailedCode(const std::filesystem::path& outbox, const std::string& to = "") {
    std::string newestName, code;
    std::error_code ec;
    for (auto& e : std::filesystem::directory_iterator(outbox, ec)) {
        if (e.path().extension() != ".eml") continue;
        std::ifstream in(e.path());
        std::stringstream ss;
        ss << in.rdbuf();
        std::string mail = ss.str();
        if (!to.empty() && mail.find("\r\nTo: <" + to + ">\r\n") == std::string::npos) continue;
        size_t at = mail.find("\r\nSubject: ");
        std::string name = e.path().filename().string();
        if (at == std::string::npos || name < newestName) continue;
        newestName = name;
        code = mail.substr(at + 11, mail.find(' ', at + 11) - (at + 11));
    }
    return code;
}

// Runs main-thread completions until no web request is under way (or `seconds` pass).
inline void PumpWeb(double seconds = 10) {
    auto until = std::chrono::steady_clock::now() + std::chrono::duration<double>(seconds);
    eng::MainThread::Drain();
    while (eng::Web::Pending() > 0 && std::chrono::steady_clock::now() < until) {
        std::this_thread::sleep_for(std::chrono::milliseconds(1));
        eng::MainThread::Drain();
    }
}

inline std::unique_ptr<cloud::Store> OpenCloudStore(const std::filesystem::path& file) {
    auto store = std::make_unique<cloud::Store>(cloud::Database::Open(file.string(), 2));
    store->Init();
    return store;
}

// Another device's write of `mail`'s save, straight into the service's store under a session of
// that device's own: the new version, or none when the stored version is not `expected`.
inline std::optional<int64_t> PutFromOtherDevice(cloud::Store& store, const std::string& mail, int64_t expected,
                                                 const std::string& record) {
    std::string account = store.AccountFor(mail, "other-device", 0), session = "other-device:" + account;
    if (!store.SessionAccount(session, 0)) store.PutSession(session, account, INT64_MAX);
    return store.PutSave(session, account, "release", expected, record, 0);
}

}  // namespace testkit
