/*
 * Logs and one-time events that the session keeper writes are checked both in the stored
 * preferences and in the recorded analytics. Most tests start the game, call the keeper as play
 * would, and then compare the stored JSON or count the records of one event name. Loading happens
 * when the keeper starts, so stored data has to be prepared before StartGame. Day-based events
 * depend on the clock, which is moved by hand.
 */
#include <gtest/gtest.h>

#include "foundation/CUtilsPrefs.h"
#include "foundation/CUtilsPrefsEvents.h"
#include "foundation/Prefs.h"
#include "online/RealtimeDBController.h"
#include "platform/analytics/AnalyticsRecord.h"
#include "tests/shell/ShellFixture.h"

using eng::DateTime;
using eng::TimeSpan;

class SessionLogsTest : public ShellTest {};

TEST_F(SessionLogsTest, CoinsByLevelKeepOneEntryPerLevelAndIgnoreLevelsAbove500) {
    StartGame();
    auto* db = game->AddComponent<BI::RealtimeDBController>();
    // Starting may already have posted, so the count is compared with this baseline and not with
    // zero.
    int posts = db->goldByLevelPosts;
    keeper->UpdateGoldByLevel(12, 340);
    keeper->UpdateGoldByLevel(13, 300);
    // The second value for level 12 replaces 340 in place, so 12 stays ahead of 13. Level 501 is
    // neither stored nor posted, which makes three posts out of four calls.
    keeper->UpdateGoldByLevel(12, 400);
    keeper->UpdateGoldByLevel(501, 9);
    EXPECT_EQ(CUtils::GetDataGoldByLevel(), R"({"dataLevel":[{"L":12,"G":400},{"L":13,"G":300}]})");
    EXPECT_EQ(db->goldByLevelPosts, posts + 3) << "each stored log is handed to the database";
}

TEST_F(SessionLogsTest, CoinsByLevelSurviveARestartAndAnUnreadableLogStartsEmpty) {
    CUtils::SetDataGoldByLevel(R"({"dataLevel":[{"L":5,"G":50}]})");
    StartGame();
    ASSERT_TRUE(keeper->GetGoldByLevel());
    ASSERT_EQ(keeper->GetGoldByLevel()->dataLevel.size(), 1u);
    EXPECT_EQ(keeper->GetGoldByLevel()->dataLevel[0].G, 50);

    // Running the fixture's own teardown and setup inside the test gives a second, empty run. The
    // framework's final TearDown then matches this SetUp.
    TearDown();
    SetUp();
    CUtils::SetDataGoldByLevel("{broken");
    StartGame();
    ASSERT_TRUE(keeper->GetGoldByLevel());
    EXPECT_TRUE(keeper->GetGoldByLevel()->dataLevel.empty());
}

TEST_F(SessionLogsTest, PurchaseLogAppendsOnlyOnceLoaded) {
    // No frame is stepped, so the keeper exists but has not loaded its log yet.
    StartGame(false);
    keeper->AddIapBill("3/10/2026 12:00:00 PM", "coins_1");  // before the first start: dropped
    EXPECT_EQ(keeper->GetIapBillLog(), "");
    // The first frame runs the start, which stores an empty log. Entries are kept from here on.
    Frames(1);
    EXPECT_EQ(CUtils::GetIapBill(), R"({"dataIapBill":[]})");
    keeper->AddIapBill("3/10/2026 12:00:00 PM", "coins_1");
    keeper->AddIapBill("3/10/2026 12:05:00 PM", "vip_week");
    EXPECT_EQ(CUtils::GetIapBill(),
              R"({"dataIapBill":["dateTime: 3/10/2026 12:00:00 PM, id: coins_1","dateTime: 3/10/2026 12:05:00 PM, id: vip_week"]})");
    EXPECT_EQ(keeper->GetIapBillLog(), "\n " + CUtils::GetIapBill());
}

TEST_F(SessionLogsTest, LevelMilestonesOnTheInstallDayAndLater) {
    // The install moment is 08:00 on the day the clock shows, so noon still belongs to the install
    // day.
    CUtils::SetDateInstallApp(DateTime(2026, 3, 10, 8, 0, 0).Ticks());
    StartGame();
    // Splits a zero-based level index into sub world and level, 14 into 1 and 4, and sets the
    // current and the unlocked position alike. The level being played is then also the newest one
    // reached.
    auto playNewest = [&](int index) {
        ConfigController::CurrentWorld(0);
        ConfigController::CurrentSubWorld(index / 10);
        ConfigController::CurrentLevel(index % 10);
        ConfigController::UnlockedWorld(0);
        ConfigController::UnlockedSubWorld(index / 10);
        ConfigController::UnlockedLevel(index % 10);
        keeper->SendEventLevel();
    };
    EXPECT_TRUE(keeper->CheckInDayD0());
    playNewest(14);
    // Index 14 is the fifteenth level. Playing it again must not record the milestone twice.
    playNewest(14);
    EXPECT_EQ(plat::AnalyticsRecord::Read("Reach_lv15_D0").size(), 1u);
    EXPECT_EQ(CUtils::GetEventTracking().Reach_lv15_D0, "1");

    eng::Clock::Move(TimeSpan(1, 0, 0, 0));
    EXPECT_FALSE(keeper->CheckInDayD0());
    playNewest(20);
    EXPECT_TRUE(plat::AnalyticsRecord::Read("Reach_lv21_D0").empty());
    // A day later the install-day milestone for level 21 is not sent, while the one for level 75
    // carries no day limit and still is.
    playNewest(74);
    EXPECT_EQ(plat::AnalyticsRecord::Read("Reach_lv75").size(), 1u);
}

TEST_F(SessionLogsTest, FirstDailyRewardAndSpinDialogOnTwoDays) {
    StartGame();
    keeper->CollectDailyEvent();
    // Only the first collection counts: one record, and the stored value is its time.
    keeper->CollectDailyEvent();
    EXPECT_EQ(plat::AnalyticsRecord::Read("Collect_Daily_Rw_1st").size(), 1u);
    EXPECT_EQ(CUtils::GetEventTracking().Collect_Daily_Rw_1st, "03/10/2026 12:00:00");

    keeper->OpenSpinDialogEvent();
    // Eleven hours apart on one date is not enough, while two more hours across midnight are.
    // Calendar days are compared, not elapsed time.
    eng::Clock::Move(TimeSpan(0, 11, 0, 0));  // 23:00 the same day
    keeper->OpenSpinDialogEvent();
    EXPECT_TRUE(plat::AnalyticsRecord::Read("Open_Spindialog_2times_2days").empty());
    eng::Clock::Move(TimeSpan(0, 2, 0, 0));  // 01:00 the next day
    keeper->OpenSpinDialogEvent();
    EXPECT_EQ(plat::AnalyticsRecord::Read("Open_Spindialog_2times_2days").size(), 1u);
}

TEST_F(SessionLogsTest, SomethingWentWrongPanelReloadsHomeWithoutTheFader) {
    StartGame();
    auto* panel = eng::Node::Create("SomeThinkWrong", game);
    panel->SetActive(false);
    keeper->dialogSomeThinkWrong = panel->handle();
    keeper->ShowDialogSomeThinkWrong();
    EXPECT_TRUE(panel->activeSelf());
    keeper->OnClickReloadGame();
    EXPECT_FALSE(panel->activeSelf());
    // The panel hides at once, but the scene change is checked a frame later. Index 1 is the home
    // scene the fixture registers.
    Frames(1);
    EXPECT_EQ(eng::SceneManager::GetActiveSceneIndex(), 1);
}
