// Level generator: the main, daily and VIP tracks from the common English words, each level a
// wheel, its answers and a compact crossword in the game's grid syntax (a VIP wheel is tiles,
// '|'-separated, some holding two or three letters). Deterministic: the
// same word lists and seed give byte-identical packs whatever the thread count.
#pragma once
#include <array>
#include <cstdint>
#include <filesystem>
#include <optional>
#include <string>
#include <vector>

namespace levelgen {

inline constexpr int MAIN_LEVELS = 24151;  // indexes 0 to 24150
inline constexpr int DAILY_LEVELS = 3866;
inline constexpr int VIP_LEVELS = 31 * 150;  // worlds 0 to 30
inline constexpr int LEVELS_PER_PACK = 150;
inline constexpr int MAX_GRID = 10;
inline constexpr uint64_t DEFAULT_SEED = 0x5765726453ull;

struct Word {
    std::string text;
    std::array<uint8_t, 26> count{};
    uint32_t mask = 0;
    int len = 0;
};

// The game's first daily puzzle is dated 2025-01-01; daily level n belongs to the n-th day after.
inline constexpr int DAILY_FIRST_YEAR = 2025, DAILY_FIRST_MONTH = 1, DAILY_FIRST_DAY = 1;
// The daily level of a "YYYY-MM-DD" date (negative before the first puzzle); nullopt when the
// text is no date.
std::optional<int> DailyIndexOf(const std::string& date);

// A dated block of retired words ("#retired YYYY-MM-DD"): the packs as they stood are kept, and
// only the levels that use one of its words are made again; from that day on, a daily level with
// the answers of a main level is made again too (the days before keep theirs).
struct Retirement {
    std::string date;
    int dailyFrom = 0;        // the first daily level dated on or after `date`
    std::vector<bool> words;  // by pool index
};

// Answer words: common words (3 to 7 letters, a-z only) that are in the dictionary and not on
// the blocklist, ordered by length then alphabetically.
struct Pool {
    std::vector<Word> words;
    // Words no level may use, by pool index. The undated "#retired" block is here from the
    // start: those words stay in the pool, so every queue is made as before, but no wheel takes
    // them. Each dated block adds its words when its turn comes (see Retirement).
    std::vector<bool> retired;
    std::vector<Retirement> later;  // in blocklist order
    bool Retired(int index) const { return index < int(retired.size()) && retired[size_t(index)]; }
};

struct PoolSources {
    std::filesystem::path commonList;  // one word a line
    std::filesystem::path dictionaryDb;  // the built dictionary.db (WordEN)
    std::filesystem::path blocklist;   // one word a line, '#' comments; words after a line
                                       // "#retired" or "#retired YYYY-MM-DD" are retired (see
                                       // Pool and Retirement), not dropped
};
std::optional<Pool> LoadPool(const PoolSources& sources, std::string& error);
Pool MakePool(const std::vector<std::string>& words);

struct Level {
    bool isV2 = false;
    std::string word;
    std::vector<std::string> answers;  // in line order
    std::vector<std::string> grid;     // rows, top first
};
std::string ToJson(const Level& level);

struct Output {
    std::vector<Level> main;
    std::vector<Level> daily;
    std::vector<Level> vip;
};
// threads <= 0: all cores. The packs as first made, then each dated retirement in turn.
Output GenerateAll(const Pool& pool, int threads, uint64_t seed = DEFAULT_SEED);

// levels/English/World_<w>.jsonl, levels/DailyPuzzle/Levels_<k>.jsonl and
// levels/VipPuzzle/World_<w>.jsonl under `outDir`.
bool WritePacks(const Output& out, const std::filesystem::path& outDir, std::string& error);

}  // namespace levelgen
