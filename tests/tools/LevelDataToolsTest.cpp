// The level-data developer tools and the physics toy: what they compute and the files they write.
#include <gtest/gtest.h>

#include <filesystem>
#include <cmath>
#include <fstream>

#include "ToolRun.h"
#include "engine/Engine.h"
#include "engine/Files.h"
#include "engine/Resources.h"
#include "puzzle/LevelPacks.h"
#include "tools/levels/LevelDataTools.h"
#include "tools/physic/TestPhysic.h"

namespace {

namespace fs = std::filesystem;

// Gives an empty directory, removing leftovers from an earlier process with the same id. The
// caller deletes it at the end.
fs::path Scratch(const std::string& name) {
    fs::path p = fs::temp_directory_path() / ("wv_" + name + "_" + std::to_string(getpid()));
    fs::remove_all(p);
    fs::create_directories(p);
    return p;
}

// Scores add up level by level, the given one included. A level in chapter n is worth 10 + n
// points and a chapter has 10 levels, so chapters 0 to 14 give 10 * (150 + 105) = 2550.
TEST(LevelDataTools, LogLevelGivesAddressesAndScores) {
    EXPECT_EQ(LogLevel::ScoreUser(1, 0, 0), 2575) << "level 151: 2550 for chapters 0 to 14, 25 for its first level";
    EXPECT_EQ(LogLevel::ScoreUser(0, 0, 0), 10);
    EXPECT_EQ(LogLevel::ScoreUser(0, 1, 2), 100 + 3 * 11) << "chapter 0 whole, then 3 levels worth 11";
    LogLevel log;
    // Levels are entered counting from one and printed counting from zero: 151 becomes 150, which
    // is world 1, subworld 0, level 0.
    log.level = {151, 50};
    EXPECT_EQ(log.Lines(),
              "   LEVELINPUT -  150   WORD_   1   SUBWORD_   0   LEVEL_   0\n"
              "   LEVELINPUT -  49   WORD_   0   SUBWORD_   4   LEVEL_   9\n");
    // Lines() also fills scoreLevel while it builds the text, so it has to run before this check.
    EXPECT_EQ(log.scoreLevel, (std::vector<int>{2575, LogLevel::ScoreUser(0, 4, 9)}));
}

TEST(LevelDataTools, AnalyticsSharesAreTheEntriesAtOrAboveEachLevel) {
    AnalyticsDataLevel a;
    // The outer blanks are trimmed, then spaces, bars and commas separate. The comma followed by a
    // space leaves an empty fifth piece, so level 0 gets 4 / 5 = 0.8.
    a.dataInDynamo = " 0 5|3, 7 ";
    a.levelStart = 0;
    a.levelEnd = 0;
    EXPECT_EQ(a.Title(), "Level 0");
    EXPECT_EQ(a.FactoryData(), "0.8") << "a blank piece counts among all pieces but is at no level";
    a.dataInDynamo = "1 2 3 4";
    a.levelStart = 2;
    a.levelEnd = 5;
    EXPECT_EQ(a.Title(), "Level 2 ,Level 3 ,Level 4 ,Level 5");
    // Of the four entries, three are at least 2, two at least 3, one at least 4 and none reaches
    // 5.
    EXPECT_EQ(a.FactoryData(), "0.75, 0.5, 0.25, 0");

    AnalyticsDataLevel builtIn;
    EXPECT_EQ(std::count(builtIn.dataInDynamo.begin(), builtIn.dataInDynamo.end(), ' '), 40852);
    builtIn.root = Scratch("analytics");
    builtIn.levelStart = builtIn.levelEnd = 0;
    auto file = builtIn.Export();
    ASSERT_TRUE(file);
    EXPECT_EQ(*file, builtIn.root / "Assets/Resources/LV0to0.csv");
    EXPECT_EQ(eng::Files::ReadFile(*file), "Level 0\n1") << "every entry is at least level 0";
    fs::remove_all(builtIn.root);
}

TEST(LevelDataTools, CheckDataSortsAnswersAndSkipsMissingLevels) {
    // Shorter answers come first and equal lengths keep their input order, so tame stays ahead of
    // meat and team. The at in "meat at" does not appear a second time.
    EXPECT_EQ(CheckData::SortDataAnswerByLetter(" tame|at|meat at|team|mat "), "at|mat|tame|meat|team");
    fs::path root = Scratch("checkdata");
    fs::create_directories(root / "levels/English");
    // The blank second line holds the place of Level_1, so the third line is still Level_2.
    // Level_3 lies past the end of the pack. Both are passed over without a callback.
    std::ofstream(root / "levels/English/World_0.jsonl")
        << R"({"isV2":false,"word":"tac","answers":"cat|at|act","dataGrid":["C0"]})" << "\n\n"
        << R"({"isV2":false,"word":"ate","answers":"tea|eat|at","dataGrid":["T0"]})" << "\n";
    // Resource roots, providers and the pack cache are shared by the whole process. The cache is
    // cleared here so that no pack loaded earlier hides the fixture, and again at the end so that
    // no later test reads fixture levels.
    auto saved = eng::Resources::Roots();
    eng::Resources::Roots() = {root};
    LevelPacks::ClearCache();
    LevelPacks::Register();
    CheckData c;
    c.wordMax = 2;  // world 1 has no pack at all
    c.subWordMax = 1;
    c.levelMax = 4;
    std::vector<std::string> seen;
    c.ExportData([&](const std::string& path, const std::string& sorted) { seen.push_back(path + " " + sorted); });
    EXPECT_EQ(seen, (std::vector<std::string>{"English/World_0/SubWorld_0/Level_0 at|cat|act",
                                              "English/World_0/SubWorld_0/Level_2 at|tea|eat"}));
    eng::Resources::Roots() = saved;
    eng::Resources::ClearProviders();
    LevelPacks::ClearCache();
    fs::remove_all(root);
}

TEST(LevelDataTools, TheToolWritesItsFiles) {
    fs::path out = Scratch("devtools");
    const std::string tool = WV_BINARY_DIR "/tools/levels/wordvesko-levels";
    auto log = RunTool(tool + " loglevel --out " + Quote(out.string()));
    ASSERT_EQ(log.exitCode, 0) << log.output;
    auto text = eng::Files::ReadFile(out / "Assets/LogData/DATA_LEVEL_LOG.txt");
    ASSERT_TRUE(text);
    // One line for each level in the tool's default list.
    EXPECT_EQ(std::count(text->begin(), text->end(), '\n'), 20);
    EXPECT_NE(log.output.find("Write File OKE"), std::string::npos) << log.output;
    auto csv = RunTool(tool + " analytics --start 1 --end 3 --out " + Quote(out.string()));
    ASSERT_EQ(csv.exitCode, 0) << csv.output;
    EXPECT_TRUE(fs::exists(out / "Assets/Resources/LV1to3.csv"));
    // A range that ends before it starts is refused with exit code 2.
    EXPECT_EQ(RunTool(tool + " analytics --start 3 --end 1").exitCode, 2);
    auto sorted = RunTool(tool + " checkdata --worlds 1 --subworlds 1 --levels 2");
    ASSERT_EQ(sorted.exitCode, 0) << sorted.output;
    EXPECT_NE(sorted.output.find("checkdata: 2 levels"), std::string::npos) << sorted.output;
    EXPECT_NE(sorted.output.find("-------------------End Export data------------"), std::string::npos) << sorted.output;
    fs::remove_all(out);
}

// The toy body turns toward its target and pushes itself there.
TEST(PhysicToy, TheBodySteersToItsTarget) {
    auto root = eng::Node::CreateDetached("TestPhysic");
    root->AddComponent<PhysicsWorld2D>();
    eng::Node* target = eng::Node::Create("Target", root.get());
    target->SetPosition({3, 2, 0});
    eng::Node* body = eng::Node::Create("Body", root.get());
    auto* rb = body->AddComponent<Rigidbody2D>();
    auto* toy = body->AddComponent<TestPhysic>();
    toy->trans1 = target->handle();
    toy->myBody = eng::HandleOf(rb);
    // The engine takes ownership of the tree here. The raw pointers to body and target stay usable
    // because the nodes live on inside it.
    eng::Engine::Instance().AddRoot(std::move(root));
    eng::Engine::Instance().StepFrames(2);
    // atan2(2, 3) is about 33.7 degrees. At rotation 0 the up axis already points at 90 degrees,
    // so the body must stand at about -56.3.
    EXPECT_NEAR(body->rotation(), std::atan2(2.f, 3.f) * 57.29578f - 90.f, 0.1f) << "its up points at the target";
    // Keeps the smallest distance over 900 frames, so the body may overshoot the target and still
    // pass.
    float closest = 1e9f;
    for (int f = 0; f < 900; ++f) {
        eng::Engine::Instance().StepFrames(1);
        closest = std::min(closest, eng::Vec2::Distance(body->position().xy(), {3, 2}));
    }
    EXPECT_LT(closest, 0.1f);
    eng::Engine::Reset();
}

}  // namespace
