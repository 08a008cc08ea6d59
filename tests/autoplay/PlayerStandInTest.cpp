// The player stand-in: which control it would tap, and the unattended run that taps it.
#include <cstdio>

#include "autoplay/AutoPlayFixture.h"
#include "engine/Files.h"
#include "engine/Time.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/CanvasScaler.h"
#include "engine/ui/Image.h"
#include "engine/ui/Selectable.h"
#include "engine/ui/Text.h"
#include "engine/ui/UiSystem.h"
#include "shell/AutoPlayRun.h"
#include "shell/PlayerStandIn.h"

using PlayerStandIn::Kind;

TEST(PlayerStandIn, TellsControlsThatMoveOnFromOnesThatSpend) {
    struct Case {
        const char* text;
        const char* name;
        Kind kind;
    };
    // Label and name both count. An empty label leaves the name to decide, and a harmless label
    // does not save a control with a spending name: CLAIM 25 on Claim moves on, while CLAIM x2 on
    // EndLevelVideo is forbidden.
    const Case cases[] = {
        {"CONTINUE", "BtnContinue", Kind::MovesOn},
        {"", "BtnContinue", Kind::MovesOn},
        {"CLAIM 25", "Claim", Kind::MovesOn},
        {"PLAY LEVEL 5", "PlayButton", Kind::MovesOn},
        {"OK", "Button", Kind::MovesOn},
        {"X", "Close", Kind::Closes},
        {"\xc3\x97", "Button", Kind::Closes},
        {"", "CloseButton", Kind::Closes},
        {"NO THANKS", "Button", Kind::Closes},
        {"BUY", "Pack", Kind::Forbidden},
        {"$0.99", "Pack", Kind::Forbidden},
        {"0,99 \xe2\x82\xac", "Pack", Kind::Forbidden},
        {"100", "BuyHint", Kind::Forbidden},
        {"250", "Booster", Kind::Forbidden},  // a bare number on a control is a price
        {"CLAIM x2", "EndLevelVideo", Kind::Forbidden},
        {"Continue with ADS", "Button", Kind::Forbidden},
        {"", "ShopButton", Kind::Forbidden},
        {"Back", "Back", Kind::Forbidden},
        {"HINT", "HintButton", Kind::Forbidden},
        {"EXTRA", "ExtraWordButton", Kind::Other},
        {"11:55:52", "EventButton_COLLECT_KEY", Kind::Forbidden},  // an event's side button, not a claim
    };
    for (const Case& c : cases)
        EXPECT_EQ(PlayerStandIn::Classify(c.text, c.name), c.kind) << c.text << " / " << c.name;
}

namespace {

// One dialog canvas on a fixed 720 by 1280 screen, to which each test adds its own controls.
class StandInScreen : public ::testing::Test {
protected:
    void SetUp() override {
        testkit::ResetWorld();
        eng::Screen::SetSize(720, 1280);
        eng::SortingLayer::ResetToDefaults();
        dialog = eng::Node::Create("OfferDialog");
        auto* c = dialog->AddComponent<eng::Canvas>();
        c->sortingOrder = 10;
        dialog->AddComponent<eng::CanvasScaler>();
        c->UpdateRootTransform();
        eng::Engine::Instance().StepFrames(1);
    }
    void TearDown() override { eng::Engine::Reset(); }

    // The label sits on a child node. With empty text no child is made, so the control can be
    // judged by its name alone. Controls made later lie above earlier ones.
    eng::Node* Control(const std::string& name, const std::string& text, eng::Vec2 pos, eng::Vec2 size = {200, 80}) {
        eng::Node* n = eng::Node::Create(name, dialog);
        n->anchoredPosition = pos;
        n->sizeDelta = size;
        n->AddComponent<eng::Image>();
        n->AddComponent<eng::Button>();
        if (!text.empty()) eng::Node::Create("Text", n)->AddComponent<eng::Text>()->text = text;
        return n;
    }
    // Turns an empty choice into a word, so that tests can compare names without dereferencing
    // nothing.
    std::string Chosen() {
        auto c = PlayerStandIn::Choose(dialog);
        return c ? c->control->name : "nothing";
    }

    eng::Node* dialog = nullptr;
};

}  // namespace

TEST_F(StandInScreen, PrefersWhatMovesPlayOnAndNeverSpends) {
    Control("Buy", "BUY $1.99", {0, -200});
    Control("Close", "X", {250, 400});
    EXPECT_EQ(Chosen(), "Close");
    eng::Node* claim = Control("Claim", "CLAIM", {0, 0});
    // Closing was the best choice until now; a control that moves play on goes before it.
    EXPECT_EQ(Chosen(), "Claim");
    claim->GetComponent<eng::Button>()->interactable = false;
    EXPECT_EQ(Chosen(), "Close") << "a control that takes no taps is no choice";
    // One that lies under another control cannot be reached by a tap.
    Control("Cover", "", {250, 400}, {300, 300});
    // The cover is 300 by 300 around the same centre as the 200 by 80 Close, so it hides it fully.
    // Claim is still disabled, Buy is forbidden, and the unnamed purpose of the cover makes it no
    // choice itself.
    EXPECT_EQ(Chosen(), "nothing");
}

TEST_F(StandInScreen, TapsAWholeScreenLayerWhenNothingElseIsThere) {
    Control("Video", "WATCH", {0, 300});
    EXPECT_EQ(Chosen(), "nothing");
    eng::Node* layer = Control("TapLayer", "", {0, 0});
    // Anchors from corner to corner with no extra size stretch the layer over the whole dialog.
    layer->anchorMin = {0, 0};
    layer->anchorMax = {1, 1};
    layer->sizeDelta = {};
    // Moves the layer beneath Video, so that it does not cover the other control.
    layer->SetAsFirstSibling();
    EXPECT_EQ(Chosen(), "TapLayer");
}

namespace {

// An unattended run on the real gameplay scene, its lines read back from a file.
class UnattendedRun : public AutoPlayScene {
protected:
    void SetUp() override {
        // Set before the base SetUp, which copies the field into the configuration.
        autoPlay = false;  // the run switches it on
        AutoPlayScene::SetUp();
        out = std::tmpfile();
    }
    void TearDown() override {
        if (out) std::fclose(out);
        out = nullptr;
        AutoPlayScene::TearDown();
    }
    // Steps the run until it is over or `seconds` pass; its exit code.
    std::optional<int> Run(AutoPlayRun& run, double seconds, const std::function<void()>& eachFrame = {}) {
        for (double t = 0; t < seconds; t += 1.0 / 60) {
            if (eachFrame) eachFrame();
            Frames();
            if (auto code = run.AfterFrame()) return code;
        }
        return std::nullopt;
    }
    std::string Lines() {
        // A stream that was written to must be flushed or repositioned before it is read. The
        // rewind also lets this be called more than once.
        std::fflush(out);
        std::rewind(out);
        std::string s;
        // An int, not a char, so that the end mark cannot be mistaken for a byte.
        int ch;
        while ((ch = std::fgetc(out)) != EOF) s += char(ch);
        return s;
    }

    std::FILE* out = nullptr;
};

}  // namespace

TEST_F(UnattendedRun, ReportsEachWonLevelAndEndsWithTheTotal) {
    AutoPlayRun run(2, {}, out);
    auto code = Run(run, 60);
    ASSERT_EQ(code, 0) << Lines();
    std::string lines = Lines();
    // Searching backwards from position 0 can match at the very start only, so this is a prefix
    // test: the first line must be level 1.
    EXPECT_EQ(lines.rfind("won level 1 coins ", 0), 0u) << lines;
    // The leading newline ties the match to the start of a line.
    EXPECT_NE(lines.find("\nwon level 2 coins "), std::string::npos) << lines;
    EXPECT_NE(lines.find("\nautoplay: 2 levels in "), std::string::npos) << lines;
    EXPECT_NE(lines.find(" s of game time\n"), std::string::npos) << lines;
}

TEST_F(UnattendedRun, AWheelLockedForGoodIsReportedAsStuckWithAPictureAndTheTree) {
    std::vector<std::string> shots;
    // The first hook notes the path and takes no picture; the second returns a fixed tree, whose
    // text is looked for in the file below.
    AutoPlayRun run(1, {[&](const std::string& p) { shots.push_back(p); }, [] { return std::string("[]"); }}, out);
    // The lock is put back before each frame, and five seconds beyond the limit leave the run time
    // to report.
    auto code = Run(run, AutoPlayRun::STUCK_SECONDS + 5, [] {
        if (LineDrawer::instance) LineDrawer::instance->isTouch = false;
    });
    EXPECT_EQ(code, AutoPlayRun::EXIT_STUCK);
    // The whole output is compared, so a won level or a total line would fail here.
    EXPECT_EQ(Lines(), "stuck on level 1: input locked\n");
    EXPECT_EQ(shots, std::vector<std::string>{(dir / "stuck.png").string()});
    EXPECT_EQ(eng::Files::ReadFile(dir / "stuck-tree.json"), "[]");
    // Guards against giving up early: at least the full limit must have passed in game time.
    EXPECT_GE(eng::Time::unscaledTime, AutoPlayRun::STUCK_SECONDS);
}
