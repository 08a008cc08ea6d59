/*
 * Builds small node trees, runs the layout engine over them and compares the resulting positions
 * and sizes with values worked out by hand. Most tests give a centred group a fixed size, add
 * children with a throwaway size, and call ForceRebuildLayoutImmediate, so results can be read
 * without stepping a frame. Positions are measured from the group's centre with y upwards, which
 * is why expected values start from half the group's width or height. Settings changed after a
 * rebuild need another rebuild, or a frame, before they show.
 */
#include <cmath>

#include "UiFixture.h"
#include "engine/ui/Layout.h"
#include "engine/ui/Text.h"
#include "engine/ui/UiMetrics.h"

using eng::Node;
using eng::Vec2;

class LayoutTest : public UiTest {
protected:
    // The group gets its own node below the canvas, so its size comes from sizeDelta and not from
    // the screen.
    Node* Parent(Vec2 size) {
        Node* root = MakeCanvas("Canvas");
        Node* p = Node::Create("Group", root);
        p->sizeDelta = size;
        return p;
    }
    // Returned in child order, which is the order the groups place them in. The position given
    // here is a placeholder that a layout group overwrites.
    std::vector<Node*> Kids(Node* p, int n, Vec2 size) {
        std::vector<Node*> out;
        for (int i = 0; i < n; ++i) out.push_back(MakeImage(p, "Item" + std::to_string(i), {0, 0}, size));
        return out;
    }
    static Vec2 Local(Node* n) { return n->localPosition().xy(); }
};

TEST_F(LayoutTest, VerticalGroupStacksFromTheTopWithPaddingAndSpacing) {
    Node* p = Parent({300, 400});
    auto* g = p->AddComponent<eng::VerticalLayoutGroup>();
    g->padding.top = 10;
    g->spacing = 5;
    g->childAlignment = eng::TextAnchor::UpperCenter;
    g->childForceExpandWidth = g->childForceExpandHeight = false;
    auto kids = Kids(p, 3, {100, 50});
    kids[1]->SetActive(false);  // inactive children take no place
    eng::LayoutRebuilder::ForceRebuildLayoutImmediate(p);
    // The top edge is at 200; 10 of padding and half of the 50 height put the first centre 35
    // below it.
    EXPECT_EQ(Local(kids[0]), (Vec2{0, 200 - 35}));
    // With the middle child skipped, the third takes the second place: 10 + 50 + 5 + 25 = 90 below
    // the top. Had the inactive child kept its place, this would be 145.
    EXPECT_EQ(Local(kids[2]), (Vec2{0, 200 - 90}));
    EXPECT_EQ(kids[2]->size(), (Vec2{100, 50}));
    // A fitter sizes the group to its content.
    kids[1]->SetActive(true);
    p->AddComponent<eng::ContentSizeFitter>()->verticalFit = eng::ContentSizeFitter::FitMode::PreferredSize;
    eng::LayoutRebuilder::ForceRebuildLayoutImmediate(p);
    EXPECT_FLOAT_EQ(p->size().y, 10 + 3 * 50 + 2 * 5);
}

TEST_F(LayoutTest, HorizontalGroupShareOutWidthWhenItControlsAndExpands) {
    Node* p = Parent({310, 100});
    auto* g = p->AddComponent<eng::HorizontalLayoutGroup>();
    g->spacing = 5;
    g->childControlWidth = g->childControlHeight = true;
    // The starting size of 10 must be replaced on both axes, since the group controls width and
    // height.
    auto kids = Kids(p, 3, {10, 10});
    eng::LayoutRebuilder::ForceRebuildLayoutImmediate(p);
    for (int i = 0; i < 3; ++i) {
        SCOPED_TRACE(i);
        // Two gaps of 5 leave 300 of the 310 width, so each of the three children gets 100.
        EXPECT_FLOAT_EQ(kids[size_t(i)]->size().x, 100);
        EXPECT_FLOAT_EQ(kids[size_t(i)]->size().y, 100);
        // The left edge is at -155 and the first centre half a child further in, at -105; each
        // next one is a width plus a gap, 105, to the right.
        EXPECT_FLOAT_EQ(Local(kids[size_t(i)]).x, -155 + 50 + 105 * i);
    }
    // A LayoutElement's preferred width is honoured before the spare space is shared.
    auto* e = kids[0]->AddComponent<eng::LayoutElement>();
    e->preferredWidth = 40;
    e->flexibleWidth = 0;
    // The first rebuild relied on the default expansion. It has to go off here, or the first child
    // could be given spare width on top of its 40.
    g->childForceExpandWidth = false;
    eng::LayoutRebuilder::ForceRebuildLayoutImmediate(p);
    EXPECT_FLOAT_EQ(kids[0]->size().x, 40);
}

TEST_F(LayoutTest, GridFillsRowsByColumnCount) {
    Node* p = Parent({300, 300});
    auto* g = p->AddComponent<eng::GridLayoutGroup>();
    g->cellSize = {100, 100};
    g->spacing = {10, 10};
    g->constraint = eng::GridLayoutGroup::Constraint::FixedColumnCount;
    g->constraintCount = 2;
    auto kids = Kids(p, 3, {5, 5});
    eng::LayoutRebuilder::ForceRebuildLayoutImmediate(p);
    // Cells fill from the upper left corner at (-150, 150), so the first centre is 50 in and 50
    // down. The next column or row is 110 away: 100 of cell and 10 of spacing.
    EXPECT_EQ(Local(kids[0]), (Vec2{-100, 100}));
    EXPECT_EQ(Local(kids[1]), (Vec2{10, 100}));
    EXPECT_EQ(Local(kids[2]), (Vec2{-100, -10}));
    EXPECT_EQ(kids[2]->size(), (Vec2{100, 100}));
    // Axis 1 is the height: three children in two columns make two rows, 2 * 100 + 10.
    EXPECT_FLOAT_EQ(g->PreferredSize(1), 210);
    g->childAlignment = eng::TextAnchor::MiddleCenter;
    eng::LayoutRebuilder::ForceRebuildLayoutImmediate(p);
    // The 210 x 210 block is now centred, its corner at (-105, 105), which moves the first centre
    // to (-55, 55).
    EXPECT_EQ(Local(kids[0]), (Vec2{-55, 55}));
}

TEST_F(LayoutTest, FitterSizesATextToItsPreferredWidth) {
    Node* p = Parent({300, 300});
    Node* label = Node::Create("Label", p);
    auto* t = label->AddComponent<eng::Text>();
    t->text = "Hello";
    auto* f = label->AddComponent<eng::ContentSizeFitter>();
    f->horizontalFit = eng::ContentSizeFitter::FitMode::PreferredSize;
    eng::LayoutRebuilder::ForceRebuildLayoutImmediate(p);
    EXPECT_GT(label->size().x, 0);
    EXPECT_FLOAT_EQ(label->size().x, t->preferredWidth());
    t->text = "Hello, world";
    // No explicit rebuild here: the new text has to reach the fitter through the normal frame
    // step.
    Frames();  // the UI system keeps fitting every frame
    EXPECT_FLOAT_EQ(label->size().x, t->preferredWidth());
}

TEST_F(LayoutTest, FlexibleGridWithEmptyCellsDoesNotBreak) {
    Node* p = Parent({300, 300});
    auto* g = p->AddComponent<eng::GridLayoutGroup>();
    // With no fixed column count the grid derives its columns from the width, and a cell of zero
    // size gives that division nothing to divide by. The sizes must stay finite.
    g->cellSize = {0, 0};  // a template not filled in yet
    auto kids = Kids(p, 3, {5, 5});
    eng::LayoutRebuilder::ForceRebuildLayoutImmediate(p);
    EXPECT_EQ(kids[2]->size(), (Vec2{0, 0}));
    EXPECT_TRUE(std::isfinite(g->PreferredSize(1)));
    g->cellSize = {100, 100};  // three fit in a row of 300
    eng::LayoutRebuilder::ForceRebuildLayoutImmediate(p);
    // The third cell spans 50 to 150 across, so its centre is at 100 and it is still in the first
    // row.
    EXPECT_EQ(Local(kids[2]), (Vec2{100, 100}));
}

TEST_F(LayoutTest, WrappedTextGrowsDownwardsWhenItsWidthIsFixed) {
    eng::ApproxFontMetrics metrics;  // 0.55 x size per letter, lines 1.2 x size
    eng::UiMetrics::SetFontMetrics(&metrics);
    Node* p = Parent({300, 300});
    Node* label = Node::Create("Label", p);
    label->sizeDelta = {200, 10};
    auto* t = label->AddComponent<eng::Text>();
    t->fontSize = 20;  // 11 px a letter: 18 letters a line in 200
    // "aaaa bbbb cccc" is 14 letters or 154 px; adding " dddd" makes 19 letters, 209 px, which is
    // over 200. The text therefore breaks into two lines of 14.
    t->text = "aaaa bbbb cccc dddd eeee ffff";
    label->AddComponent<eng::ContentSizeFitter>()->verticalFit = eng::ContentSizeFitter::FitMode::PreferredSize;
    eng::LayoutRebuilder::ForceRebuildLayoutImmediate(p);
    EXPECT_FLOAT_EQ(label->size().x, 200);
    EXPECT_FLOAT_EQ(label->size().y, 2 * 24);
    // The metrics object lives on this test's stack, so the global pointer must be dropped before
    // it goes out of scope. The checks above are EXPECTs, which carry on after a failure and so
    // still reach this line.
    eng::UiMetrics::SetFontMetrics(nullptr);
}
