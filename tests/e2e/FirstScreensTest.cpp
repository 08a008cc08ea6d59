// The first screens and the SDL backend, driven through the game binary: what a scenario script
// cannot check (PNG sizes, the developer panel's taps, text prefixes). The player stories of
// these screens are in tests/scenarios.
#include <gtest/gtest.h>

#include "e2e/GameRun.h"

using e2e::FindNode;
using e2e::GameRun;
using e2e::PngSize;
using e2e::ReturningPlayer;
using e2e::RunGame;
using e2e::TempDir;

namespace {
// Canvas (640 x 1136, following the height) to screen pixels of the default 720 x 1280 window.
constexpr float kScale = 1280.f / 1136.f;
std::string At(float cx, float cy) {
    return std::to_string(int(360 + cx * kScale)) + " " + std::to_string(int(640 - cy * kScale));
}
const std::string kSettings = At(-245, 505);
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

}  // namespace

TEST(FirstScreens, HomeShowsAQuoteWithItsAuthor) {
    auto dir = ReturningPlayer("home");
    nlohmann::json home = DumpAfterScript(dir, kPastHome);
    ASSERT_TRUE(HasRoot(home, "HomeCanvas"));
    EXPECT_NE(TextAt(home, "HomeCanvas/MiddleUI/Quotes/Author").rfind("- ", 0), std::string::npos);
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
    GameRun r = RunGame("--size 720x1280 --frames 20 --screenshot " + shot + " --data-dir " + dir,
                        "SDL_VIDEODRIVER=offscreen SDL_AUDIODRIVER=dummy");
    ASSERT_EQ(r.exitCode, 0);
    EXPECT_EQ(PngSize(shot), std::make_pair(720, 1280));
}

// The window's first frame does not wait for the sound device: it opens as the second frame
// starts, and the music the game started plays on it.
TEST(Backend, TheSoundDeviceOpensAfterTheFirstFrameAndTheMusicPlaysOnIt) {
    const std::string env = "SDL_VIDEODRIVER=offscreen SDL_RENDER_DRIVER=software SDL_AUDIODRIVER=dummy WV_LOG=debug";
    GameRun first = RunGame("--size 720x1280 --frames 1 --data-dir " + TempDir("sound1"), env, /*keepErr*/ true);
    ASSERT_EQ(first.exitCode, 0) << first.err;
    EXPECT_EQ(first.err.find("[Audio] sound through"), std::string::npos) << first.err;
    // A new player goes straight into the first level, whose music starts with it.
    const auto dir = TempDir("sound2");
    e2e::WriteText(dir + "/level.scn", "wait-node Header/Level 30\nwait 1\n");
    GameRun on = RunGame("--size 720x1280 --script " + dir + "/level.scn --data-dir " + dir, env, /*keepErr*/ true);
    ASSERT_EQ(on.exitCode, 0) << on.err;
    EXPECT_NE(on.err.find("[Audio] sound through SDL_mixer (dummy)"), std::string::npos) << on.err;
    EXPECT_NE(on.err.find("[Audio] loop sounds/music_"), std::string::npos) << on.err;
}

TEST(Backend, NoDisplayFailsWithOneLineThatSuggestsHeadless) {
    auto dir = TempDir("nodisplay");
    GameRun r = RunGame("--frames 5 --data-dir " + dir, "SDL_VIDEODRIVER=no-such-driver", /*keepErr*/ true);
    EXPECT_EQ(r.exitCode, 1);
    EXPECT_EQ(std::count(r.err.begin(), r.err.end(), '\n'), 1) << r.err;
    EXPECT_NE(r.err.find("--headless"), std::string::npos) << r.err;
}

// In a window wider than a phone the screen keeps its portrait shape in the middle; the dialog's
// dim darkens the whole window and the settings panel stays on the portrait screen.
TEST(FirstScreens, AWideWindowIsDimmedEdgeToEdgeBehindADialog) {
    auto dir = ReturningPlayer("wide");
    e2e::WriteText(dir + "/script.txt", std::string(kPastHome) + "tap-node SettingButton\nwait 1\n");
    GameRun r = RunGame("--headless --size 1280x720 --dump-tree --script " + dir + "/script.txt --data-dir " + dir);
    ASSERT_EQ(r.exitCode, 0);
    nlohmann::json tree = nlohmann::json::parse(r.out, nullptr, false);
    const nlohmann::json* dim = FindNode(tree, "AppLayer/DialogOverlay/Dim");
    const nlohmann::json* panel = FindNode(tree, "SettingDialog/Panel");
    ASSERT_TRUE(dim && panel);
    EXPECT_EQ((*dim)["rect"], nlohmann::json::array({0, 0, 1280, 720}));
    auto p = (*panel)["rect"];
    EXPECT_GT(p[0].get<float>(), 300);  // in the middle strip, not stretched
    EXPECT_LT(p[0].get<float>() + p[2].get<float>(), 980);
}
