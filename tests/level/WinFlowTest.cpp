// The win flow: the main-mode ending into the end-of-level dialog, the quick break after an
// interstitial with its 5 coins, the daily streak, and the way home.
#include <gtest/gtest.h>

#include "foundation/CUtilsPrefs.h"
#include "foundation/Prefs.h"
#include "engine/Clock.h"
#include "level/WinVeskoDialog.h"
#include "level/WinVeskoDialogView.h"
#include "modes/DailyChallengeController.h"
#include "puzzle/TextPreview.h"
#include "shop/ShopDialog.h"
#include "tests/level/LevelFixture.h"

// The fixture, on top of LevelTest, adds a counted end-of-level dialog and a one-call win. Win()
// only completes the cells and lets the board notice; what follows runs on stepped time, so a test
// has to call Seconds() before it reads any result of the ending. A test that never calls
// WithWinDialog() takes the path without a dialog.
class WinFlowTest : public LevelTest {
protected:
    // The scene's end-of-level dialog; returns a count of its openings.
    int& WithWinDialog() {
        // The dialog is built with no parent and handed to the controller by handle. The
        // subscription is bound to main's lifetime and counts through this fixture.
        eng::Node* dialog = WinVeskoDialogView::BuildInto(nullptr);
        main->winDialog = eng::HandleOf(dialog->GetComponent<WinVeskoDialog>());
        WinVeskoDialog::OnStart.Subscribe(main->lifetime(), [this] { ++openings; });
        return openings;
    }
    // Handed out by reference: a caller has to bind it as int&, since a plain int copy would stay
    // at 0 however often the dialog opens.
    int openings = 0;
    void Win() {
        // Revealing the cells directly skips the word input, so CheckGameComplete() has to be
        // called by hand to start the win. StartScene() must come first, because the cells belong
        // to the level on the board.
        for (Cell* c : board->LevelCells()) c->isShown = true;
        board->CheckGameComplete();
    }
};

TEST_F(WinFlowTest, MainModeOpensTheEndOfLevelDialogHalfASecondAfterTheBoardHides) {
    int endGames = 0;
    // The dialog goes in before the scene starts, so the controller already has it when the win
    // arrives.
    int& dialogs = WithWinDialog();
    MainController::OnEndGame.Subscribe(main->lifetime(), [&] { ++endGames; });
    AtLevel(4);
    StartScene();
    Win();
    EXPECT_TRUE(main->IsWin);
    EXPECT_TRUE(main->lockInputUI->activeSelf());
    Seconds(1.1f);  // 0.5 s to the board's hide, 0.5 s more to the ending
    EXPECT_TRUE(main->isGameComplete);
    // The ending has run by 1.1 s but the dialog has not opened yet; the next step, to 1.6 s in
    // all, has to bring it.
    EXPECT_EQ(dialogs, 0);
    Seconds(0.5f);
    EXPECT_EQ(dialogs, 1);
    EXPECT_EQ(endGames, 1);
    EXPECT_TRUE(LineDrawer::instance->win);
    EXPECT_EQ(config->GetLevelCurrent(), 5) << "the cursor moved on when the board hid";
    // A late second call only closes the overlays.
    main->extrawordDialogSuggest->SetActive(true);
    // The ending has already run, so this call must not open the dialog again: the count stays at
    // 1 even a second later.
    main->OnComplete();
    Seconds(1);
    EXPECT_FALSE(main->extrawordDialogSuggest->activeSelf());
    EXPECT_EQ(dialogs, 1);
}

TEST_F(WinFlowTest, WithoutTheEndOfLevelDialogTheNextLevelIsSetUpOnTheSameController) {
    AtLevel(4);
    StartScene();
    Win();
    Seconds(4);
    // The cursor counts from 0 and the played level from 1: AtLevel(4) plays level 5, the win
    // moves the cursor to 5, and the level now set up is 6.
    EXPECT_EQ(main->currentPlayingLevel(), 6);
    EXPECT_FALSE(main->IsWin);
    EXPECT_FALSE(main->isGameComplete);
    EXPECT_EQ(config->levelMaxReached, 5);
    // The controller's answers must match the new board; a list left over or added to from level 5
    // would show up here as a different size.
    EXPECT_EQ(main->listAnswers.size(), board->answer.size());
}

TEST_F(WinFlowTest, AfterTheInterstitialTheQuickBreakPaysFiveCoinsAndTheBoardHides) {
    int& dialogs = WithWinDialog();
    // The controller reaches the panel, its content and the star through handles, so the test
    // builds them itself. The panel starts switched off, so that finding it active later proves
    // OpenRewardInterstitialPanel() showed it.
    eng::Node* panel = UiKit::Stretch("PanelRewardInter", main->lockInputUI->parent());
    main->panelRewardInter = eng::HandleOf(UiKit::AddImage(panel, ""));
    main->contentRewardInter = UiKit::Box("Content", panel, {100, 100})->handle();
    main->starPosition = UiKit::Box("Star", panel, {10, 10})->handle();
    panel->SetActive(false);
    AtLevel(4);
    StartScene();
    int coins = CurrencyController::GetBalance();

    // A close report with no interstitial pending must pay nothing, even after 2 s.
    main->InterstitialAdsClosed();
    Seconds(2);
    EXPECT_EQ(CurrencyController::GetBalance(), coins) << "no interstitial was asked for this level";

    // The board is complete but CheckGameComplete() is not called, and IsWin is set by hand. The
    // ending can then only come from the closing of the interstitial.
    for (Cell* c : board->LevelCells()) c->isShown = true;
    main->IsWin = true;
    main->OpenRewardInterstitialPanel();
    EXPECT_TRUE(panel->activeSelf());
    // No ad runs in the test, so it raises the flag that says one was shown before it reports the
    // closing.
    main->OnInterstitialShowed = true;
    main->InterstitialAdsClosed();
    main->InterstitialAdsClosed();  // reported a second time for the same ad
    Seconds(0.4f);
    EXPECT_EQ(CurrencyController::GetBalance(), coins) << "the panel holds for 0.5 s";
    // This makes 1.9 s since the reports, well past the 0.5 s hold. The balance is up by 5 and not
    // by 10, so the second report paid nothing.
    Seconds(1.5f);
    EXPECT_EQ(CurrencyController::GetBalance(), coins + 5);
    EXPECT_FALSE(main->starPosition->activeSelf());
    Seconds(2);
    EXPECT_FALSE(panel->activeSelf());
    EXPECT_EQ(dialogs, 1) << "the board hid and the ending ran";
}

TEST_F(WinFlowTest, ADailyWinCountsTheStreakOnlyForToday) {
    int homes = 0;
    // Scene 1 is where a daily win leads. Registering it gives the load a target and lets the test
    // count the arrivals.
    eng::SceneManager::Register(1, "Home", [&] { ++homes; });
    config->playMode = PlayMode::DAILY;
    eng::Node* daily = eng::Node::Create("Daily");
    // The way home loads another scene; without this the calendar would go with the old one, and
    // the check on its day data below would read a dead object.
    daily->DontDestroyOnLoad();
    auto* calendar = daily->AddComponent<DailyChallengeController>();
    // The clock stands at noon and the picked day at midnight of the same date, so the win counts
    // as today's although the two times differ.
    eng::Clock::Set(eng::DateTime(2025, 1, 4, 12, 0, 0));
    calendar->IndexDayClick = eng::DateTime(2025, 1, 4);
    // Both counters start at 2, so one win has to raise the current streak to 3 and carry the
    // maximum along with it.
    Prefs::CountDailyStreak(2);
    Prefs::MaxDailyStreak(2);
    StartScene();
    ASSERT_TRUE(main->GetGameLevel().has_value());
    Win();
    Seconds(3);
    EXPECT_EQ(Prefs::CountDailyStreak(), 3);
    EXPECT_EQ(Prefs::MaxDailyStreak(), 3);
    EXPECT_TRUE(CUtils::IsPlayedDailyPuzzle());
    EXPECT_TRUE(calendar->GetDayData(eng::DateTime(2025, 1, 4)).c) << "the day is marked complete";
    EXPECT_EQ(homes, 1);
}

TEST_F(WinFlowTest, ADailyWinOfAnEarlierDayLeavesTheStreakButMarksTheDay) {
    eng::SceneManager::Register(1, "Home", [] {});
    config->playMode = PlayMode::DAILY;
    eng::Node* daily = eng::Node::Create("Daily");
    daily->DontDestroyOnLoad();
    auto* calendar = daily->AddComponent<DailyChallengeController>();
    eng::Clock::Set(eng::DateTime(2025, 1, 6, 12, 0, 0));
    // The picked day lies two days before the clock's date, so the day gets its mark but the
    // streak must stay at 2.
    calendar->IndexDayClick = eng::DateTime(2025, 1, 4);
    Prefs::CountDailyStreak(2);
    StartScene();
    Win();
    Seconds(3);
    EXPECT_EQ(Prefs::CountDailyStreak(), 2);
    EXPECT_TRUE(calendar->GetDayData(eng::DateTime(2025, 1, 4)).c);
}

TEST_F(WinFlowTest, TheHomeButtonClosesAnOpenShopFirst) {
    int homes = 0;
    eng::SceneManager::Register(1, "Home", [&] { ++homes; });
    AtLevel(4);
    StartScene();
    eng::Node* shopNode = eng::Node::Create("Shop");
    UiKit::MakeCanvas(*shopNode, "Dialog", 0);
    auto* shop = shopNode->AddComponent<ShopDialog>();
    // The shop has to be the dialog the controller knows of, since OnBackHome() is expected to
    // deal with it before it leaves the level.
    DialogController::instance->ShowDialog(shop, DialogShow::REPLACE_CURRENT);
    Frames(2);
    main->OnBackHome();
    Seconds(1);
    EXPECT_EQ(homes, 0);
    EXPECT_EQ(DialogController::instance->GetShopDialog(), nullptr);
    // With the shop gone, the same button now goes home; the first press used itself up on closing
    // the shop.
    main->OnBackHome();
    Seconds(2);
    EXPECT_EQ(homes, 1);
}

TEST_F(WinFlowTest, LevelAfterLevelOnOneControllerAcrossAChapterAndASubWorld) {
    AtLevel(5);
    StartScene();
    // Twelve wins from cursor 5 play levels 6 to 17 and leave the cursor at 17. The 4 s after each
    // win cover the ending and the set-up of the next level, which the asserts at the top of the
    // next round rely on.
    for (int i = 0; i < 12; ++i) {
        ASSERT_EQ(main->currentPlayingLevel(), 6 + i);
        ASSERT_FALSE(board->answer.empty()) << "level " << 6 + i << " is on the board";
        Win();
        Seconds(4);
    }
    EXPECT_EQ(config->GetLevelCurrent(), 17);
    EXPECT_EQ(config->levelMaxReached, 17);
    EXPECT_EQ(ConfigController::CurrentSubWorld(), 1);
    EXPECT_EQ(main->WordPass.size(), 0u) << "per-level state starts empty";
}

TEST_F(WinFlowTest, TheEndOfLevelViewShowsItsHomeButtonUnlessAChapterEnds) {
    AtLevel(4);
    StartScene();
    eng::Node* parent = main->lockInputUI->parent();
    main->homeButtonEndlevel = UiKit::Box("HomeEnd", parent, {10, 10})->handle();
    main->dictionaryButton = UiKit::Box("Dictionary", parent, {10, 10})->handle();
    // The dialog knows whether a chapter ended: level 8 won as the newest level ends one.
    WithWinDialog();
    // Each row gives the highest level reached, whether a chapter ended, and whether the buttons
    // show: hidden at 1, shown at 2, and hidden at 8 because the chapter ended.
    for (auto [levelMax, chapterEnd, shown] : {std::tuple{1, false, false}, {2, false, true}, {8, true, false}}) {
        // Level 8 won as the newest level, or level 5 replayed.
        AtLevel(chapterEnd ? 7 : 4, chapterEnd ? 7 : 9);
        // The order matters: the level is advanced first, then the dialog starts and works out
        // whether a chapter ended, and only then is levelMaxReached overwritten with the row's
        // value.
        main->IncreaseLevel();
        main->winDialog->node()->SetActive(true);
        main->winDialog->InitStart();
        ASSERT_EQ(main->winDialog->IsChapterEnd(), chapterEnd);
        config->levelMaxReached = levelMax;
        main->extrawordDialogSuggest->SetActive(true);
        main->HideWhenWin();
        EXPECT_FALSE(main->homeButtonEndlevel->activeSelf());
        EXPECT_FALSE(main->extrawordDialogSuggest->activeSelf()) << "the first extra-word guide closes";
        // The buttons come in with a delay. Right after HideWhenWin() they are off in every row,
        // so the row's expectation can only be read after this step.
        Seconds(1);
        EXPECT_EQ(main->homeButtonEndlevel->activeSelf(), shown) << levelMax;
        EXPECT_EQ(main->dictionaryButton->activeSelf(), shown) << levelMax;
    }
    main->HideUIGamePlay();
    EXPECT_FALSE(board->node()->activeSelf());
    EXPECT_FALSE(main->homeButtonEndlevel->activeSelf());
}

TEST_F(WinFlowTest, ADailyWinMarksThePickedDayCompleteInTheCalendar) {
    eng::SceneManager::Register(1, "Home", [] {});
    // App-wide in the game, so it outlives the way home.
    eng::Node* daily = eng::Node::Create("Daily");
    daily->DontDestroyOnLoad();
    auto* calendar = daily->AddComponent<DailyChallengeController>();
    eng::Clock::Set(eng::DateTime(2025, 3, 10, 12, 0, 0));
    calendar->IndexDayClick = eng::DateTime(2025, 3, 8);
    config->playMode = PlayMode::DAILY;
    Prefs::CountDailyStreak(4);
    StartScene();
    Win();
    Seconds(3);
    EXPECT_TRUE(calendar->GetDayData(eng::DateTime(2025, 3, 8)).c);
    // An assert, not an expect, because the next line dereferences the optional.
    ASSERT_TRUE(calendar->IndexDayComplete.has_value());
    EXPECT_EQ(*calendar->IndexDayComplete, eng::DateTime(2025, 3, 8));
    EXPECT_EQ(Prefs::CountDailyStreak(), 4) << "an earlier day leaves the streak";
    // The clock is set through a static call, so the fixed date would otherwise still be in force
    // when the body ends.
    eng::Clock::Reset();
}
