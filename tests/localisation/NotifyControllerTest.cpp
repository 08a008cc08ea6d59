/*
 * Drives the notification banner with simulated time and touches and reads back its position, text
 * and queue. An entry slides in for 0.25 s, holds for the time asked, slides out for 0.25 s and
 * only then gives way to the next, and the steps in the tests are sized to land inside or just
 * past these phases. The last test needs no engine: it checks how a drag is sorted into a
 * direction.
 */
#include <gtest/gtest.h>

#include "engine/Time.h"
#include "engine/tween/Tweens.h"
#include "engine/ui/CanvasGroup.h"
#include "engine/ui/Selectable.h"
#include "engine/ui/Text.h"
#include "engine/ui/UiMetrics.h"
#include "foundation/ResolutionFixed3D.h"
#include "localisation/NotifyController.h"
#include "localisation/NotifyView.h"
#include "ui/UiFixture.h"

namespace {
// Builds a fresh banner for each test. Tweens are cleared before the build and again before the
// base teardown, so that one left running by a test does not carry over into the next.
class Banner : public UiTest {
protected:
    void SetUp() override {
        UiTest::SetUp();
        eng::Tweens::Clear();
        nc = NotifyView::Build();
        Frames();
    }
    void TearDown() override {
        eng::Tweens::Clear();
        UiTest::TearDown();
    }
    void Seconds(float s) { eng::Engine::Instance().StepSeconds(s); }
    float y() const { return nc->content->anchoredPosition.y; }
    std::string shown() const { return nc->messageText->text; }
    eng::Vec2 Centre(eng::Node* n) const {
        eng::Rect r = eng::Engine::Instance().screenRect(*n);
        return {r.x + r.w / 2, r.y + r.h / 2};
    }
    // A drag from the banner's centre by (dx, dy) screen pixels.
    void Swipe(float dx, float dy) {
        // The centre is read once, before the press, so the whole drag is measured from where the
        // banner stood then, even if it moves meanwhile.
        eng::Vec2 c = Centre(nc->content.get());
        Press(c.x, c.y);
        MoveTo(c.x + dx / 2, c.y + dy / 2);
        MoveTo(c.x + dx, c.y + dy);
        Release();
    }
    NotifyController* nc = nullptr;
};
}  // namespace

TEST_F(Banner, RequestsQueueAndShowOneAfterAnother) {
    nc->Show("one", 1.f);
    nc->Show("two", 1.f);
    nc->Show("three", 1.f);
    EXPECT_TRUE(nc->IsShowing());
    EXPECT_EQ(shown(), "one");
    // The entry on screen stays in the queue until it has slid out: 3 while "one" shows, 2 once
    // "two" has taken over.
    EXPECT_EQ(nc->dataNotify.size(), 3u);

    Seconds(0.25f);  // slid in
    // The anchored y grows upwards, unlike screen pixels: -70 is the resting place below the top
    // edge and 70 the hidden one above it.
    EXPECT_FLOAT_EQ(y(), -70);
    EXPECT_TRUE(nc->onShowDone);
    EXPECT_LT(Centre(nc->content.get()).y, 200);  // hangs from the top edge
    Seconds(1.f);    // its time is up: sliding out
    EXPECT_FALSE(nc->onShowDone);
    EXPECT_EQ(shown(), "one");
    Seconds(0.25f);
    EXPECT_EQ(shown(), "two");
    EXPECT_EQ(nc->dataNotify.size(), 2u);
    // One full turn of a 1 s entry: 0.25 in, 1 held, 0.25 out.
    Seconds(1.5f);
    EXPECT_EQ(shown(), "three");
    Seconds(1.5f);
    EXPECT_FALSE(nc->IsShowing());
    EXPECT_TRUE(nc->dataNotify.empty());
    EXPECT_FLOAT_EQ(y(), 70);
    EXPECT_LT(Centre(nc->content.get()).y, 0);  // above the screen
}

TEST_F(Banner, SwipeUpDismissesOnlyOnceTheSlideInIsOver) {
    nc->Show("first", 5.f);
    nc->Show("second", 5.f);
    Frames(2);
    Swipe(0, -150);  // still sliding in: ignored
    Seconds(0.3f);
    EXPECT_TRUE(nc->onShowDone);
    EXPECT_EQ(shown(), "first");

    Swipe(0, -150);
    EXPECT_FALSE(nc->onShowDone);  // leaving at once, not after its 5 s
    Seconds(0.25f);
    EXPECT_EQ(shown(), "second");
}

TEST_F(Banner, SidewaysAndDownwardSwipesLeaveItAlone) {
    nc->Show("stay", 5.f);
    Seconds(0.3f);
    // Has an upward part, but 200 across outweighs 20 up, so it counts as sideways and must not
    // dismiss.
    Swipe(200, -20);
    Swipe(-200, 10);
    Swipe(0, 150);
    EXPECT_TRUE(nc->onShowDone);
    EXPECT_EQ(nc->dataNotify.size(), 1u);
}

TEST_F(Banner, ButtonActionHidesAtOnceButTheQueueWaitsForTheTimer) {
    int clicks = 0;
    // The caption holds a backslash and an n as two characters, as a text table would; Show has to
    // turn them into a line break.
    nc->Show("Quest done", nc->iconQuest, "GO\\nNOW", [&] { ++clicks; }, 2.f);
    nc->Show("next", 1.f);
    EXPECT_EQ(nc->textBtn->text, "GO\nNOW");
    EXPECT_TRUE(nc->iconImg->node()->activeSelf());
    EXPECT_EQ(nc->iconImg->sprite, nc->iconQuest);
    Seconds(0.3f);
    eng::Vec2 b = Centre(nc->button->node());
    Tap(b.x, b.y);
    EXPECT_EQ(clicks, 1);
    EXPECT_FALSE(nc->button->interactable);
    // The button hides the banner by making it transparent and dead to taps. It does not end the
    // entry, whose timer runs on.
    EXPECT_FLOAT_EQ(nc->content->GetComponent<eng::CanvasGroup>()->alpha, 0);
    Seconds(1.f);
    EXPECT_EQ(shown(), "Quest done");  // still holds its place
    // The entry lasts 0.25 + 2 + 0.25 = 2.5 s. The check before this step falls at about 1.3 s,
    // the one after it at about 2.6 s.
    Seconds(1.3f);
    EXPECT_EQ(shown(), "next");
    // The next entry has to undo what the button did, or it would show invisibly. It was queued
    // without icon or button, so both are switched off.
    EXPECT_FLOAT_EQ(nc->content->GetComponent<eng::CanvasGroup>()->alpha, 1);
    EXPECT_FALSE(nc->iconImg->node()->activeSelf());
    EXPECT_FALSE(nc->buttonImg->node()->activeSelf());
    EXPECT_FALSE(nc->button->interactable);
}

TEST_F(Banner, DeeperRestOnTallScreens) {
    auto* screen = eng::Node::Create("screen")->AddComponent<ResolutionFixed3D>();
    Frames();  // it sorts the screen when it starts
    // Set after the first frame, because the component's own start would overwrite it.
    screen->currRatio = ResolutionFixed3D::Ratio::RatioIphoneX;
    nc->Show("tall", 1.f);
    Seconds(0.25f);
    EXPECT_FLOAT_EQ(nc->endRect, -120);
    EXPECT_FLOAT_EQ(y(), -120);
}

TEST_F(Banner, ClearAllSlidesOutAndEmptiesTheQueue) {
    nc->Show("a", 5.f);
    nc->Show("b", 5.f);
    Seconds(0.3f);
    nc->ClearAllNotify();
    // Clearing must drop the entries already queued but not one added during the slide out, which
    // shows as soon as that is over.
    nc->Show("after", 1.f);  // asked for while the banner leaves
    Seconds(0.25f);
    EXPECT_EQ(shown(), "after");
    // Long enough for "after" to finish its 1.5 s and for the 5 s hold of "a" to run out, so a
    // timer left over from it would have had its chance.
    Seconds(5.f);  // the cleared banner's timer never fires again
    EXPECT_FALSE(nc->IsShowing());
    EXPECT_TRUE(nc->dataNotify.empty());
}

TEST_F(Banner, ValueTweenReportsEveryFrameAndEndsOnTheEndValue) {
    std::vector<float> seen;
    bool done = false;
    nc->ValueToByTime([&](float v) { seen.push_back(v); }, 10, 20, 0.05f, [&] { done = true; });
    // The first report comes from inside the call, before a frame has passed, and carries the
    // start value.
    ASSERT_FALSE(seen.empty());
    EXPECT_FLOAT_EQ(seen.front(), 10);
    Frames(5);
    EXPECT_TRUE(done);
    EXPECT_FLOAT_EQ(seen.back(), 20);
    for (size_t i = 1; i < seen.size(); ++i) EXPECT_GE(seen[i], seen[i - 1]);
}

// The larger of the two distances decides, and a tie goes to the vertical one: (100, -100) is Up.
// With no movement at all the answer is Down, so a plain tap on the banner is not taken for a
// dismissing swipe.
TEST(DragDirection, ClassifiesByTheLargerPart) {
    using D = DragDirection::DraggedDirection;
    struct Case {
        eng::Vec2 from, to;
        D expected;
    };
    // Screen pixels: y grows downwards, so a drag towards the top edge is Up.
    const Case cases[] = {
        {{100, 500}, {100, 300}, D::Up},    {{100, 300}, {100, 500}, D::Down}, {{100, 300}, {300, 310}, D::Right},
        {{300, 300}, {100, 250}, D::Left},  {{100, 300}, {200, 200}, D::Up},   // equal parts, upwards
        {{100, 300}, {100, 300}, D::Down},  // no movement
    };
    for (auto& c : cases) EXPECT_EQ(DragDirection::Classify(c.from, c.to), c.expected) << c.to.x << "," << c.to.y;
}
