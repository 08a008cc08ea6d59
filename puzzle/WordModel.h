// A collected word (an answer of the level under way or an extra word) with the main level
// cursor's address when it was found, and the collected-word store record kept as JSON.
#pragma once
#include <optional>
#include <string>
#include <string_view>
#include <vector>

struct WordModel {
    std::string word;
    bool isExtraWord = false;
    int level = 0;
    int subworld = 0;
    int world = 0;

    WordModel() = default;
    WordModel(std::string word, bool isExtraWord, int level, int subworld, int world)
        : word(std::move(word)), isExtraWord(isExtraWord), level(level), subworld(subworld), world(world) {}
    bool operator==(const WordModel&) const = default;
};

struct ExtraWordProcess {
    std::vector<WordModel> wordModel;

    // {"wordModel":[{"word":..,"isExtraWord":..,"level":..,"subworld":..,"world":..}, ...]}
    std::string ToJson() const;
    // Not JSON, or no "wordModel" array: std::nullopt. Records that do not fit are skipped
    // (`skipped` counts them) so one bad record never costs the others.
    static std::optional<ExtraWordProcess> FromJson(std::string_view text, int* skipped = nullptr);
};
