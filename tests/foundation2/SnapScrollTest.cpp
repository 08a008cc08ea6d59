/*
 * Checks how the pager turns scroll positions into pages. Init spreads the pages evenly over 0 to
 * 1, MoveToPage clamps a request and starts a glide to its target, and FlickPage and NearestPage
 * choose a page for a given position. The page count and indicators are set before Init, which
 * works from them.
 */
#include <gtest/gtest.h>

#include "engine/ui/ScrollRect.h"
#include "foundation/SnapScrollRectDictionary.h"
#include "tests/foundation2/Fixture.h"

class SnapScroll : public World {
protected:
    SnapScrollRectDictionary* Pager(int pages) {
        eng::Node* n = eng::Node::Create("Pager");
        n->AddComponent<eng::ScrollRect>();
        auto* p = n->AddComponent<SnapScrollRectDictionary>();
        p->screens = pages;
        for (int i = 0; i < pages; ++i) p->indicators.push_back(eng::Node::Create("Dot", n)->handle());
        p->Init();
        return p;
    }
};

TEST_F(SnapScroll, PagesSitEvenlyAndPageRequestsAreClamped) {
    auto* p = Pager(3);
    // Page i of n sits at i / (n - 1), here 0, .5 and 1. A single page would divide by zero, so it
    // is placed at 0.
    EXPECT_EQ(p->points, (std::vector<float>{0, .5f, 1}));
    std::vector<int> changes;
    p->onPageChanged = [&](int i) { changes.push_back(i); };
    p->MoveToPage(5);
    EXPECT_EQ(p->index, 2);
    EXPECT_FLOAT_EQ(p->target, 1);
    EXPECT_TRUE(p->lerp);
    EXPECT_FALSE(p->indicators[0]->activeSelf());
    EXPECT_TRUE(p->indicators[2]->activeSelf());
    p->MoveToPage(-1);
    EXPECT_EQ(p->index, 0);
    EXPECT_EQ(changes, (std::vector<int>{2, 0}));
    p->MoveToPage(2);
    p->NextPage();
    EXPECT_EQ(p->index, 2);

    auto* one = Pager(1);
    EXPECT_EQ(one->points, (std::vector<float>{0}));
    EXPECT_EQ(one->NearestPage(.8f), 0);
    EXPECT_EQ(one->FlickPage(.8f), 0);
    // With no pages there is nowhere to go, so the request must not start a glide.
    auto* none = Pager(0);
    none->MoveToPage(1);
    EXPECT_FALSE(none->lerp);
}

TEST_F(SnapScroll, FlicksStayNearTheirPageOrMoveOnInTheirDirection) {
    auto* p = Pager(5);
    p->index = 2;
    p->direction = 1;  // content pushed to the left
    // Five pages lie .25 apart. At .52 the content is just .02 past page 2 and stays; at .6 it is
    // .1 past and moves on to page 3.
    EXPECT_EQ(p->FlickPage(.52f), 2);
    EXPECT_EQ(p->FlickPage(.6f), 3);
    EXPECT_EQ(p->FlickPage(1.2f), 4);
    p->direction = -1;
    EXPECT_EQ(p->FlickPage(.4f), 1);
    EXPECT_EQ(p->FlickPage(-.3f), 0);
}

TEST_F(SnapScroll, SlowDragEndsOnTheNearestPageLowerOnATie) {
    auto* p = Pager(5);
    // .375 lies exactly between page 1 at .25 and page 2 at .5, and the lower one wins.
    EXPECT_EQ(p->NearestPage(.375f), 1);
    EXPECT_EQ(p->NearestPage(.7f), 3);
}

TEST_F(SnapScroll, CurrentItemIsShownEnlarged) {
    auto* p = Pager(3);
    eng::Node* content = eng::Node::Create("Content", p->node());
    for (int i = 0; i < 3; ++i) eng::Node::Create("Item", content);
    p->scroll->content = content->handle();
    p->scaleItem.enabled = true;
    // SetPage enlarges the item within the call, whereas the scales after MoveToPage are read once
    // time has passed.
    p->SetPage(1);
    EXPECT_FLOAT_EQ(content->GetChild(1)->localScale.x, 1.2f);
    EXPECT_FLOAT_EQ(content->GetChild(0)->localScale.x, 1.f);
    p->MoveToPage(2);
    Seconds(.4f);
    EXPECT_FLOAT_EQ(content->GetChild(2)->localScale.x, 1.2f);
    EXPECT_FLOAT_EQ(content->GetChild(1)->localScale.x, 1.f);
}
