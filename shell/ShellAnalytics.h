// Analytics events of the shell, sent while the analytics controller exists (to the local
// analytics record until the online layer lands).
#pragma once
#include <string_view>

#include <nlohmann/json.hpp>

namespace ShellAnalytics {
void SendEvent(std::string_view name, const nlohmann::json& params = nlohmann::json::object());
}
