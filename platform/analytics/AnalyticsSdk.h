// Local stand-in for the analytics SDK and the crash reporter: a dependency check that
// completes on the main thread, user properties, the user id and event logging into the
// event record (AnalyticsRecord). Tests make the check fail with SetAvailable(false).
#pragma once
#include <functional>
#include <map>
#include <string>
#include <string_view>

#include <nlohmann/json.hpp>

namespace plat::AnalyticsSdk {

// Starts the dependency check; `done` gets "available" (or the failure status) in the next frame.
void CheckDependencies(std::function<void(const std::string& status)> done);
void SetAvailable(bool available);

void SetCollectionEnabled(bool enabled);
void SetUserProperty(const std::string& name, const std::string& value);
void SetUserId(const std::string& id);
void SetSessionTimeout(int seconds);
void SetCrashReporterUserId(const std::string& id);
// An event to the SDK, appended to the event record.
void LogEvent(std::string_view name, const nlohmann::ordered_json& params = nlohmann::ordered_json::object());

// What the SDK holds (tests and the developer panel).
std::string UserProperty(const std::string& name);
const std::map<std::string, std::string>& UserProperties();
std::string UserId();
std::string CrashReporterUserId();
bool CollectionEnabled();
int SessionTimeout();

void ResetForTests();

}  // namespace plat::AnalyticsSdk
