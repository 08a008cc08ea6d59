#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>

#include "engine/Files.h"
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
    auto a = levelgen::GenerateAll(*pool, 2);
    auto b = levelgen::GenerateAll(*pool, 7);
    ASSERT_EQ(a.main.size(), 24151u);
    ASSERT_EQ(a.daily.size(), 3866u);
    fs::path shipped = fs::path(WV_SOURCE_DIR) / "assets/levels";
    for (int w = 0; w * 150 < int(a.main.size()); ++w) {
        std::string pack;
        for (int i = w * 150; i < std::min(int(a.main.size()), (w + 1) * 150); ++i) {
            ASSERT_EQ(levelgen::ToJson(a.main[i]), levelgen::ToJson(b.main[i])) << "main level " << i;
            pack += levelgen::ToJson(a.main[i]) + "\n";
        }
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
        for (int i = w * 150; i < (w + 1) * 150; ++i) {
            ASSERT_EQ(levelgen::ToJson(a.vip[i]), levelgen::ToJson(b.vip[i])) << "VIP level " << i;
            pack += levelgen::ToJson(a.vip[i]) + "\n";
        }
        ASSERT_EQ(eng::Files::ReadFile(shipped / "VipPuzzle" / ("World_" + std::to_string(w) + ".jsonl")), pack) << "VIP world " << w;
    }
}

// A word retired after the packs were made leaves every level, and only the levels that held
// it are made again (the pool keeps its order, so the other wheels stay where they were).
TEST(LevelGen, ARetiredWordLeavesOnlyTheLevelsThatHeldIt) {
    std::string error;
    auto pool = levelgen::LoadPool({"/usr/share/dict/american-english-small", WV_ASSETS_GEN "/dictionary.db",
                                    WV_SOURCE_DIR "/assets/wordlists/blocklist.txt"},
                                   error);
    ASSERT_TRUE(pool) << error;
    auto before = levelgen::GenerateAll(*pool, 4);
    const std::string word = "surlier";
    auto holds = [&](const levelgen::Level& lv) { return std::find(lv.answers.begin(), lv.answers.end(), word) != lv.answers.end(); };
    size_t at = 0;
    while (at < pool->words.size() && pool->words[at].text != word) ++at;
    ASSERT_LT(at, pool->words.size());
    pool->retired[at] = true;
    auto after = levelgen::GenerateAll(*pool, 4);
    int held = 0, changed = 0;
    auto compare = [&](const std::vector<levelgen::Level>& was, const std::vector<levelgen::Level>& now) {
        for (size_t i = 0; i < was.size(); ++i) {
            held += holds(was[i]);
            EXPECT_FALSE(holds(now[i])) << i;
            changed += levelgen::ToJson(was[i]) != levelgen::ToJson(now[i]);
        }
    };
    compare(before.main, after.main);
    compare(before.daily, after.daily);
    compare(before.vip, after.vip);
    ASSERT_GT(held, 0);
    EXPECT_LE(changed, 3 * held + 5) << held << " levels held the word";
}

TEST(LevelGen, MissingSourcesAreReported) {
    std::string error;
    EXPECT_FALSE(levelgen::LoadPool({"/nonexistent/list", WV_ASSETS_GEN "/dictionary.db", WV_SOURCE_DIR "/assets/wordlists/blocklist.txt"}, error));
    EXPECT_NE(error.find("/nonexistent/list"), std::string::npos);
    EXPECT_FALSE(levelgen::LoadPool({"/usr/share/dict/american-english-small", "/nonexistent/d.db", WV_SOURCE_DIR "/assets/wordlists/blocklist.txt"}, error));
    EXPECT_FALSE(error.empty());
}

}  // namespace
