// The analytics start-up chain: the dependency check, the pending queue and its replay, test
// mode, the start-done declaration, the first-open event and the user properties.
#include "foundation/CUtilsPrefs.h"
#include "foundation/Prefs.h"
#include "online/RealtimeDBController.h"
#include "shell/MemoryManager.h"
#include "tests/analytics/AnalyticsFixture.h"

namespace {

TEST_F(AnalyticsFixture, EventsRaisedBeforeTheSdkIsReadyAreReplayedInOrderAboutEightTenthsApart) {
    StartOnline();
    gameAnalytics->Init();
    // An integer, a text and a fraction, to show that each keeps its type and value through the
    // queue.
    analytics->SendEvent("first_queued", {{"coin", 7}, {"mode", "main"}, {"price", 1.5}});
    analytics->SendEvent("second_queued");
    EXPECT_EQ(analytics->PendingEvents().size(), 2u);
    EXPECT_EQ(Count("first_queued"), 0u);

    StepUntil([&] { return analytics->firebaseInitialized; });
    ASSERT_TRUE(analytics->firebaseInitialized);
    // StepUntil returns the seconds it stepped. The first event leaves about 1.8 s after the SDK
    // is ready and the next 0.8 s later, so the second goes out some 2.6 s after readiness.
    float first = StepUntil([] { return Count("first_queued") == 1; });
    EXPECT_NEAR(first, 1.8f, 0.1f);
    EXPECT_EQ(Count("second_queued"), 0u);
    float second = StepUntil([] { return Count("second_queued") == 1; });
    EXPECT_NEAR(second, 0.8f, 0.05f);

    auto params = Last("first_queued");
    EXPECT_EQ(params["coin"], 7);
    EXPECT_EQ(params["mode"], "main");
    EXPECT_DOUBLE_EQ(params["price"].get<double>(), 1.5);
    // Time enough for several more 0.8 s turns, in which an event left in the queue would be sent
    // again.
    Step(3.f);
    EXPECT_EQ(Count("first_queued"), 1u) << "each queued event leaves once";
}

TEST_F(AnalyticsFixture, TestModeAtReplayTimeDecidesWhetherQueuedEventsLeave) {
    StartOnline();
    gameAnalytics->Init();
    analytics->SendEvent("queued_in_play");
    // The event was queued with test mode off, and the mode changes before the SDK is ready. The 4
    // s below cover both the dependency check and the replay, so a count of 0 means the event was
    // held back as it was about to leave.
    config->FinalTestMode = true;
    Step(4.f);
    EXPECT_TRUE(analytics->firebaseInitialized);
    EXPECT_EQ(Count("queued_in_play"), 0u);
    EXPECT_EQ(Count("login"), 0u) << "test mode sends nothing once ready";
}

TEST_F(AnalyticsFixture, ReadySdkStartsRemoteConfigAfterOneSecondAndDeclaresDoneAfterTwo) {
    StartOnline();
    int adsStarts = 0;
    FirebaseAnalyticsController::services.isDeviceLevelMedium = [] { return true; };
    FirebaseAnalyticsController::services.initAds = [&] { ++adsStarts; };
    gameAnalytics->Init();
    analytics->LoadingSceneDone(true);
    EXPECT_EQ(analytics->TimeBackHome(), 10) << "local default until the fetch is applied";
    StepUntil([&] { return analytics->firebaseInitialized; });
    // A ready SDK is not yet a finished start: remote configuration comes first, and the start is
    // declared done only after that.
    EXPECT_FALSE(analytics->OnTaskInit());
    float applied = StepUntil([&] { return analytics->InitRemoteConfigDone(); });
    EXPECT_NEAR(applied, 1.f, 0.1f);
    // This test writes no configuration document, so the service's default 30 takes the place of
    // the local 10.
    EXPECT_EQ(analytics->TimeBackHome(), 30) << "the service default once fetched";
    EXPECT_EQ(RemoteValuesSeam::timeBackHome, 30) << "the session keeper follows";
    EXPECT_FALSE(analytics->OnTaskInit());
    StepUntil([&] { return analytics->OnTaskInit(); });
    EXPECT_TRUE(analytics->OnTaskInit());
    EXPECT_EQ(adsStarts, 1);
}

TEST_F(AnalyticsFixture, TheStartHasTheMemoryManagerFetchTheDeviceCrashList) {
    StartOnline();
    eng::Node::Create("Memory")->AddComponent<MemoryManager>()->Init();
    // Without an argument EnableLog reads the switch, and with one it sets it. The old value is
    // put back after the wait so that later tests keep their logging as it was.
    bool logging = MyLog::EnableLog();
    MyLog::EnableLog(true);
    // Must exist before Init, or the message logged during the start would be missed.
    eng::LogCapture log;
    gameAnalytics->Init();
    StepUntil([&] { return analytics->firebaseInitialized; });
    MyLog::EnableLog(logging);
    EXPECT_TRUE(log.Contains("FetchDeviceCrash null")) << "asked; no database here, so no list";
}

TEST_F(AnalyticsFixture, FailedDependencyCheckLeavesAnalyticsOffButStillDeclaresTheStart) {
    // Set before the game starts, so that the dependency check already finds the SDK missing.
    plat::AnalyticsSdk::SetAvailable(false);
    StartOnline();
    int adsStarts = 0, dbStarts = 0;
    FirebaseAnalyticsController::services.isDeviceLevelMedium = [] { return true; };
    FirebaseAnalyticsController::services.initAds = [&] { ++adsStarts; };
    // The database is reported as present, so the expected 0 database starts can only come from
    // the failed check. Ads do not depend on it and start once.
    FirebaseAnalyticsController::services.realtimeDBExists = [] { return true; };
    FirebaseAnalyticsController::services.initRealtimeDB = [&] { ++dbStarts; };
    gameAnalytics->Init();
    analytics->LoadingSceneDone(true);
    analytics->SendEvent("never_sent");
    // Longer than the 4 s in which a normal start sends its events, so the zero counts below are
    // not just a matter of waiting too briefly.
    Step(5.f);
    EXPECT_TRUE(analytics->OnTaskInit());
    EXPECT_EQ(adsStarts, 1);
    EXPECT_EQ(dbStarts, 0);
    EXPECT_FALSE(analytics->firebaseInitialized);
    EXPECT_EQ(Count("never_sent"), 0u);
    EXPECT_EQ(Count("first_open_manual_logged"), 0u);
    EXPECT_FALSE(analytics->InitRemoteConfigDone());
    EXPECT_EQ(analytics->TimeBackHome(), 10);
    EXPECT_TRUE(plat::AnalyticsSdk::UserProperties().empty());
}

TEST_F(AnalyticsFixture, NewInstallSendsFirstOpenAndWelcomeCoinsOnceReturningPlayerNever) {
    StartOnline();
    gameAnalytics->Init();
    Step(4.f);
    EXPECT_EQ(Count("first_open_manual_logged"), 1u);
    EXPECT_EQ(Count("login"), 1u);
    auto earn = Last("earn_virtual_currency");
    EXPECT_EQ(earn["placement"], "first_open");
    EXPECT_EQ(earn["value"], 100);
    EXPECT_EQ(earn["level_name"], 1);
    // The 100 welcome coins are also added to the record of coins earned in the level, not only
    // reported as an event.
    EXPECT_EQ(Prefs::CoinEarnInLevel(), 100);
    QuitGame();

    // A second run on the same stored records. The counts go on from the first run, so "login"
    // reaches 2 while the first-open and coin events stay at 1.
    StartOnline();
    gameAnalytics->Init();
    Step(4.f);
    EXPECT_FALSE(config->IsNewUser);
    EXPECT_EQ(Count("first_open_manual_logged"), 1u);
    EXPECT_EQ(Count("login"), 2u);
    EXPECT_EQ(Count("earn_virtual_currency"), 1u);
}

TEST_F(AnalyticsFixture, UserPropertiesAndIdsAreSetAtSdkStart) {
    StartOnline();
    FirebaseAnalyticsController::services.realtimeDBExists = [] { return true; };
    // The group and the level are set before Init because the properties are read when the SDK
    // starts.
    RealtimeDBController::abTestGroup = ABTestGroup::B;
    config->levelMaxReached = 41;
    gameAnalytics->Init();
    Step(1.f);
    std::string id = GameAnalyticsController::GetAfUserId();
    EXPECT_EQ(plat::AnalyticsSdk::UserId(), id);
    EXPECT_EQ(plat::AnalyticsSdk::CrashReporterUserId(), id);
    EXPECT_EQ(plat::AnalyticsSdk::UserProperty("sign_up_method"), "Google");
    EXPECT_EQ(plat::AnalyticsSdk::UserProperty("removeAds"), "ad");
    EXPECT_EQ(plat::AnalyticsSdk::UserProperty("abGroup"), "B");
    // The highest level counts from zero, so 41 is reported as "42".
    EXPECT_EQ(plat::AnalyticsSdk::UserProperty("main_level"), "42");
    EXPECT_EQ(plat::AnalyticsSdk::UserProperty("install_version"), GameAnalyticsController::AppVersion());
    EXPECT_EQ(plat::AnalyticsSdk::SessionTimeout(), 1800);
    // The group is static and would carry over into the next test.
    RealtimeDBController::abTestGroup = ABTestGroup::NONE;
}

TEST_F(AnalyticsFixture, AbGroupNamesAndTheCrashListedDevice) {
    StartOnline();
    struct Case { ABTestGroup group; bool ab; const char* name; };
    // With the A/B test enabled the group name gets the prefix "lv", so A becomes "lvA". NONE
    // stays as it is even then.
    for (Case c : {Case{ABTestGroup::A, false, "A"}, Case{ABTestGroup::B, false, "B"}, Case{ABTestGroup::A, true, "lvA"},
                   Case{ABTestGroup::B, true, "lvB"}, Case{ABTestGroup::NONE, true, "NONE"}}) {
        RealtimeDBController::abTestGroup = c.group;
        config->EnableABTest = c.ab;
        EXPECT_EQ(FirebaseAnalyticsController::ConvertNameABGroup(), c.name);
    }
    RealtimeDBController::abTestGroup = ABTestGroup::NONE;
    // The crash list takes effect through the same property as the ads state: on a listed device
    // "removeAds" reads "removed_device" instead of the usual "ad".
    FirebaseAnalyticsController::services.isRemoteCrashDevice = [] { return true; };
    analytics->SetUserPropertyRemoveAds();
    EXPECT_EQ(plat::AnalyticsSdk::UserProperty("removeAds"), "removed_device");
}

}  // namespace
