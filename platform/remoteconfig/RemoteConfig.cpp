/*
 * Answers configuration look-ups from two layers of JSON: the activated document first, then the
 * registered defaults. A fetch takes its document from the configured address or, when none is
 * set, from a file in the data folder, and replaces the active layer in memory and on disk. That
 * layer is read back from disk at its first use. The Value accessors convert whatever type the
 * document holds, so a caller need not know how a value was written.
 */
#include "platform/remoteconfig/RemoteConfig.h"

#include <algorithm>
#include <cctype>
#include <cstdlib>

#include "engine/Files.h"
#include "engine/Log.h"
#include "engine/MainThread.h"
#include "engine/web/WebConfig.h"
#include "engine/web/WebRequest.h"

namespace plat::RemoteConfig {
namespace {

struct State {
    nlohmann::json defaults = nlohmann::json::object();
    // No value means the cache was not looked at yet; an empty object means it was, and nothing is
    // active.
    std::optional<nlohmann::json> active;  // loaded from the cache on first use
};
State& S() {
    static State s;
    return s;
}

std::filesystem::path DocumentFile() { return eng::Files::DataDir() / "remote_config.json"; }
std::filesystem::path ActiveFile() { return eng::Files::DataDir() / "remote_config_active.json"; }

std::optional<nlohmann::json> ParseObject(const std::string& text, const std::string& where) {
    auto doc = nlohmann::json::parse(text, nullptr, false);
    if (doc.is_discarded() || !doc.is_object()) {
        eng::Log::Warning("[RemoteConfig] " + where + " is not a JSON object; ignored");
        return std::nullopt;
    }
    return doc;
}

nlohmann::json& Active() {
    State& s = S();
    if (!s.active) {
        // Set before the file is read, so a missing or unreadable cache is not tried again on
        // every look-up.
        s.active = nlohmann::json::object();
        if (auto text = eng::Files::ReadFile(ActiveFile())) {
            if (auto doc = ParseObject(*text, ActiveFile().string())) s.active = std::move(*doc);
            else eng::Files::SetAside(ActiveFile(), "is not a JSON object");  // the next activation writes anew
        }
    }
    return *s.active;
}

// Replaces the whole document instead of merging: a key absent from the new one falls back to its
// default. Going through Active() first lets a damaged cache be set aside before the file is
// written.
void Activate(nlohmann::json doc) {
    Active() = std::move(doc);
    eng::Files::WriteFile(ActiveFile(), Active().dump());
}

std::string Lower(std::string s) {
    // tolower is undefined for negative values, which a plain char above 127 may be, hence the
    // cast.
    for (char& c : s) c = char(std::tolower(static_cast<unsigned char>(c)));
    return s;
}

}  // namespace

double Value::DoubleValue() const {
    if (!raw) return 0;
    if (raw->is_number()) return raw->get<double>();
    if (raw->is_boolean()) return raw->get<bool>() ? 1 : 0;
    if (raw->is_string()) {
        const std::string& t = raw->get_ref<const std::string&>();
        char* end = nullptr;
        double d = std::strtod(t.c_str(), &end);
        // `end` still at the start means no number was read. Trailing text is accepted: "12px"
        // gives 12, "px" gives 0.
        return end && end != t.c_str() ? d : 0;
    }
    return 0;
}

std::string Value::StringValue() const {
    if (!raw) return "";
    if (raw->is_string()) return raw->get<std::string>();
    // Other types come back as their JSON text, so 3 reads as "3" and a null as "null".
    return raw->dump();
}

bool Value::BooleanValue() const {
    if (!raw) return false;
    if (raw->is_boolean()) return raw->get<bool>();
    if (raw->is_number()) return raw->get<double>() != 0;
    if (raw->is_string()) {
        std::string t = Lower(raw->get<std::string>());
        return t == "true" || t == "1" || t == "yes" || t == "on";
    }
    return false;
}

void SetDefaultsAsync(const nlohmann::json& defaults, std::function<void()> done) {
    if (defaults.is_object()) S().defaults = defaults;
    eng::MainThread::Post([done = std::move(done)] {
        if (done) done();
    });
}

void FetchAndActivateAsync(std::function<void(bool fetched)> done) {
    std::string url = eng::WebConfig::Get("remote_config");
    // With an address set, the local file is not a fallback: a failed request ends in done(false).
    if (!url.empty()) {
        eng::Web::GetText(url, [done = std::move(done)](const eng::WebResponse& r) {
            bool fetched = false;
            if (!r.ok) {
                eng::Log::Warning("[RemoteConfig] fetch failed: " + r.error);
            } else if (auto doc = ParseObject(r.body, "the server document")) {
                Activate(std::move(*doc));
                fetched = true;
            }
            if (done) done(fetched);
        });
        return;
    }
    bool fetched = false;
    if (auto text = eng::Files::ReadFile(DocumentFile())) {
        if (auto doc = ParseObject(*text, DocumentFile().string())) {
            Activate(std::move(*doc));
            fetched = true;
        }
    }
    eng::MainThread::Post([done = std::move(done), fetched] {
        if (done) done(fetched);
    });
}

Value GetValue(const std::string& key) {
    const nlohmann::json& active = Active();
    if (auto it = active.find(key); it != active.end()) return {*it};
    if (auto it = S().defaults.find(key); it != S().defaults.end()) return {*it};
    return {};
}

void ResetForTests() { S() = State{}; }

}  // namespace plat::RemoteConfig
