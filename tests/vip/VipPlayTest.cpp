// The VIP play scene end to end: board build and saved progress, swiped words through the real
// drag input, hints and boosters, and the win through the cursor to the win dialog's gold.
#include "vip/VipFixture.h"

#include "foundation/CUtilsPrefs.h"
#include "foundation/CurrencyController.h"
#include "foundation/Const.h"
#include "foundation/MonoUtils.h"
#include "online/FirebaseAnalyticsController.h"

// Drives the whole VIP play scene through its public entry points and reads the outcome from the
// board, the stored preferences and the coin balance. A test first places the cursor and serves
// the level data, then starts the scene, because the board is built from both at start. Swipes and
// clicks follow, then a stretch of scene time in which reveals, dialogs and coin flights run
// before anything is checked. Level numbers passed to the helpers count from zero, so
// AtVipLevel(4) plays level 5. A second argument puts the newest reached level further on, which
// makes the game a replay.
TEST_F(VipTest, BoardBuildsTheGridAndOpensInput) {
    AtVipLevel(0);
    Serve(0, CatAct());
    Start();
    // CAT and ACT have six letters but share one cell, so the board holds 3 + 3 - 1 = 5.
    EXPECT_EQ(board->Cells().size(), 5u);
    EXPECT_EQ(pan->letters, (std::vector<std::string>{"C", "A", "T"}));
    EXPECT_EQ(pan->indexes, (std::vector<int>{0, 1, 2}));  // level order, no initial shuffle
    EXPECT_TRUE(drawer->isTouch);
    EXPECT_FALSE(mc->lockInputUI->activeSelf());
    EXPECT_EQ(mc->levelNameText->text, "LEVEL 1");
    // The progress string holds one character per cell, and a fresh frontier level stores it as
    // all zeros right at start.
    EXPECT_EQ(CUtils::GetDataVipLevelProgress(), "00000");
}

// The string is written before Start because the board reads it only while it is being built. In
// "01010" cells 1 and 3 are open, and cell 1 is the A of CAT.
TEST_F(VipTest, FrontierProgressIsRestored) {
    AtVipLevel(7);
    Serve(7, CatAct());
    CUtils::SetDataVipLevelProgress("01010");
    Start();
    EXPECT_EQ(Shown(), "01010");
    EXPECT_EQ(board->Cells()[1]->letterText->text, "A");
}

// Three characters cannot describe five cells, so the stored string is dropped as a whole instead
// of being applied to the first three. The store is rewritten as well, so the bad string does not
// come back on the next start.
TEST_F(VipTest, ProgressOfAnotherLengthIsDiscarded) {
    AtVipLevel(7);
    Serve(7, CatAct());
    CUtils::SetDataVipLevelProgress("010");
    Start();
    EXPECT_EQ(Shown(), "00000");
    EXPECT_EQ(CUtils::GetDataVipLevelProgress(), "00000");
}

// The cursor stands at 3 while the frontier is at 20. The stored string belongs to the frontier
// level, so a replay must neither show it nor overwrite it, even after a word has been solved.
TEST_F(VipTest, ReplayedLevelNeitherRestoresNorSaves) {
    AtVipLevel(3, 20);
    Serve(3, CatAct());
    CUtils::SetDataVipLevelProgress("11000");
    Start();
    EXPECT_EQ(Shown(), "00000");
    Swipe({"C", "A", "T"});
    Seconds(1.5f);
    EXPECT_EQ(Shown(), "11100");
    EXPECT_EQ(CUtils::GetDataVipLevelProgress(), "11000");  // the frontier's string is untouched
}

TEST_F(VipTest, SwipedWordsAreJudged) {
    AtVipLevel(0);
    Serve(0, CatAct());
    dictionary = {"cat", "act", "tac"};
    Start();
    // The wait after the swipe gives the reveal time to run. CAT fills cells 0 to 2, and the last
    // two cells belong to ACT alone.
    Swipe({"C", "A", "T"});
    Seconds(1.5f);
    EXPECT_EQ(Shown(), "11100");
    EXPECT_EQ(mc->WordPass(), (std::vector<std::string>{"cat"}));
    EXPECT_EQ(CUtils::GetDataVipLevelProgress(), "11100");

    // A dictionary word that is no answer is an extra word: accepted, no combo reset.
    board->compliment->_combo = 2;
    // The combo was set to 2 by hand so that a kept value can be told from a reset to 0. The
    // answer is given in capitals but stored in lower case.
    EXPECT_TRUE(board->CheckAnswer("TAC"));
    ASSERT_EQ(WordListController::Instance->GetExtraWord().size(), 1u);
    EXPECT_EQ(WordListController::Instance->GetExtraWord()[0].word, "tac");
    EXPECT_EQ(board->compliment->_combo, 2);
    EXPECT_EQ(board->CountSwipeWrong(), 0);

    // A solved answer again is a repeat; a non-word is wrong; both count for the suggestion.
    EXPECT_FALSE(board->CheckAnswer("cat"));
    EXPECT_FALSE(board->CheckAnswer("TCA"));
    EXPECT_EQ(board->compliment->_combo, 0);
    EXPECT_EQ(board->CountSwipeWrong(), 2);
    // All four judged words count here: the swiped CAT, then TAC, cat and TCA. Only the last two
    // raised the wrong-swipe count.
    EXPECT_EQ(Prefs::CountSwipeOnLevelVip(), 4);
}

// The counter runs 1, 2 and falls back to 0 on the third one-letter swipe, then starts again at 1.
// A swipe of two letters clears it, even though CA is no answer.
TEST_F(VipTest, OneLetterSwipesCountToThree) {
    AtVipLevel(0);
    Serve(0, CatAct());
    Start();
    for (int i = 0; i < 2; ++i) EXPECT_FALSE(board->CheckAnswer("C"));
    EXPECT_EQ(board->_countSwipeInvalid, 2);
    board->CheckAnswer("C");
    EXPECT_EQ(board->_countSwipeInvalid, 0);
    board->CheckAnswer("C");
    EXPECT_EQ(board->_countSwipeInvalid, 1);
    board->CheckAnswer("CA");
    EXPECT_EQ(board->_countSwipeInvalid, 0);
}

// Tile TH is one stop on the wheel but fills two cells, T and H, so BATHE is swiped with four
// tiles and covers five cells.
TEST_F(VipTest, MultiLetterTileBuildsThePreviewAcrossShuffles) {
    AtVipLevel(0);
    Serve(0, GameLevel{false, "a|b|th|e", "bathe|bath", {"B0|A0|T0|H0|E0", "-|-|-|-|-", "B1|A1|T1|H1|-"}});
    Start();
    EXPECT_EQ(mc->doubleStr, "TH");
    auto* preview = TextPreview::instance;
    // SetIndexes takes wheel slots, not tile numbers. Before a shuffle both agree, so slots 0 and
    // 2 give A and TH.
    preview->SetIndexes({0, 2});
    EXPECT_EQ(preview->GetText(), "ATH");
    // Each shuffle has to change the order, since a player who presses the button and sees the
    // same wheel would take it for broken. Five rounds make a chance repeat likelier to show.
    for (int round = 0; round < 5; ++round) {
        auto before = pan->indexes;
        pan->Shuffle();
        EXPECT_NE(pan->indexes, before);
    }
    // After the shuffles tile 2 can sit in any slot, so its slot is looked up before the preview
    // is asked for it.
    int slotOfTh = int(std::find(pan->indexes.begin(), pan->indexes.end(), 2) - pan->indexes.begin());
    preview->SetIndexes({slotOfTh});
    EXPECT_EQ(preview->GetText(), "TH");
    // Swiping B, A, TH, E through the drag input solves BATHE.
    Swipe({"B", "A", "TH", "E"});
    Seconds(1.5f);
    EXPECT_TRUE(board->CheckLineWordIsShow(0));
}

TEST_F(VipTest, HintRevealsFirstLettersFirstAndSpendsAcornHintsFirst) {
    AtVipLevel(0);
    // CAT across (word key 0), TEA down from its T (word key 1).
    Serve(0, GameLevel{false, "c|a|t|e", "cat|tea", {"C0|A0|T01", "-|-|E1", "-|-|A1"}});
    Prefs::numHint(3);
    Prefs::AcornNumHintEarn(1);
    Start();
    // Opening the first letter of word 0 by hand leaves two candidates: the next letter of the
    // same word, or the first letter of the other one. This is what tells the two possible hint
    // orders apart.
    board->Cells()[0]->isShown = true;  // C, the first letter of word 0
    board->HintClick();
    EXPECT_TRUE(board->Cells()[2]->isShown);   // T, the first letter of word 1
    EXPECT_FALSE(board->Cells()[1]->isShown);  // not A, the second letter of word 0
    // The earned hint goes first, from 1 to 0, while the ordinary stock stays at 3. Only the
    // second click lowers that stock to 2.
    EXPECT_EQ(Prefs::AcornNumHintEarn(), 0);
    EXPECT_EQ(Prefs::numHint(), 3);
    board->HintClick();
    EXPECT_EQ(Prefs::numHint(), 2);
}

TEST_F(VipTest, HintWithoutHintsOrCoinsRevealsNothing) {
    AtVipLevel(0);
    Serve(0, CatAct());
    Start();
    // A hint costs 100 coins when none is in stock. With 99 the click changes neither the board
    // nor the balance; with exactly 100 it opens one cell and leaves 0.
    CurrencyController::SetBalance(99);
    board->HintClick();
    EXPECT_EQ(Shown(), "00000");
    EXPECT_EQ(CurrencyController::GetBalance(), 99);
    CurrencyController::SetBalance(100);
    board->HintClick();
    EXPECT_EQ(board->CountCellShow(), 1);
    EXPECT_EQ(CurrencyController::GetBalance(), 0);
}

TEST_F(VipTest, RocketUsesTheAcornGrantAndRevealsAllOfTwoCells) {
    AtVipLevel(0);
    Serve(0, CatAct());
    Prefs::numPowUp(3);
    Prefs::AcornNumPowUpEarn(1);
    Start();
    // Three of the five cells are opened so that two stay hidden. With so few left the rocket
    // opens all of them, which makes the random pick predictable here.
    for (int i = 0; i < 3; ++i) board->Cells()[size_t(i)]->isShown = true;
    mc->OnRocketClick();
    EXPECT_EQ(Prefs::AcornNumPowUpEarn(), 0);
    EXPECT_EQ(Prefs::numPowUp(), 3);
    // The label shows the ordinary stock, so spending the earned rocket leaves it at 3.
    EXPECT_EQ(mc->_textNumPowUp->text, "3");
    EXPECT_EQ(Shown(), "11111");
}

TEST_F(VipTest, PickUpNeedsAStoredOneOrTwoHundredCoins) {
    AtVipLevel(0);
    Serve(0, CatAct());
    Start();
    // The price is 200 coins: at 199 the panel stays shut, at 200 it opens and the wheel stops
    // taking touches until the pick is done.
    CurrencyController::SetBalance(199);
    mc->OnTargetClick();
    EXPECT_FALSE(mc->targetPanel->activeSelf());
    CurrencyController::SetBalance(200);
    mc->OnTargetClick();
    EXPECT_TRUE(mc->targetPanel->activeSelf());
    EXPECT_FALSE(drawer->isTouch);
    mc->CellTargetClick(4);
    mc->OnTargetClick();  // ignored while the pick is revealed
    Seconds(1.5f);
    // The balance is read only after the reveal, so the test fixes the total of 200 coins but not
    // the moment at which they are taken.
    EXPECT_EQ(CurrencyController::GetBalance(), 0);
    EXPECT_TRUE(board->Cells()[4]->isShown);
    EXPECT_FALSE(mc->targetPanel->activeSelf());
    EXPECT_TRUE(drawer->isTouch);
}

TEST_F(VipTest, WinningTheNewestLevelAdvancesBothCursorsAndPaysTheMilestone) {
    AtVipLevel(4);  // level 5: the first milestone
    Serve(4, CatAct());
    // Starting from zero coins makes the final balance equal to the reward alone.
    CurrencyController::SetBalance(0);
    Start();
    Swipe({"C", "A", "T"});
    Seconds(1.f);
    Swipe({"A", "C", "T"});
    Seconds(4.f);
    EXPECT_TRUE(board->LevelComplete());
    // Cursor and frontier both move from 4 to 5. The progress string is emptied because it
    // described the level just left, and the new frontier level has to begin closed.
    EXPECT_EQ(config->GetLevelCurrentVip(), 5);
    EXPECT_EQ(config->GetLevelMaxReachedVip(), 5);
    EXPECT_EQ(CUtils::GetDataVipLevelProgress(), "");
    auto* win = WinVipPuzzleDialog::Instance();
    ASSERT_TRUE(win);
    EXPECT_TRUE(win->node()->activeSelf());
    EXPECT_EQ(win->_goldReward, 50);
    EXPECT_EQ(CurrencyController::GetBalance(), 50);
    EXPECT_EQ(win->txtLandMarkVipPuzzle[0]->text, "5");
}

// The current cursor steps from 4 to 5 but the frontier stays at 12. Level 5 is a milestone, so
// the missing payout comes from the replay and not from the level number; -1 marks a win without
// gold.
TEST_F(VipTest, ReplayWinMovesOnlyTheCurrentCursorAndPaysNothing) {
    AtVipLevel(4, 12);
    Serve(4, CatAct());
    CurrencyController::SetBalance(0);
    Start();
    SolveCatAct(4.f);
    EXPECT_EQ(config->GetLevelCurrentVip(), 5);
    EXPECT_EQ(config->GetLevelMaxReachedVip(), 12);
    auto* win = WinVipPuzzleDialog::Instance();
    ASSERT_TRUE(win);
    EXPECT_EQ(win->_lvUnlock, 12);
    EXPECT_EQ(win->_goldReward, -1);
    EXPECT_EQ(CurrencyController::GetBalance(), 0);
}

TEST_F(VipTest, LastLevelOfTheTrackKeepsTheCursor) {
    // Worlds have 150 levels in 15 sub-worlds of 10. World 30, sub-world 14, level 9 gives 4500 +
    // 140 + 9 = 4649, the last of 4,650 levels counted from zero.
    int last = 30 * 150 + 14 * 10 + 9;
    AtVipLevel(last);
    Serve(last, CatAct());
    Start();
    mc->IncreaseLevel();
    EXPECT_EQ(config->GetLevelCurrentVip(), last);
    EXPECT_EQ(config->GetLevelMaxReachedVip(), last);
}

// The dialog is hidden by hand after the first win, so a second run of the win sequence would show
// itself by opening it again.
TEST_F(VipTest, SecondOnCompleteDoesNothing) {
    AtVipLevel(0);
    Serve(0, CatAct());
    Start();
    mc->OnComplete();
    Seconds(1.f);
    EXPECT_TRUE(mc->winDialog->activeSelf());
    mc->winDialog->SetActive(false);
    mc->OnComplete();
    Seconds(1.f);
    EXPECT_FALSE(mc->winDialog->activeSelf());
}

// No level is served for this cursor. The scene is built directly with an empty select scene
// registered, and exactly one load, of scene 6, must follow.
TEST_F(VipTest, MissingLevelReturnsToTheSelectScene) {
    AtVipLevel(9);
    std::vector<int> loaded;
    int token = eng::SceneManager::sceneLoaded().Subscribe([&](int i) { loaded.push_back(i); });
    eng::SceneManager::Register(6, "VipSelectLevel", [] {});
    BuildVipPlayScene();
    Seconds(2.f);
    // The handler captures the local vector by reference, so it has to be removed before the test
    // returns.
    eng::SceneManager::sceneLoaded().Unsubscribe(token);
    EXPECT_EQ(loaded, (std::vector<int>{6}));
}

namespace {
// Looks for an exact name among the events still waiting to be sent. It reads the controller's
// instance, so a test must create the analytics node before calling it.
bool Sent(const std::string& name) {
    for (auto& e : FirebaseAnalyticsController::instance->PendingEvents())
        if (e.name == name) return true;
    return false;
}
}  // namespace

TEST_F(VipTest, FrontierWinOfLevelTwentySendsItsFinishEventAndAReplayDoesNot) {
    eng::Node::Create("Analytics")->AddComponent<FirebaseAnalyticsController>();
    // Cursor 19 is level 20 and also the frontier. The event name carries the number counted from
    // one.
    AtVipLevel(19);
    Serve(19, CatAct());
    Start();
    SolveCatAct(1.f);
    EXPECT_TRUE(Sent("level_end"));
    EXPECT_TRUE(Sent("level_finish_vip_20"));
    // The swipe count belongs to one level, so the win sets it back for the next.
    EXPECT_EQ(Prefs::CountSwipeOnLevelVip(), 0);
}

TEST_F(VipTest, ReplayWinOfLevelTwentySendsNoFinishEvent) {
    eng::Node::Create("Analytics")->AddComponent<FirebaseAnalyticsController>();
    // The frontier at 40 turns the same level into a replay. The general end event still goes out;
    // the finish event is kept for the first win.
    AtVipLevel(19, 40);
    Serve(19, CatAct());
    Start();
    SolveCatAct(1.f);
    EXPECT_TRUE(Sent("level_end"));
    EXPECT_FALSE(Sent("level_finish_vip_20"));
}

TEST_F(VipTest, QuickBreakPaysFiveCoinsBeforeTheBoardHidesEvenWhenNoAdShowed) {
    AtVipLevel(0);
    Serve(0, CatAct());
    CurrencyController::SetBalance(0);
    Start();
    mc->OpenRewardInterstitialPanel();
    EXPECT_TRUE(mc->panelRewardInter->node()->activeSelf());
    // Closed events that do not belong to this win are ignored.
    mc->InterstitialAdsClosed();
    Seconds(1.f);
    EXPECT_EQ(CurrencyController::GetBalance(), 0);
    // The close event counts once the ad is marked as shown and the wheel as won. Both are set by
    // hand here, in place of a real ad and a real win. The same call that paid nothing before now
    // pays 5 coins and completes the game.
    mc->_onInterstitalShowed = true;
    drawer->win = true;
    mc->InterstitialAdsClosed();
    Seconds(3.f);
    EXPECT_EQ(CurrencyController::GetBalance(), 5);
    EXPECT_TRUE(mc->isGameComplete);
    EXPECT_FALSE(mc->panelRewardInter->node()->activeSelf());
}

TEST_F(VipTest, RewardedLetterIntroBlocksTheWheelUntilItsLetterIsPaid) {
    AtVipLevel(0);
    Serve(0, CatAct());
    Start();
    Cell* cell = board->CellHasReward();
    ASSERT_TRUE(cell);
    mc->ShowIntroReward5S(cell);
    // The intro raises three flags, on the controller, the wheel and the board. Paying out the
    // letter must clear them together with opening the cell, or the wheel would stay blocked.
    Seconds(0.6f);
    EXPECT_TRUE(mc->isShowGuideReward);
    EXPECT_TRUE(drawer->IsShowGuideRewardIncell());
    EXPECT_TRUE(board->isHaveRewardIncell());
    mc->ShowHintRewardInCell();
    EXPECT_TRUE(cell->isShown);
    EXPECT_FALSE(mc->isShowGuideReward);
    EXPECT_FALSE(board->isHaveRewardIncell());
    mc->ShowIntroReward5S(nullptr);  // ignored
    EXPECT_FALSE(mc->isShowGuideReward);
}

TEST_F(VipTest, FreeDailySpinOncePerLocalDay) {
    // The clock is fixed before the scene starts. The claims fall at 9:00, at 23:00 and at 1:00
    // the next day, so the last comes only 16 hours after the first: the calendar day decides, not
    // a span of 24 hours.
    eng::Clock::Set(eng::DateTime(2026, 3, 10, 9, 0, 0));
    AtVipLevel(0);
    Serve(0, CatAct());
    Prefs::NumLuckySpin(0);
    Start();
    EXPECT_TRUE(mc->CheckClaimFreeToDay());
    EXPECT_FALSE(mc->CheckClaimFreeToDay());
    eng::Clock::Move(eng::TimeSpan(0, 14, 0, 0, 0));  // 23:00 the same day
    EXPECT_FALSE(mc->CheckClaimFreeToDay());
    eng::Clock::Move(eng::TimeSpan(0, 2, 0, 0, 0));  // past midnight
    EXPECT_TRUE(mc->CheckClaimFreeToDay());
    // Of the four claims two succeeded, and each added one spin to the zero set above.
    EXPECT_EQ(Prefs::NumLuckySpin(), 2);
}

TEST_F(VipTest, PickUpLockNoticeCountsTheLevelsLeft) {
    AtVipLevel(0);
    Serve(0, CatAct());
    // The lock follows progress on the main track, not the VIP cursor. It is set before Start
    // because the buttons are checked without a later refresh.
    config->levelMaxReached = 20;
    Start();
    EXPECT_TRUE(mc->buttonLockPickUp->activeSelf());
    EXPECT_FALSE(mc->buttonPickUp->activeSelf());
    mc->ShowToastLock(true);
    auto* preview = TextPreview::instance;
    ASSERT_TRUE(preview->contentNotify->activeSelf());
    // The spaces around the 9 keep numbers such as 19 or 90 from matching.
    EXPECT_NE(preview->textNotify->text.find(" 9 "), std::string::npos) << preview->textNotify->text;
}

TEST_F(VipTest, DictionaryGuideAtMainLevelTwentyFiveBlocksTheWheelUntilOpened) {
    AtVipLevel(0);
    Serve(0, CatAct());
    // 24 counted from zero is main level 25. The guide waits for the first solved answer, then
    // blocks the wheel until the dictionary is opened.
    config->levelMaxReached = 24;
    Start();
    board->CheckAnswer("cat");
    Seconds(1.5f);
    EXPECT_TRUE(Prefs::isShowOpendDicInWord());
    EXPECT_FALSE(drawer->isTouch);
    EXPECT_TRUE(mc->imageWhenShowRocketUnlock->activeSelf());
    mc->OnDicInWordFirstClick();
    EXPECT_TRUE(drawer->isTouch);
    // One time only.
    board->CheckAnswer("act");
    Seconds(1.5f);
    EXPECT_FALSE(mc->imageWhenShowRocketUnlock->activeSelf());
}

TEST_F(VipTest, UnusableGridReturnsToTheSelectSceneInsteadOfALockedBoard) {
    AtVipLevel(0);
    // The first row has three columns and the second only two, so no regular grid can be built
    // from it. The scene must leave for the select list, as with a level that has no data.
    Serve(0, GameLevel{false, "c|a|t", "cat", {"C0|A0|T0", "-|-"}});
    std::vector<int> loaded;
    int token = eng::SceneManager::sceneLoaded().Subscribe([&](int i) { loaded.push_back(i); });
    eng::SceneManager::Register(6, "VipSelectLevel", [] {});
    BuildVipPlayScene();
    Seconds(2.f);
    eng::SceneManager::sceneLoaded().Unsubscribe(token);
    EXPECT_EQ(loaded, (std::vector<int>{6}));
}

TEST_F(VipTest, BackKeyOnTheWinDialogContinuesRatherThanClosingIt) {
    AtVipLevel(0);
    Serve(0, CatAct());
    Serve(1, CatAct());
    // Continue reloads scene 5, so the real builder is registered and level data for the next
    // cursor is served too.
    eng::SceneManager::Register(5, "VipPlay", BuildVipPlayScene);
    Start();
    SolveCatAct(4.f);
    auto* win = WinVipPuzzleDialog::Instance();
    ASSERT_TRUE(win && win->node()->activeSelf());
    Seconds(1.5f);
    eng::Input::InjectKey("escape");
    Seconds(1.f);
    // The reload replaces the controller, so it is fetched anew instead of using the pointer taken
    // at start. currentPlayingLevel counts from one.
    ASSERT_TRUE(MainVipPuzzleController::instance);
    EXPECT_EQ(MainVipPuzzleController::instance->currentPlayingLevel, 2);
}

TEST_F(VipTest, MilestoneFlightWithTheFlightLayerPaysOnceAndOpensTheButtons) {
    // With this layer present the gold travels as flying coins. The balance must still end at
    // exactly 50, which rules out both a lost payment and a second one when the coins land.
    eng::Node::Create("Flights")->AddComponent<MonoUtils>();
    AtVipLevel(4);
    Serve(4, CatAct());
    CurrencyController::SetBalance(0);
    Start();
    SolveCatAct(4.f);
    Seconds(4.f);
    auto* win = WinVipPuzzleDialog::Instance();
    ASSERT_TRUE(win);
    EXPECT_EQ(CurrencyController::GetBalance(), 50);
    EXPECT_TRUE(win->_cvBlockButton->interactable);
}

TEST_F(VipTest, QuickBreakCoinsFlyThroughTheFlightLayer) {
    // The same check for the quick break: the 5 coins arrive through the flight, and the level
    // still completes afterwards.
    eng::Node::Create("Flights")->AddComponent<MonoUtils>();
    AtVipLevel(0);
    Serve(0, CatAct());
    CurrencyController::SetBalance(0);
    Start();
    mc->OpenRewardInterstitialPanel();
    mc->_onInterstitalShowed = true;
    drawer->win = true;
    mc->InterstitialAdsClosed();
    Seconds(5.f);
    EXPECT_EQ(CurrencyController::GetBalance(), 5);
    EXPECT_TRUE(mc->isGameComplete);
}

TEST_F(VipTest, EachBoosterShowsItsCountWhenOwnedAndItsCoinPriceWhenNot) {
    // One row ties a booster to its four widgets through pointers to members, so the same checks
    // run for all of them and a failure names the booster through the trace.
    struct Row {
        const char* name;
        eng::Handle<eng::Text> MainVipPuzzleController::*count;
        eng::Handle<eng::Node> MainVipPuzzleController::*countBadge;
        eng::Handle<eng::Text> MainVipPuzzleController::*price;
        eng::Handle<eng::Node> MainVipPuzzleController::*priceBadge;
        std::string cost;
    };
    using M = MainVipPuzzleController;
    AtVipLevel(0);
    Serve(0, CatAct());
    // At main level 20 the pick-up is still locked and its normal button hidden, so the level is
    // raised far enough first.
    config->levelMaxReached = 80;  // both boosters open
    Start();
    const Row rows[] = {
        {"pick-up", &M::_textNumPickUp, &M::_numPickUpSugesst, &M::text_show_gold_use_target, &M::_numGoldPickUpSugesst, "200"},
        {"rocket", &M::_textNumPowUp, &M::_numPowUpSugesst, &M::text_show_gold_use_rocket, &M::_numGoldPowUpSugesst, "300"},
        {"hint", &M::_textNumHint, &M::_numHintSugesst, &M::textGoldUseHint, &M::_numGoldHintSugesst,
         std::to_string(M::CostHint())},
    };
    // With 0 owned the price badge shows, with 2 the count badge. The stock is written straight to
    // the preferences, so the widgets change only after RefreshNumberAllItem.
    for (int owned : {0, 2}) {
        Prefs::numPickUp(owned);
        Prefs::numPowUp(owned);
        Prefs::numHint(owned);
        mc->RefreshNumberAllItem();
        for (const Row& r : rows) {
            SCOPED_TRACE(std::string(r.name) + " owned " + std::to_string(owned));
            // A missing widget ends the test here, before the handles are used below.
            ASSERT_TRUE((mc->*r.count) && (mc->*r.price) && (mc->*r.countBadge) && (mc->*r.priceBadge));
            EXPECT_EQ((mc->*r.countBadge)->activeSelf(), owned > 0);
            EXPECT_EQ((mc->*r.priceBadge)->activeSelf(), owned == 0);
            // Both labels are filled whichever badge is visible, so the hidden one is checked too.
            EXPECT_EQ((mc->*r.count)->text, std::to_string(owned));
            EXPECT_EQ((mc->*r.price)->text, r.cost);
        }
    }
}
