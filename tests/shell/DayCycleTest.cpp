/*
 * Checks what the game does when a day, a UTC day or a session changes, by steering the simulated
 * clock and the stored preferences and then asking the keeper to act. A typical case sets the
 * stored day or the clock, calls StartGame, runs one of the keeper's checks, and lets simulated
 * time pass so that delayed dialogs and replies can land. The order matters: preferences set
 * before StartGame are what the start finds, while values dirtied after a check show what the
 * following check clears. Expectations read back the same preferences, the dialog on screen, and
 * the counters of the shared controllers.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>

#include "engine/Time.h"
#include "foundation/CUtilsPrefs.h"
#include "foundation/CUtilsPrefsEvents.h"
#include "foundation/CUtilsTime.h"
#include "foundation/Prefs.h"
#include "online/AdsController.h"
#include "online/RealtimeDBController.h"
#include "tests/shell/ShellFixture.h"

using eng::DateTime;
using eng::TimeSpan;

class DayCycleTest : public ShellTest {
protected:
    // Gives a date the text form in which the last seen day is stored, so tests can both plant a
    // stored day and compare it with CUtils::GetDateTime().
    static std::string Day(DateTime d) { return CUtils::ConvertDateToString(d); }
    // Values the daily reset list clears, so a test can tell whether it ran.
    static void DirtyDailyState() {
        // Each value set here must differ from what DailyResetRan() looks for, and the two lists
        // must stay in step: a value added to one belongs in the other.
        CUtils::SetNumWatchVideoToday(5);
        CUtils::SetRewardCapping(VideoRewardType::SPIN, 4);
        Prefs::HasClaimedQuestSpinInDay(true);
    }
    static bool DailyResetRan() {
        // True needs all three values back at their cleared state, while a single one left dirty
        // is enough for false.
        return CUtils::GetNumWatchVideoToday() == 0 && CUtils::GetRewardCapping(VideoRewardType::SPIN) == 0 &&
               !Prefs::HasClaimedQuestSpinInDay();
    }
};

TEST_F(DayCycleTest, FirstStartEverStoresTodayAndOffersTheDailyReward) {
    StartGame();
    keeper->CheckComeBackReadyStart();
    EXPECT_EQ(CUtils::GetDateTime(), Day(Now()));
    EXPECT_FALSE(dc->IsDialogShowing());  // offers open half a second later
    // The wait has to exceed the half-second delay before an offer opens; 0.6 s leaves a small
    // margin.
    Seconds(0.6f);
    EXPECT_TRUE(Showing(DialogType::DailyReward));
    EXPECT_TRUE(keeper->IsShowDailyRewardInsession());
    EXPECT_EQ(Prefs::numDailyActiveAchivement(), 1);
}

TEST_F(DayCycleTest, OneDayAwayWithTheWelcomeBackGiftUnclaimedRunsTheNewDayThenTheComebackDialog) {
    // The absence is made by ageing the stored day and leaving the clock alone, so the start
    // itself already sees yesterday as the last visit.
    CUtils::SetDateTime(Day(Now().AddDays(-1)));
    // The unclaimed gift decides which dialog opens: with it the comeback dialog appears, and the
    // daily reward is not marked as shown in this session.
    Prefs::IsClaimWelcomebackGift(false);
    DirtyDailyState();
    StartGame();
    keeper->CheckComeBackReadyStart();
    EXPECT_TRUE(DailyResetRan());
    EXPECT_TRUE(keeper->LevelFirstNewDay());
    EXPECT_EQ(CUtils::GetDateTime(), Day(Now()));
    EXPECT_EQ(CUtils::GetCountDailyActive(), 2);
    Seconds(0.6f);
    EXPECT_TRUE(Showing(DialogType::comeBack));
    EXPECT_FALSE(keeper->IsShowDailyRewardInsession());
}

TEST_F(DayCycleTest, LongAbsenceRunsOnceAndTheSecondCheckOfTheDayTakesTheSameDayPath) {
    CUtils::SetDateTime(Day(Now().AddDays(-3)));
    // A streak above zero is planted so that the missed days can be seen to break it.
    Prefs::CountDailyStreak(4);
    DirtyDailyState();
    StartGame();
    keeper->CheckComeBackReadyStart();
    EXPECT_TRUE(DailyResetRan());
    EXPECT_EQ(Prefs::CountDailyStreak(), 0);
    EXPECT_FALSE(Prefs::IsClaimWelcomebackGift());
    EXPECT_TRUE(keeper->HasSuperSaleShow());
    Seconds(0.6f);
    EXPECT_TRUE(Showing(DialogType::comeBack));

    // The first dialog must be gone, closing time included, or the last expectation would be met
    // by the old dialog and not by a newly opened one.
    dc->CloseCurrentDialog();
    Seconds(1.f);
    // Today is already stored by the first check, so these values must survive the second one even
    // though it offers a dialog again.
    DirtyDailyState();
    keeper->CheckComeBackReady();
    EXPECT_FALSE(DailyResetRan());
    Seconds(0.6f);
    EXPECT_TRUE(Showing(DialogType::comeBack));  // the gift is still unclaimed
}

TEST_F(DayCycleTest, SameDayAfterTheRewardWasOfferedOffersNothingWithoutAVipReward) {
    StartGame();
    // Uses up the day's offer; the second check further down then finds the same day and nothing
    // left to show.
    keeper->CheckComeBackReady();
    Seconds(0.6f);
    dc->CloseCurrentDialog();
    Seconds(1.f);
    keeper->CheckComeBackReady();
    EXPECT_TRUE(keeper->NotShowDialog());
    // An absent dialog proves something once the opening delay has passed, hence the wait before
    // looking.
    Seconds(0.6f);
    EXPECT_FALSE(dc->IsDialogShowing());
}

TEST_F(DayCycleTest, ClockSetBackADayFindsNoNewDayButResetsTheUtcDay) {
    StartGame();
    // The database controller has to exist before the checks run, because its post counter is how
    // the UTC reset is observed.
    auto* db = game->AddComponent<BI::RealtimeDBController>();
    keeper->CheckComeBackReadyStart();
    CUtils::SetEngagedRWToday(true);
    // Read after the first check, so that the expected single extra post belongs to the second
    // check alone.
    int posts = db->iapTrackingPosts;
    // The stored day now lies one day ahead of the clock. The local day check needs a later day
    // and does nothing, while the UTC check also acts on an earlier one: it clears the engaged
    // flag and posts once.
    eng::Clock::Move(TimeSpan(-1, 0, 0, 0));
    DirtyDailyState();
    keeper->CheckComeBackReadyStart();
    EXPECT_FALSE(DailyResetRan());
    EXPECT_EQ(CUtils::GetDateTime(), Day(Now().AddDays(1)));  // still the later day
    EXPECT_FALSE(CUtils::GetEngagedRWToday());
    EXPECT_EQ(db->iapTrackingPosts, posts + 1);
}

TEST_F(DayCycleTest, AnUnreadableStoredDayStartsCountingFromToday) {
    CUtils::SetDateTime("2026|13");
    StartGame();
    // The text is no full date, so no difference in days can be computed. The call answers false
    // but stores today, which gives the next comparison a valid start: one day later the same call
    // answers true.
    EXPECT_FALSE(keeper->CheckForNewDay(1));
    EXPECT_EQ(CUtils::GetDateTime(), Day(Now()));
    eng::Clock::Move(TimeSpan(1, 0, 0, 0));
    EXPECT_TRUE(keeper->CheckForNewDay(1));
}

TEST_F(DayCycleTest, PeekAtTheDayChangeStoresOnlyTheSentinel) {
    StartGame();
    EXPECT_TRUE(keeper->CheckForNewDay_2(1));  // "t": stores today
    EXPECT_EQ(CUtils::GetDateTime(), Day(Now()));
    eng::Clock::Move(TimeSpan(1, 0, 0, 0));
    EXPECT_TRUE(keeper->CheckForNewDay_2(1));
    // The second call reported the change without storing the new day, so the stored text still
    // names the day of the first call, now yesterday.
    EXPECT_EQ(CUtils::GetDateTime(), Day(Now().AddDays(-1)));
}

TEST_F(DayCycleTest, MidnightClosesTheTopDialogAndLeavesTheDailyResetToTheComebackCheck) {
    // Three seconds before midnight: 0.6 s for the dialog plus 3 s more ends about 0.6 s into 11
    // March.
    eng::Clock::Set(DateTime(2026, 3, 10, 23, 59, 57));
    StartGame();
    keeper->CheckComeBackReadyStart();
    Seconds(0.6f);
    ASSERT_TRUE(Showing(DialogType::DailyReward));
    // Dirtied after the start's own check, so a reset seen later can come from the midnight tick
    // or the second check, and the expectations on both sides tell which.
    DirtyDailyState();
    Seconds(3.f);
    EXPECT_EQ(Now().Day(), 11);
    EXPECT_FALSE(Showing(DialogType::DailyReward));
    EXPECT_FALSE(DailyResetRan());
    // The next boundary moves on to the midnight that ends the new day, so 11 March points to 12
    // March.
    EXPECT_EQ(keeper->nextDay, DateTime(2026, 3, 12));
    keeper->CheckComeBackReadyStart();
    EXPECT_TRUE(DailyResetRan());
}

// One absence in minutes with its expected outcome; when both flags are false the resume changes
// nothing.
struct AwayCase {
    double minutes;
    bool newSession;
    bool triviaRefilled;
};

TEST_F(DayCycleTest, BackgroundTimeDecidesBetweenANewSessionATriviaRefillAndNothing) {
    // The limits are inclusive: exactly 10 minutes starts a new session and exactly 5 refills
    // trivia. A new session does not refill, so no row has both flags set.
    const AwayCase cases[] = {{10, true, false}, {45, true, false}, {9.9, false, true}, {5, false, true},
                              {4.5, false, false}};
    for (const auto& c : cases) {
        // The address comparison finds the first row, whose world the test framework has already
        // set up. It works because c is a reference into the array; a copy would have its own
        // address.
        if (&c != cases) {  // a fresh world for every case
            TearDown();
            SetUp();
        }
        StartGame();
        config->levelMaxReached = 7;
        CUtils::SetNumCurrentChangeMiniGame(0);
        // The counters are compared by difference, so the sessions counted by the start itself do
        // not matter.
        int sessions = Prefs::TotalSession(), mainSessions = CUtils::GetSesionCountMain();
        keeper->NumLevelPassOnSession(3);
        eng::Engine::Instance().SendPause(true);
        eng::Clock::Move(eng::TimeSpan::FromMinutes(c.minutes));
        eng::Engine::Instance().SendPause(false);
        // After a resume the return moment lies ten minutes after the resume, not after the pause:
        // 45 minutes away must still give a stamp ten minutes ahead of the present.
        auto back = CUtils::ConvertStringToDateTime(CUtils::GetDateTimeBackHome());
        EXPECT_LE(std::abs((back - Now().AddMinutes(10)).TotalSeconds()), 1) << c.minutes;
        Seconds(2.f);  // through the screen fader
        bool home = eng::SceneManager::GetActiveSceneIndex() == 1;
        EXPECT_EQ(home, c.newSession) << c.minutes;
        EXPECT_EQ(Prefs::TotalSession(), sessions + (c.newSession ? 1 : 0)) << c.minutes;
        EXPECT_EQ(CUtils::GetSesionCountMain(), mainSessions + (c.newSession ? 1 : 0)) << c.minutes;
        EXPECT_EQ(keeper->NumLevelPassOnSession(), c.newSession ? 0 : 3) << c.minutes;
        if (c.newSession) {
            EXPECT_EQ(Prefs::LevelUnlockNow(), 7);
        }
        EXPECT_EQ(CUtils::GetNumCurrentChangeMiniGame(), c.triviaRefilled ? 3 : 0) << c.minutes;
    }
}

TEST_F(DayCycleTest, RemoteBackHomeMinutesApplyFromTheNextPause) {
    StartGame();
    // Set after the start, yet the pause picks it up: 20 minutes away is beyond the usual ten but
    // within 30, so the home scene is not loaded.
    RemoteValuesSeam::timeBackHome = 30;
    eng::Engine::Instance().SendPause(true);
    eng::Clock::Move(eng::TimeSpan::FromMinutes(20));
    eng::Engine::Instance().SendPause(false);
    Seconds(2.f);
    EXPECT_NE(eng::SceneManager::GetActiveSceneIndex(), 1);
}

TEST_F(DayCycleTest, ResumeAcrossMidnightClosesTheTopDialogOnce) {
    eng::Clock::Set(DateTime(2026, 3, 10, 22, 0, 0));
    StartGame();
    dc->ShowDialog(DialogType::Setting, DialogShow::REPLACE_CURRENT);
    Frames(1);
    ASSERT_TRUE(Showing(DialogType::Setting));
    eng::Engine::Instance().SendPause(true);
    // 22:00 plus three hours is 01:00 on 11 March, so the boundary expected next is 12 March.
    eng::Clock::Move(eng::TimeSpan::FromHours(3));
    // Focus and resume in the same frame act once.
    eng::Engine::Instance().SendFocus(true);
    eng::Engine::Instance().SendPause(false);
    EXPECT_EQ(keeper->nextDay, DateTime(2026, 3, 12));
    Frames(2);
    EXPECT_FALSE(Showing(DialogType::Setting));
}

TEST_F(DayCycleTest, DelayedSavesNeverWaitMoreThanTwoSecondsWhatEverTheBurst) {
    StartGame();
    // This first request opens the save window; requests made while it is open are the ones that
    // have to wait.
    keeper->SaveData(true);
    EXPECT_TRUE(keeper->onSaveData);
    // Requests every 0.5 s for 10 s: a flush is never more than 2 s behind the oldest request.
    double pendingSince = -1, longest = 0;
    for (int i = 0; i < 20; ++i) {
        Seconds(0.5f);
        // With no DelaySaveData call scheduled, the waiting request has been written, so the
        // measurement ends here, before the longest wait is updated.
        if (pendingSince >= 0 && !keeper->IsInvoking("DelaySaveData")) pendingSince = -1;  // flushed
        if (pendingSince >= 0) longest = std::max(longest, eng::Time::time - pendingSince);
        // Read before the request, since SaveData may change the flag and the question is whether
        // this request met an open window.
        bool wasOpen = keeper->onSaveData;
        keeper->SaveData(true);
        if (wasOpen && pendingSince < 0) pendingSince = eng::Time::time;
    }
    EXPECT_LE(longest, 2.0 + 1e-3);
}

TEST_F(DayCycleTest, ASecondKeeperRemovesItsOwnObject) {
    StartGame();
    auto* other = eng::Node::Create("Copy");
    other->AddComponent<DialogControllerNew>();
    // The extra keeper removes its whole node, not just itself, and the frame lets that removal
    // take effect before the root is looked up.
    Frames(1);
    EXPECT_EQ(DialogControllerNew::instance, keeper);
    EXPECT_EQ(eng::Engine::Instance().FindRoot("Copy"), nullptr);
}

TEST_F(DayCycleTest, FirstStartStampsTheReturnAndInterstitialMoments) {
    StartGame();
    // One second of slack is needed because the stamps are taken during the start and compared
    // afterwards.
    auto near = [](DateTime a, DateTime b) { return std::abs((a - b).TotalSeconds()) <= 1; };
    EXPECT_TRUE(near(CUtils::ConvertStringToDateTime(CUtils::GetDateTimeBackHome()), Now().AddMinutes(10)));
    EXPECT_TRUE(near(CUtils::ConvertStringToDateTime(CUtils::GetDateTimeShowInter()), Now().AddMinutes(5)));
    EXPECT_FALSE(keeper->CheckTimeShowInter());
    eng::Clock::Move(eng::TimeSpan::FromMinutes(5));
    EXPECT_TRUE(keeper->CheckTimeShowInter());
    // The interval has already passed here, so this shows that removed ads override the time
    // check.
    CUtils::SetRemoveAds(true);
    EXPECT_FALSE(keeper->CheckTimeShowInter());
}

TEST_F(DayCycleTest, TheFailedTimeRequestAnswersWithTheDeviceClock) {
    StartGame();
    // An optional separates "no answer yet" from any date, and the assertion below stops the test
    // before an empty one is read.
    std::optional<DateTime> got;
    keeper->GetServerTimeUtc([&](DateTime t) { got = t; });
    Frames(3);
    ASSERT_TRUE(got);
    EXPECT_LE((eng::Clock::UtcNow() - *got).TotalSeconds(), 1);
}

TEST_F(DayCycleTest, TimeServiceReplies) {
    auto t = DialogControllerNew::ParseServerTime(
        R"({"year":2025,"month":11,"day":26,"hour":3,"minute":4,"seconds":5,"milliSeconds":0})");
    ASSERT_TRUE(t);
    EXPECT_EQ(*t, DateTime(2025, 11, 26, 3, 4, 5));
    // Each reply fails for its own reason: empty, not JSON, an array, missing fields, month 13,
    // and a year given as text. All must yield an empty result, not a partly filled date.
    for (const char* bad : {"", "not json", "[]", R"({"year":2025,"month":11})",
                            R"({"year":2025,"month":13,"day":1,"hour":0,"minute":0,"seconds":0})",
                            R"({"year":"2025","month":1,"day":1,"hour":0,"minute":0,"seconds":0})"})
        EXPECT_FALSE(DialogControllerNew::ParseServerTime(bad)) << bad;
}

TEST_F(DayCycleTest, BlackFridayPicksResetAtOnceInTheFinalTestAtMidnight) {
    eng::Clock::Set(DateTime(2025, 11, 30, 23, 59, 58));
    StartGame();
    config->levelMaxReached = 20;
    config->FinalTestMode = true;
    Prefs::DailyBlackFridayFreeRwIndex(3);
    Prefs::IsBuyItemDiscountBlackFriday2(true);
    // From 23:59:58 this runs to about 00:00:01 on 1 December, with no time request made by the
    // test.
    Seconds(3.f);
    EXPECT_EQ(Prefs::DailyBlackFridayFreeRwIndex(), -1);
    EXPECT_FALSE(Prefs::IsBuyItemDiscountBlackFriday2());
}

TEST_F(DayCycleTest, BlackFridayPicksResetOnceALaterDayByTheTimeService) {
    eng::Clock::Set(DateTime(2025, 11, 30, 10, 0, 0));
    StartGame();
    config->levelMaxReached = 20;
    Prefs::DailyBlackFridayItemDiscountIndex(2);
    keeper->CheckAndResetDataForNewDayUtc(false);  // offline: the device clock answers
    // The answer arrives through a callback, so frames must run before the reset and the stored
    // UTC day can be read.
    Frames(3);
    EXPECT_EQ(Prefs::DailyBlackFridayItemDiscountIndex(), -1);
    EXPECT_EQ(DateTime::FromTicks(Prefs::LastTimeUtc()).Date(), DateTime(2025, 11, 30));
    // A new pick after the reset shows that the stored UTC day, not the call itself, decides: a
    // second check on 30 November leaves it at 2.
    Prefs::DailyBlackFridayItemDiscountIndex(2);
    keeper->CheckAndResetDataForNewDayUtc(false);
    Frames(3);
    EXPECT_EQ(Prefs::DailyBlackFridayItemDiscountIndex(), 2);  // same day: kept
}

TEST_F(DayCycleTest, ANewSessionAndANewDayResetTheAdsFacadesSessionState) {
    StartGame();
    AdsController ads;
    AdsController::instance = &ads;
    ads.removeAdsDialogShowedInThisSession = true;
    ads.numWatchVideoOnSession = 4;
    config->LevelPassThisSession = 6;
    config->IsNewUser = true;
    // Kept as a copy, because the reset replaces the identifier and the two are compared below.
    std::string session = config->SessionId();
    keeper->ResetParametersForNewSession();
    EXPECT_FALSE(ads.removeAdsDialogShowedInThisSession);
    EXPECT_EQ(ads.numWatchVideoOnSession, 0);
    EXPECT_EQ(config->LevelPassThisSession, 0);
    EXPECT_FALSE(config->IsNewUser);
    EXPECT_NE(config->SessionId(), session);
    EXPECT_EQ(config->SessionId().size(), 6u);

    CUtils::SetCountInterShowInDay(3);
    CUtils::SetRemoveAds(true);
    keeper->ResetParametersForNewDay();
    EXPECT_EQ(CUtils::GetCountInterShowInDay(), 0);
    EXPECT_TRUE(ads.removeAdsDialogShowedInThisSession);  // nothing to offer once ads are removed
}
