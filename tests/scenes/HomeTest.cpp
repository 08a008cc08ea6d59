// The home screen's entry sequence and buttons: feature gates, guides, the free daily spin, the
// special spins, the word-spelling badge, the VIP button, the tracking return and the debounce.
#include <gtest/gtest.h>

#include <algorithm>

#include "engine/ui/Image.h"
#include "engine/ui/Text.h"
#include "foundation/CUtilsPrefs.h"
#include "foundation/CUtilsPrefsEvents.h"
#include "foundation/ScreenFader.h"
#include "foundation/Toast.h"
#include "scenes/ScenesFixture.h"
#include "shell/HomeController.h"
#include "shell/HomeView.h"

// Stores a player's progress, builds the home view and checks what the entry sequence has opened,
// granted or locked. Enter is the usual way in: it writes the level cursor, makes a game manager
// if there is none, and runs one frame so that the entry code is done. Anything home reads on
// entry, such as spins or flags, must therefore be stored before Enter. Tests that visit home as a
// second player run TearDown and SetUp themselves and clear the config pointer, so that Enter
// makes a new manager.
class HomeTest : public ScenesTest {
protected:
    // Opens home for a player who has passed `levelMaxReached` levels.
    HomeController* Enter(int levelMaxReached) {
        // Splits the index into the stored cursor, with ten levels to a sub-world and fifteen
        // sub-worlds to a world: 80 gives level 0, sub-world 8, world 0. The config takes its own
        // index from this cursor, so UpdateLevelMaxReached has to come after the three writes.
        ConfigController::UnlockedLevel(levelMaxReached % 10);
        ConfigController::UnlockedSubWorld(levelMaxReached / 10 % 15);
        ConfigController::UnlockedWorld(levelMaxReached / 150);
        if (!config) MakeGameManager();
        config->UpdateLevelMaxReached();
        HomeView::Build();
        eng::Engine::Instance().Step(1.f / 60);
        return HomeController::instance;
    }
    // False for an empty handle, and also for a node that is on itself but has a hidden parent.
    static bool Active(const eng::Handle<eng::Node>& n) { return n && n->activeInHierarchy(); }
    // Counts the currency events still waiting to be sent, which shows that a granted spin was
    // also reported, and how often.
    static int EarnSpinEvents() {
        auto& pending = FirebaseAnalyticsController::instance->PendingEvents();
        return int(std::count_if(pending.begin(), pending.end(), [](auto& e) { return e.name == "earn_virtual_currency"; }));
    }
};

TEST_F(HomeTest, AFirstLevelPlayerSeesTheDailyLockedWithTodayAndNoQuests) {
    HomeController* home = Enter(0);
    ASSERT_NE(home, nullptr);
    EXPECT_TRUE(Active(home->dailyLock));
    EXPECT_FALSE(Active(home->btnDaily));
    EXPECT_EQ(home->lockDayText->text, "10");
    EXPECT_EQ(home->lockMonthText->text, "MAR");  // the text table's short month
    EXPECT_FALSE(Active(home->achievementInHearder));
    EXPECT_EQ(home->_textNumLevel->text, "LEVEL 1");
    EXPECT_EQ(home->quotesAuthor->text.rfind("- ", 0), 0u);
    home->OnProfileButtonClick();
    // The message may already be on show or still be waiting in the queue, so both places are
    // looked at.
    EXPECT_EQ(Toast::instance->lastMsg.empty() ? Toast::instance->queue.front().msg : Toast::instance->lastMsg,
              "Edit profile unlocks after level 1");
}

TEST_F(HomeTest, FeatureGatesOpenAboveTheirLevelNumbers) {
    struct Case {
        int levelMaxReached;
        bool daily, quests;
    } cases[] = {{10, false, false}, {11, true, false}, {24, true, false}, {25, true, true}};
    // The cases sit on either side of each gate: 10 and 11 for the daily, 24 and 25 for the
    // quests. Every case gets its own SetUp and TearDown inside the pair the framework runs.
    for (auto c : cases) {
        SetUp();
        HomeController* home = Enter(c.levelMaxReached);
        EXPECT_EQ(Active(home->btnDaily), c.daily) << c.levelMaxReached;
        EXPECT_EQ(Active(home->dailyLock), !c.daily) << c.levelMaxReached;
        EXPECT_EQ(Active(home->achievementInHearder), c.quests) << c.levelMaxReached;
        // The quest countdown runs only once quests are open, while the purchase timer runs at
        // every level.
        EXPECT_EQ(home->IsInvoking("CountTime"), c.quests);
        EXPECT_TRUE(home->IsInvoking("RunTimeIAP"));
        TearDown();
        config = nullptr;
    }
}

TEST_F(HomeTest, TheDailyAndQuestGuidesNeverOpenInOneVisit) {
    // 30 is past both gates, so both guides are due. The daily one wins, and the quests guide must
    // stay unmarked or it would never be shown later.
    HomeController* home = Enter(30);
    EXPECT_TRUE(home->isGuideShowing);
    EXPECT_TRUE(Active(home->guideDaily));
    EXPECT_FALSE(home->guideQuest->node()->activeSelf());
    EXPECT_TRUE(Prefs::isShowGuideDaily());
    EXPECT_FALSE(CUtils::GetIsShowFirstGuildeQuest()) << "the quests guide waits for a later visit";
}

TEST_F(HomeTest, TheFreeDailySpinIsGrantedOncePerDayAndOnlyWithoutSpins) {
    CUtils::SetFirstShowSpin(true);
    Prefs::NumLuckySpin(0);
    // Made here, ahead of Enter, because the new-day flag has to be set before home opens; Enter
    // keeps a manager that already exists.
    MakeGameManager();
    config->AddSpinFreeNewDay = true;
    Enter(5);
    EXPECT_EQ(Prefs::NumLuckySpin(), 1);
    EXPECT_EQ(EarnSpinEvents(), 1);
    EXPECT_FALSE(config->AddSpinFreeNewDay);

    // No spins and a raised flag are the conditions that led to the grant above, so only the
    // stored day can refuse it now.
    Prefs::NumLuckySpin(0);
    config->AddSpinFreeNewDay = true;
    EXPECT_FALSE(HomeController::instance->CheckClaimFreeToDay()) << "the same day grants nothing";
    EXPECT_EQ(Prefs::NumLuckySpin(), 0);

    eng::Clock::Set(eng::DateTime(2026, 3, 11, 9, 0, 0));
    // On the next day a player who still has 3 spins gets none, yet the day is recorded. Using up
    // the three later that day therefore brings no free spin either.
    Prefs::NumLuckySpin(3);
    EXPECT_FALSE(HomeController::instance->CheckClaimFreeToDay());
    EXPECT_EQ(Prefs::NumLuckySpin(), 3);
    EXPECT_EQ(eng::DateTime::FromTicks(Prefs::DayGetFreeSpin()).Day(), 11) << "the day's claim is spent anyway";
}

TEST_F(HomeTest, SpecialSpinsAreGrantedOnceFromLevelIndexTwelve) {
    Enter(11);
    // -5 is the stored number while nothing has been granted, which keeps a player below the gate
    // apart from one who has spent the spins down to 0.
    EXPECT_EQ(Prefs::NumSpinSpecial(), -5);
    TearDown();
    SetUp();
    config = nullptr;
    Enter(12);
    EXPECT_EQ(Prefs::NumSpinSpecial(), 3);
    // Any other value counts as already granted, so building home again must leave the 1 alone.
    Prefs::NumSpinSpecial(1);
    HomeView::Build();
    eng::Engine::Instance().Step(1.f / 60);
    EXPECT_EQ(Prefs::NumSpinSpecial(), 1) << "a later value is never overwritten";
}

TEST_F(HomeTest, TheWordSpellingBadgeCountsTheEventsLeft) {
    struct Case {
        int level, played;
        const char* badge;  // null: the button is hidden and the quiz rests
    } cases[] = {{208, 1, "2"}, {200, 2, "3"}, {0, 0, "5"}, {211, 0, nullptr}};
    for (auto c : cases) {
        SetUp();
        config = nullptr;
        Prefs::CurrentWordSpellingLevel(c.level);
        Prefs::NumWordSpellingEventsPlayed(c.played);
        HomeController* home = Enter(5);
        if (c.badge) {
            EXPECT_EQ(home->numQuizText->text, c.badge) << c.level;
            EXPECT_TRUE(home->numQuizText->node()->parent()->activeSelf());
        } else {
            EXPECT_FALSE(Active(home->buttonSpellingHome));
            EXPECT_TRUE(Prefs::WordSpellingEventsIsLock());
        }
        TearDown();
    }
}

TEST_F(HomeTest, TwoQuickDailyPressesActOnce) {
    HomeController* home = Enter(20);
    home->OnDailyPuzzleClick();
    EXPECT_EQ(config->playMode, PlayMode::DAILY);
    // Put back by hand, so a second press that got through would show up as DAILY again.
    config->playMode = PlayMode::MAIN;
    home->OnDailyPuzzleClick();
    EXPECT_EQ(config->playMode, PlayMode::MAIN);
    EXPECT_FALSE(home->canClick);

    TearDown();
    SetUp();
    config = nullptr;
    home = Enter(5);  // locked: a toast, and the button comes back 1.5 s later
    home->OnDailyPuzzleClick();
    EXPECT_FALSE(home->canClick);
    auto* toast = Toast::instance;
    EXPECT_EQ(toast->queue.empty() ? toast->lastMsg : toast->queue.front().msg, "Complete level 11 to unlock");
    // 1.4 s and then 1.6 s bracket the 1.5 s after which a press counts again.
    Step(1.4f);
    EXPECT_FALSE(home->canClick);
    Step(0.2f);
    EXPECT_TRUE(home->canClick);
}

TEST_F(HomeTest, TheVipButtonAtLevelEightyNeedsTheIntro) {
    // The button is judged by its image, since the node may be there without being drawn.
    auto imageOn = [](HomeController* h) { return h->btnVipPuzzle->GetComponent<eng::Image>()->enabled(); };
    HomeController* home = Enter(80);
    EXPECT_FALSE(imageOn(home));
    Prefs::IsShowIntrolVipPuzzle(true);
    // Run again by hand, as the entry sequence has already made its decision without the intro
    // flag.
    home->CheckVipPuzzle();
    EXPECT_TRUE(imageOn(home));
    EXPECT_TRUE(Active(home->btnVipPuzzle));
    EXPECT_FALSE(Active(home->vipLock));
}

TEST_F(HomeTest, TheTrackingReturnUpdatesTheRecordAndLeavesABrokenOneAlone) {
    CUtils::SetToSettingATT(true);
    CUtils::SetDataATT(R"({"group":1,"allowed":true,"allowInSetting":true})");
    Enter(5);
    // Only the settings answer changes; the group and the first answer stay as stored. The return
    // flag is used up, so a later visit does not repeat the update.
    EXPECT_EQ(CUtils::GetDataATT(), R"({"group":1,"allowed":true,"allowInSetting":false})");
    EXPECT_FALSE(CUtils::GetToSettingATT());

    TearDown();
    SetUp();
    config = nullptr;
    CUtils::SetToSettingATT(true);
    CUtils::SetDataATT("{broken");
    Enter(5);
    // Text that does not parse is kept as it is, not replaced by a default record that would
    // invent an answer.
    EXPECT_EQ(CUtils::GetDataATT(), "{broken");
}

TEST_F(HomeTest, TheSlideInRunsOnlyOnTheWayInFromLoading) {
    MakeGameManager();
    config->IsLoadingToHome = true;
    HomeController* home = Enter(5);
    // The flag is used up on entry, so the next visit to home appears without the slide.
    EXPECT_FALSE(config->IsLoadingToHome);
    EXPECT_LT(home->middleUI->alpha, 1.f);
    float leftX = home->leftUI->anchoredPosition.x;
    Step(0.6f);
    EXPECT_FLOAT_EQ(home->middleUI->alpha, 1.f);
    // The left column comes in from further left, so its x must have grown by the time the fade is
    // over.
    EXPECT_GT(home->leftUI->anchoredPosition.x, leftX);
}

TEST_F(HomeTest, TheVipLevelSelectOpensFromLevelEightyOneAndOnlyWhenTheSceneExists) {
    HomeController* home = Enter(40);
    home->OnClickSelectLevelVipPuzzle(true);
    EXPECT_EQ(Toast::instance->queue.empty() ? Toast::instance->lastMsg : Toast::instance->queue.back().msg,
              "Vip Puzzle unlocks at level 81!");
    TearDown();
    SetUp();
    config = nullptr;
    home = Enter(90);
    home->OnClickSelectLevelVipPuzzle(true);
    // A second is enough for a wrongly started fade to show itself.
    Step(1);
    EXPECT_FALSE(ScreenFader::instance->transitioning) << "no fade into a scene this build lacks";
    EXPECT_EQ(HomeController::instance, home);
}
