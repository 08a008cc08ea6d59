/*
 * Checks how a level's answers and grid rows become a playable board, how unplayable levels are
 * refused, and how a level is read from and written to JSON. The parser tests build a level with a
 * small helper, parse it, and compare two results: the squares, which keep every grid position,
 * and the cells, which hold only the lettered squares in row order. A map ties the two views to
 * the answers by listing, for each line, indexes into the cells. Parse messages depend on a global
 * log switch, so tests that count them turn it on for their own scope only.
 */
#include <gtest/gtest.h>

#include "engine/Log.h"
#include "foundation/MyLog.h"
#include "puzzle/GameLevel.h"
#include "puzzle/LevelGrid.h"

namespace {

// The parse messages are debug-log lines: on only while the game's log switch is on.
struct DebugLogOn {
    DebugLogOn() { MyLog::EnableLog(true); }
    // Switches the log off instead of restoring an earlier state, so a nested use would end
    // logging with the inner scope.
    ~DebugLogOn() { MyLog::EnableLog(false); }
};

// The wheel word is fixed to "act", whose letters also spell "cat". Cases that need other wheel
// letters overwrite it afterwards.
GameLevel Level(bool isV2, std::string answers, std::vector<std::string> grid) {
    GameLevel lv;
    lv.isV2 = isV2;
    lv.word = "act";
    lv.answers = std::move(answers);
    lv.dataGrid = std::move(grid);
    return lv;
}

// Turns a line's cell indexes into row and column pairs, keeping their order and any repeats. A
// line without an entry makes the lookup throw, which fails the test.
std::vector<std::pair<int, int>> LineCells(const LevelGrid::Cells& c, int line) {
    std::vector<std::pair<int, int>> out;
    for (int i : c.cellMap.at(line)) out.push_back({c.cells[i].row, c.cells[i].col});
    return out;
}

TEST(LevelGrid, ParsesTheCatActExample) {
    auto p = LevelGrid::Parse(Level(false, "cat|act", {"C0|A01|T0", "-|C1|-", "-|T1|-"}));
    ASSERT_EQ(p.answer, (std::vector<std::string>{"cat", "act"}));
    EXPECT_EQ(p.squares.numRow, 3);
    EXPECT_EQ(p.squares.numCol, 3);
    EXPECT_EQ(p.squares.dataWord[0][1], "A");
    EXPECT_EQ(p.squares.indexLineWord[0][1], "01");
    EXPECT_EQ(p.squares.dataWord[1][0], "-");
    EXPECT_EQ(p.squares.indexLineWord[1][0], "");
    EXPECT_FALSE(p.squares.dataShow[2][1]);

    const auto& c = p.cells;
    // Nine squares less the four dashes leave five cells, numbered row by row from the top left.
    ASSERT_EQ(c.cells.size(), 5u);
    EXPECT_EQ(c.indexArrayCell, (std::vector<std::string>{"0,0", "0,1", "0,2", "1,1", "2,1"}));
    EXPECT_EQ(LineCells(c, 0), (std::vector<std::pair<int, int>>{{0, 0}, {0, 1}, {0, 2}}));
    EXPECT_EQ(LineCells(c, 1), (std::vector<std::pair<int, int>>{{0, 1}, {1, 1}, {2, 1}}));
    EXPECT_EQ(c.cells[1].indexLineWord, (std::vector<int>{0, 1}));
    EXPECT_EQ(c.cellMap.at(0)[1], 1);  // (0,1) is position 1 of line 0 ...
    EXPECT_EQ(c.cellMap.at(1)[0], 1);  // ... and position 0 of line 1
    EXPECT_EQ(LevelGrid::GetNumberCharacter(p.answer), (std::vector<int>{3, 3}));
}

TEST(LevelGrid, TrimsAnswersAndRowsAndKeepsEmptyPieces) {
    EXPECT_EQ(LevelGrid::SplitAnswers(" |cat|act| "), (std::vector<std::string>{"cat", "act"}));
    EXPECT_EQ(LevelGrid::SplitAnswers("cat||dog"), (std::vector<std::string>{"cat", "", "dog"}));
    EXPECT_EQ(LevelGrid::SplitAnswers("ca,t|dog"), (std::vector<std::string>{"ca,t", "dog"}));
    // Bars at the ends of a row must not add columns, or every letter would shift by one.
    auto a = LevelGrid::Parse(Level(false, "cat", {"|C0|A0|T0|"}));
    auto b = LevelGrid::Parse(Level(false, "cat", {"C0|A0|T0"}));
    EXPECT_EQ(a.squares.dataWord, b.squares.dataWord);
    EXPECT_EQ(a.cells.indexArrayCell, b.cells.indexArrayCell);
}

TEST(LevelGrid, ReadsTokensInBothSyntaxes) {
    struct Case {
        const char* part;
        bool isV2;
        // An empty list is a token that was read and lies on no line; nullopt means the token
        // could not be read.
        std::optional<std::vector<int>> lines;
    } cases[] = {
        {"01", false, std::vector<int>{0, 1}},
        {".10.2.", true, std::vector<int>{10, 2}},
        {"12", false, std::vector<int>{1, 2}},
        {"12", true, std::vector<int>{12}},
        {"3..4", true, std::vector<int>{3, 4}},
        {".", false, std::vector<int>{}},
        {".", true, std::vector<int>{}},
        {"1x", false, std::nullopt},
        {"1.x", true, std::nullopt},
    };
    for (auto& c : cases) EXPECT_EQ(LevelGrid::ParseLines(c.part, c.isV2), c.lines) << c.part << " v2=" << c.isV2;
}

TEST(LevelGrid, OneCharacterTokenIsAnEmptySquareAndBlanksStayInTokens) {
    // A letter needs at least one character of line part behind it, so "7", "#" and the x, y and z
    // that fill up the second row all count as empty squares.
    auto p = LevelGrid::Parse(Level(false, "ab", {"A0|-|7|#|B0", "A1| B|x|y|z"}));
    EXPECT_EQ(p.squares.dataWord[0][1], "-");
    EXPECT_EQ(p.squares.dataWord[0][2], "-");
    EXPECT_EQ(p.squares.dataWord[0][3], "-");
    // " B" is a two-character token: letter " " with line part "B", not a decimal line.
    EXPECT_EQ(p.squares.dataWord[1][1], " ");
    // The unreadable token is collected here, and parsing carries on with the others.
    EXPECT_EQ(p.cells.badTokens, (std::vector<std::string>{" B"}));
    EXPECT_EQ(p.cells.cells[0].letter, "A");
}

TEST(LevelGrid, LowerCaseAndAccentedLettersAreUpperCased) {
    // The literals are split before each 0 because a hex escape swallows all hex digits that
    // follow it. Each accented letter is two bytes in UTF-8, so the parser has to cut the token
    // after a whole character, not after one byte.
    auto p = LevelGrid::Parse(Level(false, "x", {"a0|\xC3\xA9" "0|\xC3\x9F" "0"}));
    ASSERT_EQ(p.cells.cells.size(), 3u);
    EXPECT_EQ(p.cells.cells[0].letter, "A");
    EXPECT_EQ(p.cells.cells[1].letter, "\xC3\x89");  // É
    EXPECT_EQ(p.cells.cells[2].letter, "\xC3\x9F");  // ß has no single capital
}

TEST(LevelGrid, BrokenGridsAreLoggedAndGiveNoCells) {
    struct Case {
        std::vector<std::string> grid;
        // How often the same error message is expected while one grid is parsed.
        int logs;
    } cases[] = {{{"C0|A0|T0", "-|-"}, 2}, {{}, 2}};
    DebugLogOn debug;
    for (auto& c : cases) {
        eng::LogCapture cap;
        auto p = LevelGrid::Parse(Level(false, "cat", c.grid));
        EXPECT_FALSE(p.squares.Valid());
        EXPECT_TRUE(p.cells.cells.empty());
        int n = 0;
        for (auto& e : cap.Entries()) n += e.message == "error load data Grid";
        EXPECT_EQ(n, c.logs);
        // Asked only after the messages were counted, so anything this call logs stays out of the
        // count. With no common row width the answer is 0.
        EXPECT_EQ(LevelGrid::GetNumCol(c.grid), 0);
    }
}

TEST(LevelGrid, EmptyTokenIsLoggedAndSkippedRestParsed) {
    DebugLogOn debug;
    eng::LogCapture cap;
    // The empty piece between the bars still takes up column 1, so T stays at column 2. Its letter
    // has no value at all, which sets it apart from the "-" of an ordinary empty square.
    auto p = LevelGrid::Parse(Level(false, "cat", {"C0||T0"}));
    EXPECT_TRUE(cap.Contains("error Empty data col"));
    EXPECT_EQ(p.squares.emptyTokens, 1);
    EXPECT_FALSE(p.squares.dataWord[0][1].has_value());
    EXPECT_EQ(p.cells.indexArrayCell, (std::vector<std::string>{"0,0", "0,2"}));
    EXPECT_TRUE(cap.Contains("NUMBER CELLS INSTANTIATE: 2"));
}

TEST(LevelGrid, ParseMessagesStayOffWhileTheLogSwitchIsOff) {
    eng::LogCapture cap;
    // This grid has both an empty token and unequal rows, two faults that are logged when the
    // switch is on.
    LevelGrid::Parse(Level(false, "cat", {"C0||T0", "-"}));
    EXPECT_TRUE(cap.Entries().empty());
}

TEST(LevelGrid, CellOnNoLineAndLineNamedTwice) {
    auto p = LevelGrid::Parse(Level(false, "ab", {"A.|B00"}));
    EXPECT_TRUE(p.cells.cells[0].indexLineWord.empty());
    EXPECT_EQ(p.cells.cellMap.at(0), (std::vector<int>{1, 1}));
}

TEST(GameLevel, JsonRoundTripAndBrokenAssets) {
    // Uses the dotted syntax with the flag set, since a missing flag reads as false and a round
    // trip that lost it would otherwise go unnoticed.
    GameLevel lv = Level(true, "cat|act", {"C0|A0.1|T0", "-|C1|-", "-|T1|-"});
    auto back = GameLevel::FromJson(lv.ToJson());
    ASSERT_TRUE(back);
    EXPECT_EQ(*back, lv);
    auto noV2 = GameLevel::FromJson(R"({"word":"ab","answers":"ab","dataGrid":["A0|B0"]})");
    ASSERT_TRUE(noV2);
    EXPECT_FALSE(noV2->isV2);
    // In order: empty text, a list instead of an object, a word that is a number, no grid, a grid
    // row that is a number, and a flag that is text. Each is refused with exactly one warning.
    for (const char* broken : {"", "[1]", "{\"word\":1,\"answers\":\"a\",\"dataGrid\":[]}",
                               "{\"word\":\"ab\",\"answers\":\"ab\"}", "{\"word\":\"ab\",\"answers\":\"ab\",\"dataGrid\":[3]}",
                               "{\"isV2\":\"yes\",\"word\":\"ab\",\"answers\":\"ab\",\"dataGrid\":[]}"}) {
        eng::LogCapture cap;
        EXPECT_FALSE(GameLevel::FromJson(broken)) << broken;
        EXPECT_EQ(cap.Count(eng::LogLevel::Warning), 1) << broken;
    }
}

// What the board could not play is refused before a cell is built, with the reason.
TEST(LevelGrid, LevelsTheBoardCannotPlayAreNamedAndPlayableOnesPass) {
    // Every row has one letter and 199 empty squares. The grid is also too wide, so the expected
    // reason shows that the row count is reported.
    std::vector<std::string> huge(200);
    for (auto& row : huge) {
        row = "A0";
        for (int j = 1; j < 200; ++j) row += "|-";
    }
    struct Case {
        const char* name;
        GameLevel level;
        const char* problem;  // part of the reason; "" for a playable level
    } cases[] = {
        {"the cat and act example", Level(false, "cat|act", {"C0|A01|T0", "-|C1|-", "-|T1|-"}), ""},
        {"dotted syntax", Level(true, "cat|act", {"C0|A0.1|T0", "-|C1|-", "-|T1|-"}), ""},
        {"200 by 200", Level(false, "a", huge), "200 rows"},
        {"eleven squares wide", Level(false, "cat", {"C0|A0|T0|-|-|-|-|-|-|-|-"}), "wider than 10"},
        {"no rows", Level(false, "cat", {}), "no rows"},
        {"unequal rows", Level(false, "cat", {"C0|A0|T0", "-|-"}), "unequal"},
        {"a line part that is no number", Level(false, "cat", {"C0|Ax|T0"}), "no number"},
        {"no answers", Level(false, "", {"C0|A0|T0"}), "no answers"},
        {"a line past the answers", Level(false, "cat", {"C0|A01|T0"}), "names line 1 of 1"},
        {"an answer without squares", Level(false, "cat|act", {"C0|A0|T0"}), "has no squares"},
        {"squares spelling another word", Level(false, "cat", {"C0|O0|T0"}), "spell \"COT\""},
        {"a letter the wheel lacks", [] {
             GameLevel lv = Level(false, "cat", {"C0|A0|T0"});
             // CAT needs a T, which these wheel letters do not have.
             lv.word = "cax";
             return lv;
         }(), "wheel cannot spell"},
        {"VIP tiles", [] {
             GameLevel lv = Level(false, "cat", {"C0|A0|T0"});
             // The bar is not taken for a letter: c, a and t are still there, so the level passes.
             lv.word = "ca|t";
             return lv;
         }(), ""},
    };
    for (auto& c : cases) {
        std::string why = LevelGrid::Unplayable(c.level);
        // A playable level must give no reason at all. For the others only a phrase has to appear,
        // so the wording around it may change.
        if (!*c.problem) EXPECT_EQ(why, "") << c.name;
        else EXPECT_NE(why.find(c.problem), std::string::npos) << c.name << ": " << why;
    }
}

}  // namespace
