// The demo scene and the SDL backend, driven through the game binary.
#include <gtest/gtest.h>

#include "e2e/GameRun.h"

using e2e::FindNode;
using e2e::GameRun;
using e2e::PngSize;
using e2e::RunGame;
using e2e::TempDir;

namespace {
// The button sits at canvas (0, -70): screen (360, 640 + 70 * 720 / 640).
constexpr const char* kTapButton = "wait 1\ntap 360 719\nframes 5\n";

// Plays short input scripts into the game binary and checks the node tree it dumps or the PNG it
// writes. DumpAfterScript runs a script and returns the parsed tree; TextAt and FindNode then look
// nodes up by path. TextAt gives different placeholders for a missing node and a node without
// text, so a failed comparison shows which it was. Each run is a new process, so a script has to
// repeat the steps that lead to the state it checks. Taps are in screen pixels, at 720 / 640 =
// 1.125 pixels per canvas unit.
std::string TextAt(const nlohmann::json& tree, const std::string& path) {
    const nlohmann::json* n = FindNode(tree, path);
    return n ? n->value("text", "<no text>") : "<no node>";
}

// Overwrites script.txt on each call, so a test can run several scripts in one directory. A bad
// exit code is recorded without stopping, and output that does not parse comes back as a discarded
// value.
nlohmann::json DumpAfterScript(const std::string& dir, const std::string& script) {
    e2e::WriteText(dir + "/script.txt", script);
    GameRun r = RunGame("--headless --dump-tree --script " + dir + "/script.txt --data-dir " + dir);
    EXPECT_EQ(r.exitCode, 0);
    return nlohmann::json::parse(r.out, nullptr, false);
}
}  // namespace

TEST(DemoScene, HeadlessScreenshotIsAFullFramePng) {
    auto dir = TempDir("shot");
    std::string shot = dir + "/shot.png";
    ASSERT_EQ(RunGame("--headless --frames 120 --screenshot " + shot + " --data-dir " + dir).exitCode, 0);
    EXPECT_EQ(PngSize(shot), std::make_pair(720, 1280));
}

TEST(DemoScene, ScriptedTapChangesTheButtonLabelAndCounter) {
    auto dir = TempDir("tap");
    // A run without the tap sets the baseline, so the changed texts below can only come from the
    // tap.
    nlohmann::json untouched = DumpAfterScript(dir, "wait 1\nframes 5\n");
    EXPECT_EQ(TextAt(untouched, "Canvas/Panel/Button/Label"), "Tap me");
    EXPECT_EQ(TextAt(untouched, "Canvas/Panel/Counter"), "Taps: 0");

    nlohmann::json tapped = DumpAfterScript(dir, kTapButton);
    EXPECT_EQ(TextAt(tapped, "Canvas/Panel/Button/Label"), "Merci !");
    EXPECT_EQ(TextAt(tapped, "Canvas/Panel/Counter"), "Taps: 1");
    // The fallback -1 tells a missing "taps" field from a count of zero.
    EXPECT_EQ(FindNode(tapped, "Canvas")->value("taps", -1), 1);
}

TEST(DemoScene, TapBesideTheButtonDoesNothing) {
    auto dir = TempDir("miss");
    // Same height as the button but 320 pixels to the left of its centre, so only the horizontal
    // position makes it miss.
    nlohmann::json tree = DumpAfterScript(dir, "wait 1\ntap 40 719\nframes 5\n");
    EXPECT_EQ(TextAt(tree, "Canvas/Panel/Button/Label"), "Tap me");
}

TEST(DemoScene, PanelPopsInFromNothing) {
    auto dir = TempDir("pop");
    // Before the pop the panel has no size on screen; once it is done it has its full size.
    auto panelWidth = [&](const char* script) {
        nlohmann::json tree = DumpAfterScript(dir, script);
        const nlohmann::json* p = FindNode(tree, "Canvas/Panel");
        return p ? (*p)["rect"][2].get<float>() : -1.f;
    };
    EXPECT_LT(panelWidth("frames 2\n"), 1.f);
    // The full panel is 560 canvas units wide, which is 560 * 1.125 = 630 pixels; one pixel of
    // rounding is allowed.
    EXPECT_NEAR(panelWidth("frames 60\n"), 560 * 720 / 640.f, 1);
}

TEST(Backend, ScriptShotAndSizeOptionShapeThePng) {
    auto dir = TempDir("size");
    std::string shot = dir + "/mid.png";
    // The picture is asked for by the script, after 30 frames and with 5 still to run, so it does
    // not depend on the --screenshot option.
    e2e::WriteText(dir + "/script.txt", "frames 30\nshot " + shot + "\nframes 5\n");
    ASSERT_EQ(RunGame("--headless --size 480x800 --script " + dir + "/script.txt --data-dir " + dir).exitCode, 0);
    EXPECT_EQ(PngSize(shot), std::make_pair(480, 800));
}

// Windowed mode under SDL's offscreen video driver: a real window, renderer and event loop.
TEST(Backend, WindowedRunDrawsAndShoots) {
    auto dir = TempDir("window");
    std::string shot = dir + "/window.png";
    // There is no --headless here. The environment settings let the windowed path run on a machine
    // without a screen or sound device.
    GameRun r = RunGame("--frames 20 --screenshot " + shot + " --data-dir " + dir,
                        "SDL_VIDEODRIVER=offscreen SDL_AUDIODRIVER=dummy");
    ASSERT_EQ(r.exitCode, 0);
    EXPECT_EQ(PngSize(shot), std::make_pair(720, 1280));
}

TEST(Backend, NoDisplayFailsWithOneLineThatSuggestsHeadless) {
    auto dir = TempDir("nodisplay");
    // The driver name does not exist, so SDL cannot start its video. Standard error is kept
    // because the message is checked below.
    GameRun r = RunGame("--frames 5 --data-dir " + dir, "SDL_VIDEODRIVER=no-such-driver", /*keepErr*/ true);
    EXPECT_EQ(r.exitCode, 1);
    // One newline means exactly one line, so extra messages would fail the test as well.
    EXPECT_EQ(std::count(r.err.begin(), r.err.end(), '\n'), 1) << r.err;
    EXPECT_NE(r.err.find("--headless"), std::string::npos) << r.err;
}

TEST(DemoScene, DialogButtonOpensADialogOverTheDimLayerAndEscapeClosesIt) {
    auto dir = TempDir("dialog");
    // The "Dialog" button sits at canvas (220, 470), 150 x 64: screen (607, 111).
    std::string shot = dir + "/dialog.png";
    // The tap point follows from the scale: 360 + 220 * 1.125 = 607.5 across and 640 - 470 * 1.125
    // = 111.25 down, both cut to whole pixels. Canvas y grows upwards, hence the minus.
    nlohmann::json open = DumpAfterScript(dir, "wait 1\ntap 607 111\nwait 1\nshot " + shot + "\n");
    EXPECT_EQ(PngSize(shot), std::make_pair(720, 1280));
    const nlohmann::json* dialog = FindNode(open, "OkDialog");
    ASSERT_NE(dialog, nullptr) << "the dialog is a root of its own";
    EXPECT_TRUE((*dialog)["active"].get<bool>());
    // The dump holds the raw text, so the colour tags are part of the expected string.
    EXPECT_EQ(TextAt(open, "OkDialog/Panel/Title"), "Très <color=yellow>bien</color> !");
    ASSERT_NE(FindNode(open, "AppLayer/DialogOverlay/Dim"), nullptr);

    // Opens the dialog again in a new run before pressing Escape. The last wait gives it time to
    // close and leave the tree.
    nlohmann::json closed = DumpAfterScript(dir, "wait 1\ntap 607 111\nwait 1\nkey escape\nwait 1\n");
    EXPECT_EQ(FindNode(closed, "OkDialog"), nullptr) << "the back key closed and removed it";
}
