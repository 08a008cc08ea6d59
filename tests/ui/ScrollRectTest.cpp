#include "UiFixture.h"
#include "engine/ui/EventSystem.h"
#include "engine/ui/Layout.h"
#include "engine/ui/Mask.h"
#include "engine/ui/ScrollRect.h"
#include "engine/ui/Selectable.h"

using eng::Node;
using eng::ScrollRect;

// A 400x400 viewport over a 400x1200 list anchored at its top; vertical only.
class ScrollTest : public UiTest {
protected:
    void SetUp() override {
        UiTest::SetUp();
        Node* root = MakeCanvas("Canvas");
        view = MakeImage(root, "Scroll View", {0, 0}, {400, 400});
        view->AddComponent<eng::RectMask2D>();
        content = Node::Create("Content", view);
        content->anchorMin = {0, 1};
        content->anchorMax = {1, 1};
        content->pivot = {.5f, 1};
        content->sizeDelta = {0, 1200};
        scroll = view->AddComponent<ScrollRect>();
        scroll->content = content->handle();
        scroll->horizontal = false;
        scroll->onValueChanged.Subscribe([this](eng::Vec2) { ++changes; });
        Frames();
    }
    // Drags by `units` canvas units upwards (negative: down), after the threshold step.
    void Drag(float units) {
        Press(360, 640);
        MoveTo(360, 620);  // crosses the drag threshold; the drag measures from here
        MoveTo(360, 620 - units * 1.125f);
    }
    void HoldAndRelease() {
        Frames(40);  // let the drag velocity die down
        Release();
    }
    Node* view = nullptr;
    Node* content = nullptr;
    ScrollRect* scroll = nullptr;
    int changes = 0;
};

TEST_F(ScrollTest, ContentFollowsTheFingerAndReportsItsPosition) {
    EXPECT_FLOAT_EQ(scroll->verticalNormalizedPosition(), 1);
    Drag(200);
    EXPECT_NEAR(content->anchoredPosition.y, 200, .01f);
    EXPECT_NEAR(scroll->verticalNormalizedPosition(), .75f, 1e-4f);
    EXPECT_GT(changes, 0);
    EXPECT_EQ(content->anchoredPosition.x, 0);  // horizontal is off
    HoldAndRelease();
    scroll->SetVerticalNormalizedPosition(0);
    EXPECT_NEAR(content->anchoredPosition.y, 800, .01f);
    scroll->SetNormalizedPosition({0, .5f});
    EXPECT_NEAR(content->anchoredPosition.y, 400, .01f);
}

TEST_F(ScrollTest, AFlickGlidesAndSlowsToAStop) {
    Drag(100);
    Release();  // released while moving fast
    float atRelease = content->anchoredPosition.y;
    EXPECT_GT(scroll->velocity().y, 0);
    Frames(30);
    float later = content->anchoredPosition.y;
    EXPECT_GT(later, atRelease);
    eng::Engine::Instance().StepSeconds(5);
    EXPECT_EQ(scroll->velocity().y, 0);
    EXPECT_LE(content->anchoredPosition.y, 800.5f);  // the elastic edge brought it back inside
}

TEST_F(ScrollTest, ElasticOverscrollGivesWayLessAndSpringsBack) {
    Drag(-200);  // pull the top of the list down
    float pulled = content->anchoredPosition.y;
    EXPECT_LT(pulled, 0);
    EXPECT_GT(pulled, -200);
    HoldAndRelease();
    eng::Engine::Instance().StepSeconds(1);
    EXPECT_NEAR(content->anchoredPosition.y, 0, .5f);
    EXPECT_NEAR(scroll->verticalNormalizedPosition(), 1, 1e-3f);
}

TEST_F(ScrollTest, ClampedStopsAtTheEdges) {
    scroll->movementType = ScrollRect::MovementType::Clamped;
    Drag(-200);
    EXPECT_NEAR(content->anchoredPosition.y, 0, 1e-3f);
    HoldAndRelease();
    Drag(2000);
    EXPECT_NEAR(content->anchoredPosition.y, 800, 1e-3f);
}

TEST_F(ScrollTest, ButtonsInsideClickOnTapButNotWhenScrolled) {
    Node* item = MakeImage(content, "Item", {0, -200}, {400, 200});
    item->anchorMin = item->anchorMax = {.5f, 1};  // centred in the view while the list is at its top
    int clicks = 0;
    item->AddComponent<eng::Button>()->onClick.Subscribe([&] { ++clicks; });
    Frames();
    Tap(360, 640);
    EXPECT_EQ(clicks, 1);
    Drag(50);
    Release();
    EXPECT_EQ(clicks, 1);
    EXPECT_GT(content->anchoredPosition.y, 40);
}

TEST_F(ScrollTest, ListLaidOutByAGroupScrollsOverItsFittedHeight) {
    content->sizeDelta = {0, 0};
    auto* g = content->AddComponent<eng::VerticalLayoutGroup>();
    g->childForceExpandHeight = false;
    content->AddComponent<eng::ContentSizeFitter>()->verticalFit = eng::ContentSizeFitter::FitMode::PreferredSize;
    for (int i = 0; i < 10; ++i) MakeImage(content, "Row" + std::to_string(i), {0, 0}, {400, 100});
    Frames();
    EXPECT_FLOAT_EQ(content->size().y, 1000);
    scroll->SetVerticalNormalizedPosition(0);  // the last rows in view
    EXPECT_NEAR(content->anchoredPosition.y, 600, .01f);
    EXPECT_EQ(eng::EventSystem::RaycastTop({360, 640 + 150 * 1.125f})->name, "Row9");
}

TEST_F(ScrollTest, TheWheelScrollsTheListUnderThePointerAndStopsAtItsEnds) {
    eng::Input::InjectPointerMove(360, 640);
    Frames();
    eng::Input::InjectScroll(0, -2);  // two notches towards the player
    Frames();
    EXPECT_NEAR(content->anchoredPosition.y, 2 * scroll->scrollSensitivity, .01f);
    eng::Input::InjectScroll(0, 1);
    Frames();
    EXPECT_NEAR(content->anchoredPosition.y, scroll->scrollSensitivity, .01f);
    eng::Input::InjectScroll(0, -100);  // far past the bottom
    Frames();
    EXPECT_NEAR(content->anchoredPosition.y, 800, .01f);
    eng::Input::InjectScroll(0, 100);
    Frames();
    EXPECT_NEAR(content->anchoredPosition.y, 0, .01f);

    // Away from the list the wheel does nothing to it.
    eng::Input::InjectPointerMove(10, 10);
    Frames();
    eng::Input::InjectScroll(0, -2);
    Frames();
    EXPECT_NEAR(content->anchoredPosition.y, 0, .01f);
}

TEST_F(ScrollTest, ADragBegunWhileTheListIsLockedTakesOverWithoutAJumpOnceItOpens) {
    scroll->vertical = false;  // as a dialog holds its list while it opens
    Drag(100);
    EXPECT_NEAR(content->anchoredPosition.y, 0, .01f);
    scroll->vertical = true;
    MoveTo(360, 620 - 150 * 1.125f);  // 50 units further
    EXPECT_NEAR(content->anchoredPosition.y, 50, .01f);
    HoldAndRelease();
}

TEST_F(UiTest, TheWheelOverAGapBetweenRowsScrollsTheListButNotThroughADialogAbove) {
    Node* root = MakeCanvas("Canvas");
    Node* panel = MakeImage(root, "Panel", {0, 0}, {600, 800});
    Node* list = Node::Create("List", panel);  // no background of its own
    list->sizeDelta = {400, 400};
    Node* content = Node::Create("Content", list);
    content->anchorMin = {0, 1};
    content->anchorMax = {1, 1};
    content->pivot = {.5f, 1};
    content->sizeDelta = {0, 1200};
    for (float y : {550.f, 250.f}) MakeImage(content, "Row", {0, y}, {380, 100});  // the list's middle is a gap
    auto* scroll = list->AddComponent<ScrollRect>();
    scroll->content = content->handle();
    scroll->horizontal = false;
    Frames();
    eng::Input::InjectPointerMove(360, 640);
    Frames();
    eng::Input::InjectScroll(0, -1);
    Frames();
    EXPECT_NEAR(content->anchoredPosition.y, scroll->scrollSensitivity, .01f);

    MakeImage(root, "Dialog", {0, 0}, {500, 500});  // over the list
    Frames();
    eng::Input::InjectScroll(0, -1);
    Frames();
    EXPECT_NEAR(content->anchoredPosition.y, scroll->scrollSensitivity, .01f);
}
