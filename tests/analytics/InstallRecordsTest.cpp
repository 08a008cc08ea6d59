// Install, session and identity records: the new-user decision, install stamps, the A/B reset
// after an update, the attribution id, the rewarded-view milestones and play time.
#include "engine/Files.h"
#include "foundation/CPlayerPrefs.h"
#include "foundation/CUtilsPrefs.h"
#include "foundation/CUtilsPrefsEvents.h"
#include "foundation/Prefs.h"
#include "online/ASA.h"
#include "online/RealtimeDBController.h"
#include "tests/analytics/AnalyticsFixture.h"

namespace {

TEST_F(AnalyticsFixture, FirstRunStampsTheInstallAndMakesANewUser) {
    StartOnline();
    gameAnalytics->CheckInitNewUser();
    EXPECT_TRUE(config->IsNewUser);
    EXPECT_TRUE(CUtils::IsFirstPlay());
    EXPECT_TRUE(CUtils::IsNewUser());
    EXPECT_FALSE(Prefs::ViewBtnWordSpelling());
    // Exact tick equality works because the engine clock does not advance between the stamp and
    // this read.
    EXPECT_EQ(CUtils::GetDateInstallApp(), eng::Clock::UtcNow().Ticks());
    EXPECT_EQ(CUtils::GetDateInstallAppLocal(), eng::Clock::Now().Ticks());
    EXPECT_EQ(CUtils::GetVerInstallApp(), GameAnalyticsController::AppVersion());
    EXPECT_EQ(CUtils::GetVerUpdatelApp(), GameAnalyticsController::AppVersion());
    int64_t installed = CUtils::GetDateInstallApp();
    gameAnalytics->CheckInitNewUser();  // once per run
    QuitGame();

    // Two days pass between the runs, so a second stamp would differ from the value kept in
    // `installed`.
    eng::Clock::Move(eng::TimeSpan(2, 0, 0, 0));
    StartOnline();
    gameAnalytics->CheckInitNewUser();
    EXPECT_FALSE(config->IsNewUser);
    EXPECT_TRUE(Prefs::FirstOpenIsSend());
    EXPECT_EQ(CUtils::GetDateInstallApp(), installed) << "written once per install";
}

TEST_F(AnalyticsFixture, AnUpdateResetsTheReturningPlayersAbGroupTheSameVersionDoesNot) {
    CUtils::SetFirstPlay(true);
    CUtils::SetGroupABTest(1);
    // The stored update version equals the running one, so this start counts as no update and
    // group 1 survives.
    CUtils::SetVerUpdatelApp(GameAnalyticsController::AppVersion());
    StartOnline();
    gameAnalytics->CheckInitNewUser();
    EXPECT_EQ(CUtils::GetGroupABTest(), 1);
    QuitGame();

    // A stored version that differs from the running one marks an update. The start then has to
    // reset the stored group to -1 and the static group to NONE, and store the running version, so
    // that the next start finds no difference.
    CUtils::SetVerUpdatelApp("0.9.0");
    StartOnline();
    gameAnalytics->CheckInitNewUser();
    EXPECT_EQ(CUtils::GetGroupABTest(), -1);
    EXPECT_EQ(RealtimeDBController::abTestGroup, ABTestGroup::NONE);
    EXPECT_EQ(CUtils::GetVerUpdatelApp(), GameAnalyticsController::AppVersion());
}

TEST_F(AnalyticsFixture, AttributionIdIsUnixSecondsAndFourRandomDigitsMadeOnce) {
    std::string seconds = std::to_string(GameAnalyticsController::UnixTimeNow());
    std::string id = GameAnalyticsController::GetAfUserId();
    // The id is the seconds text with four more characters: ten digits of seconds would give an id
    // of 14. The prefix check below needs the clock to stand still between the two calls.
    ASSERT_EQ(id.size(), seconds.size() + 4);
    EXPECT_EQ(id.substr(0, seconds.size()), seconds);
    EXPECT_EQ(GameAnalyticsController::GetAfUserId(), id);
    for (int i = 0; i < 2000; ++i) {
        // Without this reset each pass would read back the same stored id, as the check before the
        // loop shows, and the range would be tested on one number only.
        CUtils::SetAfUserId("");
        std::string again = GameAnalyticsController::GetAfUserId();
        // Cutting off the seconds leaves the random part. A lower bound of 1000 keeps it at four
        // digits, and 9998 is the highest value accepted.
        int tail = std::stoi(again.substr(seconds.size()));
        ASSERT_GE(tail, 1000);
        ASSERT_LE(tail, 9998);
    }
}

TEST_F(AnalyticsFixture, RewardedViewMilestonesGoOutOnceEachAndTestModeBurnsThem) {
    CUtils::SetFirstPlay(true);
    // Seven views are past the milestones 2, 3 and 4 together, so the first call below sends all
    // three and the second finds them flagged and sends none.
    CPlayerPrefs::SetInt("total_view_reward", 7);
    StartOnline();
    // Set by hand, because events raised before the SDK is ready go to the pending queue and would
    // not be counted here.
    analytics->firebaseInitialized = true;
    gameAnalytics->CheckInitNewUser();
    gameAnalytics->SendEventRewardCountForUserOld();
    gameAnalytics->SendEventRewardCountForUserOld();
    for (int n : {2, 3, 4}) EXPECT_EQ(Count("rw_count_" + std::to_string(n)), 1u) << n;

    // Winds the record back to two views with the flags cleared, so that milestone 2 is due again.
    // The call in test mode sets its flag without sending, and the call after it then has nothing
    // to do. The count of 1 expected below is the one from the first half.
    CPlayerPrefs::SetInt("total_view_reward", 2);
    for (int n : {2, 3, 4}) CUtils::SetSendEventRewardCount(n, false);
    config->FinalTestMode = true;
    gameAnalytics->CheckSendEventRewardCount();
    config->FinalTestMode = false;
    gameAnalytics->CheckSendEventRewardCount();
    EXPECT_EQ(Count("rw_count_2"), 1u) << "flagged in test mode, never sent later";
    EXPECT_TRUE(CUtils::IsSendEventRewardCount(2));
}

TEST_F(AnalyticsFixture, PlayTimeCountsWholeSecondsBetweenPauses) {
    StartOnline();
    gameAnalytics->Init();
    // No time has passed since Init, so this pause closes a stretch of 0 s.
    eng::Engine::Instance().SendPause(true);
    EXPECT_EQ(CUtils::GetTotalSessionTime(), 0) << "a pause of 0 s adds nothing";
    eng::Clock::Move(eng::TimeSpan::FromSeconds(30));
    eng::Engine::Instance().SendPause(false);
    // Only these 5.7 s are played, and they count as 5. Had the 30 s spent paused been included,
    // the total would be 35.
    eng::Clock::Move(eng::TimeSpan::FromSeconds(5.7));
    eng::Engine::Instance().SendPause(true);
    EXPECT_EQ(CUtils::GetTotalSessionTime(), 5) << "paused time is not play time";
    EXPECT_EQ(Prefs::TotalSession(), 1);
    EXPECT_EQ(CUtils::GetSesionCountMain(), 1);
}

TEST_F(AnalyticsFixture, AQuitBeforeTheSessionStartsAddsNoPlayTime) {
    StartOnline();
    // Quitting in the first frames, before Init: there is no start to count from.
    eng::Engine::Instance().SendQuit();
    EXPECT_EQ(CUtils::GetTotalSessionTime(), 0);
    // A total a fault once left below zero counts from zero again.
    CUtils::SetTotalSessionTime(std::numeric_limits<int>::min());
    gameAnalytics->Init();
    // Init has set the start, so the quit below adds 12 s. The total must be exactly 12, which
    // shows that the negative value stored above was dropped and not added to.
    eng::Clock::Move(eng::TimeSpan::FromSeconds(12));
    eng::Engine::Instance().SendQuit();
    EXPECT_EQ(CUtils::GetTotalSessionTime(), 12);
}

TEST_F(AnalyticsFixture, PlayTimeCountedOftenLosesNoFractionOfASecond) {
    StartOnline();
    gameAnalytics->Init();
    // Counted every 0.7 s (as each level's cloud profile does): 10 counts are 7 seconds.
    for (int i = 0; i < 10; ++i) {
        eng::Clock::Move(eng::TimeSpan::FromSeconds(0.7));
        // Cutting every 0.7 s down to whole seconds would add 0 each time. The fraction has to
        // carry over: after two counts 1.4 s have passed, which gives 1 second with 0.4 s left for
        // the next count.
        gameAnalytics->SaveTotalSessionTime();
    }
    EXPECT_EQ(CUtils::GetTotalSessionTime(), 7);
}

TEST_F(AnalyticsFixture, SearchAdsAnswerIsEmptyAndLeavesTheStoredRecord) {
    // A marker value: if the empty answer were written to the record, this text would be gone
    // after Init.
    CUtils::SetSearchAdsAttribution("kept");
    StartOnline();
    game->AddComponent<ASA::SearchAdsAttribution>();
    gameAnalytics->Init();
    EXPECT_EQ(CUtils::GetSearchAdsAttribution(), "kept");
    EXPECT_EQ(ASA::SearchAdsAttribution::Instance()->attributionAds.size(), 16u);
}

}  // namespace
