// Local stand-in for the remote-configuration service: registered defaults, a fetch from a
// server document (web setting "remote_config", a JSON object of key -> value) or else from
// the file remote_config.json in the data folder, and activation. Activated values are kept in
// remote_config_active.json, so a run reads what an earlier run activated, as the real service does.
#pragma once
#include <functional>
#include <optional>
#include <string>

#include <nlohmann/json.hpp>

namespace plat::RemoteConfig {

// One value as the service hands it out; a key that is neither active nor a default reads as
// 0, "" and false.
struct Value {
    std::optional<nlohmann::json> raw;
    // Numbers as they are; texts parsed as numbers (0 when they are none); booleans as 1 or 0.
    double DoubleValue() const;
    std::string StringValue() const;
    // true, "true", "1", "yes", "on" (any case) and non-zero numbers.
    bool BooleanValue() const;
};

// Completes in the next frame on the main thread.
void SetDefaultsAsync(const nlohmann::json& defaults, std::function<void()> done);
// Fetches the document and activates it; `done(true)` when something was fetched. A failed
// fetch keeps the values that were active.
void FetchAndActivateAsync(std::function<void(bool fetched)> done);
Value GetValue(const std::string& key);

void ResetForTests();

}  // namespace plat::RemoteConfig
