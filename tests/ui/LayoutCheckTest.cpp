// The layout check on small screens of buttons: what counts as two buttons on each other or one
// off the screen, and what a tap cannot reach and so does not count.
#include <functional>
#include <string>
#include <vector>

#include "UiFixture.h"
#include "engine/app/Script.h"
#include "engine/ui/CanvasGroup.h"
#include "engine/ui/LayoutCheck.h"
#include "engine/ui/Selectable.h"

namespace {

struct Screenful {
    eng::Node* canvas;
    std::function<eng::Node*(eng::Node* parent, const char* name, eng::Vec2 pos, eng::Vec2 size)> button;
};

struct CheckCase {
    const char* name;
    std::function<std::vector<eng::Node*>(Screenful&)> build;  // returns the roots to look under (none: all)
    std::vector<std::string> issues;                           // "overlap A B" or "off A"
};

class LayoutCheckTest : public UiTest, public ::testing::WithParamInterface<CheckCase> {
protected:
    Screenful Make() {
        Screenful s{MakeCanvas("Screen"), {}};
        s.button = [this](eng::Node* parent, const char* name, eng::Vec2 pos, eng::Vec2 size) {
            eng::Node* n = MakeImage(parent, name, pos, size);
            n->AddComponent<eng::Button>();
            return n;
        };
        return s;
    }
};

std::vector<std::string> Summaries(const std::vector<eng::LayoutCheck::Issue>& issues) {
    std::vector<std::string> out;
    for (auto& i : issues)
        out.push_back(i.kind == eng::LayoutCheck::Issue::Kind::Overlap ? "overlap " + i.a.node->name + " " + i.b.node->name
                                                                         : "off " + i.a.node->name);
    return out;
}

TEST_P(LayoutCheckTest, FindsWhatAThumbWouldMeet) {
    Screenful s = Make();
    eng::LayoutCheck::Options o;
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
            s.button(s.canvas, "A", V{-150, 0}, V{200, 80});
            s.button(s.canvas, "B", V{150, 0}, V{200, 80});
            return std::vector<eng::Node*>{};
        }, {}},
        // The later drawn is named first: it is the one a tap on the shared part reaches.
        CheckCase{"OnEachOther", [](Screenful& s) {
            s.button(s.canvas, "A", V{0, 0}, V{200, 80});
            s.button(s.canvas, "B", V{100, 0}, V{200, 80});
            return std::vector<eng::Node*>{};
        }, {"overlap B A"}},
        CheckCase{"EdgesTouch", [](Screenful& s) {
            s.button(s.canvas, "A", V{-100, 0}, V{200, 80});
            s.button(s.canvas, "B", V{100, 0}, V{200, 80});
            return std::vector<eng::Node*>{};
        }, {}},
        CheckCase{"PartlyOffTheScreen", [](Screenful& s) {
            s.button(s.canvas, "A", V{300, 0}, V{200, 80});
            return std::vector<eng::Node*>{};
        }, {"off A"}},
        CheckCase{"ABadgeButtonOnItsCard", [](Screenful& s) {
            eng::Node* card = s.button(s.canvas, "Card", V{0, 0}, V{300, 300});
            s.button(card, "Badge", V{100, 100}, V{60, 60});
            return std::vector<eng::Node*>{};
        }, {}},
        CheckCase{"FadedOutGroup", [](Screenful& s) {
            s.button(s.canvas, "A", V{0, 0}, V{200, 80});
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
            s.button(s.canvas, "Dim", V{0, 0}, V{2000, 3000});
            s.button(s.canvas, "A", V{0, 0}, V{200, 80});
            return std::vector<eng::Node*>{};
        }, {}},
        // A dialog looked at alone over the screen it covers.
        CheckCase{"UnderOneRoot", [](Screenful& s) {
            s.button(s.canvas, "Behind", V{0, 0}, V{200, 80});
            eng::Node* panel = eng::Node::Create("Panel", s.canvas);
            s.button(panel, "Front", V{50, 0}, V{200, 80});
            s.button(panel, "Far", V{300, 0}, V{200, 80});
            return std::vector<eng::Node*>{panel};
        }, {"off Far"}}),
    [](const ::testing::TestParamInfo<CheckCase>& info) { return std::string(info.param.name); });

// Scripts ask for it by name, and a failure says what lies on what.
TEST_F(UiTest, AScriptLineFailsOnAnOverlapAndNamesBoth) {
    eng::Node* c = MakeCanvas("Screen");
    for (auto [name, x] : {std::pair{"Shuffle", 0.f}, std::pair{"ExtraWords", 40.f}}) {
        eng::Node* n = MakeImage(c, name, {x, 0}, {100, 100});
        n->AddComponent<eng::Button>();
    }
    Frames();
    std::string error;
    auto commands = eng::ParseScript("expect-layout\n", error);
    ASSERT_TRUE(commands) << error;
    eng::ScriptTarget t;
    t.stepFrame = [this] { Frames(); };
    t.now = [] { return 0.0; };
    eng::ScriptResult r = eng::PlayScript(*commands, t);
    EXPECT_FALSE(r.ok);
    EXPECT_NE(r.message.find("script line 1: expect-layout: Screen/ExtraWords"), std::string::npos) << r.message;
    EXPECT_NE(r.message.find("overlaps Screen/Shuffle"), std::string::npos) << r.message;
}

}  // namespace
