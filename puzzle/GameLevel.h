// A level asset: the wheel letters, the answers and the grid rows, as the level JSON stores them
// ({"isV2": false, "word": "act", "answers": "cat|act", "dataGrid": ["C0|A01|T0", ...]}).
#pragma once
#include <optional>
#include <string>
#include <string_view>
#include <vector>

struct GameLevel {
    bool isV2 = false;
    std::string word;
    std::string answers;
    std::vector<std::string> dataGrid;

    // Broken text (not JSON, a field missing or of the wrong type): std::nullopt and one log line.
    static std::optional<GameLevel> FromJson(std::string_view text);
    // indent < 0: one line.
    std::string ToJson(int indent = -1) const;

    // The asset at a resource path ("English/World_0/SubWorld_0/Level_0"); missing or broken:
    // std::nullopt, logged.
    static std::optional<GameLevel> Load(const std::string& path);
    // Load, and refused (std::nullopt, one log line naming the asset and why) when the board
    // could not play it: the board is never left empty or unwinnable.
    static std::optional<GameLevel> LoadPlayable(const std::string& path);

    bool operator==(const GameLevel&) const = default;
};
