// Level set-up: addressing, the cursor advance, passed words, the squirrel levels, and one full
// set-up of a shipped level through the board and the wheel.
#include <gtest/gtest.h>

#include "foundation/CUtilsPrefs.h"
#include "foundation/Prefs.h"
#include "events/CollectEventManager.h"
#include "level/GuideViews.h"
#include "level/LevelConfig.h"
#include "level/LevelStartChain.h"
#include "modes/DailyChallengeController.h"
#include "tests/level/LevelFixture.h"

namespace {

struct Address {
    int index, world, subWorld, level;
};

Address Converted(int index) {
    int a = MainController::ConvertLevelIndex(index);
    return {a, a / 150, a % 150 / 10, a % 10};
}

}  // namespace

TEST(LevelAddress, PastTheLastShippedLevelAnOlderLevelIsReplayed) {
    struct Case {
        int cursor, index, world, subWorld, level;
    } cases[] = {
        {0, 0, 0, 0, 0},
        {24149, 24149, 160, 14, 9},
        {24150, 24150, 161, 0, 0},      // the last index is loaded unchanged
        {24151, 1413, 9, 6, 3},         // digit sum 13: 24151 * 13 mod 24050 + 100
        {999999, 999999 * 54 % 24050 + 100, -1, -1, -1},
    };
    for (auto& c : cases) {
        Address a = Converted(c.cursor);
        EXPECT_EQ(a.index, c.index) << c.cursor;
        if (c.world >= 0) {
            EXPECT_EQ((std::array{a.world, a.subWorld, a.level}), (std::array{c.world, c.subWorld, c.level})) << c.cursor;
        }
        EXPECT_GE(a.index, 0);
    }
    // The product wraps in 32 bits for large cursors, and the result still names a shipped level.
    Address big = Converted(2'000'000'000);
    EXPECT_GE(big.index, 100 - 24050);
    EXPECT_LT(big.index, 24150);
}

TEST(LevelAddress, LevelNumbersAndSetSizes) {
    EXPECT_EQ(LevelConfig::GetLevel(1, 2, 3), 150 + 20 + 3 + 1);
    EXPECT_EQ(Utils::GetCurrentSubWorld(2, 3), 33);
    for (auto [id, daily, worlds] : {std::tuple{0, 1133, 46}, {1, 431, 26}, {2, 431, 26}, {3, 0, 0}, {-1, 0, 0}}) {
        EXPECT_EQ(LevelConfig::GetNumLevelDaily(id), daily) << id;
        EXPECT_EQ(Utils::GetNumWorld(id), worlds) << id;
    }
    // The daily puzzle of a day: 1 January 2025 is number 0 and so is the day 3866 days later.
    EXPECT_EQ(MainController::DailyLevelOf(0, 3866), 0);
    EXPECT_EQ(MainController::DailyLevelOf(3866, 3866), 0);
    EXPECT_EQ(MainController::DailyLevelOf(-1, 3866), 0) << "a clock before the first day plays the first puzzle";
    EXPECT_EQ(MainController::DailyLevelOf(-400, 3866), 0);
}

TEST(TriviaPick, UnplayedLevelsFirstThenTheListStartsOver) {
    // Stage 10..13 with two played: the pick is one of the other two.
    for (int r : {0, 1, 2, 99999}) {
        std::vector<int> played{10, 12};
        int pick = MainController::PickTriviaLevel(10, 13, played, r);
        EXPECT_TRUE(pick == 11 || pick == 13) << r;
        EXPECT_TRUE(std::is_sorted(played.begin(), played.end()));
        EXPECT_EQ(played.size(), 3u);
    }
    // Three played: the list is cleared and the pick starts over within the stage.
    for (int r : {0, 3, 20, 99999}) {
        std::vector<int> played{10, 11, 13};
        int pick = MainController::PickTriviaLevel(10, 13, played, r);
        EXPECT_EQ(pick, 10 + r % 4) << r;
        EXPECT_EQ(played, std::vector<int>{pick});
    }
    // Broken bounds from the stage data pick nothing rather than divide by zero.
    std::vector<int> none;
    EXPECT_EQ(MainController::PickTriviaLevel(5, -1, none, 3), -1);
    EXPECT_TRUE(none.empty());
}

class LevelFlowTest : public LevelTest {};

TEST_F(LevelFlowTest, IncreaseLevelCarriesIntoTheNextSubWorldAndWorld) {
    AtLevel(14 * 10 + 9);  // world 0, sub-world 14, level 9, the newest
    main->IncreaseLevel();
    EXPECT_EQ((std::array{ConfigController::CurrentWorld(), ConfigController::CurrentSubWorld(), ConfigController::CurrentLevel()}),
              (std::array{1, 0, 0}));
    EXPECT_EQ((std::array{ConfigController::UnlockedWorld(), ConfigController::UnlockedSubWorld(), ConfigController::UnlockedLevel()}),
              (std::array{1, 0, 0}));
    EXPECT_TRUE(main->isLastLevelOld);
    EXPECT_EQ(main->levelOld, 9);
    EXPECT_EQ(main->subWorldOld, 14);
    EXPECT_EQ(config->levelMaxReached, 149) << "the end-of-level dialog recomputes it";

    // A replayed older level moves only the current cursor.
    AtLevel(5, 40);
    main->IncreaseLevel();
    EXPECT_EQ(config->GetLevelCurrent(), 6);
    EXPECT_EQ((std::array{ConfigController::UnlockedWorld(), ConfigController::UnlockedSubWorld(), ConfigController::UnlockedLevel()}),
              (std::array{0, 4, 0}));
    EXPECT_FALSE(main->isLastLevelOld);
}

TEST_F(LevelFlowTest, AWordReportedTwiceIsPassedAndMarkedOnce) {
    StartScene();
    main->AddWordPass("tea", true);
    main->AddWordPass("tea", true);
    eng::MainThread::WaitForTasks();
    eng::MainThread::Drain();
    EXPECT_EQ(std::count(main->WordPass.begin(), main->WordPass.end(), "tea"), 1);
    EXPECT_EQ(dm->GetWordPass(0), 1);
    bool canClaim = true;
    dm->CheckExtraWordByLanguage("tea", canClaim);
    EXPECT_FALSE(canClaim) << "marked found";
    EXPECT_TRUE(main->HasOpenWord);
}

TEST_F(LevelFlowTest, TheSquirrelComesOnTwoLevelsOfEveryTwentyFromSixtyEight) {
    for (int level : {67, 68, 69, 70, 71, 87, 88, 89, 90, 108, 109, 110}) {
        AtLevel(level - 1);
        StartScene(0.f);
        bool expected = level == 68 || level == 69 || level == 70 || level == 88 || level == 89 || level == 108 || level == 109;
        EXPECT_EQ(main->HasSquirrel(), expected) << level;
    }
    AtLevel(67, 80);
    StartScene(0.f);
    EXPECT_FALSE(main->HasSquirrel()) << "only on the newest level";
    AtLevel(67);
    eng::Node::Create("Events")->AddComponent<CollectEventManager>()->AddEvent(RewardEventType::BUTTERFLY);
    StartScene(0.f);
    EXPECT_FALSE(main->HasSquirrel()) << "not with a butterfly key or the countdown chest";
}

TEST_F(LevelFlowTest, SetUpLoadsTheCursorsLevelAndFreesInputWhenTheBoardIsReady) {
    std::vector<std::string> order;
    MainController::OnInitStart.Subscribe(main->lifetime(), [&] { order.push_back("init"); });
    MainController::OnStartGame.Subscribe(main->lifetime(), [&] { order.push_back("start"); });
    // The level-start chain runs once the board is ready: a pending lucky-spin opening is its trace.
    controllerNode->AddComponent<LevelStartChain>();
    config->AutoOpenSpinStartMain = true;
    AtLevel(3);
    controllerNode->SetActive(true);
    Frames(2);
    EXPECT_EQ(order, (std::vector<std::string>{"init", "start"}));
    EXPECT_EQ(main->currentPlayingLevel(), 4);
    EXPECT_EQ(main->levelText->text, "LEVEL 4");
    EXPECT_EQ(main->listAnswers, (std::vector<std::string>{"arm", "mar", "ram"}));
    EXPECT_EQ(board->answer.size(), 3u);
    ASSERT_TRUE(Pan::instance->gameLevel.has_value());
    EXPECT_EQ(Pan::instance->gameLevel->word, main->GetGameLevel()->word) << "the wheel has the letters";
    EXPECT_TRUE(main->lockInputUI->activeSelf()) << "locked until the board is ready";
    EXPECT_FALSE(LineDrawer::instance->isTouch);
    EXPECT_TRUE(config->AutoOpenSpinStartMain);
    Seconds(2);
    EXPECT_FALSE(main->lockInputUI->activeSelf());
    EXPECT_TRUE(LineDrawer::instance->isTouch);
    EXPECT_FALSE(config->AutoOpenSpinStartMain) << "then the level-start dialog chain";
    Seconds(1);
    EXPECT_EQ(Prefs::AttemptsPlayMain(), 1) << "the level start was counted 0.8 s after set-up";
}

TEST_F(LevelFlowTest, OnTheHintTutorialLevelInputStaysLockedAfterTheBoardIsReady) {
    // With no tutorial to show, the board must not wait for one: it would stay locked for good.
    AtLevel(2);
    StartScene();
    EXPECT_FALSE(main->lockInputUI->activeSelf());
    EXPECT_TRUE(LineDrawer::instance->isTouch);
    auto* chain = controllerNode->AddComponent<LevelStartChain>();
    GuideViews::BuildLevelStartOverlays(*chain, eng::Node::Create("GuideCanvas"));
    StartScene();
    EXPECT_TRUE(main->lockInputUI->activeSelf());
    EXPECT_FALSE(LineDrawer::instance->isTouch);
    CUtils::SetIsShowIntroHint(true);
    StartScene();
    EXPECT_FALSE(main->lockInputUI->activeSelf());
}

TEST_F(LevelFlowTest, TheExtraWordButtonShowsFromLevelTwentyOrAfterTheFirstExtraWord) {
    for (auto [levelMax, firstTime, shown] : {std::tuple{17, false, false}, {18, false, false}, {19, false, true}, {3, true, true}}) {
        AtLevel(levelMax);
        CUtils::SetExtraWordCollectFirstTime(firstTime);
        StartScene(0.f);
        EXPECT_EQ(main->extraWordButton->activeSelf(), shown) << levelMax << " " << firstTime;
    }
}

TEST_F(LevelFlowTest, AMissingLevelAssetGoesToTheLevelSelect) {
    int selects = 0;
    eng::SceneManager::Register(3, "LevelSelect", [&] { ++selects; });
    // A trivia set-up without the scene's stage table has no question to load.
    config->playMode = PlayMode::MINIGAME;
    // The scene change may come at once and take the controller and the board with it.
    auto mainAlive = eng::HandleOf(main);
    auto boardAlive = eng::HandleOf(board);
    StartScene();
    EXPECT_TRUE(!mainAlive || !mainAlive->GetGameLevel().has_value());
    EXPECT_TRUE(!boardAlive || boardAlive->answer.empty()) << "nothing was handed to the board";
    Seconds(2);
    EXPECT_EQ(selects, 1);
}

TEST_F(LevelFlowTest, TheDailyPuzzleIsTheOneOfTheDayPickedInTheCalendar) {
    DailyChallengeController& calendar = *eng::Node::Create("Daily")->AddComponent<DailyChallengeController>();
    ASSERT_EQ(DailyChallengeController::Instance, &calendar);
    struct Case {
        eng::DateTime day;
        int index;
    } cases[] = {{{2025, 1, 1}, 0}, {{2025, 1, 4, 18, 30}, 3}, {{2024, 12, 31, 23, 0}, -1}, {{2035, 8, 3}, 3866}};
    for (auto& c : cases) {
        calendar.IndexDayClick = c.day;
        EXPECT_EQ(MainController::DailyDateIndex(), c.index);
    }
    config->playMode = PlayMode::DAILY;
    calendar.IndexDayClick = eng::DateTime(2025, 1, 4);
    StartScene();
    EXPECT_EQ(main->level, 3);
    ASSERT_TRUE(main->GetGameLevel().has_value());
    EXPECT_EQ(main->GetGameLevel()->answers, GameLevel::Load("DailyPuzzle/World_0/SubWorld_0/Level_3")->answers);
}
