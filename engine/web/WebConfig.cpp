#include "engine/web/WebConfig.h"

#include <cctype>
#include <map>

#include "engine/Log.h"

namespace eng::WebConfig {
namespace {
constexpr double DEFAULT_CONNECT = 5, DEFAULT_TOTAL = 30;

struct State {
    std::map<std::string, std::string> bases;
    double connect = DEFAULT_CONNECT, total = DEFAULT_TOTAL;
    bool reachable = true;
};
State& S() {
    static State s;
    return s;
}
}  // namespace

void Set(const std::string& name, std::string value) { S().bases[name] = std::move(value); }

std::string Get(const std::string& name) {
    auto it = S().bases.find(name);
    return it == S().bases.end() ? std::string() : it->second;
}

bool Has(const std::string& name) { return S().bases.count(name) > 0; }

void Reset() { S() = State{}; }

void LoadFromEnvironment(char** env) {
    static const std::string prefix = "WV_HOST_";
    for (; env && *env; ++env) {
        std::string entry = *env;
        auto eq = entry.find('=');
        if (entry.compare(0, prefix.size(), prefix) != 0 || eq == std::string::npos || eq == prefix.size()) continue;
        std::string name = entry.substr(prefix.size(), eq - prefix.size());
        for (char& c : name) c = char(std::tolower(static_cast<unsigned char>(c)));
        std::string value = entry.substr(eq + 1);
        if (value.rfind("http://", 0) != 0 && value.rfind("https://", 0) != 0) {
            Log::Warning("[Web] " + prefix + entry.substr(prefix.size(), eq - prefix.size()) +
                         " is not an http(s) address; ignored");
            continue;
        }
        while (!value.empty() && value.back() == '/') value.pop_back();
        Set(name, value);
    }
}

std::string Url(const std::string& name, std::string_view path) {
    auto it = S().bases.find(name);
    if (it == S().bases.end() || it->second.empty()) {
        Log::Warning("[Web] no base address set for \"" + name + "\"");
        return {};
    }
    return it->second + std::string(path);
}

void SetTimeouts(double connectSeconds, double totalSeconds) {
    S().connect = connectSeconds > 0 ? connectSeconds : DEFAULT_CONNECT;
    S().total = totalSeconds > 0 ? totalSeconds : DEFAULT_TOTAL;
}
double ConnectTimeout() { return S().connect; }
double Timeout() { return S().total; }

bool IsReachable() { return S().reachable; }
void SetReachable(bool reachable) { S().reachable = reachable; }

}  // namespace eng::WebConfig
