// A level won on the game binary reaches the analytics record as "level_end", and the newest
// main level at a milestone also as "level_finish_N" (before, the board only logged them).
#include <gtest/gtest.h>

#include "e2e/GameRun.h"
#include "engine/Files.h"
#include "engine/PrefStore.h"
#include "foundation/CPlayerPrefs.h"
#include "platform/analytics/AnalyticsRecord.h"

using e2e::GameRun;
using e2e::RunGame;
using e2e::TempDir;

TEST(LevelEvents, AWonLevelIsReportedWithItsMilestone) {
    struct Case {
        int index;  // the player's newest level, 0-based
        const char* milestone;
    } cases[] = {{0, nullptr}, {9, "level_finish_10"}};
    for (auto& c : cases) {
        SCOPED_TRACE(c.index);
        auto dir = TempDir("events");
        if (c.index > 0) {
            eng::PrefStore::ResetForTests();
            eng::PrefStore::Open(std::filesystem::path(dir) / "prefs.db");
            for (const char* key : {"current_level", "unlocked_level"}) CPlayerPrefs::SetInt(key, c.index);
            CPlayerPrefs::SetBool("first_play", true);
            eng::PrefStore::Close();
            eng::PrefStore::ResetForTests();
        }
        GameRun r = RunGame("--headless --autoplay 1 --clock \"2026-03-10 12:00:00\" --data-dir " + dir);
        ASSERT_EQ(r.exitCode, 0) << r.out;
        eng::Files::SetDataDir(dir);
        auto ends = plat::AnalyticsRecord::Read("level_end");
        ASSERT_EQ(ends.size(), 1u);
        EXPECT_EQ(ends[0]["params"]["puzzle_name"], "main");
        EXPECT_EQ(ends[0]["params"]["level_name"], c.index + 1);
        EXPECT_GT(ends[0]["params"]["puzzle_word"].get<int>(), 0);
        int milestones = 0;
        for (auto& e : plat::AnalyticsRecord::ReadAll())
            milestones += e.value("event", "").rfind("level_finish_", 0) == 0;
        EXPECT_EQ(milestones, c.milestone ? 1 : 0);
        if (c.milestone) {
            EXPECT_EQ(plat::AnalyticsRecord::Read(c.milestone).size(), 1u);
        }
    }
}
