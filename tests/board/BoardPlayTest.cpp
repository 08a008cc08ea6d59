/*
 * Plays the board the way a player does, from a swiped word to the end of the level. CheckAnswer
 * gives its verdict at once, while the letters fly and the cells open later, so tests step time
 * before reading Shown() or the saved progress. Tests about the ending skip the swipes: they set
 * isShown on the cells and call CheckGameComplete themselves. From there the level goes on to the
 * win flow, is held up by an interstitial, or, for a lost trivia question, fades out and goes
 * home.
 */
#include "BoardFixture.h"
#include "engine/ui/CanvasGroup.h"
#include "foundation/CPlayerPrefs.h"
#include "engine/ui/Text.h"
#include "puzzle/LevelPacks.h"

TEST_F(BoardTest, FirstLevelIsSolvedByItsTwoWords) {
    LevelPacks::Register();
    auto level = GameLevel::Load("English/World_0/SubWorld_0/Level_0");
    ASSERT_TRUE(level);
    LoadAndWait(*level);
    ASSERT_EQ(ready, 1);

    EXPECT_TRUE(board->CheckAnswer("CAT"));
    EXPECT_EQ(Shown(), "00000") << "cells show when their letters land";
    Seconds(1);
    // CAT runs down the first column of this level, which is cells 0, 1 and 4 in row order.
    EXPECT_EQ(Shown(), "11001");
    EXPECT_TRUE(board->CheckLineWordIsShow(1));
    EXPECT_FALSE(board->LevelComplete());
    EXPECT_EQ(CPlayerPrefs::GetString("level_progress"), "11001") << "saved after the reveal";
    EXPECT_EQ(main->WordPass, (std::vector<std::string>{"cat"}));

    EXPECT_TRUE(board->CheckAnswer("ACT"));
    Seconds(1);
    EXPECT_EQ(Shown(), "11111");
    EXPECT_TRUE(board->LevelComplete());
    EXPECT_TRUE(main->IsWin);
    EXPECT_TRUE(config->IsWinPuzzle);
    EXPECT_EQ(CPlayerPrefs::GetString("level_progress"), "") << "cleared on completion";
    // Two swipes and two found words: both were right, so the numbers agree.
    EXPECT_EQ(svc->Count("level_end:2:2"), 1);
    Seconds(1.5f);
    EXPECT_EQ(completed, 1) << "the win flow starts after the hide";
    EXPECT_EQ(svc->Count("found:CAT"), 1);
    EXPECT_EQ(svc->Count("found:ACT"), 1);
}

TEST_F(BoardTest, FeedbackForEachKindOfWord) {
    // Extra words do not count on the first level, so TAC needs a later one to be accepted.
    AtLevel(3);
    svc->dictionary = {"cat", "act", "tac"};
    LoadAndWait(CatAct());
    config->IsModeEasy(false);
    // Starting from 2 makes the three outcomes distinct: a wrong word gives 3, an extra word
    // leaves 3, and an answer sets 0.
    config->CountSwipeFalse(2);

    EXPECT_FALSE(board->CheckAnswer("XYZ"));
    EXPECT_EQ(config->CountSwipeFalse(), 3);
    EXPECT_EQ(svc->Count("ResetCombo"), 1);

    EXPECT_TRUE(board->CheckAnswer("TAC")) << "a dictionary word that is no answer is an extra word";
    EXPECT_EQ(svc->Count("ProcessExtraWord:TAC"), 1);
    EXPECT_EQ(config->CountSwipeFalse(), 3) << "an extra word leaves the count";
    EXPECT_EQ(svc->Count("ResetCombo"), 1);

    EXPECT_TRUE(board->CheckAnswer("cat")) << "answers match in any case";
    EXPECT_EQ(config->CountSwipeFalse(), 0);
    // The letters have to land first, so that the second CAT meets a line that is already open.
    Seconds(1);
    EXPECT_FALSE(board->CheckAnswer("CAT")) << "already found";
    EXPECT_EQ(Shown(), "11100");
}

TEST_F(BoardTest, OnTheFirstLevelADictionaryWordIsWrongNotExtra) {
    // The word is in the dictionary, so only the level can be the reason for the refusal.
    svc->dictionary = {"tac"};
    config->IsModeEasy(false);
    LoadAndWait(CatAct());
    EXPECT_FALSE(board->CheckAnswer("TAC"));
    EXPECT_EQ(svc->Count("ProcessExtraWord:TAC"), 0);
    EXPECT_EQ(config->CountSwipeFalse(), 1);
}

TEST_F(BoardTest, LineCompletedByCrossingsIsAlreadyFoundAndShakes) {
    config->IsModeEasy(false);
    LoadAndWait(CatAct());
    for (Cell* c : board->cellMap[1]) c->isShown = true;
    board->cellMap[0][0]->isShown = true;
    board->cellMap[0][2]->isShown = true;
    EXPECT_FALSE(board->CheckAnswer("CAT"));
    // Two frames are enough to catch the shake under way. The word lies across, so x moves and y
    // must stay.
    Frames(2);
    Cell* c = board->cellMap[0][0];
    EXPECT_NE(c->node()->anchoredPosition.x, -115.f) << "moving along the word";
    EXPECT_EQ(c->node()->anchoredPosition.y, 115.f);
    Seconds(0.5f);
    EXPECT_EQ(c->node()->anchoredPosition, (eng::Vec2{-115, 115})) << "back in place";
}

TEST_F(BoardTest, ThreeOneLetterSwipesShowTheNoticeOnce) {
    LoadAndWait(CatAct());
    for (int i = 0; i < 2; ++i) board->CheckAnswer("C");
    EXPECT_EQ(board->_countSwipeInvalid, 2);
    board->CheckAnswer("C");
    EXPECT_EQ(board->_countSwipeInvalid, 0) << "the notice resets the count";
    board->CheckAnswer("CA");
    EXPECT_EQ(board->_countSwipeInvalid, 0);
    // Four swipes were made, but the three single letters are left out of this count.
    EXPECT_EQ(CPlayerPrefs::GetInt("count_swipe_on_level"), 1) << "only words of two letters or more count";
}

TEST_F(BoardTest, EasyModeFillsAnOpenLineWithAFittingDictionaryWord) {
    AtLevel(2);
    svc->dictionary = {"bat", "gal", "cat", "act"};
    // The board of CatAct with a B on the wheel, so BAT can be swiped.
    GameLevel level = CatAct();
    level.word = "actb";
    LoadAndWait(level);
    ASSERT_TRUE(config->IsModeEasy());
    ASSERT_EQ(board->lstAnserCurrent.size(), 2u);

    EXPECT_EQ(board->ContaintCheckAnswer("BAT"), (std::vector<int>{0})) << "the crossing A is fixed; line 1 starts with A";
    EXPECT_TRUE(board->CheckAnswer("GAL")) << "a bad word never fills a line: it goes to the extra words";
    EXPECT_EQ(svc->Count("ProcessExtraWord:GAL"), 1);

    EXPECT_TRUE(board->CheckAnswer("BAT"));
    EXPECT_EQ(board->answer[0], "bat");
    EXPECT_EQ(board->lstAnserCurrent[0], "bat");
    Seconds(1);
    EXPECT_EQ(board->cellMap[0][0]->letter, "B");
    EXPECT_TRUE(board->CheckLineWordIsShow(0));
    EXPECT_EQ(CPlayerPrefs::GetString("answer_progress"), "bat|");

    EXPECT_FALSE(board->CheckAnswer("BAT")) << "already found for its line";
    EXPECT_TRUE(board->CheckAnswer("CAT")) << "the line now holds BAT, so CAT is an extra word";
    EXPECT_EQ(svc->Count("ProcessExtraWord:CAT"), 1);

    // Resumed later, the line shows the word it was filled with.
    LoadAndWait(level);
    // The level object still says cat|act, so bat can only have come from answer_progress.
    EXPECT_EQ(board->answer[0], "bat");
    EXPECT_EQ(board->cellMap[0][0]->letter, "B");
    EXPECT_EQ(board->cellMap[0][0]->letterText->text, "B");
    EXPECT_EQ(Shown(), "11100");
}

// A record that does not fit (another level's, or this level's from before it was made anew) is
// dropped whole: none of its entries reaches the board.
TEST_F(BoardTest, EasyModeRecordThatDoesNotFitIsDropped) {
    // The first record has three entries for two lines. The second has the right count and
    // lengths, but its words clash on the shared cell: act puts a C there and dog a D.
    for (const char* record : {"toolong|x|y", "act|dog"}) {
        CPlayerPrefs::SetString("level_progress", "10000");
        CPlayerPrefs::SetString("answer_progress", record);
        LoadAndWait(CatAct());
        EXPECT_EQ(CPlayerPrefs::GetString("answer_progress"), "") << record;
        // Still one slot per line, both empty, so neither line counts as filled.
        EXPECT_EQ(board->lstAnserCurrent, (std::vector<std::string>{"", ""})) << record;
        EXPECT_EQ(board->answer[0], "cat") << record;
        EXPECT_EQ(board->cellMap[0][0]->letter, "C") << record;
    }
}

TEST_F(BoardTest, CompletionRunsOnceAndSendsMilestonesOnTheNewestLevelOnly) {
    struct Case {
        int index;
        bool newest;
        int milestones;
    } cases[] = {{19, true, 1}, {19, false, 0}, {20, true, 0}};
    for (auto& c : cases) {
        svc->calls.clear();
        AtLevel(c.index, c.newest);
        config->IsModeEasy(false);
        LoadAndWait(CatAct());
        for (Cell* cell : board->LevelCells()) cell->isShown = true;
        board->CheckGameComplete();
        // The second call finds the same full board, so only a guard in the completion itself
        // keeps the steps from running twice.
        board->CheckGameComplete();
        EXPECT_EQ(svc->Count("event:level_finish_20"), c.milestones) << c.index;
        EXPECT_EQ(svc->Count("ClearExtraWordProcess"), 1) << "completion steps run once";
    }
}

TEST_F(BoardTest, PreviewTilesFlyIntoTheCellsAndMissingOnesAreMadeUp) {
    config->IsModeEasy(false);
    LoadAndWait(CatAct());
    // Handles are used because the tiles are destroyed in flight's end: a handle then tests false,
    // where a plain pointer would dangle.
    std::vector<eng::Handle<eng::Node>> handed;
    // Two tiles for a word of three letters, so the third flight has to start without one.
    for (int i = 0; i < 2; ++i) {
        eng::Node* t = eng::Node::Create("Tile", canvasNode);
        t->sizeDelta = {60, 60};
        t->anchoredPosition = {float(i * 70), -400};
        svc->tiles.push_back(t);
        handed.push_back(t->handle());
    }
    // World positions are compared, since the tile and the cell hang under different parents. The
    // target is read before the swipe.
    eng::Vec3 target = board->cellMap[0][0]->node()->position();
    float before = (handed[0]->position() - target).Length();
    EXPECT_TRUE(board->CheckAnswer("CAT"));
    Seconds(0.33f);
    ASSERT_TRUE(handed[0]);
    EXPECT_LT((handed[0]->position() - target).Length(), before * 0.6f) << "the first tile heads for the first cell";
    Seconds(1);
    EXPECT_EQ(Shown(), "11100") << "the cell without a preview tile fills too";
    EXPECT_FALSE(handed[0]) << "tiles are removed on arrival";
    EXPECT_FALSE(handed[1]);
    EXPECT_EQ(main->NumberLetter, 1);
}

TEST_F(BoardTest, LastWordNudgeBouncesTheOpenWordOnceALevelWasPassed) {
    config->IsModeEasy(false);
    LoadAndWait(CatAct());
    for (Cell* c : board->cellMap[0]) c->isShown = true;
    EXPECT_EQ(board->indexWordEnd(), 1);
    Cell* c = board->cellMap[1][1];
    board->CheckShowEffectEndWord();
    Seconds(0.1f);
    EXPECT_FLOAT_EQ(c->node()->localScale.x, 1.f) << "never before the first level is passed";

    config->levelMaxReached = 1;
    board->CheckShowEffectEndWord();
    Seconds(0.1f);
    // The bounce travels along the word: after 0.1 s position 0, the open A, is enlarged while
    // position 1 is still at rest, and 0.25 s later it is position 1's turn.
    EXPECT_GT(board->cellMap[1][0]->node()->localScale.x, 1.05f) << "the word's cells bounce one after another";
    EXPECT_FLOAT_EQ(c->node()->localScale.x, 1.f);
    Seconds(0.25f);
    EXPECT_GT(c->node()->localScale.x, 1.05f);
    Seconds(1);
    EXPECT_NEAR(c->node()->localScale.x, 1.f, 1e-3f);
    EXPECT_EQ(c->image->sprite, c->cellEndWordShow);

    // Only crossing cells left open: nothing to nudge.
    for (Cell* x : board->LevelCells()) x->isShown = x != board->cellMap[0][1];
    EXPECT_EQ(board->indexWordEnd(), -1);
}

// Reports an ad as ready and started but never signals its closing, which keeps the board in its
// waiting state for the test to look at.
struct AdsReady : FakeServices {
    bool IsInterstitialsReady() override { return true; }
    bool ShowInterstitialAd(const std::string& placement) override {
        calls.push_back("inter:" + placement);
        return true;
    }
};

TEST_F(BoardTest, WithAnInterstitialDueTheFirstWinShowsTheNoticeThenLaterWinsTheBreak) {
    auto owned = std::make_unique<AdsReady>();
    AdsReady* ads = owned.get();
    // This replaces the services from SetUp, so calls are recorded in ads from here on and svc
    // must not be used in this test.
    BoardServices::Install(std::move(owned));
    config->IsModeEasy(false);
    int increased = 0;
    main->onIncreaseLevel.Subscribe([&] { ++increased; });
    // Both rounds raise the level. The first one uses up the notice and sets its pref, which sends
    // the second to the ad.
    for (int round = 0; round < 2; ++round) {
        LoadAndWait(CatAct());
        for (Cell* c : board->LevelCells()) c->isShown = true;
        board->CheckGameComplete();
        Seconds(2);
    }
    EXPECT_EQ(increased, 2);
    EXPECT_TRUE(CPlayerPrefs::GetBool("IsFirstShowInterstitial"));
    EXPECT_EQ(ads->Count("inter:is_endlevel"), 1) << "only the second win shows the ad";
    EXPECT_TRUE(main->OnInterstitialShowed);
    EXPECT_EQ(completed, 0) << "the board waits for the ad to close";
}

TEST_F(BoardTest, WithoutAdsTheBoardShrinksAwayAndTheWinFlowStarts) {
    config->IsModeEasy(false);
    int increased = 0;
    main->onIncreaseLevel.Subscribe([&] { ++increased; });
    LoadAndWait(CatAct());
    for (Cell* c : board->LevelCells()) c->isShown = true;
    board->CheckGameComplete();
    // At 0.4 s nothing may have happened yet; by 1.1 s both the level increase and the win flow
    // must have come, once each.
    Seconds(0.4f);
    EXPECT_EQ(increased, 0) << "the hide starts 0.5 s after the last cell";
    Seconds(0.7f);
    EXPECT_EQ(increased, 1);
    EXPECT_EQ(completed, 1);
    Seconds(1);
    for (Cell* c : board->LevelCells()) EXPECT_NEAR(c->node()->localScale.x, 0.f, 1e-3f);
}

TEST_F(BoardTest, ALostTriviaQuestionFadesTheBoardAndGoesHomeOnce) {
    int homes = 0;
    // The Home scene is only a counter here, so going home twice would show as 2.
    eng::SceneManager::Register(1, "Home", [&] { ++homes; });
    config->playMode = PlayMode::MINIGAME;
    // A run already at 2 makes the reset to 0 visible.
    CPlayerPrefs::SetInt("level_current_process_minigame", 2);
    LoadAndWait(CatAct());
    board->AnimLoseMiniGame();
    EXPECT_EQ(svc->Count("ClearExtraWordProcess"), 1);
    // The fade is caught half-way, which tells a gradual one from a board that vanishes at once.
    Seconds(0.3f);
    auto* group = board->node()->GetComponent<eng::CanvasGroup>();
    ASSERT_NE(group, nullptr);
    EXPECT_GT(group->alpha, 0.3f);
    EXPECT_LT(group->alpha, 0.7f);
    Seconds(2);
    EXPECT_EQ(homes, 1);
    EXPECT_EQ(CPlayerPrefs::GetInt("level_current_process_minigame"), 0) << "the trivia run starts over";
    EXPECT_TRUE(CPlayerPrefs::GetBool("back_minigame"));
    // A loss leaves the board without starting the win flow.
    EXPECT_EQ(completed, 0);
}
