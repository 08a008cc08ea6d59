/*
 * Checks the two text inputs that steer a run: command-line options and scripts. Both parsers
 * report failure through their return value and put the reason in an error string, which for
 * scripts names the line. Tables list accepted and rejected input, with attention to lengths that
 * would keep a run from ending. The last test plays a parsed script against fake callbacks and
 * compares the exact order of inputs and frames.
 */
#include <gtest/gtest.h>

#include "engine/app/Options.h"
#include "engine/app/Script.h"

using eng::AppOptions;

TEST(Options, AcceptedAndRejectedCommandLines) {
    struct Case {
        std::vector<std::string> args;
        bool ok;
    };
    // Numbers must be complete and within range, and an option that takes a value must be given
    // one. A date alone is refused for the clock, although DateTime::Parse accepts it: here the
    // time of day is required.
    const Case cases[] = {
        {{}, true},
        {{"--headless", "--frames", "600", "--data-dir", "/tmp/x"}, true},
        {{"--size", "1080x2400", "--seconds", "2.5"}, true},
        {{"--clock", "2024-03-05 07:08:09", "--dump-tree", "--screenshot", "a.png"}, true},
        {{"--no-such-option"}, false},
        {{"--frames"}, false},
        {{"--frames", "ten"}, false},
        {{"--size", "720"}, false},
        {{"--size", "10x10"}, false},
        {{"--clock", "2024-02-30 00:00:00"}, false},
        {{"--clock", "2023-02-29 00:00:00"}, false},
        {{"--clock", "2024-03-05"}, false},
        {{"--headless", "--autoplay", "60"}, true},
        {{"--autoplay", "0"}, false},
        {{"--autoplay", "many"}, false},
        {{"--autoplay"}, false},
        // A run length that is no finite, non-negative number would never end.
        {{"--seconds", "nan"}, false},
        {{"--seconds", "inf"}, false},
        {{"--seconds", "-2"}, false},
        {{"--frames", "-1"}, false},
    };
    for (auto& c : cases) {
        // Fresh options for each case, so nothing set by one command line can show up in the next.
        AppOptions o;
        std::string err;
        EXPECT_EQ(eng::ParseOptions(c.args, o, err), c.ok) << (c.args.empty() ? "" : c.args[0]);
        if (!c.ok) {
            EXPECT_FALSE(err.empty());
        }
    }
    AppOptions o;
    std::string err;
    ASSERT_TRUE(eng::ParseOptions({"--size", "1080x2400", "--frames", "5"}, o, err));
    EXPECT_EQ(o.width, 1080);
    EXPECT_EQ(o.height, 2400);
    EXPECT_EQ(o.frames, 5);
    EXPECT_FALSE(o.headless);
    // Records whether a size was asked for, which the width and height alone could not tell.
    EXPECT_TRUE(o.sizeGiven);
    AppOptions fitted;
    ASSERT_TRUE(eng::ParseOptions({"--frames", "5"}, fitted, err));
    EXPECT_FALSE(fitted.sizeGiven);  // the window fits the screen instead
}

TEST(Script, ParsesEveryCommandAndNamesTheBadLine) {
    std::string err;
    auto s = eng::ParseScript("# demo\nwait 0.5\nframes 3\npress 10 20\nmove 30 40\nrelease\n\ntap 5 6\nkey escape\n"
                              "shot out.png\n",
                              err);
    ASSERT_TRUE(s) << err;
    // Ten lines give eight commands, because the comment and the blank line are skipped. Indexes
    // below therefore count commands: 3 is the move and 6 the key.
    ASSERT_EQ(s->size(), 8u);
    EXPECT_EQ((*s)[0].kind, eng::ScriptCommand::Wait);
    EXPECT_DOUBLE_EQ((*s)[0].seconds, 0.5);
    EXPECT_EQ((*s)[3].y, 40);
    EXPECT_EQ((*s)[6].text, "escape");
    EXPECT_FALSE(eng::ParseScript("wait 1\njump 3\n", err));
    EXPECT_NE(err.find("line 2"), std::string::npos);
    EXPECT_FALSE(eng::ParseScript("tap 1\n", err));
    // Extra arguments are an error too, not ignored.
    EXPECT_FALSE(eng::ParseScript("release now\n", err));
    for (const char* endless : {"wait inf\n", "wait nan\n", "frames -3\n"})
        EXPECT_FALSE(eng::ParseScript(endless, err)) << endless;
    auto resize = eng::ParseScript("resize 1280x720\n", err);
    ASSERT_TRUE(resize) << err;
    EXPECT_EQ((*resize)[0].kind, eng::ScriptCommand::Resize);
    // A resize reuses the coordinates of the command for width and height.
    EXPECT_EQ((*resize)[0].x, 1280);
    EXPECT_EQ((*resize)[0].y, 720);
    for (const char* bad : {"resize\n", "resize 1280\n", "resize 0x720\n", "resize 1280x720 2\n"})
        EXPECT_FALSE(eng::ParseScript(bad, err)) << bad;
}

TEST(Script, ParsesTheCommandsThatNameWhatIsOnScreen) {
    struct Case {
        const char* line;
        eng::ScriptCommand::Kind kind;
        const char* text;
        const char* text2;
        double seconds;
    };
    using K = eng::ScriptCommand;
    // The rest of the line is one name, spaces included, unless the command takes more. For the
    // waits a final number is the time limit, 10 when absent, so a name that ends in a number
    // needs quotes, as with "Level 2". For expect-text the first word is the node and the rest the
    // text, and quotes keep outer spaces.
    const Case good[] = {
        {"tap-node Panel/Close", K::TapNode, "Panel/Close", "", 0},
        {"tap-node Main Camera", K::TapNode, "Main Camera", "", 0},
        {"tap-text NO THANKS", K::TapText, "NO THANKS", "", 0},
        {"tap-text \"CLAIM 25\"", K::TapText, "CLAIM 25", "", 0},
        {"drag-word CAT", K::DragWord, "CAT", "", 0},
        {"wait-node WinVeskoDialog", K::WaitNode, "WinVeskoDialog", "", 10},
        {"wait-node WinVeskoDialog 4.5", K::WaitNode, "WinVeskoDialog", "", 4.5},
        {"wait-gone \"Level 2\" 3", K::WaitGone, "Level 2", "", 3},
        {"expect-node HomeCanvas", K::ExpectNode, "HomeCanvas", "", 0},
        {"expect-gone SettingDialog", K::ExpectGone, "SettingDialog", "", 0},
        {"expect-text Header/Level Level 2", K::ExpectText, "Header/Level", "Level 2", 0},
        {"expect-text \"Main Camera/Label\" \"  spaced \"", K::ExpectText, "Main Camera/Label", "  spaced ", 0},
        {"expect-layout", K::ExpectLayout, "", "", 0},
        {"expect-layout \"Setting Dialog\"", K::ExpectLayout, "Setting Dialog", "", 0},
        {"expect-translated", K::ExpectTranslated, "", "", 0},
        {"expect-translated ShopDialog", K::ExpectTranslated, "ShopDialog", "", 0},
        {"type hello world", K::Type, "hello world", "", 0},
        {"type-from cloud/outbox Subject: ([0-9]+) is", K::TypeFrom, "cloud/outbox", "Subject: ([0-9]+) is", 0},
        {"type-from \"my mail\" \"code ([0-9]+)\"", K::TypeFrom, "my mail", "code ([0-9]+)", 0},
    };
    for (const Case& c : good) {
        std::string err;
        auto s = eng::ParseScript(std::string("wait 1\n") + c.line + "\n", err);
        ASSERT_TRUE(s) << c.line << ": " << err;
        ASSERT_EQ(s->size(), 2u);
        const auto& cmd = (*s)[1];
        EXPECT_EQ(cmd.kind, c.kind) << c.line;
        EXPECT_EQ(cmd.text, c.text) << c.line;
        EXPECT_EQ(cmd.text2, c.text2) << c.line;
        // Commands without a time have 0 in the table, and their seconds field is left unchecked.
        if (c.seconds > 0) {
            EXPECT_DOUBLE_EQ(cmd.seconds, c.seconds) << c.line;
        }
        EXPECT_EQ(cmd.line, 2);
    }
    // A word to drag cannot contain a space, an opened quote must be closed, and the unclosed
    // group in the last pattern is refused while parsing, before the script plays.
    for (const char* bad : {"tap-node", "tap-text", "drag-word", "drag-word TWO WORDS", "expect-text Header/Level",
                            "wait-node \"Open", "wait-gone \"Level\" soon", "type", "type-from outbox",
                            "type-from outbox ([0-9]+"}) {
        std::string err;
        EXPECT_FALSE(eng::ParseScript(std::string("wait 1\n") + bad + "\n", err)) << bad;
        EXPECT_NE(err.find("line 2"), std::string::npos) << bad;
    }
}

TEST(Script, PlaysInOrderWithFramesBetweenInputs) {
    std::string err;
    auto s = eng::ParseScript("tap 1 2\nwait 0.1\npress 3 4\nrelease\n", err);
    ASSERT_TRUE(s);
    std::vector<std::string> log;
    double now = 0;
    // Time here is a variable that moves by a sixtieth of a second per frame, so the result does
    // not depend on the speed of the machine. Only the callbacks this script uses are filled in.
    eng::ScriptTarget t;
    t.stepFrame = [&] {
        now += 1.0 / 60;
        log.push_back("frame");
    };
    t.now = [&] { return now; };
    t.press = [&](float x, float y) { log.push_back("press " + std::to_string(int(x)) + "," + std::to_string(int(y))); };
    t.release = [&] { log.push_back("release"); };
    eng::PlayScript(*s, t);
    // A tap is a press and a release with a frame after each, so the game gets to see both states.
    // The wait of 0.1 seconds then takes six frames, as 6/60 = 0.1.
    std::vector<std::string> expected{"press 1,2", "frame", "release", "frame"};
    for (int i = 0; i < 6; ++i) expected.push_back("frame");
    expected.insert(expected.end(), {"press 3,4", "frame", "release", "frame"});
    EXPECT_EQ(log, expected);
}
