/*
 * Checks that a board is written to preferences as one digit per cell and rebuilt from that string
 * on the next load. Saving goes from the live cells to the string. Loading goes the other way and,
 * on the newest level, ends by saving again, so a test can read the string afterwards to see what
 * the board accepted. Recorded answers sit in a second string, which helps decide whether a
 * restored board is still in play or already won. Both strings must be stored before LoadAndWait,
 * since the load reads them.
 */
#include "BoardFixture.h"
#include "engine/Engine.h"
#include "foundation/CPlayerPrefs.h"

// In the string 0 is a hidden cell, 1 a shown one, and higher digits are items on hidden cells.
// Outside daily play the star gives 4, the bee 2 and the butter garden 7, while the gift leaves 0:
// 14270.
TEST_F(BoardTest, ProgressStringRecordsShownCellsAndItems) {
    config->IsModeEasy(false);
    LoadAndWait(CatAct());
    auto cells = board->LevelCells();
    cells[0]->isShown = true;
    cells[1]->InitState(TypeCell::STAR);
    cells[2]->InitState(TypeCell::BEE);
    cells[3]->InitState(TypeCell::BUTTER_GARDEN);
    cells[4]->InitState(TypeCell::GIFT);
    board->SaveLevelProgress();
    EXPECT_EQ(CPlayerPrefs::GetString("level_progress"), "14270") << "a gift is a daily item";

    // The same cells saved in daily mode go to the service's dailyProgress. There the gift becomes
    // 8, the bee keeps its 2, and the star and butter garden fall to 0: 10208.
    config->playMode = PlayMode::DAILY;
    board->SaveLevelProgress();
    EXPECT_EQ(svc->dailyProgress, "10208") << "the daily column";
    EXPECT_EQ(CPlayerPrefs::GetString("level_progress"), "14270");

    // The column is emptied first, so a skipped save shows up as an empty string.
    AtLevel(0, false);
    svc->dailyProgress.clear();
    board->SaveLevelProgress();
    EXPECT_EQ(svc->dailyProgress, "") << "only the newest level is saved";
}

TEST_F(BoardTest, SavedStringRestoresCellsAndItems) {
    config->IsModeEasy(false);
    // With -1 no key kind is stored, so the 6 for cell 3 has nothing to restore. The 1, 3 and 4
    // survive, and 13460 is saved back as 13400.
    CPlayerPrefs::SetInt("TypeKeyInCell", -1);
    CPlayerPrefs::SetString("level_progress", "13460");
    LoadAndWait(CatAct());
    EXPECT_TRUE(board->IsProgress);
    auto cells = board->LevelCells();
    EXPECT_TRUE(cells[0]->isShown);
    EXPECT_EQ(cells[0]->letterText ? cells[0]->letter : "", "C");
    EXPECT_EQ(cells[1]->GetTypeCell(), TypeCell::SQUIRREL);
    ASSERT_TRUE(board->_squirrel);
    EXPECT_NEAR(board->_squirrel->localScale.x, board->scaleCell, 1e-3f) << "grown in when the board is ready";
    EXPECT_EQ(cells[2]->GetTypeCell(), TypeCell::STAR);
    EXPECT_EQ(cells[3]->GetTypeCell(), TypeCell::NONE) << "a key with no stored kind restores nothing";
    EXPECT_EQ(CPlayerPrefs::GetString("level_progress"), "13400") << "saved again when ready";
}

TEST_F(BoardTest, ProgressThatDoesNotFitOrBelongsToTheNewestLevelIsNotUsed) {
    struct Case {
        const char* saved;
        bool newest;
        bool restored;
        const char* after;
    } cases[] = {
        {"1100", true, false, "00000"},   // wrong length: discarded, fresh board saved
        {"00000", true, false, "00000"},  // nothing but zeros is no progress
        {"11000", false, false, "11000"}, // an older level neither reads nor writes it
        {"11000", true, true, "11000"},
    };
    for (auto& c : cases) {
        CPlayerPrefs::SetString("level_progress", c.saved);
        AtLevel(4, c.newest);
        config->IsModeEasy(false);
        LoadAndWait(CatAct());
        EXPECT_EQ(board->IsProgress, c.restored) << c.saved;
        EXPECT_EQ(CPlayerPrefs::GetString("level_progress"), c.after) << c.saved;
    }
}

// A board stored full but never won (the game died between its last word and the win) counts as
// won once it is up; one word short it is played on.
TEST_F(BoardTest, AFullSavedBoardCountsAsWonWhenItIsUp) {
    // CAT covers cells 0 to 2; ACT shares cell 1 and adds cells 3 and 4. So 11100 still lacks ACT,
    // while 11101 with both answers recorded is complete in easy mode, and the load shows cell 3.
    struct Case {
        const char* what;
        bool easy;
        const char* progress;
        const char* answers;
        bool won;
    } cases[] = {
        {"every cell shown", false, "11111", "", true},
        {"every answer recorded, a cell of the last one not yet shown", true, "11101", "cat|act", true},
        {"one answer still to find", true, "11100", "cat|", false},
        {"one cell still hidden", false, "11101", "", false},
    };
    for (auto& c : cases) {
        SCOPED_TRACE(c.what);
        int reloads = 0;
        eng::SceneManager::Register(2, "Gameplay", [&] { ++reloads; });
        AtLevel(4, true);
        config->IsModeEasy(c.easy);
        // Cleared before each load, so a win left from an earlier row cannot pass for one in this
        // row.
        main->IsWin = false;
        CPlayerPrefs::SetString("level_progress", c.progress);
        CPlayerPrefs::SetString("answer_progress", c.answers);
        LoadAndWait(CatAct());
        EXPECT_EQ(board->LevelComplete(), c.won);
        EXPECT_EQ(main->IsWin, c.won);
        if (c.won) {
            EXPECT_EQ(Shown(), "11111");
        }
        Frames(2);
        EXPECT_EQ(reloads, 0) << "the level is not thrown away and played again";
    }
}

TEST_F(BoardTest, AWordTakenWhoseLettersNeverLandedIsTakenAgain) {
    // Saved while CAT's letters flew: the word is recorded, its C and T never showed.
    CPlayerPrefs::SetString("level_progress", "01000");
    CPlayerPrefs::SetString("answer_progress", "cat|");
    LoadAndWait(CatAct());
    ASSERT_TRUE(board->IsProgress);
    ASSERT_EQ(board->lstAnserCurrent[0], "cat");
    EXPECT_TRUE(board->CheckAnswer("CAT")) << "the record is ahead of the board: the word counts again";
    EXPECT_FALSE(board->CheckAnswer("CAT")) << "not while its letters are on their way";
    Seconds(1.5f);
    for (Cell* c : board->cellMap[0]) EXPECT_TRUE(c->isShown);
}
