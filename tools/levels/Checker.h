// Level checker: validates shipped level assets as the game reads them (resource path, level JSON,
// the board's grid parse) against the content rules, independently of the level generator.
#pragma once
#include <optional>
#include <string>
#include <unordered_set>
#include <vector>

namespace levelcheck {

inline constexpr int MAIN_LEVELS = 24151;
inline constexpr int DAILY_LEVELS = 3866;
inline constexpr int UNIQUE_ANSWER_SETS = 3000;  // main levels with no repeated answer set

struct Dictionary {
    std::unordered_set<std::string> words;    // WordEN
    std::unordered_set<std::string> blocked;  // never an answer
};
std::optional<Dictionary> LoadDictionary(const std::string& dbPath, const std::string& blocklistPath,
                                         std::string& error);

enum class Track { MAIN, DAILY };

std::string LevelPath(Track track, int index);

// The problems of one level's JSON (empty: valid). `index` is the 0-based level index.
std::vector<std::string> CheckLevel(const std::string& json, Track track, int index, const Dictionary& dict);

struct Report {
    int mainChecked = 0;
    int dailyChecked = 0;
    int invalidLevels = 0;
    std::vector<std::string> problems;  // "path: problem", in level order
    int repeatedAnswerSets = 0;         // levels whose answer set came earlier in their track
    int repeatedWheels = 0;             // levels whose wheel letters came earlier in their track
    int totalAnswers = 0;
};
// Checks main levels 0..mainCount-1 and daily levels 0..dailyCount-1 by resource path.
Report CheckAll(int mainCount, int dailyCount, const Dictionary& dict, int threads);

// The ramp: per main world (and the daily set) letters, answers and grid sizes.
std::string Stats(int mainCount, int dailyCount);

}  // namespace levelcheck
