/*
 * Drives presses, moves and releases through the fixture and checks what reaches buttons and event
 * handlers. ButtonTest puts one button in the middle of the canvas and counts its clicks, for
 * tests of clicking, interactability, tint and scale. The drag tests use components that write
 * down the events they get, so the order of events is checked along with their number. Frames must
 * run after building, before the first press, and again wherever a fade has to finish.
 */
#include <vector>

#include "UiFixture.h"
#include "engine/ui/CanvasGroup.h"
#include "engine/ui/EventSystem.h"
#include "engine/ui/Selectable.h"

using eng::Node;
using eng::PointerEventData;

namespace {
// Records every pointer event it gets.
struct Recorder : eng::Component,
                  eng::IPointerDownHandler,
                  eng::IPointerUpHandler,
                  eng::IPointerClickHandler,
                  eng::IBeginDragHandler,
                  eng::IDragHandler,
                  eng::IEndDragHandler {
    std::vector<std::string> got;
    void OnPointerDown(PointerEventData&) override { got.push_back("down"); }
    void OnPointerUp(PointerEventData&) override { got.push_back("up"); }
    void OnPointerClick(PointerEventData&) override { got.push_back("click"); }
    void OnBeginDrag(PointerEventData&) override { got.push_back("begin"); }
    // Logs the horizontal movement since the last event, cut to a whole number, so a test can tell
    // steps from the total distance.
    void OnDrag(PointerEventData& e) override { got.push_back("drag " + std::to_string(int(e.delta.x))); }
    void OnEndDrag(PointerEventData&) override { got.push_back("end"); }
};
// Takes drags only.
struct DragOnly : eng::Component, eng::IBeginDragHandler, eng::IDragHandler, eng::IEndDragHandler {
    std::vector<std::string> got;
    void OnBeginDrag(PointerEventData&) override { got.push_back("begin"); }
    void OnDrag(PointerEventData&) override { got.push_back("drag"); }
    void OnEndDrag(PointerEventData&) override { got.push_back("end"); }
};
using Log = std::vector<std::string>;
}  // namespace

class ButtonTest : public UiTest {
protected:
    void SetUp() override {
        UiTest::SetUp();
        root = MakeCanvas("Canvas");
        node = MakeImage(root, "Button", {0, 0}, {200, 100});
        // The button is 200 x 100 units at 1.125 pixels a unit, so it reaches 112.5 px left and
        // right of (360, 640) and 56.25 px up and down. Points such as (20, 20) miss it.
        button = node->AddComponent<eng::Button>();
        button->onClick.Subscribe([this] { ++clicks; });
        Frames();
    }
    Node* root = nullptr;
    Node* node = nullptr;
    eng::Button* button = nullptr;
    int clicks = 0;
};

TEST_F(ButtonTest, ClicksOnPressAndReleaseOverIt) {
    Tap(360, 640);
    EXPECT_EQ(clicks, 1);
    // The finger is up by now; the answer goes by where the pointer was last.
    EXPECT_TRUE(eng::EventSystem::IsPointerOverUI());
    // Released elsewhere: no click.
    Press(360, 640);
    MoveTo(20, 20);
    Release();
    EXPECT_EQ(clicks, 1);
    // Pressed elsewhere, released over it: no click either.
    Press(20, 20);
    EXPECT_FALSE(eng::EventSystem::IsPointerOverUI());
    MoveTo(360, 640);
    Release();
    EXPECT_EQ(clicks, 1);
}

TEST_F(ButtonTest, DoesNothingWhenNotInteractable) {
    button->interactable = false;
    Tap(360, 640);
    EXPECT_EQ(clicks, 0);
    button->interactable = true;
    // The button's own flag is on again here, so what stops the next tap is the group on the
    // canvas above it.
    auto* group = root->AddComponent<eng::CanvasGroup>();
    group->interactable = false;
    Tap(360, 640);
    EXPECT_EQ(clicks, 0);
    group->interactable = true;
    Tap(360, 640);
    EXPECT_EQ(clicks, 1);
}

TEST_F(ButtonTest, TintsWhilePressedAndFadesBack) {
    auto* img = node->GetComponent<eng::Image>();
    Press(360, 640);
    Frames(10);  // past the fade
    EXPECT_EQ(img->tint, button->colors.pressedColor);
    Release();
    // The pointer leaves the button before the fade back, so the colour checked is that of a
    // button with nothing over it.
    MoveTo(10, 10);
    Frames(10);
    EXPECT_EQ(img->tint, button->colors.normalColor);
    button->interactable = false;
    Frames(10);
    EXPECT_EQ(img->tint, button->colors.disabledColor);
}

TEST_F(ButtonTest, ScaleFeedbackShrinksWhileHeldAndReturns) {
    button->transition = eng::Selectable::Transition::Scale;
    node->localScale = {2, 2, 1};
    Press(360, 640);
    Frames(10);
    // 1.9 is 95% of the 2 set above: the feedback multiplies the node's own scale and does not
    // replace it.
    EXPECT_FLOAT_EQ(node->localScale.x, 1.9f);
    Release();
    Frames(10);
    EXPECT_FLOAT_EQ(node->localScale.x, 2.f);
    EXPECT_EQ(clicks, 1);
}

TEST_F(UiTest, DragStartsPastTheThresholdAndEndsOnRelease) {
    Node* root = MakeCanvas("Canvas");
    auto* rec = MakeImage(root, "Pad", {0, 0}, {600, 600})->AddComponent<Recorder>();
    Frames();
    Press(360, 640);
    MoveTo(365, 640);  // 5 px: still a press
    EXPECT_EQ(rec->got, (Log{"down"}));
    MoveTo(375, 640);  // 15 px from the press
    MoveTo(380, 640);
    Release();
    // "drag 10" is the step from 365 to 375, not the 15 px from the press, and it comes in the
    // same move as "begin". The click still arrives, between "up" and "end", because the pad
    // itself took both press and drag.
    EXPECT_EQ(rec->got, (Log{"down", "begin", "drag 10", "drag 5", "up", "click", "end"}));
}

TEST_F(UiTest, DraggingAParentCancelsTheChildsClick) {
    Node* root = MakeCanvas("Canvas");
    Node* list = MakeImage(root, "List", {0, 0}, {600, 600});
    auto* drag = list->AddComponent<DragOnly>();
    auto* rec = MakeImage(list, "Item", {0, 0}, {200, 200})->AddComponent<Recorder>();
    rec->node()->AddComponent<eng::Button>();
    Frames();
    // A child with its own drag handler would take the drag; this one has none in the test below.
    rec->node()->GetComponent<Recorder>()->SetEnabled(false);
    auto* item = rec->node();
    int clicks = 0;
    item->GetComponent<eng::Button>()->onClick.Subscribe([&] { ++clicks; });
    Press(360, 640);
    MoveTo(360, 700);
    // The item is 225 px high on screen, so 60 px below its middle is still over it. The click is
    // lost to the parent's drag, not to leaving the item.
    Release();
    EXPECT_EQ(drag->got, (Log{"begin", "drag", "end"}));
    EXPECT_EQ(clicks, 0);
    // The cancelling lasts for that one press; a fresh tap clicks again.
    Tap(360, 640);
    EXPECT_EQ(clicks, 1);
}
