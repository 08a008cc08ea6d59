// The gameplay scene driven through the game binary: levels chain on one controller, and a
// dictionary word that is no answer becomes the first extra word (the tree dump's fields tell).
#include <gtest/gtest.h>

#include "e2e/GameRun.h"

using e2e::FindNode;
using e2e::GameRun;
using e2e::RunGame;
using e2e::TempDir;

namespace {

std::string TextAt(const nlohmann::json& tree, const std::string& path) {
    const nlohmann::json* n = FindNode(tree, path);
    return n ? n->value("text", "<no text>") : "<no node>";
}

nlohmann::json DumpAfterScript(const std::string& dir, const std::string& script) {
    e2e::WriteText(dir + "/script.txt", script);
    GameRun r = RunGame("--headless --dump-tree --script " + dir + "/script.txt --data-dir " + dir);
    EXPECT_EQ(r.exitCode, 0);
    return nlohmann::json::parse(r.out, nullptr, false);
}

// A new player goes from loading straight into play; level 1's wheel holds A, T and C, level 2's
// A, E and T.
constexpr const char* kOpenPlay = "wait-node MainController\nwait 1\n";
constexpr const char* kSolveLevelOne =
    "drag-word CAT\nwait 1.5\ndrag-word ACT\n"
    // The end-of-level dialog: its continue control starts the next level.
    "tap-text \"LEVEL 2\"\nwait 2\n";
constexpr const char* kSwipeTea = "drag-word TEA\nwait 3\n";

}  // namespace

TEST(PlayScene, TheNextLevelIsSetUpOnTheSameController) {
    auto dir = TempDir("play");
    nlohmann::json tree = DumpAfterScript(dir, std::string(kOpenPlay) + kSolveLevelOne);
    EXPECT_EQ(TextAt(tree, "Header/Level"), "Level 2");
    const nlohmann::json* mc = FindNode(tree, "MainController");
    ASSERT_NE(mc, nullptr);
    EXPECT_EQ(mc->value("levelsWon", -1), 1) << "no scene reload between the levels";
}

TEST(PlayScene, ADictionaryWordThatIsNoAnswerIsCollectedAndItsGuideOpens) {
    auto dir = TempDir("play-extra");
    nlohmann::json tree = DumpAfterScript(dir, std::string(kOpenPlay) + kSolveLevelOne + kSwipeTea);
    const nlohmann::json* extra = FindNode(tree, "PlayUI");
    ASSERT_NE(extra, nullptr);
    EXPECT_EQ(extra->value("collected", -1), 1);
    const nlohmann::json* button = FindNode(tree, "GameCanvas/SideBlocks/LeftBlock/ExtraWordButton");
    ASSERT_NE(button, nullptr) << "the button appears with the first extra word";
    const nlohmann::json* ring = FindNode(tree, "GameCanvas/SideBlocks/LeftBlock/ExtraWordButton/Ring");
    ASSERT_NE(ring, nullptr);
    EXPECT_NEAR(ring->value("fillAmount", -1.f), 0.1f, 1e-3f);
    EXPECT_NE(FindNode(tree, "Overlay/ExtrawordDialogSuggest"), nullptr) << "the one-time guide";
    // Found again once the guide is closed: not collected twice, the bubble says so.
    nlohmann::json again =
        DumpAfterScript(TempDir("play-extra2"), std::string(kOpenPlay) + kSolveLevelOne + kSwipeTea + "tap-node ExtrawordDialogSuggest\nwait 1\n" + kSwipeTea);
    const nlohmann::json* extra2 = FindNode(again, "PlayUI");
    ASSERT_NE(extra2, nullptr);
    EXPECT_EQ(extra2->value("collected", -1), 1);
    EXPECT_EQ(TextAt(again, "PlayUI/ExistMessage/Text"), "TEA");
}
