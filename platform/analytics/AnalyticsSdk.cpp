/*
 * Keeps what the game tells the analytics and crash services in one process-wide state, and passes
 * events and user properties on to the event record. The setters and getters work on that state
 * directly; only the dependency check answers later, through the main thread's queue.
 */
#include "platform/analytics/AnalyticsSdk.h"

#include "engine/MainThread.h"
#include "platform/analytics/AnalyticsRecord.h"

namespace plat::AnalyticsSdk {
namespace {
struct State {
    bool available = true;
    bool collection = false;
    int sessionTimeout = 0;
    std::string userId, crashUserId;
    std::map<std::string, std::string> properties;
};
State& S() {
    static State s;
    return s;
}
}  // namespace

void CheckDependencies(std::function<void(const std::string& status)> done) {
    // The status is fixed at the time of the call, so a later SetAvailable does not change an
    // answer already posted.
    std::string status = S().available ? "available" : "unavailable_other";
    eng::MainThread::Post([done = std::move(done), status] {
        if (done) done(status);
    });
}

void SetAvailable(bool available) { S().available = available; }
void SetCollectionEnabled(bool enabled) { S().collection = enabled; }

void SetUserProperty(const std::string& name, const std::string& value) {
    // The map holds just the latest value, while the record gets a line for each call.
    S().properties[name] = value;
    AnalyticsRecord::LogUserProperty(name, value);
}

void SetUserId(const std::string& id) { S().userId = id; }
void SetSessionTimeout(int seconds) { S().sessionTimeout = seconds; }
void SetCrashReporterUserId(const std::string& id) { S().crashUserId = id; }
void LogEvent(std::string_view name, const nlohmann::ordered_json& params) { AnalyticsRecord::LogEvent(name, params); }

std::string UserProperty(const std::string& name) {
    auto it = S().properties.find(name);
    // A property that was never set reads the same as one set to "".
    return it == S().properties.end() ? "" : it->second;
}
const std::map<std::string, std::string>& UserProperties() { return S().properties; }
std::string UserId() { return S().userId; }
std::string CrashReporterUserId() { return S().crashUserId; }
bool CollectionEnabled() { return S().collection; }
int SessionTimeout() { return S().sessionTimeout; }

// Restores the defaults in memory; lines already in the event record stay.
void ResetForTests() { S() = State{}; }

}  // namespace plat::AnalyticsSdk
