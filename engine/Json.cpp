/*
 * Turns nlohmann-json's parse exceptions into empty results and passes file access to Files, whose
 * logging and atomic replace it relies on.
 */
#include "engine/Json.h"

#include "engine/Files.h"
#include "engine/Log.h"

namespace eng {

std::optional<Json> JsonParse(std::string_view text, std::string_view what) {
    try {
        return Json::parse(text.begin(), text.end());
    } catch (const Json::exception& e) {
        Log::Warning("[Json] cannot parse " + std::string(what) + ": " + e.what());
        return std::nullopt;
    }
}

std::string JsonDump(const Json& j, int indent) {
    return j.dump(indent, ' ', false, Json::error_handler_t::replace);
}

std::optional<Json> JsonLoadFile(const std::filesystem::path& path) {
    auto text = Files::ReadFile(path);
    // ReadFile has already logged whatever deserved it.
    if (!text) return std::nullopt;
    return JsonParse(*text, path.string());
}

bool JsonSaveFile(const std::filesystem::path& path, const Json& j, int indent) {
    return Files::WriteFile(path, JsonDump(j, indent) + "\n");
}

}  // namespace eng
