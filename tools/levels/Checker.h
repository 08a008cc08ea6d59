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
inline constexpr int VIP_LEVELS = 4650;  // worlds 0 to 30 of the VIP track
inline constexpr int UNIQUE_ANSWER_SETS = 3000;  // main levels with no repeated answer set
// From this day on no daily puzzle has the answers of a main level; the days before keep theirs.
inline constexpr int DAILY_FRESH_YEAR = 2026, DAILY_FRESH_MONTH = 12, DAILY_FRESH_DAY = 27;
// The daily level of that day, as the daily calendar maps days to levels.
int DailyFreshFrom();

struct Dictionary {
    std::unordered_set<std::string> words;      // WordEN
    std::unordered_set<std::string> blocked;    // never an answer
    std::unordered_set<std::string> offensive;  // the blocklist's first two blocks: words a player should not meet
    std::unordered_set<std::string> ownOffensive;  // its second block: offensive words and slurs, refused in any text
    std::unordered_set<std::string> common;     // the common word list the answers come from; empty: not checked
};
std::optional<Dictionary> LoadDictionary(const std::string& dbPath, const std::string& blocklistPath,
                                         std::string& error);
// Adds the common word list (one word a line) to `dict`; false with `error` when unreadable.
bool LoadCommonWords(const std::string& path, Dictionary& dict, std::string& error);

enum class Track { MAIN, DAILY, VIP };

std::string LevelPath(Track track, int index);

// The problems of one level's JSON (empty: valid). `index` is the 0-based level index.
std::vector<std::string> CheckLevel(const std::string& json, Track track, int index, const Dictionary& dict);

struct Report {
    int mainChecked = 0;
    int dailyChecked = 0;
    int vipChecked = 0;
    int invalidLevels = 0;
    std::vector<std::string> problems;  // "path: problem", in level order
    int repeatedAnswerSets = 0;         // levels whose answer set came earlier in their track (or, for VIP, anywhere)
    int repeatedWheels = 0;             // levels whose wheel letters came earlier in their track
    int totalAnswers = 0;
};
// Checks main levels 0..mainCount-1, daily levels 0..dailyCount-1 and VIP levels 0..vipCount-1
// by resource path. A VIP level whose answer set a checked main, daily or earlier VIP level has
// is a copy, and invalid; so is a daily level from DailyFreshFrom() on with a main level's.
Report CheckAll(int mainCount, int dailyCount, int vipCount, const Dictionary& dict, int threads);

// The VIP wheel's tiles, lower case: the word split on '|'.
std::vector<std::string> Tiles(const std::string& word);
// Whether `word` is a run of distinct tiles, each used at most once.
bool SpelledByTiles(const std::string& word, const std::vector<std::string>& tiles);

// The ramp: per main world (and the daily set, and per VIP world) letters, answers and grid
// sizes, and the VIP tile-size distribution.
std::string Stats(int mainCount, int dailyCount, int vipCount);

}  // namespace levelcheck
