// Local stand-in for the analytics service: every event is appended as one JSON line
// ({"event": name, "params": {...}}; user properties as {"user_property": name, "value": v}) to analytics.jsonl in the data folder, where tests and
// support tools read it back.
#pragma once
#include <filesystem>
#include <string_view>
#include <vector>

#include <nlohmann/json.hpp>

namespace plat::AnalyticsRecord {

// The record file of the current data folder.
std::filesystem::path File();
// Appends one event; a failed write is logged and dropped (analytics never stops the game).
// Parameters keep the order they were given in.
void LogEvent(std::string_view name, const nlohmann::ordered_json& params = nlohmann::ordered_json::object());
void LogEvent(std::string_view name, const nlohmann::json& params);
// A user property, as its own line ({"user_property": name, "value": value}).
void LogUserProperty(std::string_view name, std::string_view value);
// Every readable event of the record, oldest first; unreadable lines are skipped.
std::vector<nlohmann::json> ReadAll();
// The events with this name, oldest first.
std::vector<nlohmann::json> Read(std::string_view name);

}  // namespace plat::AnalyticsRecord
