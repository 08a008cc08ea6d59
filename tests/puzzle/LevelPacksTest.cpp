/*
 * Checks how a level path is turned into a pack file and a line within it, and that the resource
 * loader then serves that line as the level's text. The path rules are tested from a table without
 * touching files. The loading rules use small packs written to a temporary folder, and the last
 * test reads the real packs from the roots in force. Roots, providers and the pack cache are
 * shared by the whole process, so each test that loads packs registers them itself and clears up
 * afterwards.
 */
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>

#include "engine/Resources.h"
#include "puzzle/GameLevel.h"
#include "puzzle/LevelGrid.h"
#include "puzzle/LevelPacks.h"

namespace {

namespace fs = std::filesystem;

TEST(LevelPacks, LocatesPathsInTheirPack) {
    struct Case {
        const char* path;
        bool ok;
        const char* pack;
        int line;
    } cases[] = {
        {"English/World_0/SubWorld_0/Level_0", true, "levels/English/World_0.jsonl", 0},
        {"English/World_161/SubWorld_0/Level_0", true, "levels/English/World_161.jsonl", 0},
        {"English/World_9/SubWorld_6/Level_3", true, "levels/English/World_9.jsonl", 63},
        {"English/World_3/SubWorld_14/Level_9", true, "levels/English/World_3.jsonl", 149},
        {"DailyPuzzle/World_0/SubWorld_0/Level_0", true, "levels/DailyPuzzle/Levels_0.jsonl", 0},
        {"DailyPuzzle/World_0/SubWorld_0/Level_3865", true, "levels/DailyPuzzle/Levels_25.jsonl", 115},
        {"VipPuzzle/World_30/SubWorld_14/Level_9", true, "levels/VipPuzzle/World_30.jsonl", 149},
        {"VipPuzzle/World_2/SubWorld_0/Level_4", true, "levels/VipPuzzle/World_2.jsonl", 4},
        {"VipPuzzle/World_0/SubWorld_15/Level_0", false, "", 0},
        {"English/World_0/SubWorld_15/Level_0", false, "", 0},
        {"English/World_0/SubWorld_0/Level_10", false, "", 0},
        {"English/World_01/SubWorld_0/Level_0", false, "", 0},
        {"English/World_0/SubWorld_0/Level_", false, "", 0},
        {"English/World_0/SubWorld_0/Level_1x", false, "", 0},
        {"English/World_-1/SubWorld_0/Level_0", false, "", 0},
        {"DailyPuzzle/World_0/SubWorld_0/Level_-1", false, "", 0},
        {"DailyPuzzle/World_1/SubWorld_0/Level_0", false, "", 0},
        {"French/World_0/SubWorld_0/Level_0", false, "", 0},
    };
    for (auto& c : cases) {
        std::string pack;
        int line = -1;
        // Numbers must be written plainly: a leading zero, a sign, a trailing letter or no digits
        // at all is refused. After a refusal the two outputs are not looked at.
        ASSERT_EQ(LevelPacks::Locate(c.path, pack, line), c.ok) << c.path;
        if (c.ok) {
            EXPECT_EQ(pack, c.pack) << c.path;
            EXPECT_EQ(line, c.line) << c.path;
        }
    }
}

class LevelPacksRoot : public ::testing::Test {
protected:
    void SetUp() override {
        // The test's own name is part of the folder, so two tests of this fixture do not share
        // files.
        root_ = fs::temp_directory_path() / ("wv_packs_" + std::to_string(::testing::UnitTest::GetInstance()->random_seed()) +
                                             "_" + ::testing::UnitTest::GetInstance()->current_test_info()->name());
        fs::create_directories(root_ / "levels/English");
        saved_ = eng::Resources::Roots();
        eng::Resources::Roots() = {root_};
        // Clears the cache after the roots have changed, so that a pack read from other roots
        // cannot answer for one written here.
        LevelPacks::ClearCache();
        LevelPacks::Register();
    }
    void TearDown() override {
        // The shared roots and providers are put back before the folder is deleted, so nothing
        // goes on pointing at it.
        eng::Resources::Roots() = saved_;
        eng::Resources::ClearProviders();
        LevelPacks::ClearCache();
        fs::remove_all(root_);
    }
    void Write(const std::string& rel, const std::string& text) {
        // Binary mode keeps line ends as written on every platform. The temporary stream closes at
        // the end of this statement, so the text is in the file before a test loads it. The folder
        // must already exist; SetUp creates only levels/English.
        std::ofstream(root_ / rel, std::ios::binary) << text;
    }
    fs::path root_;
    std::vector<fs::path> saved_;
};

TEST_F(LevelPacksRoot, ServesLinesThroughTheResourceLoader) {
    // Three lines, the middle one empty. It still counts, so the third line is Level_2, and the
    // final line end does not add a Level_3.
    Write("levels/English/World_2.jsonl", "{\"a\":0}\n\n{\"a\":2}\n");
    EXPECT_EQ(eng::Resources::TryLoad("English/World_2/SubWorld_0/Level_0"), "{\"a\":0}");
    EXPECT_EQ(eng::Resources::TryLoad("English/World_2/SubWorld_0/Level_2"), "{\"a\":2}");
    EXPECT_FALSE(eng::Resources::TryLoad("English/World_2/SubWorld_0/Level_1"));  // empty line
    EXPECT_FALSE(eng::Resources::TryLoad("English/World_2/SubWorld_0/Level_3"));  // past the end
    EXPECT_FALSE(eng::Resources::TryLoad("English/World_7/SubWorld_0/Level_0"));  // no pack
    // The loader hands out this line as plain text, but it has no word, answers or grid, so it is
    // refused as a level.
    EXPECT_FALSE(GameLevel::Load("English/World_2/SubWorld_0/Level_0"));       // not a level
}

TEST(LevelPacksShipped, FirstLastAndDailyLevelsLoad) {
    LevelPacks::ClearCache();
    LevelPacks::Register();
    auto first = GameLevel::Load("English/World_0/SubWorld_0/Level_0");
    ASSERT_TRUE(first);
    EXPECT_GE(LevelGrid::SplitAnswers(first->answers).size(), 2u);
    // World 161 starts at 161 * 150 = 24150 and holds just this one level, so the next path must
    // find nothing.
    EXPECT_TRUE(GameLevel::Load("English/World_161/SubWorld_0/Level_0"));  // index 24150
    EXPECT_FALSE(eng::Resources::TryLoad("English/World_161/SubWorld_0/Level_1"));
    EXPECT_TRUE(GameLevel::Load("DailyPuzzle/World_0/SubWorld_0/Level_3865"));
    EXPECT_FALSE(eng::Resources::TryLoad("DailyPuzzle/World_0/SubWorld_0/Level_3866"));
    EXPECT_TRUE(GameLevel::Load("VipPuzzle/World_0/SubWorld_0/Level_0"));
    EXPECT_TRUE(GameLevel::Load("VipPuzzle/World_30/SubWorld_14/Level_9"));  // the last VIP level
    EXPECT_FALSE(eng::Resources::TryLoad("VipPuzzle/World_31/SubWorld_0/Level_0"));
    eng::Resources::ClearProviders();
}

}  // namespace
