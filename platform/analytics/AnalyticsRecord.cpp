/*
 * Writes each event or user property as one line of JSON and reads the lines back by parsing the
 * whole file. The file is opened anew for each call, so nothing is held in memory between calls
 * and a changed data folder takes effect at once.
 */
#include "platform/analytics/AnalyticsRecord.h"

#include <fstream>

#include "engine/Files.h"
#include "engine/Log.h"

namespace plat::AnalyticsRecord {

std::filesystem::path File() { return eng::Files::DataDir() / "analytics.jsonl"; }

namespace {
void Append(const nlohmann::ordered_json& line) {
    std::ofstream out(File(), std::ios::binary | std::ios::app);
    // Line breaks inside strings are escaped by dump, which keeps one record per line; invalid
    // UTF-8 is replaced instead of throwing.
    if (out) out << line.dump(-1, ' ', false, nlohmann::json::error_handler_t::replace) << '\n';
    if (!out) eng::Log::Warning("[Analytics] cannot append to " + File().string());
}
}  // namespace

void LogEvent(std::string_view name, const nlohmann::ordered_json& params) {
    // Parameters that are not an object, such as null, are stored as {}.
    Append({{"event", name}, {"params", params.is_object() ? params : nlohmann::ordered_json::object()}});
}

void LogEvent(std::string_view name, const nlohmann::json& params) { LogEvent(name, nlohmann::ordered_json(params)); }

void LogUserProperty(std::string_view name, std::string_view value) {
    Append({{"user_property", name}, {"value", value}});
}

std::vector<nlohmann::json> ReadAll() {
    std::vector<nlohmann::json> events;
    std::ifstream in(File(), std::ios::binary);
    std::string text;
    while (std::getline(in, text)) {
        if (text.empty()) continue;
        auto event = nlohmann::json::parse(text, nullptr, false);
        if (event.is_discarded() || !event.is_object()) continue;  // a torn last line after a crash
        events.push_back(std::move(event));
    }
    return events;
}

std::vector<nlohmann::json> Read(std::string_view name) {
    std::vector<nlohmann::json> found;
    // User property lines have no "event" key and count as "", so a real name does not match them.
    for (auto& event : ReadAll())
        if (event.value("event", "") == name) found.push_back(std::move(event));
    return found;
}

}  // namespace plat::AnalyticsRecord
