/*
 * Holds the level generator to its committed output and to its rules for retiring words. LoadPool
 * reads a system word list, the built dictionary and the blocklist into a pool, or returns nothing
 * and fills an error text. GenerateAll turns the pool into the main, daily and VIP tracks, which
 * the tests compare as JSON, level by level. The tests that load a pool need the
 * american-english-small list installed and dictionary.db already built.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <array>
#include <cstdio>
#include <fstream>
#include <unistd.h>
#include <filesystem>

#include "engine/Files.h"
#include "modes/DailyChallengeController.h"
#include "tools/levelgen/Generator.h"

namespace {

namespace fs = std::filesystem;

// The committed packs (main, daily and VIP) are exactly what the generator makes, whatever the
// thread count.
TEST(LevelGen, ReproducesTheShippedPacksOnAnyThreadCount) {
    std::string error;
    auto pool = levelgen::LoadPool({"/usr/share/dict/american-english-small", WV_ASSETS_GEN "/dictionary.db",
                                    WV_SOURCE_DIR "/assets/wordlists/blocklist.txt"},
                                   error);
    ASSERT_TRUE(pool) << error;
    // Two different thread counts on the same pool: a result that depended on scheduling would
    // show up as a difference between a and b.
    auto a = levelgen::GenerateAll(*pool, 2);
    auto b = levelgen::GenerateAll(*pool, 7);
    // The sizes are asserted first because the loops below index by them. They also fix how the
    // packs are cut.
    ASSERT_EQ(a.main.size(), 24151u);
    ASSERT_EQ(a.daily.size(), 3866u);
    fs::path shipped = fs::path(WV_SOURCE_DIR) / "assets/levels";
    // A pack holds 150 levels. 24151 levels make 161 full worlds and a World_161 with a single
    // level, which is why the inner loop stops at the smaller bound.
    for (int w = 0; w * 150 < int(a.main.size()); ++w) {
        std::string pack;
        for (int i = w * 150; i < std::min(int(a.main.size()), (w + 1) * 150); ++i) {
            ASSERT_EQ(levelgen::ToJson(a.main[i]), levelgen::ToJson(b.main[i])) << "main level " << i;
            pack += levelgen::ToJson(a.main[i]) + "\n";
        }
        // ReadFile gives no value for a file that cannot be read, so a missing pack fails here
        // just as a changed one does.
        ASSERT_EQ(eng::Files::ReadFile(shipped / "English" / ("World_" + std::to_string(w) + ".jsonl")), pack) << "world " << w;
    }
    for (int k = 0; k * 150 < int(a.daily.size()); ++k) {
        std::string pack;
        for (int i = k * 150; i < std::min(int(a.daily.size()), (k + 1) * 150); ++i) {
            ASSERT_EQ(levelgen::ToJson(a.daily[i]), levelgen::ToJson(b.daily[i])) << "daily level " << i;
            pack += levelgen::ToJson(a.daily[i]) + "\n";
        }
        ASSERT_EQ(eng::Files::ReadFile(shipped / "DailyPuzzle" / ("Levels_" + std::to_string(k) + ".jsonl")), pack) << "daily pack " << k;
    }
    ASSERT_EQ(a.vip.size(), 4650u);
    for (int w = 0; w * 150 < int(a.vip.size()); ++w) {
        std::string pack;
        // Needs no smaller bound: 4650 is exactly 31 * 150, as asserted above.
        for (int i = w * 150; i < (w + 1) * 150; ++i) {
            ASSERT_EQ(levelgen::ToJson(a.vip[i]), levelgen::ToJson(b.vip[i])) << "VIP level " << i;
            pack += levelgen::ToJson(a.vip[i]) + "\n";
        }
        ASSERT_EQ(eng::Files::ReadFile(shipped / "VipPuzzle" / ("World_" + std::to_string(w) + ".jsonl")), pack) << "VIP world " << w;
    }
}

// A word retired in a new dated block leaves every level that held it, and no other level of any
// track moves, whoever is in the middle of it.
TEST(LevelGen, ADatedRetirementRemakesOnlyTheLevelsThatHeldIt) {
    std::string error;
    auto pool = levelgen::LoadPool({"/usr/share/dict/american-english-small", WV_ASSETS_GEN "/dictionary.db",
                                    WV_SOURCE_DIR "/assets/wordlists/blocklist.txt"},
                                   error);
    ASSERT_TRUE(pool) << error;
    // Must be generated before the block is added to the pool, since it is the state that the
    // later run is compared with.
    auto before = levelgen::GenerateAll(*pool, 4);
    const std::string word = "surlier";
    auto holds = [&](const levelgen::Level& lv) { return std::find(lv.answers.begin(), lv.answers.end(), word) != lv.answers.end(); };
    size_t at = 0;
    while (at < pool->words.size() && pool->words[at].text != word) ++at;
    ASSERT_LT(at, pool->words.size());
    // A block has its date, the index of the daily level on that date and one flag per pool word,
    // in the order of pool->words. Just the flag of the retired word is set.
    levelgen::Retirement block{"2027-02-01", *levelgen::DailyIndexOf("2027-02-01"), std::vector<bool>(pool->words.size(), false)};
    block.words[at] = true;
    pool->later.push_back(block);
    auto after = levelgen::GenerateAll(*pool, 4);
    int held = 0;
    auto compare = [&](const std::vector<levelgen::Level>& was, const std::vector<levelgen::Level>& now, const char* track) {
        for (size_t i = 0; i < was.size(); ++i) {
            EXPECT_FALSE(holds(now[i])) << track << " " << i;
            // A level that held the word has to change, so it is counted instead of compared. Any
            // other level must come out identical, character for character.
            if (holds(was[i])) ++held;
            else EXPECT_EQ(levelgen::ToJson(was[i]), levelgen::ToJson(now[i])) << track << " level " << i << " moved";
        }
    };
    compare(before.main, after.main, "main");
    compare(before.daily, after.daily, "daily");
    compare(before.vip, after.vip, "VIP");
    // Without this the test would pass even if no level had ever used the word, and would then
    // prove nothing about remaking.
    EXPECT_GT(held, 0);
}

// The generator dates daily levels as the game's calendar does.
TEST(LevelGen, DailyLevelsFollowTheGamesCalendar) {
    // The dates include the first day of 2025 and a leap day, so both calendars must agree on the
    // extra day in February.
    for (auto [y, m, d] : {std::array{2025, 1, 1}, std::array{2026, 12, 27}, std::array{2028, 2, 29}}) {
        char date[16];
        std::snprintf(date, sizeof date, "%04d-%02d-%02d", y, m, d);
        EXPECT_EQ(levelgen::DailyIndexOf(date), DailyChallengeController::GetDateIndex(eng::DateTime(y, m, d))) << date;
    }
    // The form is right but the day does not exist. The next date exists but is written in another
    // form, and both give no index.
    EXPECT_FALSE(levelgen::DailyIndexOf("2026-02-30"));
    EXPECT_FALSE(levelgen::DailyIndexOf("27.12.2026"));
}

TEST(LevelGen, RetiredBlocksMustBeDatedInOrder) {
    fs::path dir = fs::temp_directory_path() / ("wv_blocklist_" + std::to_string(getpid()));
    fs::create_directories(dir);
    // Three faults in turn: a second block dated before the first, a month 13, and a block without
    // a date.
    for (const char* text : {"cat\n#retired 2026-12-27\ndog\n#retired 2026-12-01\nowl\n", "#retired 2026-13-01\ndog\n",
                             "#retired 2026-12-27\ndog\n#retired\nowl\n"}) {
        // The temporary stream replaces the previous text and is closed at the end of this
        // statement, so LoadPool reads the complete file.
        std::ofstream(dir / "blocklist.txt") << text;
        std::string error;
        EXPECT_FALSE(levelgen::LoadPool({"/usr/share/dict/american-english-small", WV_ASSETS_GEN "/dictionary.db", dir / "blocklist.txt"}, error))
            << text;
        EXPECT_NE(error.find("#retired"), std::string::npos) << error;
    }
    fs::remove_all(dir);
}

TEST(LevelGen, MissingSourcesAreReported) {
    std::string error;
    EXPECT_FALSE(levelgen::LoadPool({"/nonexistent/list", WV_ASSETS_GEN "/dictionary.db", WV_SOURCE_DIR "/assets/wordlists/blocklist.txt"}, error));
    // The message must name the path that could not be read.
    EXPECT_NE(error.find("/nonexistent/list"), std::string::npos);
    EXPECT_FALSE(levelgen::LoadPool({"/usr/share/dict/american-english-small", "/nonexistent/d.db", WV_SOURCE_DIR "/assets/wordlists/blocklist.txt"}, error));
    EXPECT_FALSE(error.empty());
}

}  // namespace
