/*
 * Tests the level checker at two levels. The LevelCheck tests build a level as JSON, hand it to
 * CheckLevel with a small dictionary and look for a piece of the expected message among the
 * problems returned. The LevelsTool tests run the wordvesko-levels program, either on the shipped
 * assets or on packs written to a temp directory and passed with --assets, and read its exit code
 * and output. Fixture packs hold one level per line, and the line's position gives the level its
 * index.
 */
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>

#include "ToolRun.h"
#include "engine/Files.h"
#include "engine/Log.h"
#include "foundation/Const.h"
#include "puzzle/LevelGrid.h"
#include "puzzle/GameLevel.h"
#include "tools/levels/Checker.h"

namespace {

namespace fs = std::filesystem;
using levelcheck::Track;

levelcheck::Dictionary SmallDictionary() {
    levelcheck::Dictionary d;
    for (const char* w : {"cat", "act", "at", "ta", "tac", "cats", "scat", "sac", "arc", "car", "arcs", "cars", "scar", "crap", "abcdef", "fabcde"})
        d.words.insert(w);
    // The word is in both sets, so the blocklist case below cannot be mistaken for a word missing
    // from the dictionary.
    d.blocked.insert("crap");
    return d;
}

// Goes through GameLevel::ToJson, so the fixtures have the form the game's own class writes, even
// when their contents break the rules.
std::string Json(bool isV2, const std::string& word, const std::string& answers, const std::vector<std::string>& grid) {
    GameLevel lv;
    lv.isV2 = isV2;
    lv.word = word;
    lv.answers = answers;
    lv.dataGrid = grid;
    return lv.ToJson();
}

const std::vector<std::string> CAT_ACT = {"C0|A01|T0", "-|C1|-", "-|T1|-"};

// Ends each problem with a newline. A level without problems gives an empty string, which is how
// the tests below recognise a valid one.
std::string Joined(const std::vector<std::string>& v) {
    std::string s;
    for (auto& x : v) s += x + "\n";
    return s;
}

TEST(LevelCheck, AcceptsAValidLevel) {
    auto dict = SmallDictionary();
    EXPECT_EQ(Joined(levelcheck::CheckLevel(Json(false, "tca", "cat|act", CAT_ACT), Track::MAIN, 0, dict)), "");
    // Shipped levels use the dotted syntax exactly when they have more than 10 answers.
    EXPECT_EQ(Joined(levelcheck::CheckLevel(Json(true, "tca", "cat|act", {"C0|A0.1|T0", "-|C1|-", "-|T1|-"}), Track::MAIN, 1, dict)),
              "isV2 must be false with 2 answers\n");
}

TEST(LevelCheck, RejectsBrokenLevelsWithAClearMessage) {
    auto dict = SmallDictionary();
    struct Case {
        const char* name;
        std::string json;
        Track track;
        // Zero-based, while the messages count from one: index 0 is level 1 and index 13 is star
        // level 14.
        int index;
        // A piece of the expected text. Other problems may be reported beside it, since one defect
        // can break several rules at once.
        const char* message;
    } cases[] = {
        {"not json", "{", Track::MAIN, 0, "not a level asset"},
        {"unequal rows", Json(false, "tca", "cat|act", {"C0|A01|T0", "-|C1", "-|T1|-"}), Track::MAIN, 0, "unequal token counts"},
        {"missing line", Json(false, "tca", "cat|act", {"C0|A0|T0", "-|C|-", "-|T|-"}), Track::MAIN, 0, "line 1 has no cells"},
        {"letters do not spell the answer", Json(false, "tca", "cat|act", {"C0|A01|T0", "-|T1|-", "-|C1|-"}), Track::MAIN, 0,
         "line 1 spells \"ATC\", not the answer \"act\""},
        {"answer not on the wheel", Json(false, "tcx", "cat|act", CAT_ACT), Track::MAIN, 0, "\"cat\" cannot be spelled from the wheel"},
        {"too few wheel letters", Json(false, "c", "cat|act", CAT_ACT), Track::MAIN, 0, "wheel has 1 letters"},
        {"unintended word", Json(false, "tcas", "cat|act|sac", {"C0|A01|T0", "-|C1|-", "-|T1|-", "S2|A2|C2"}), Track::MAIN, 0,
         "column 1 holds \"ACTA\", which is no answer line"},
        {"line not straight", Json(false, "tca", "cat|act", {"C0|A0|T0", "-|C1|A1", "-|T1|-"}), Track::MAIN, 0, "not one straight run"},
        {"isV2 wrong", Json(true, "tca", "cat|act", CAT_ACT), Track::MAIN, 0, "isV2 must be false"},
        {"not in dictionary", Json(false, "tcx", "xct|act", {"X0|C0|T01", "-|-|A1", "-|-|C1"}), Track::MAIN, 0, "\"xct\" is not in WordEN"},
        {"blocklisted", Json(false, "crap", "crap|car", {"C01|R0|A0|P0", "A1|-|-|-", "R1|-|-|-"}), Track::MAIN, 0, "on the blocklist"},
        {"empty answer", Json(false, "tca", "cat||act", CAT_ACT), Track::MAIN, 0, "answer 1 is empty"},
        {"comma in answer", Json(false, "tca", "cat|a,ct", CAT_ACT), Track::MAIN, 0, "contains \",\""},
        {"repeated answer", Json(false, "tca", "cat|cat", {"C0|A0|T0", "-|-|-", "C1|A1|T1"}), Track::MAIN, 5, "appears twice"},
        {"bad line number", Json(false, "tca", "cat|act", {"C0|A02|T0", "-|C1|-", "-|T1|-"}), Track::MAIN, 0, "names line 2 of 2"},
        {"stray letter", Json(false, "tca", "cat|act", {"C0|A01|T0|-", "-|C1|-|S.", "-|T1|-|-"}), Track::MAIN, 0, "lies on no answer line"},
        {"empty border", Json(false, "tca", "cat|act", {"C0|A01|T0|-", "-|C1|-|-", "-|T1|-|-"}), Track::MAIN, 0, "empty border"},
        {"too wide", Json(false, "tca", "cat|act", {"C0|A01|T0|-|-|-|-|-|-|-|A", "-|C1|-|-|-|-|-|-|-|-|-", "-|T1|-|-|-|-|-|-|-|-|-"}),
         Track::MAIN, 0, "at most 10x10"},
        {"level 1 with one answer", Json(false, "tca", "cat", {"C0|A0|T0", "C|A|T"}), Track::MAIN, 0, "level 1 needs at least 2 answers"},
        {"star level without short answer",
         Json(false, "fedcba", "abcdef|fabcde", {"A0|B0|C0|D0|E0|F01", "-|-|-|-|-|A1", "-|-|-|-|-|B1", "-|-|-|-|-|C1", "-|-|-|-|-|D1", "-|-|-|-|-|E1"}),
         Track::MAIN, 13, "star level 14 has no answer of 5 letters or fewer"},
        {"daily with too few single-line words", Json(false, "tca", "cat|act", CAT_ACT), Track::DAILY, 0, "daily level needs 3 answers"},
    };
    for (auto& c : cases) {
        auto problems = Joined(levelcheck::CheckLevel(c.json, c.track, c.index, dict));
        EXPECT_NE(problems.find(c.message), std::string::npos) << c.name << ": got\n" << problems;
    }
}

// The answer blocklist opens with the game's own bad words, in the game's order.
// A VIP wheel is tiles: every answer must be a run of them, and one tile holds several letters.
TEST(LevelCheck, VipLevelsAreCheckedAgainstTheirTiles) {
    auto dict = SmallDictionary();
    dict.words.insert({"scar", "cars", "arc"});
    const std::vector<std::string> SCAR_CARS = {"S0|-|-|-", "C01|A1|R1|S1", "A0|-|-|-", "R0|-|-|-"};
    // On the VIP track "|" separates tiles in the wheel. With ca, s and r, scar is s+ca+r and cars
    // is ca+r+s, while the tiles in their given order read casr, which is no answer.
    EXPECT_EQ(Joined(levelcheck::CheckLevel(Json(false, "ca|s|r", "scar|cars", SCAR_CARS), Track::VIP, 0, dict)), "");
    // The grid is the same in the first four cases, so the wheel alone causes the problem. With
    // sc, a and r, scar can be built, but cars needs a c that is not tied to an s. With s, ca and
    // r the tiles already read scar from left to right.
    struct Case {
        const char* name;
        std::string json;
        const char* message;
    } cases[] = {
        {"single letters only", Json(false, "c|a|s|r", "scar|cars", SCAR_CARS), "no tile holds several letters"},
        {"answer splits a tile", Json(false, "sc|a|r", "scar|cars", SCAR_CARS), "\"cars\" cannot be spelled from the tiles"},
        {"tile too long", Json(false, "scar|s", "scar|cars", SCAR_CARS), "tile \"scar\" is not 1 to 3 letters"},
        {"tiles spell an answer as they stand", Json(false, "s|ca|r", "scar|cars", SCAR_CARS), "spell the answer \"scar\""},
        {"two-letter answer", Json(false, "ca|t", "at|cat", {"C1|A01|T1", "-|T0|-"}), "\"at\" is shorter than 3 letters"},
    };
    for (auto& c : cases) {
        auto problems = Joined(levelcheck::CheckLevel(c.json, Track::VIP, 0, dict));
        EXPECT_NE(problems.find(c.message), std::string::npos) << c.name << ": got\n" << problems;
    }
    // Set only after the cases above, which ran without a list of common words. With the list in
    // place, the level accepted at the top of this test is refused because of cars.
    dict.common = {"scar"};
    EXPECT_NE(Joined(levelcheck::CheckLevel(Json(false, "ca|s|r", "scar|cars", SCAR_CARS), Track::VIP, 0, dict)).find("\"cars\" is not a common word"),
              std::string::npos);
    // Two equal tiles count as two pieces, so the answer may use both.
    EXPECT_TRUE(levelcheck::SpelledByTiles("abab", {"ab", "ab"}));
    EXPECT_FALSE(levelcheck::SpelledByTiles("abab", {"ab"})) << "a tile is used once";
}

TEST(LevelCheck, BlocklistStartsWithTheGamesBadWords) {
    auto text = eng::Files::ReadFile(fs::path(WV_SOURCE_DIR) / "assets/wordlists/blocklist.txt");
    ASSERT_TRUE(text);
    std::vector<std::string> firstBlock;
    size_t start = 0;
    bool inFirst = false;
    // Collects the lines of the first block: comment lines ahead of it are skipped, and the first
    // comment line after it ends the loop. A blank line would be taken as an empty word and make
    // the comparison fail.
    while (start < text->size()) {
        size_t end = text->find('\n', start);
        // A last line without a newline still counts. The next start then lies past the end and
        // stops the loop.
        if (end == std::string::npos) end = text->size();
        std::string line = text->substr(start, end - start);
        start = end + 1;
        if (line.rfind('#', 0) == 0) {
            if (inFirst) break;
            continue;
        }
        inFirst = true;
        firstBlock.push_back(line);
    }
    // Compares order as well as content, so a bad word added to the game must be added at the same
    // place in the file.
    EXPECT_EQ(firstBlock, LevelGrid::Split(Const::BAD_WORD, '|'));
}

// Main and VIP levels are addressed as 15 subworlds of 10 levels per world. Index 1413 is 9 * 150
// + 63, and 63 gives subworld 6, level 3. Index 4649 is 30 * 150 + 149, hence subworld 14, level
// 9. Daily levels are not divided: the index itself is the level number.
TEST(LevelCheck, PathsFollowTheLevelAddress) {
    EXPECT_EQ(levelcheck::LevelPath(Track::MAIN, 0), "English/World_0/SubWorld_0/Level_0");
    EXPECT_EQ(levelcheck::LevelPath(Track::MAIN, 1413), "English/World_9/SubWorld_6/Level_3");
    EXPECT_EQ(levelcheck::LevelPath(Track::MAIN, 24150), "English/World_161/SubWorld_0/Level_0");
    EXPECT_EQ(levelcheck::LevelPath(Track::DAILY, 3865), "DailyPuzzle/World_0/SubWorld_0/Level_3865");
    EXPECT_EQ(levelcheck::LevelPath(Track::VIP, 4649), "VipPuzzle/World_30/SubWorld_14/Level_9");
}

const std::string TOOL = WV_BINARY_DIR "/tools/levels/wordvesko-levels";

TEST(LevelsTool, ShippedLevelsAndQuestionsPassTheCheck) {
    auto r = RunTool(TOOL + " check");
    // The output is cut to 4000 characters, so a check that fails on many levels does not flood
    // the test log.
    EXPECT_EQ(r.exitCode, 0) << r.output.substr(0, 4000);
    EXPECT_NE(r.output.find("checked 24151 main, 3866 daily and 4650 VIP levels"), std::string::npos) << r.output;
    // The colon and space before the number matter: without them, a count such as 10 invalid would
    // match too.
    EXPECT_NE(r.output.find(": 0 invalid; repeated answer sets 0"), std::string::npos) << r.output;
    EXPECT_NE(r.output.find("word-spelling questions: 0 problems"), std::string::npos) << r.output;
}

TEST(LevelsTool, DumpPrintsLevelOne) {
    auto r = RunTool(TOOL + " dump English/World_0/SubWorld_0/Level_0");
    ASSERT_EQ(r.exitCode, 0) << r.output;
    auto shipped = eng::Files::ReadFile(fs::path(WV_SOURCE_DIR) / "assets/levels/English/World_0.jsonl");
    ASSERT_TRUE(shipped);
    auto first = GameLevel::FromJson(shipped->substr(0, shipped->find('\n')));
    // Both sides are parsed before they are compared, so the dump may lay out its JSON differently
    // from the pack.
    auto dumped = GameLevel::FromJson(r.output);
    ASSERT_TRUE(first && dumped) << r.output;
    EXPECT_EQ(*dumped, *first);

    // A subworld ends at Level_9, so this address has no level. That gives exit code 1, whereas an
    // unknown command gives 2.
    auto missing = RunTool(TOOL + " dump English/World_0/SubWorld_0/Level_10");
    EXPECT_EQ(missing.exitCode, 1);
    EXPECT_NE(missing.output.find("no level at English/World_0/SubWorld_0/Level_10"), std::string::npos);
    EXPECT_EQ(RunTool(TOOL + " frobnicate").exitCode, 2);
}

// The pack has three lines but --main asks for four levels, so the last is reported as missing.
// The third level has another wheel than the first, tac instead of atc, yet is refused because its
// answers are the same.
TEST(LevelsTool, CheckRejectsABrokenPackAndNamesTheLevel) {
    fs::path root = fs::temp_directory_path() / ("wv_levels_fixture_" + std::to_string(getpid()));
    fs::create_directories(root / "levels/English");
    fs::create_directories(root / "levels/DailyPuzzle");
    std::ofstream(root / "levels/English/World_0.jsonl")
        << Json(false, "atc", "act|cat", {"C1|-|-", "A01|C0|T0", "T1|-|-"}) << "\n"
        << Json(false, "tae", "ate|eat", {"E1|-|-", "A01|T0|E0", "T1"}) << "\n"   // unequal rows
        << Json(false, "tac", "act|cat", {"C1|-|-", "A01|C0|T0", "T1|-|-"}) << "\n";  // level 1's answers again
    auto r = RunTool(TOOL + " --assets " + Quote(root.string()) + " check --main 4 --daily 0 --vip 0 --no-quiz");
    EXPECT_EQ(r.exitCode, 1) << r.output;
    EXPECT_NE(r.output.find("English/World_0/SubWorld_0/Level_1: grid rows have unequal token counts"), std::string::npos) << r.output;
    EXPECT_NE(r.output.find("English/World_0/SubWorld_0/Level_2: same answer set as English/World_0/SubWorld_0/Level_0"),
              std::string::npos)
        << r.output;
    EXPECT_NE(r.output.find("English/World_0/SubWorld_0/Level_3: missing level asset"), std::string::npos) << r.output;
    // The colon limits the search to problems reported for Level_0 itself, since the message for
    // Level_2 also names that level.
    EXPECT_EQ(r.output.find("Level_0:"), std::string::npos) << r.output;
    EXPECT_NE(r.output.find("3 invalid"), std::string::npos) << r.output;
    fs::remove_all(root);
}

TEST(LevelsTool, StatsShowTheRamp) {
    auto r = RunTool(TOOL + " stats");
    ASSERT_EQ(r.exitCode, 0) << r.output;
    EXPECT_NE(r.output.find("L1-10"), std::string::npos);
    EXPECT_NE(r.output.find("World_161"), std::string::npos);
    EXPECT_NE(r.output.find("DailyPuzzle    3866"), std::string::npos) << r.output;
    EXPECT_NE(r.output.find("Vip_World_30"), std::string::npos) << r.output;
    // Agrees with the checker's rule that a VIP wheel without a multi-letter tile is a problem.
    EXPECT_NE(r.output.find("VIP tiles: 4650 levels; with a multi-letter tile 4650 (100.0%)"), std::string::npos) << r.output;
}

// A VIP level with the answers of a main level is a copy, named with the level it copies.
TEST(LevelsTool, CheckRejectsAVipCopyOfAMainLevel) {
    fs::path root = fs::temp_directory_path() / ("wv_vip_fixture_" + std::to_string(getpid()));
    fs::create_directories(root / "levels/English");
    fs::create_directories(root / "levels/VipPuzzle");
    std::ofstream(root / "levels/English/World_0.jsonl") << Json(false, "atc", "act|cat", {"C1|-|-", "A01|C0|T0", "T1|-|-"}) << "\n";
    // The wheel differs from the main level's, at|c against atc, so the copy is recognised by its
    // answers.
    std::ofstream(root / "levels/VipPuzzle/World_0.jsonl") << Json(false, "at|c", "act|cat", {"C1|-|-", "A01|C0|T0", "T1|-|-"}) << "\n";
    auto r = RunTool(TOOL + " --assets " + Quote(root.string()) + " check --main 1 --daily 0 --vip 1 --no-quiz");
    EXPECT_EQ(r.exitCode, 1) << r.output;
    EXPECT_NE(r.output.find("VipPuzzle/World_0/SubWorld_0/Level_0: copy of English/World_0/SubWorld_0/Level_0"), std::string::npos)
        << r.output;
    fs::remove_all(root);
}

// From the fresh day on a daily puzzle with a main level's answers replays a level the player
// knows, and is refused; the days before keep theirs.
TEST(LevelsTool, CheckRejectsADailyPuzzleThatReplaysAMainLevelFromTheFreshDay) {
    const int fresh = levelcheck::DailyFreshFrom();
    // The messages below name levels 724 and 725 outright, so the test stops here if the fresh day
    // moves. Index 725 is 365 days of 2025 plus 360 of 2026, counted from 2025-01-01 as index 0.
    ASSERT_EQ(fresh, 725) << "2026-12-27 is the 726th day of the daily calendar";
    fs::path root = fs::temp_directory_path() / ("wv_daily_fixture_" + std::to_string(getpid()));
    fs::create_directories(root / "levels/English");
    fs::create_directories(root / "levels/DailyPuzzle");
    // Three lines with cells of their own: a sound daily level, and a sound first main level.
    std::string level = Json(false, "tcae", "cat|act|tea", {"C0|A01|T0|-", "-|C1|-|-", "-|T12|E2|A2"});
    std::ofstream(root / "levels/English/World_0.jsonl") << level << "\n";
    // Writes 727 copies of the level, 150 to a pack: Levels_0 to Levels_3 are full and Levels_4
    // gets the remaining 127. The two levels past the boundary, 725 and 726, are the ones that
    // must fail.
    for (int k = 0; k * 150 < fresh + 2; ++k) {
        std::ofstream pack(root / "levels/DailyPuzzle" / ("Levels_" + std::to_string(k) + ".jsonl"));
        for (int i = k * 150; i < std::min(fresh + 2, (k + 1) * 150); ++i) pack << level << "\n";
    }
    auto r = RunTool(TOOL + " --assets " + Quote(root.string()) + " check --main 1 --daily " + std::to_string(fresh + 2) +
                     " --vip 0 --no-quiz");
    EXPECT_EQ(r.exitCode, 1) << r.output;
    EXPECT_NE(r.output.find("DailyPuzzle/World_0/SubWorld_0/Level_725: replays English/World_0/SubWorld_0/Level_0 (same answer set)"),
              std::string::npos)
        << r.output;
    EXPECT_EQ(r.output.find("Level_724: replays"), std::string::npos) << r.output;
    // The daily levels also equal one another, but that is not counted: the total stays at the two
    // that replay the main level.
    EXPECT_NE(r.output.find(": 2 invalid"), std::string::npos) << r.output;
    fs::remove_all(root);
}

}  // namespace
