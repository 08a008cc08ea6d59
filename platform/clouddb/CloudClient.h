// The game's connection to its cloud service (wordvesko-cloud): JSON requests, completed on the
// main thread at a later MainThread::Drain(), never inside the call. The service is the one at
// WV_HOST_CLOUD; with none set, the same service runs in-process on loopback with its SQLite
// file and mail outbox in the data folder, so the game works offline and two data folders
// pointed at one database file (WV_CLOUD_DATABASE) act as two devices. No secret is held here.
#pragma once
#include <filesystem>
#include <functional>
#include <nlohmann/json.hpp>
#include <string>

namespace plat::CloudClient {

struct Answer {
    long status = 0;      // 0: the service was not reached
    nlohmann::json body;  // the service's JSON answer; null when there was none
    std::string error;    // why it failed, for the log
    bool ok() const { return status >= 200 && status < 300; }
};
using Done = std::function<void(const Answer&)>;

// `authorization` is the Authorization header ("" for none). A null body sends none.
void Call(const std::string& method, const std::string& path, const nlohmann::json& body,
          const std::string& authorization, Done done);

// The service's address; "" when none is set and the local service could not start.
std::string BaseUrl();
// Where the in-process service writes its mail.
std::filesystem::path LocalOutbox();
// The in-process service's database: "" for "cloud/cloud.db" in the data folder (or
// WV_CLOUD_DATABASE when set). Tests point two "devices" at one file.
void SetLocalDatabase(const std::string& where);

void StopLocalService();
void ResetForTests();

}  // namespace plat::CloudClient
