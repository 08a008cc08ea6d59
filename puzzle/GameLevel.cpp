/*
 * Turns level JSON into a GameLevel and back. LoadPlayable calls Load, which reads the asset and
 * hands its text to FromJson, and then lets LevelGrid judge the board; a failure at any step ends
 * in std::nullopt. FromJson checks only fields and their types, not whether the grid fits the
 * answers.
 */
#include "puzzle/GameLevel.h"

#include <nlohmann/json.hpp>

#include "engine/Log.h"
#include "engine/Resources.h"
#include "puzzle/LevelGrid.h"

std::optional<GameLevel> GameLevel::FromJson(std::string_view text) {
    // With exceptions switched off, broken text comes back as a discarded value, tested next.
    auto j = nlohmann::json::parse(text, nullptr, false);
    if (j.is_discarded() || !j.is_object()) {
        eng::Log::Warning("[GameLevel] level asset is not a JSON object");
        return std::nullopt;
    }
    GameLevel level;
    // Null for a missing field; otherwise a pointer into j, valid only while j lives.
    auto field = [&](const char* name) -> const nlohmann::json* {
        auto it = j.find(name);
        return it == j.end() ? nullptr : &*it;
    };
    auto* isV2 = field("isV2");
    auto* word = field("word");
    auto* answers = field("answers");
    auto* grid = field("dataGrid");
    // isV2 may be left out: assets written before the dotted syntax have no such field.
    if ((isV2 && !isV2->is_boolean()) || !word || !word->is_string() || !answers || !answers->is_string() ||
        !grid || !grid->is_array()) {
        eng::Log::Warning("[GameLevel] level asset lacks isV2/word/answers/dataGrid of the right types");
        return std::nullopt;
    }
    for (auto& row : *grid)
        if (!row.is_string()) {
            eng::Log::Warning("[GameLevel] level asset has a dataGrid row that is not text");
            return std::nullopt;
        }
    level.isV2 = isV2 && isV2->get<bool>();
    level.word = word->get<std::string>();
    level.answers = answers->get<std::string>();
    for (auto& row : *grid) level.dataGrid.push_back(row.get<std::string>());
    return level;
}

std::string GameLevel::ToJson(int indent) const {
    // The ordered variant keeps the fields in the order they are added; the plain json type would
    // sort them by name.
    nlohmann::ordered_json j;
    j["isV2"] = isV2;
    j["word"] = word;
    j["answers"] = answers;
    j["dataGrid"] = dataGrid;
    return j.dump(indent);
}

std::optional<GameLevel> GameLevel::Load(const std::string& path) {
    auto text = eng::Resources::Load(path);
    if (!text) return std::nullopt;
    auto level = FromJson(*text);
    // FromJson does not know the path, so the asset is named here in a second log line.
    if (!level) eng::Log::Warning("[GameLevel] broken level asset: " + path);
    return level;
}

std::optional<GameLevel> GameLevel::LoadPlayable(const std::string& path) {
    auto level = Load(path);
    if (!level) return level;
    std::string problem = LevelGrid::Unplayable(*level);
    // An empty string means the board can be played.
    if (problem.empty()) return level;
    eng::Log::Error("[GameLevel] refusing level asset " + path + ": " + problem);
    return std::nullopt;
}
