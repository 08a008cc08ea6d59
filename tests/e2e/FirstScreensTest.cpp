// The first screens (loading, home, settings over the dim layer, level select, play) and the SDL
// backend, driven through the game binary.
#include <gtest/gtest.h>

#include "e2e/GameRun.h"

using e2e::FindNode;
using e2e::GameRun;
using e2e::PngSize;
using e2e::RunGame;
using e2e::TempDir;

namespace {
// Canvas (640 x 1136, following the height) to screen pixels of the default 720 x 1280 window.
constexpr float kScale = 1280.f / 1136.f;
std::string At(float cx, float cy) {
    return std::to_string(int(360 + cx * kScale)) + " " + std::to_string(int(640 - cy * kScale));
}
const std::string kSettings = At(-245, 505), kPlay = At(0, -350), kChapters = At(235, 5);
// Long enough for the logo, the bar, the tier wait and the fade.
constexpr const char* kPastLoading = "wait 6\n";
// A returning player also meets the day's reward boxes on home first; the back key closes them.
constexpr const char* kPastHome = "wait 6\nkey escape\nwait 1\n";

std::string TextAt(const nlohmann::json& tree, const std::string& path) {
    const nlohmann::json* n = FindNode(tree, path);
    return n ? n->value("text", "<no text>") : "<no node>";
}

bool HasRoot(const nlohmann::json& tree, const std::string& name) { return FindNode(tree, name) != nullptr; }

nlohmann::json DumpAfterScript(const std::string& dir, const std::string& script) {
    e2e::WriteText(dir + "/script.txt", script);
    GameRun r = RunGame("--headless --dump-tree --script " + dir + "/script.txt --data-dir " + dir);
    EXPECT_EQ(r.exitCode, 0);
    return nlohmann::json::parse(r.out, nullptr, false);
}

// A returning player on level 5 (the stored values go through the game's own cipher).
std::string ReturningPlayer(const char* name) {
    auto dir = TempDir(name);
    std::string tool = std::string(WV_BINARY_DIR) + "/tools/prefs/wordvesko-prefs --data-dir " + dir + " ";
    EXPECT_EQ(std::system((tool + "set-int first_play 1 >/dev/null").c_str()), 0);
    EXPECT_EQ(std::system((tool + "set-int unlocked_level 4 >/dev/null").c_str()), 0);
    return dir;
}
}  // namespace

TEST(FirstScreens, ANewPlayerGoesFromLoadingStraightIntoPlay) {
    auto dir = TempDir("newplayer");
    nlohmann::json early = DumpAfterScript(dir, "wait 0.5\n");
    ASSERT_TRUE(HasRoot(early, "LoadingCanvas"));
    EXPECT_TRUE(FindNode(early, "LoadingCanvas/LogoBlock")) << "the logo shows first";
    nlohmann::json later = DumpAfterScript(TempDir("newplayer2"), kPastLoading);
    EXPECT_FALSE(HasRoot(later, "LoadingCanvas"));
    EXPECT_TRUE(HasRoot(later, "MainController"));
}

TEST(FirstScreens, AReturningPlayerReachesHomeAndPlayStartsTheirLevel) {
    auto dir = ReturningPlayer("home");
    nlohmann::json home = DumpAfterScript(dir, kPastHome);
    ASSERT_TRUE(HasRoot(home, "HomeCanvas"));
    EXPECT_EQ(TextAt(home, "HomeCanvas/BottomUI/PlayButton/Level"), "LEVEL 5");
    EXPECT_NE(TextAt(home, "HomeCanvas/MiddleUI/Quotes/Author").rfind("- ", 0), std::string::npos);

    nlohmann::json play = DumpAfterScript(dir, std::string(kPastHome) + "tap " + kPlay + "\nwait 2\n");
    EXPECT_TRUE(HasRoot(play, "MainController"));
    EXPECT_EQ(TextAt(play, "Header/Level"), "Level 5");
}

TEST(FirstScreens, SettingsOpenOverTheDimLayerAndEscapeClosesThem) {
    auto dir = ReturningPlayer("dialog");
    std::string shot = dir + "/dialog.png";
    nlohmann::json open = DumpAfterScript(dir, std::string(kPastHome) + "tap " + kSettings + "\nwait 1\nshot " + shot + "\n");
    EXPECT_EQ(PngSize(shot), std::make_pair(720, 1280));
    const nlohmann::json* dialog = FindNode(open, "SettingDialog");
    ASSERT_NE(dialog, nullptr) << "the dialog is a root of its own";
    EXPECT_TRUE((*dialog)["active"].get<bool>());
    EXPECT_EQ(TextAt(open, "SettingDialog/Panel/Title"), "Settings");
    ASSERT_NE(FindNode(open, "AppLayer/DialogOverlay/Dim"), nullptr);

    nlohmann::json closed =
        DumpAfterScript(dir, std::string(kPastHome) + "tap " + kSettings + "\nwait 1\nkey escape\nwait 1\n");
    EXPECT_EQ(FindNode(closed, "SettingDialog"), nullptr) << "the back key closed and removed it";
}

TEST(FirstScreens, ThirtyOneTapsOnTheUserIdAndTheCodeOpenTheDeveloperPanel) {
    auto dir = ReturningPlayer("devpanel");
    std::string script = std::string(kPastHome) + "tap " + kSettings + "\nwait 1\n";
    for (int i = 0; i < 31; ++i) script += "tap " + At(130, -434) + "\nframes 2\n";
    script += "wait 1\ntap " + At(0, 40) + "\n";
    for (char k : std::string("318274")) script += std::string("key ") + k + "\nframes 1\n";
    script += "tap " + At(0, -50) + "\nwait 1\n";
    script += "tap " + At(-40, 20) + "\nwait 1\n";  // the frame-counter switch
    nlohmann::json tree = DumpAfterScript(dir, script);
    EXPECT_NE(TextAt(tree, "FpsCounter/Text").find(" FPS"), std::string::npos);
    const nlohmann::json* content = FindNode(tree, "SettingDialog/LogConfig/DevPanel/ContentPanel");
    ASSERT_NE(content, nullptr);
    EXPECT_NE(TextAt(tree, "SettingDialog/LogConfig/DevPanel/ContentPanel/LogText").find("- Group A/B Test: NONE"),
              std::string::npos);
}

TEST(FirstScreens, RatingFromTheSettingsWithFiveStarsMarksTheGameRated) {
    auto dir = ReturningPlayer("rate");
    std::string open = std::string(kPastHome) + "tap " + kSettings + "\nwait 1\ntap 292 713\nwait 1\n";
    nlohmann::json rate = DumpAfterScript(dir, open);
    ASSERT_NE(FindNode(rate, "RateDialog"), nullptr);
    EXPECT_EQ(FindNode(rate, "RateDialog/Panel/RateButton"), nullptr) << "hidden until a star is chosen";

    nlohmann::json rated = DumpAfterScript(dir, open + "tap " + At(184, -30) + "\nframes 5\ntap " + At(0, -180) + "\nwait 1\n");
    EXPECT_EQ(FindNode(rated, "RateDialog"), nullptr) << "five stars close the dialog";
    std::string tool = std::string(WV_BINARY_DIR) + "/tools/prefs/wordvesko-prefs --data-dir " + dir + " get-int rate_game";
    FILE* p = popen(tool.c_str(), "r");
    char buf[32] = {};
    ASSERT_NE(p, nullptr);
    size_t n = fread(buf, 1, sizeof buf - 1, p);
    pclose(p);
    EXPECT_EQ(std::string(buf, n).substr(0, 1), "1");
}

TEST(FirstScreens, ChaptersOpenTheLevelSelectOnThePlayersChapter) {
    auto dir = ReturningPlayer("select");
    nlohmann::json select = DumpAfterScript(dir, std::string(kPastHome) + "tap " + kChapters + "\nwait 2\n");
    ASSERT_TRUE(HasRoot(select, "SelectLevelCanvas"));
    EXPECT_EQ(TextAt(select, "SelectLevelCanvas/Top/ChapterText"), "Chapter 1");
    // Level 3's button, below the player's marker on level 5.
    nlohmann::json play = DumpAfterScript(dir, std::string(kPastHome) + "tap " + kChapters + "\nwait 2\ntap 546 911\nwait 2\n");
    EXPECT_EQ(TextAt(play, "Header/Level"), "Level 3");
}

TEST(FirstScreens, HeadlessScreenshotIsAFullFramePng) {
    auto dir = TempDir("shot");
    std::string shot = dir + "/shot.png";
    ASSERT_EQ(RunGame("--headless --frames 120 --screenshot " + shot + " --data-dir " + dir).exitCode, 0);
    EXPECT_EQ(PngSize(shot), std::make_pair(720, 1280));
}

TEST(Backend, ScriptShotAndSizeOptionShapeThePng) {
    auto dir = TempDir("size");
    std::string shot = dir + "/mid.png";
    e2e::WriteText(dir + "/script.txt", "frames 30\nshot " + shot + "\nframes 5\n");
    ASSERT_EQ(RunGame("--headless --size 480x800 --script " + dir + "/script.txt --data-dir " + dir).exitCode, 0);
    EXPECT_EQ(PngSize(shot), std::make_pair(480, 800));
}

// Windowed mode under SDL's offscreen video driver: a real window, renderer and event loop.
TEST(Backend, WindowedRunDrawsAndShoots) {
    auto dir = TempDir("window");
    std::string shot = dir + "/window.png";
    GameRun r = RunGame("--frames 20 --screenshot " + shot + " --data-dir " + dir,
                        "SDL_VIDEODRIVER=offscreen SDL_AUDIODRIVER=dummy");
    ASSERT_EQ(r.exitCode, 0);
    EXPECT_EQ(PngSize(shot), std::make_pair(720, 1280));
}

TEST(Backend, NoDisplayFailsWithOneLineThatSuggestsHeadless) {
    auto dir = TempDir("nodisplay");
    GameRun r = RunGame("--frames 5 --data-dir " + dir, "SDL_VIDEODRIVER=no-such-driver", /*keepErr*/ true);
    EXPECT_EQ(r.exitCode, 1);
    EXPECT_EQ(std::count(r.err.begin(), r.err.end(), '\n'), 1) << r.err;
    EXPECT_NE(r.err.find("--headless"), std::string::npos) << r.err;
}

TEST(PlayScene, TheFirstLevelSolvedByDraggingLeadsToTheSecond) {
    auto dir = TempDir("play");
    // A new player plays level 1 right after loading; its wheel holds A (top), T (left), C (right).
    const std::string script = std::string(kPastLoading) +
        "press 500 1058\nmove 430 930\nmove 360 815\nmove 290 930\nmove 218 1058\nrelease\nwait 1.5\n"
        "press 360 815\nmove 430 930\nmove 500 1058\nmove 360 1058\nmove 218 1058\nrelease\nwait 5\n";
    nlohmann::json tree = DumpAfterScript(dir, script);
    EXPECT_EQ(TextAt(tree, "Header/Level"), "Level 2");
    // The cursor moved on and was stored: the player now returns home, on level 2.
    nlohmann::json again = DumpAfterScript(dir, kPastLoading);
    EXPECT_EQ(TextAt(again, "HomeCanvas/BottomUI/PlayButton/Level"), "LEVEL 2");
}
