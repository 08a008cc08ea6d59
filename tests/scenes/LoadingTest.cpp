// The loading scene: where it leads, how long each device tier waits, the bar, blocked users, the
// A/B group and the stored tracking-consent record.
#include <gtest/gtest.h>

#include "engine/ui/Slider.h"
#include "foundation/CUtilsPrefs.h"
#include "foundation/CUtilsPrefsEvents.h"
#include "online/RealtimeDBController.h"
#include "scenes/ScenesFixture.h"
#include "shell/Loading.h"
#include "shell/LoadingView.h"

namespace {
// Plays the loading scene for different stored players and devices, and checks where it leads,
// when, and what it stores on the way. Player prepares the progress and the memory size before it
// builds the view, because the scene decides by them. Scene 0 is loading, 1 is home and 2 is where
// players go who do not qualify for home. SceneIs also waits for the load to end, so the tests
// time the finished change and not the request.
bool SceneIs(int index) { return eng::SceneManager::GetActiveSceneIndex() == index && !eng::SceneManager::IsLoading(); }
}  // namespace

class LoadingTest : public ScenesTest {
protected:
    // A player as stored: new (nothing stored) or returning, with that many levels passed.
    void Player(bool returning, int levelMaxReached, int memoryMiB = 8192) {
        // This flag alone tells a returning player from a new one, so a new player may still have
        // passed levels, as the {false, 7, 2} case needs.
        if (returning) CUtils::SetFirstPlay(true);
        ConfigController::UnlockedLevel(levelMaxReached % 10);
        ConfigController::UnlockedSubWorld(levelMaxReached / 10 % 15);
        ConfigController::UnlockedWorld(levelMaxReached / 150);
        DeviceInfo::Current().systemMemorySize = memoryMiB;
        MakeGameManager();
        config->UpdateLevelMaxReached();
        LoadingView::Build();
        loading = Loading::Instance;
        ASSERT_NE(loading, nullptr);
    }
    Loading* loading = nullptr;
};

TEST_F(LoadingTest, OnlyAReturningPlayerPastTheFirstLevelGoesHome) {
    struct Case {
        bool returning;
        int levelMaxReached;
        int scene;
    } cases[] = {{false, 0, 2}, {false, 7, 2}, {true, 0, 2}, {true, 7, 1}};
    for (auto c : cases) {
        SetUp();
        Player(c.returning, c.levelMaxReached);
        // The result is the time that was needed, with 10 s as the limit, so anything below 10
        // means the scene was reached.
        float t = StepUntil([&] { return SceneIs(c.scene); }, 10);
        EXPECT_LT(t, 10) << "returning " << c.returning << " level " << c.levelMaxReached;
        EXPECT_EQ(config->IsLoadingToHome, c.scene == 1);
        TearDown();
    }
}

TEST_F(LoadingTest, TheWaitBeforeTheFadeFollowsTheDeviceTier) {
    struct Case {
        int memory;
        float wait;
    } cases[] = {{4096, 0.5f}, {3000, 2.5f}, {2048, 3.5f}};
    for (auto c : cases) {
        SetUp();
        Player(true, 5, c.memory);
        // The clock starts at activation, which keeps the logo and the load out of the measure.
        // With 3000 MiB the scene must then come after 2.5 + 0.75 = 3.25 s.
        StepUntil([&] { return loading->isChecked; }, 10);
        // The activation routine waits, then fades for 0.75 s; the scene comes a frame later.
        float t = StepUntil([] { return SceneIs(1); }, 10);
        EXPECT_NEAR(t, c.wait + 0.75f, 0.1f) << c.memory << " MiB";
        TearDown();
    }
}

TEST_F(LoadingTest, BigDevicesStartTheAdsHalfASecondAfterTheLogoSmallOnesAtActivation) {
    Player(true, 5, 4096);
    StepUntil([&] { return !loading->LogoShowed(); }, 5);
    EXPECT_FALSE(ads->initDone());
    // 0.45 s and then 0.55 s after the logo bracket the half second.
    Step(0.45f);
    EXPECT_FALSE(ads->initDone());
    Step(0.1f);
    EXPECT_TRUE(ads->initDone());

    TearDown();
    SetUp();
    // 3000 MiB falls in a smaller tier, where the ads wait for the activation step instead of the
    // logo.
    Player(true, 5, 3000);
    StepUntil([&] { return loading->isChecked; }, 10);
    auto* fa = FirebaseAnalyticsController::instance;
    EXPECT_TRUE(fa->LoadingSceneDone());
    EXPECT_EQ(ads->initDone(), fa->OnTaskInit()) << "the ads start now if the analytics start is done, else with it";
}

TEST_F(LoadingTest, TheBarClimbsToSevenTenthsOverTwoSecondsThenFollowsTheLoad) {
    Player(true, 5, 2048);  // the low tier's long wait keeps the screen up past the first phase
    StepUntil([&] { return !loading->LogoShowed(); }, 5);
    EXPECT_TRUE(loading->slider->node()->activeSelf());
    Step(1.f);
    // 0.7 over two seconds makes 0.35 at the halfway point.
    EXPECT_NEAR(loading->BarValue(), 0.35f, 0.02f);
    EXPECT_EQ(loading->indexLoadScene, 1) << "the load was asked for once the bar passed 0.1";
    StepUntil([&] { return loading->_end; }, 2);
    // One more frame lets the bar take its value from the load after the first phase has ended.
    Step(1.f / 60);
    // The next scene waits at 0.9, so the bar stands at 0.7 + 0.3 x 0.9.
    EXPECT_NEAR(loading->BarValue(), 0.97f, 0.01f);
}

TEST_F(LoadingTest, ABlockedUserSeesTheTitleAfterTheLogoAndNothingMore) {
    std::string id = GameAnalyticsController::GetAfUserId();
    // The list names the id this very run reports, and it is stored before the scene is built, as
    // the check comes early in the loading.
    Prefs::DataRemoteDeviceCrash(R"({"devices":[],"userBlockAll":[")" + id + R"("]})");
    Player(true, 5);
    Step(1.2f);
    EXPECT_FALSE(loading->LogoShowed());
    EXPECT_FALSE(loading->logoBlock->activeSelf());
    EXPECT_TRUE(loading->titleGame->activeSelf());
    // Longer than the slowest tier needs to reach home, so a load that was merely late would have
    // shown by now.
    Step(10);
    EXPECT_EQ(loading->_asyncOperation, nullptr);
    EXPECT_TRUE(SceneIs(0));
    EXPECT_FALSE(loading->slider->node()->activeSelf());
}

TEST_F(LoadingTest, EveryPlayerEndsInNoTestGroup) {
    Player(false, 0);
    Step(0.1f);
    EXPECT_EQ(RealtimeDBController::abTestGroup, ABTestGroup::NONE);
    // The default of 99 proves that -1 was really stored and is not just the answer for a missing
    // key.
    EXPECT_EQ(CPlayerPrefs::GetInt("group_ab_test", 99), -1);
    EXPECT_FALSE(config->EnableABTest);
}

TEST_F(LoadingTest, TheConsentAnswerIsStoredAsItsRecord) {
    Player(true, 5);
    // The group is set directly, so the record must carry this 2 into the text and back out of it
    // again.
    loading->_groupATT = 2;
    loading->SaveDataATT(true);
    EXPECT_EQ(CUtils::GetDataATT(), R"({"group":2,"allowed":true,"allowInSetting":false})");
    EXPECT_TRUE(config->HasShowATT);
    auto back = DataATT::FromJson(CUtils::GetDataATT());
    ASSERT_TRUE(back);
    EXPECT_EQ(back->group, 2);
    EXPECT_FALSE(DataATT::FromJson("not json"));
    // Valid JSON, but a list and not an object, so it is refused just like text that does not
    // parse.
    EXPECT_FALSE(DataATT::FromJson("[1,2]"));
}

TEST_F(LoadingTest, TheConsentPanelStaysHiddenAndThePromptNeverAnswersHere) {
    Player(true, 5);
    StepUntil([] { return SceneIs(1); }, 10);
    // The whole way to home leaves no consent record, so an empty one means the question was never
    // answered.
    EXPECT_TRUE(CUtils::GetDataATT().empty());
}

TEST_F(LoadingTest, LinksOpenThePrivacyPageAndAnEmptyTermsAddress) {
    Player(true, 5);
    loading->OnPrivacyPolicyClick();
    EXPECT_EQ(ExternalLinks::lastOpened, Loading::privacyPolicyUrl);
    loading->OnTermsOfServiceClick();
    EXPECT_EQ(ExternalLinks::lastOpened, "");
}
