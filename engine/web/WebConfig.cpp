/*
 * Keeps the web layer's settings in one process-wide State that the setters change and the request
 * code reads. LoadFromEnvironment feeds the same setters from environment entries, so both routes
 * apply the same fallbacks. Host names and environment setting names are lower-cased on the way
 * in. Nothing here locks.
 */
#include "engine/web/WebConfig.h"

#include <cctype>
#include <charconv>
#include <map>
#include <set>

#include "engine/Log.h"

namespace eng::WebConfig {
namespace {
constexpr double DEFAULT_CONNECT = 5, DEFAULT_TOTAL = 30;

struct State {
    std::map<std::string, std::string> bases;
    double connect = DEFAULT_CONNECT, total = DEFAULT_TOTAL;
    bool reachable = true;
    std::set<std::string> plainHosts;
    size_t maxReply = DEFAULT_MAX_REPLY_BYTES;
};

std::string Lower(std::string s) {
    // The cast matters: tolower is undefined for negative values, which a plain char can hold.
    for (char& c : s) c = char(std::tolower(static_cast<unsigned char>(c)));
    return s;
}
// Built on first use, so it is ready even for a caller that runs during static initialisation.
State& S() {
    static State s;
    return s;
}
}  // namespace

void Set(const std::string& name, std::string value) { S().bases[name] = std::move(value); }

std::string Get(const std::string& name) {
    // Uses find, not operator[], so asking for an unknown name does not create it and make Has
    // true.
    auto it = S().bases.find(name);
    return it == S().bases.end() ? std::string() : it->second;
}

bool Has(const std::string& name) { return S().bases.count(name) > 0; }

// A fresh State also empties the plain host list and restores the reply cap.
void Reset() { S() = State{}; }

void LoadFromEnvironment(char** env) {
    static const std::string prefix = "WV_HOST_";
    for (; env && *env; ++env) {
        std::string entry = *env;
        if (entry.rfind("WV_WEB_PLAIN_HOSTS=", 0) == 0) {
            SetPlainHosts(entry.substr(entry.find('=') + 1));
            continue;
        }
        if (entry.rfind("WV_WEB_MAX_REPLY_BYTES=", 0) == 0) {
            std::string v = entry.substr(entry.find('=') + 1);
            size_t n = 0;
            auto r = std::from_chars(v.data(), v.data() + v.size(), n);
            // The whole value must be a positive number that fits: "16M", "0" or an empty value
            // leaves the cap as it was.
            if (r.ec == std::errc() && r.ptr == v.data() + v.size() && n > 0) SetMaxReplyBytes(n);
            else Log::Warning("[Web] WV_WEB_MAX_REPLY_BYTES is not a number of bytes; ignored");
            continue;
        }
        auto eq = entry.find('=');
        // Needs at least one character between prefix and '='. For WV_HOST_TIME=... the prefix is
        // 8 long and '=' is at 12, so the name is the 4 characters "TIME".
        if (entry.compare(0, prefix.size(), prefix) != 0 || eq == std::string::npos || eq == prefix.size()) continue;
        std::string name = entry.substr(prefix.size(), eq - prefix.size());
        name = Lower(name);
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
    // Joined as they are: the path must bring its own leading "/".
    return it->second + std::string(path);
}

void SetTimeouts(double connectSeconds, double totalSeconds) {
    // Zero or a negative value restores the default, each timeout on its own.
    S().connect = connectSeconds > 0 ? connectSeconds : DEFAULT_CONNECT;
    S().total = totalSeconds > 0 ? totalSeconds : DEFAULT_TOTAL;
}
double ConnectTimeout() { return S().connect; }
double Timeout() { return S().total; }

bool IsReachable() { return S().reachable; }
void SetReachable(bool reachable) { S().reachable = reachable; }

// Replaces the earlier list instead of adding to it. " a, B ,," leaves "a" and "b": blanks are
// trimmed and empty items skipped.
void SetPlainHosts(const std::string& commaSeparated) {
    S().plainHosts.clear();
    size_t start = 0;
    while (start <= commaSeparated.size()) {
        size_t end = commaSeparated.find(',', start);
        if (end == std::string::npos) end = commaSeparated.size();
        std::string host = commaSeparated.substr(start, end - start);
        host.erase(0, host.find_first_not_of(" \t"));
        // On an all-blank item the line above has already emptied the string; npos + 1 is then 0,
        // which erases nothing.
        host.erase(host.find_last_not_of(" \t") + 1);
        if (!host.empty()) S().plainHosts.insert(Lower(host));
        start = end + 1;
    }
}
bool IsPlainHost(const std::string& host) { return S().plainHosts.count(Lower(host)) > 0; }

void SetMaxReplyBytes(size_t bytes) { S().maxReply = bytes > 0 ? bytes : DEFAULT_MAX_REPLY_BYTES; }
size_t MaxReplyBytes() { return S().maxReply; }

}  // namespace eng::WebConfig
