// The layout check on small screens of buttons: what counts as two buttons on each other or one
// off the screen, and what a tap cannot reach and so does not count.
#include <functional>
#include <string>
#include <vector>

#include "UiFixture.h"
#include "engine/app/Script.h"
#include "engine/text/TextLayout.h"
#include "engine/ui/CanvasGroup.h"
#include "engine/ui/LayoutCheck.h"
#include "engine/ui/Mask.h"
#include "engine/ui/Selectable.h"
#include "engine/ui/Text.h"
#include "engine/ui/UiMetrics.h"

namespace {

// What a case needs to build its screen. The cases are plain lambdas outside the fixture, so the
// fixture's node maker is handed to them as a function.
struct Screenful {
    eng::Node* canvas;
    std::function<eng::Node*(eng::Node* parent, const char* name, eng::Vec2 pos, eng::Vec2 size)> button;
};

struct CheckCase {
    // Becomes part of the test's name, where GoogleTest accepts letters, digits and underscores,
    // with no name used twice.
    const char* name;
    std::function<std::vector<eng::Node*>(Screenful&)> build;  // returns the roots to look under (none: all)
    std::vector<std::string> issues;                           // "overlap A B" or "off A"
};

class LayoutCheckTest : public UiTest, public ::testing::WithParamInterface<CheckCase> {
protected:
    Screenful Make() {
        Screenful s{MakeCanvas("Screen"), {}};
        // Holds the fixture's pointer, so the result may be used while the test runs and not after
        // it.
        s.button = [this](eng::Node* parent, const char* name, eng::Vec2 pos, eng::Vec2 size) {
            eng::Node* n = MakeImage(parent, name, pos, size);
            n->AddComponent<eng::Button>();
            return n;
        };
        return s;
    }
};

// Turns issues into short strings in the order they were found, so the expected lists depend on
// order too. The second node is named just for the kinds that concern two: an overlap and a
// covered text.
std::vector<std::string> Summaries(const std::vector<eng::LayoutCheck::Issue>& issues) {
    using K = eng::LayoutCheck::Issue::Kind;
    std::vector<std::string> out;
    for (auto& i : issues) {
        switch (i.kind) {
            case K::Overlap: out.push_back("overlap " + i.a.node->name + " " + i.b.node->name); break;
            case K::OffScreen: out.push_back("off " + i.a.node->name); break;
            case K::BrokenWord: out.push_back("broken " + i.a.node->name); break;
            case K::TextOutOfBox: out.push_back("spills " + i.a.node->name); break;
            case K::TextCovered: out.push_back("covered " + i.a.node->name + " " + i.b.node->name); break;
        }
    }
    return out;
}

TEST_P(LayoutCheckTest, FindsWhatAThumbWouldMeet) {
    Screenful s = Make();
    eng::LayoutCheck::Options o;
    // The screen is built first and laid out by the frames below; the check then reads finished
    // positions. An empty list of roots means the whole screen.
    o.roots = GetParam().build(s);
    Frames();
    auto issues = eng::LayoutCheck::Check(o);
    EXPECT_EQ(Summaries(issues), GetParam().issues) << eng::LayoutCheck::Report(issues);
}

using V = eng::Vec2;
INSTANTIATE_TEST_SUITE_P(
    Cases, LayoutCheckTest,
    ::testing::Values(
        CheckCase{"Apart", [](Screenful& s) {
            // A spans -250 to -50 and B 50 to 250, which leaves 100 units between them.
            s.button(s.canvas, "A", V{-150, 0}, V{200, 80});
            s.button(s.canvas, "B", V{150, 0}, V{200, 80});
            return std::vector<eng::Node*>{};
        }, {}},
        // The later drawn is named first: it is the one a tap on the shared part reaches.
        CheckCase{"OnEachOther", [](Screenful& s) {
            // A ends at 100 and B starts at 0, so they share 100 units.
            s.button(s.canvas, "A", V{0, 0}, V{200, 80});
            s.button(s.canvas, "B", V{100, 0}, V{200, 80});
            return std::vector<eng::Node*>{};
        }, {"overlap B A"}},
        CheckCase{"EdgesTouch", [](Screenful& s) {
            // A ends at 0 where B starts: a common edge has no width and is no overlap.
            s.button(s.canvas, "A", V{-100, 0}, V{200, 80});
            s.button(s.canvas, "B", V{100, 0}, V{200, 80});
            return std::vector<eng::Node*>{};
        }, {}},
        CheckCase{"PartlyOffTheScreen", [](Screenful& s) {
            // The right edge is at 400 units, or 450 px from the centre, while the screen ends 360
            // px from it.
            s.button(s.canvas, "A", V{300, 0}, V{200, 80});
            return std::vector<eng::Node*>{};
        }, {"off A"}},
        CheckCase{"ABadgeButtonOnItsCard", [](Screenful& s) {
            eng::Node* card = s.button(s.canvas, "Card", V{0, 0}, V{300, 300});
            // The badge, 70 to 130 on both axes, lies wholly on the card, but it is the card's
            // child, and a button on its own parent is accepted.
            s.button(card, "Badge", V{100, 100}, V{60, 60});
            return std::vector<eng::Node*>{};
        }, {}},
        CheckCase{"FadedOutGroup", [](Screenful& s) {
            s.button(s.canvas, "A", V{0, 0}, V{200, 80});
            // A and B share 150 units here and in the next three cases, so an overlap would be
            // reported if B counted. A raycast still hits a group with alpha 0, but the check
            // leaves it out.
            s.button(s.canvas, "B", V{50, 0}, V{200, 80})->AddComponent<eng::CanvasGroup>()->alpha = 0;
            return std::vector<eng::Node*>{};
        }, {}},
        CheckCase{"NotInteractable", [](Screenful& s) {
            s.button(s.canvas, "A", V{0, 0}, V{200, 80});
            s.button(s.canvas, "B", V{50, 0}, V{200, 80})->GetComponent<eng::Button>()->interactable = false;
            return std::vector<eng::Node*>{};
        }, {}},
        CheckCase{"Inactive", [](Screenful& s) {
            s.button(s.canvas, "A", V{0, 0}, V{200, 80});
            s.button(s.canvas, "B", V{50, 0}, V{200, 80})->SetActive(false);
            return std::vector<eng::Node*>{};
        }, {}},
        CheckCase{"NoRaycastTarget", [](Screenful& s) {
            s.button(s.canvas, "A", V{0, 0}, V{200, 80});
            s.button(s.canvas, "B", V{50, 0}, V{200, 80})->GetComponent<eng::Image>()->raycastTarget = false;
            return std::vector<eng::Node*>{};
        }, {}},
        // A dim that closes its dialog on a tap is a layer, not a button.
        CheckCase{"TapLayer", [](Screenful& s) {
            // Larger than the screen in both directions, yet reported neither as lying on A nor as
            // off the screen.
            s.button(s.canvas, "Dim", V{0, 0}, V{2000, 3000});
            s.button(s.canvas, "A", V{0, 0}, V{200, 80});
            return std::vector<eng::Node*>{};
        }, {}},
        // A dialog looked at alone over the screen it covers.
        CheckCase{"UnderOneRoot", [](Screenful& s) {
            s.button(s.canvas, "Behind", V{0, 0}, V{200, 80});
            eng::Node* panel = eng::Node::Create("Panel", s.canvas);
            // Front lies on Behind, but Behind is outside the panel and is not looked at. Far
            // reaches 400 units and is reported, so the panel's own buttons are still checked.
            s.button(panel, "Front", V{50, 0}, V{200, 80});
            s.button(panel, "Far", V{300, 0}, V{200, 80});
            return std::vector<eng::Node*>{panel};
        }, {"off Far"}}),
    [](const ::testing::TestParamInfo<CheckCase>& info) { return std::string(info.param.name); });

// Texts on a screen, measured with fixed-advance letters (half the size wide, lines 1.2 x the
// size apart) so that what fits is plain to see; the canvas draws at 1.125 pixels a unit.
struct TextScreen {
    eng::Node* canvas;
    // A plain picture, not a button; cases add a Button to it where one is wanted.
    std::function<eng::Node*(eng::Node* parent, const char* name, eng::Vec2 pos, eng::Vec2 size)> image;
    std::function<eng::Node*(const char* name, int order)> layer;  // another root canvas
};

// Unlike CheckCase, its build returns no roots: the text check is called without options and looks
// at everything.
struct TextCase {
    const char* name;
    std::function<void(TextScreen&)> build;
    std::vector<std::string> issues;  // "broken A", "spills A", "covered A B"
};

class TextCheckTest : public UiTest, public ::testing::WithParamInterface<TextCase> {
protected:
    void SetUp() override {
        UiTest::SetUp();
        // The metrics are set globally as a pointer to this fixture's member, so TearDown has to
        // clear it before the fixture goes away.
        eng::UiMetrics::SetFontMetrics(&metrics_);
    }
    void TearDown() override {
        eng::UiMetrics::SetFontMetrics(nullptr);
        UiTest::TearDown();
    }
    eng::ApproxFontMetrics metrics_{.5f};
};

// A text centred in its box, so a word of n letters at size 20 reaches 5n units left and right of
// pos. The box may be much larger than the words, and several cases depend on that difference.
eng::Text* Caption(eng::Node* parent, const char* name, const std::string& text, eng::Vec2 pos, eng::Vec2 box, float size = 20) {
    eng::Node* n = eng::Node::Create(name, parent);
    n->anchoredPosition = pos;
    n->sizeDelta = box;
    auto* t = n->AddComponent<eng::Text>();
    t->text = text;
    t->fontSize = size;
    t->alignment = eng::TextAnchor::MiddleCenter;
    return t;
}

TEST_P(TextCheckTest, FindsTextsAPlayerCannotRead) {
    TextScreen s{MakeCanvas("Screen"), {}, {}};
    s.image = [this](eng::Node* parent, const char* name, eng::Vec2 pos, eng::Vec2 size) {
        return MakeImage(parent, name, pos, size);
    };
    // A higher order puts the new canvas above the others.
    s.layer = [this](const char* name, int order) { return MakeCanvas(name, order); };
    GetParam().build(s);
    Frames();
    auto issues = eng::LayoutCheck::CheckTexts();
    EXPECT_EQ(Summaries(issues), GetParam().issues) << eng::LayoutCheck::Report(issues);
}

INSTANTIATE_TEST_SUITE_P(
    Cases, TextCheckTest,
    ::testing::Values(
        // 18 letters of 10 units need 180: a box of 120 holds them at 13 units, well above half size.
        TextCase{"ALongWordShrinksWhole", [](TextScreen& s) {
            eng::Node* c = s.canvas;
            Caption(c, "Label", "BENACHRICHTIGUNGEN", {0, 0}, {120, 60});
        }, {}},
        // Not even at its smallest size: the word is cut between letters, which the check names.
        TextCase{"AWordCutAcrossLines", [](TextScreen& s) {
            eng::Node* c = s.canvas;
            auto* t = Caption(c, "Label", "BENACHRICHTIGUNGEN", {0, 0}, {120, 60});
            // The smallest size is now 18, where the word needs 18 x 9 = 162 units, still more
            // than 120.
            t->shrinkFloor = .9f;
        }, {"broken Label"}},
        TextCase{"WrapsBetweenWords", [](TextScreen& s) {
            eng::Node* c = s.canvas;
            // The longest word takes 50 of the 90 units, and even three lines need just 72 of the
            // 80 in height, so nothing has to shrink or break.
            Caption(c, "Label", "SHARE THE GAME", {0, 0}, {90, 80});
        }, {}},
        TextCase{"SpillsOutOfItsBox", [](TextScreen& s) {
            eng::Node* c = s.canvas;
            auto* t = Caption(c, "Label", "a line far too long for it", {0, 0}, {100, 30});
            // Without wrapping, and with a floor of 1 that forbids shrinking, the 26 letters run
            // 260 units wide in a box of 100.
            t->horizontalOverflow = eng::Text::HorizontalWrap::Overflow;
            t->shrinkFloor = 1;
        }, {"spills Label"}},
        TextCase{"LinesCutBelowTheBox", [](TextScreen& s) {
            eng::Node* c = s.canvas;
            auto* t = Caption(c, "Label", "one\ntwo\nthree\nfour", {0, 0}, {200, 50});
            // Four lines need 96 units and the box has 50; the floor of 1 keeps them from
            // shrinking to fit.
            t->shrinkFloor = 1;
        }, {"spills Label"}},
        TextCase{"RunsOffTheScreen", [](TextScreen& s) {
            eng::Node* c = s.canvas;
            // The word fits its box but spans 310 to 350, and the screen ends at 320 units.
            // Leaving the screen counts as the same kind of issue as leaving the box.
            Caption(c, "Label", "EDGE", {330, 0}, {120, 40});
        }, {"spills Label"}},
        TextCase{"APictureDrawnOverIt", [](TextScreen& s) {
            eng::Node* c = s.canvas;
            Caption(c, "Message", "Watch a video to get 25 coins", {0, 0}, {400, 40});
            // The words run from -145 to 145, and the coin hides -30 to 30 in their middle.
            s.image(c, "Coin", {0, 0}, {60, 60});
        }, {"covered Message Coin"}},
        TextCase{"AButtonDrawnOverIt", [](TextScreen& s) {
            eng::Node* c = s.canvas;
            Caption(c, "Coins", "12345", {0, 0}, {200, 40});
            // The digits end at 25 and the button starts at 10, so the last digits are under it.
            s.image(c, "Plus", {30, 0}, {40, 40})->AddComponent<eng::Button>();
        }, {"covered Coins Plus"}},
        TextCase{"TwoTextsRunIntoEachOther", [](TextScreen& s) {
            eng::Node* c = s.canvas;
            Caption(c, "Day", "30 31", {0, 0}, {120, 30});
            // "30 31" ends at 25 and "10 MAR" starts at 0. The text drawn first is named first, as
            // the one that gets covered.
            Caption(c, "Month", "10 MAR", {30, 5}, {120, 30});
        }, {"covered Day Month"}},
        // A shadow under the words and a strike-through line are meant to lie on them; a line far
        // wider than the old price it strikes is not.
        TextCase{"ItsShadowAndAStrikeThrough", [](TextScreen& s) {
            eng::Node* c = s.canvas;
            // The same words, drawn earlier and 2 units aside: this is how the check can tell a
            // shadow from two texts in each other's way.
            Caption(c, "Shade", "LEVEL 5", {2, -2}, {200, 40});
            Caption(c, "Title", "LEVEL 5", {0, 0}, {200, 40});
            Caption(c, "OldPrice", "$5.99", {0, 100}, {200, 40});
            s.image(c, "Strike", {0, 100}, {56, 3});
        }, {}},
        TextCase{"AStrikeWiderThanThePrice", [](TextScreen& s) {
            eng::Node* c = s.canvas;
            Caption(c, "OldPrice", "$5.99", {0, 0}, {200, 40});
            s.image(c, "Strike", {0, 0}, {170, 3});
        }, {"covered OldPrice Strike"}},
        TextCase{"OnItsButton", [](TextScreen& s) {
            eng::Node* c = s.canvas;
            eng::Node* b = s.image(c, "Button", {0, 0}, {200, 80});
            // A child is drawn after its parent, so the button is behind the words and covers
            // nothing.
            Caption(b, "Text", "PLAY", {0, 0}, {180, 60});
        }, {}},
        TextCase{"BesideAPicture", [](TextScreen& s) {
            eng::Node* c = s.canvas;
            Caption(c, "Count", "x25", {-60, 0}, {80, 40});
            // The words end at -45 and the coin starts at 0.
            s.image(c, "Coin", {20, 0}, {40, 40});
        }, {}},
        TextCase{"AClearPictureOverIt", [](TextScreen& s) {
            eng::Node* c = s.canvas;
            Caption(c, "Message", "Watch a video", {0, 0}, {300, 40});
            // It lies over the whole text, but at an alpha of .2 the words can still be read
            // through it.
            s.image(c, "Glow", {0, 0}, {200, 60})->GetComponent<eng::Image>()->color.a = .2f;
        }, {}},
        // Under a dialog's dim the screen is not for reading; neither is what a dialog hides whole.
        TextCase{"UnderADialog", [](TextScreen& s) {
            eng::Node* c = s.canvas;
            Caption(c, "Level", "LEVEL 12", {0, 0}, {200, 40});
            s.image(c, "Dim", {0, 0}, {2000, 3000})->GetComponent<eng::Image>()->color = {0, 0, 0, .6f};
            // The panel covers the 80 units of "LEVEL 12" completely, on top of the dim that
            // covers the whole screen.
            s.image(c, "Panel", {0, 0}, {300, 200});
        }, {}},
        TextCase{"HiddenByALayerAbove", [](TextScreen& s) {
            eng::Node* back = s.layer("Home", 0);
            Caption(back, "Quote", "Knowledge is power.", {0, 0}, {300, 40});
            eng::Node* front = s.layer("Dialog", 10);
            // The quote is 190 units wide and lies wholly behind the panel. Words hidden
            // completely are not reported, unlike words hidden in part.
            s.image(front, "Panel", {0, 0}, {400, 300});
        }, {}},
        // A compliment flying over the wheel on a layer of its own is gone in a moment; a button
        // of another layer over the words stays.
        TextCase{"AnEffectOfAnotherLayerPassingOver", [](TextScreen& s) {
            Caption(s.canvas, "Letter", "WORD", {0, 0}, {200, 60});
            eng::Node* effects = s.layer("Effects", 5);
            // The picture spans -40 to 160, over the word's -20 to 20. It is on another canvas and
            // takes no touches, which sets it apart from the button in the next case.
            s.image(effects, "Compliment", {60, 0}, {200, 60})->GetComponent<eng::Image>()->raycastTarget = false;
        }, {}},
        TextCase{"AButtonOfAnotherLayerOverIt", [](TextScreen& s) {
            Caption(s.canvas, "Question", "Which mountain range is seen as a border", {0, 0}, {560, 60});
            eng::Node* header = s.layer("Header", 5);
            // The question ends at 200 and the button starts at 190, so a single covered letter is
            // enough to be reported.
            s.image(header, "Piggy", {250, 0}, {120, 120})->AddComponent<eng::Button>();
        }, {"covered Question Piggy"}},
        TextCase{"ALockOverItsButton", [](TextScreen& s) {
            eng::Node* c = s.canvas;
            eng::Node* b = s.image(c, "Vip", {0, 0}, {140, 140});
            Caption(b, "Caption", "VIP", {0, -40}, {120, 30});
            // A sibling drawn later and a little larger than the button, so it hides the button
            // and its caption as a whole.
            s.image(c, "Lock", {0, 0}, {146, 146});
        }, {}},
        TextCase{"ScrolledPartlyOutOfItsList", [](TextScreen& s) {
            eng::Node* c = s.canvas;
            eng::Node* list = eng::Node::Create("List", c);
            list->sizeDelta = {300, 100};
            list->AddComponent<eng::RectMask2D>();
            // The list ends at 50 and the line of text spans 38 to 62, so the mask cuts it through
            // the middle. That is ordinary scrolling, not text out of its box.
            Caption(list, "Row", "Privacy policy", {0, 50}, {280, 40});
        }, {}}),
    [](const ::testing::TestParamInfo<TextCase>& info) { return std::string(info.param.name); });

// Scripts ask for it by name, and a failure says what lies on what.
TEST_F(UiTest, AScriptLineFailsOnAnOverlapAndNamesBoth) {
    eng::Node* c = MakeCanvas("Screen");
    // Both are 100 wide and 40 apart, so they share 60 units. ExtraWords is drawn later and is
    // therefore named first in the message.
    for (auto [name, x] : {std::pair{"Shuffle", 0.f}, std::pair{"ExtraWords", 40.f}}) {
        eng::Node* n = MakeImage(c, name, {x, 0}, {100, 100});
        n->AddComponent<eng::Button>();
    }
    Frames();
    std::string error;
    auto commands = eng::ParseScript("expect-layout\n", error);
    ASSERT_TRUE(commands) << error;
    eng::ScriptTarget t;
    // The script moves the game on through the fixture's frames, while its clock below stays at 0,
    // so the outcome does not depend on real time.
    t.stepFrame = [this] { Frames(); };
    t.now = [] { return 0.0; };
    eng::ScriptResult r = eng::PlayScript(*commands, t);
    EXPECT_FALSE(r.ok);
    // The message has to give the script line, the command and the path of both buttons from the
    // canvas down; the rest of its wording is left open.
    EXPECT_NE(r.message.find("script line 1: expect-layout: Screen/ExtraWords"), std::string::npos) << r.message;
    EXPECT_NE(r.message.find("overlaps Screen/Shuffle"), std::string::npos) << r.message;
}

}  // namespace
