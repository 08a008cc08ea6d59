/*
 * Checks which cell a hint opens and what pays for it, and how star, gift and reward cells are
 * placed and used up. The tests load a small board, set prefs or cell flags directly, then drive
 * the board through HintClick, ShowAnswer or CheckAnswer. Costs are read back from the prefs and
 * outside effects from the recorded calls. Several tests reload the same board in a loop, so they
 * first empty the saved progress that a load would otherwise bring back.
 */
#include "BoardFixture.h"
#include "level/GuideViews.h"
#include "level/LevelStartChain.h"
#include "foundation/CPlayerPrefs.h"

TEST_F(BoardTest, HintRevealsTheLowestOpenPositionFirst) {
    config->IsModeEasy(false);
    LoadAndWait(CatAct());
    CPlayerPrefs::SetInt("num_hint", 3);
    board->cellMap[0][1]->isShown = true;  // the shared A
    board->HintClick();
    EXPECT_TRUE(board->cellMap[0][0]->isShown) << "the C of line 0 (position 0), before line 1's C (position 1)";
    EXPECT_FALSE(board->cellMap[1][1]->isShown);
    board->HintClick();
    EXPECT_TRUE(board->cellMap[1][1]->isShown);
    EXPECT_EQ(CPlayerPrefs::GetInt("num_hint"), 1);
    EXPECT_EQ(CPlayerPrefs::GetInt("numUseHintAchievement"), 2);
}

TEST_F(BoardTest, HintPaysFromAcornsThenHintsThenCoins) {
    // One source pays for each hint, and only a hint taken from num_hint sends the spend event.
    // Exactly 100 coins is enough and leaves 0; 99 is refused, nothing is taken and the sale offer
    // appears instead.
    struct Case {
        int acorn, hints, coins;
        int acornAfter, hintsAfter, coinsAfter;
        int spendEvents;
        bool revealed;
    } cases[] = {
        {1, 4, 500, 0, 4, 500, 0, true},
        {0, 4, 500, 0, 3, 500, 1, true},
        {0, 0, 100, 0, 0, 0, 0, true},
        {0, 0, 99, 0, 0, 99, 0, false},
    };
    for (auto& c : cases) {
        svc->calls.clear();
        // Without this the cell opened in the previous case would be restored by the load, and
        // CountCellShow would no longer be 1.
        CPlayerPrefs::SetString("level_progress", "");
        CPlayerPrefs::SetInt("AcornNumHintEarn", c.acorn);
        CPlayerPrefs::SetInt("num_hint", c.hints);
        CPlayerPrefs::SetInt("coins", c.coins);
        LoadAndWait(CatAct());
        board->HintClick();
        EXPECT_EQ(CPlayerPrefs::GetInt("AcornNumHintEarn"), c.acornAfter);
        EXPECT_EQ(CPlayerPrefs::GetInt("num_hint"), c.hintsAfter);
        // The fallback of 100 differs from the 0 expected in the third case, so a missing key
        // cannot pass for a spent balance.
        EXPECT_EQ(CPlayerPrefs::GetInt("coins", 100), c.coinsAfter);
        EXPECT_EQ(svc->Count("SpendHintEvent"), c.spendEvents);
        EXPECT_EQ(board->CountCellShow(), c.revealed ? 1 : 0);
        EXPECT_EQ(svc->Count("ShowSaleHint"), c.revealed ? 0 : 1);
    }
}

TEST_F(BoardTest, AHintOnAStarCellPaysOneCoinOnce) {
    LoadAndWait(CatAct());
    CPlayerPrefs::SetInt("num_hint", 1);
    CPlayerPrefs::SetInt("coins", 10);
    Cell* c = board->cellMap[0][0];
    c->InitState(TypeCell::STAR);
    board->HintClick();
    ASSERT_TRUE(c->isShown);
    Seconds(1.5f);  // the flight lands, then the fallback reveal runs again
    EXPECT_EQ(CPlayerPrefs::GetInt("coins"), 11);
    // The star is gone once it has paid, so the second reveal has nothing left to pay for.
    EXPECT_EQ(c->GetTypeCell(), TypeCell::NONE);
    EXPECT_EQ(c->letterText->text, "C");
    c->ShowHint(true);
    Seconds(1);
    EXPECT_EQ(CPlayerPrefs::GetInt("coins"), 11) << "a shown cell ignores hints";
}

TEST_F(BoardTest, TheLastCellByHintCompletesTheLevel) {
    config->IsModeEasy(false);
    LoadAndWait(CatAct());
    CPlayerPrefs::SetInt("num_hint", 5);
    // The answers have six letters, but the crossing A is one cell, so five hints open the whole
    // board.
    for (int i = 0; i < 5; ++i) board->HintClick();
    EXPECT_TRUE(board->LevelComplete());
    EXPECT_EQ(svc->Count("ClearExtraWordProcess"), 1);
    Seconds(2.5f);
    EXPECT_EQ(completed, 1);
    EXPECT_EQ(CPlayerPrefs::GetString("level_progress"), "") << "late hint reveals do not bring the progress back";
}

TEST_F(BoardTest, StarsOnEverySeventhLevelOnAShortWord) {
    struct Case {
        int index;
        const char* answers;
        int stars;
    } cases[] = {{13, "cat|act", 3}, {12, "cat|act", 0}, {13, "catchy|action", 0}};
    for (auto& c : cases) {
        AtLevel(c.index);
        CPlayerPrefs::SetString("level_progress", "");
        GameLevel level = CatAct();
        level.answers = c.answers;
        LoadAndWait(level);
        int stars = 0;
        for (Cell* cell : board->LevelCells()) stars += cell->GetTypeCell() == TypeCell::STAR;
        EXPECT_EQ(stars, c.stars) << c.index << " " << c.answers;
    }
}

TEST_F(BoardTest, DailyGiftsOnePerWordUpToWhatTheDayHasLeft) {
    // Five separate words on five rows.
    GameLevel five{false, "abc", "abc|abc|abc|abc|abc", {"A0|B0|C0", "A1|B1|C1", "A2|B2|C2", "A3|B3|C3", "A4|B4|C4"}};
    config->playMode = PlayMode::DAILY;
    struct Case {
        int collected, gifts;
    } cases[] = {{0, 3}, {4, 1}, {5, 0}};
    for (auto& c : cases) {
        svc->dailyItemCollected = c.collected;
        svc->dailyProgress.clear();
        LoadAndWait(five);
        // Two gifts in one word would fall together in the set and make it smaller than the gift
        // count. Index 0 is enough because no words cross here.
        std::set<int> lines;
        for (Cell* cell : board->LevelCells())
            if (cell->GetTypeCell() == TypeCell::GIFT) lines.insert(cell->indexLineWord[0]);
        EXPECT_EQ(board->GetCountGift(), c.gifts) << c.collected;
        EXPECT_EQ(int(lines.size()), c.gifts) << "each on its own word";
    }
}

TEST_F(BoardTest, ARevealedGiftMovesToAWordWithoutOne) {
    GameLevel three{false, "abc", "abc|abc|abc", {"A0|B0|C0", "A1|B1|C1", "A2|B2|C2"}};
    config->playMode = PlayMode::DAILY;
    svc->dailyItemCollected = 1;  // 2 left: two gifts on the board
    LoadAndWait(three);
    ASSERT_EQ(board->GetCountGift(), 2);
    Cell* gift = nullptr;
    for (Cell* c : board->LevelCells())
        if (c->GetTypeCell() == TypeCell::GIFT) gift = c;
    // The count goes from 1 to 2 of 3, which leaves one gift, and that one is already on the
    // board.
    gift->ShowAnswer(false);
    EXPECT_EQ(svc->dailyItemCollected, 2);
    EXPECT_EQ(board->GetCountGift(), 1) << "none left to place: the day holds one gift per word";
}

TEST_F(BoardTest, RewardedLetterMarksExactlyOneOpenPlainCell) {
    LoadAndWait(CatAct());
    // With a single open cell the pick is forced, whatever the random generator gives.
    for (Cell* c : board->LevelCells()) c->isShown = true;
    board->LevelCells()[2]->isShown = false;
    Cell* pick = board->CellHasReward();
    ASSERT_EQ(pick, board->LevelCells()[2]);
    int marked = 0;
    for (Cell* c : board->LevelCells()) marked += c->IsHasReward5s();
    EXPECT_EQ(marked, 1);
    pick->isShown = true;
    EXPECT_EQ(board->CellHasReward(), nullptr);
}

TEST_F(BoardTest, DailyFirstSwipeGuideAsksForAGiftWordAndEndsWhenItIsFound) {
    GameLevel two{false, "abc", "abc|cab", {"A0|B0|C0", "C1|A1|B1"}};
    config->playMode = PlayMode::DAILY;
    svc->dailyItemCollected = 1;  // one gift left
    LoadAndWait(two);
    ASSERT_EQ(board->GetCountGift(), 1);
    // This chooses textFirstSwipe, the word swiped below. The guide views must then be built
    // before the test touches the pointers to them in main.
    board->HandleIntroDaily();
    ASSERT_FALSE(board->textFirstSwipe.empty());
    GuideViews::BuildDailyFirstSwipe(*main, canvasNode);
    GuideViews::BuildLiftedGuides(*main->node()->AddComponent<LevelStartChain>(), main, canvasNode);
    main->swipsSuggestFirtDaily->SetActive(true);  // as the board-ready step shows it

    EXPECT_TRUE(board->CheckAnswer(board->textFirstSwipe));
    EXPECT_FALSE(main->swipsSuggestFirtDaily->activeSelf());
    EXPECT_TRUE(CPlayerPrefs::GetBool("first_playDaily"));
    // The guide goes away and the pref is saved within CheckAnswer, but the notification is only
    // checked after a short wait.
    Seconds(0.4f);
    EXPECT_TRUE(main->notificationDaily->activeSelf());
}
