// The scratch-off card: stamps inside the card, probes cleared around the finger, the completion
// event and the frozen scroll view.
#include "DailyFixture.h"

#include "engine/input/Input.h"
#include "engine/render/SpriteRegistry.h"
#include "engine/ui/ScrollRect.h"
#include "engine/world/Camera.h"
#include "engine/world/Collider2D.h"
#include "engine/world/SpriteRenderer.h"
#include "modes/daily/Scratch.h"

using eng::Vec2;

// Builds a small scratch card around the world origin, 2 units wide and 1 high, with two probes on
// its middle line, a camera and a scroll view. Some tests go through injected pointer input, which
// needs world points turned into screen points, while others call the drag step directly with
// world positions. A drag step can leave a stamp and can switch off probes near it; once no probe
// is left, the completion callback raises the counter kept here.
class ScratchTest : public DailyFixture {
protected:
    void SetUp() override {
        DailyFixture::SetUp();
        eng::Input::Reset();
        eng::Node* camNode = eng::Node::Create("Camera");
        camNode->tag = "MainCamera";
        cam = camNode->AddComponent<eng::Camera>();
        card = eng::Node::Create("Card");
        card->AddComponent<eng::BoxCollider2D>()->size = {2, 1};
        eng::Node* area = eng::Node::Create("Area", card);
        auto* sprite = area->AddComponent<eng::SpriteRenderer>();
        sprite->sprite = "white";
        eng::Vec2 px = eng::SpriteRegistry::Default().NativeSize(eng::SpriteRegistry::Default().Find("white"));
        // The sprite's native size is in pixels and 100 of them make one unit, so a sprite 50
        // pixels wide would need a scale of 2 * 100 / 50 = 4 to span 2 units.
        area->localScale = {2 * 100 / px.x, 1 * 100 / px.y, 1};  // a 2 x 1 area
        scratch = card->AddComponent<Scratch>();
        scratch->lstRenderers.push_back(eng::HandleOf(sprite));
        scratch->transParent = eng::Node::Create("Stamps", card)->handle();
        for (Vec2 p : {Vec2{-.5f, 0}, Vec2{.5f, 0}}) {
            eng::Node* probe = eng::Node::Create("Probe", card);
            probe->SetPosition({p.x, p.y, 0});
            scratch->objsBoxCheck.push_back(probe->handle());
        }
        eng::Node* list = eng::Node::Create("List");
        scroll = list->AddComponent<eng::ScrollRect>();
        scratch->scrollRect = eng::HandleOf(scroll);
        scratch->onCompleteScratch = [this](Scratch&) { ++completed; };
        // One frame lets the components start, so the area is measured before a test body runs.
        Frames(1);
    }
    Vec2 Screen(Vec2 world) const {
        eng::Vec3 s = cam->WorldToScreenPoint({world.x, world.y, 0});
        return {s.x, s.y};
    }
    size_t Stamps() const { return scratch->transParent->children().size(); }

    eng::Camera* cam = nullptr;
    eng::Node* card = nullptr;
    Scratch* scratch = nullptr;
    eng::ScrollRect* scroll = nullptr;
    int completed = 0;
};

TEST_F(ScratchTest, TheAreaIsMeasuredFromItsSprites) {
    ASSERT_EQ(scratch->widths.size(), 1u);
    EXPECT_NEAR(scratch->widths[0], 2.f, 1e-4);
    EXPECT_NEAR(scratch->heights[0], 1.f, 1e-4);
    // The card is centred on the origin, so its edges lie at x = 1 and y = .5, and this point is
    // its exact corner.
    EXPECT_TRUE(scratch->CheckBoundLimit({1.f, .5f})) << "edges included";
    EXPECT_FALSE(scratch->CheckBoundLimit({1.01f, 0}));
}

TEST_F(ScratchTest, ARubStartedOffTheCardDoesNothing) {
    Vec2 off = Screen({3, 3});
    eng::Input::InjectPointerDown(off.x, off.y);
    Frames(1);
    // The finger now lies over the middle of the card, yet the rub stays dead because the place of
    // the press decides.
    Vec2 on = Screen({0, 0});
    eng::Input::InjectPointerMove(on.x, on.y);
    Frames(1);
    EXPECT_FALSE(scratch->_selected);
    EXPECT_EQ(Stamps(), 0u);
    eng::Input::InjectPointerUp();
    Frames(1);
}

TEST_F(ScratchTest, ARubOnTheCardStampsFreezesTheListAndFinishesTheCard) {
    Vec2 start = Screen({-.5f, 0});
    eng::Input::InjectPointerDown(start.x, start.y);
    Frames(1);
    EXPECT_TRUE(scratch->_selected);
    EXPECT_FALSE(scroll->enabled()) << "the list does not scroll during a rub";
    Vec2 a = Screen({-.4f, 0});
    eng::Input::InjectPointerMove(a.x, a.y);
    Frames(1);
    EXPECT_EQ(Stamps(), 1u);
    EXPECT_EQ(completed, 0);
    // This point is .1 away from the right probe at (.5, 0). The left one was passed at the same
    // distance by the move before, so no probe is left.
    Vec2 b = Screen({.5f, .1f});
    eng::Input::InjectPointerMove(b.x, b.y);
    Frames(1);
    EXPECT_EQ(completed, 1) << "the last probe is cleared on this step";
    eng::Input::InjectPointerUp();
    Frames(1);
    EXPECT_FALSE(scratch->_selected);
    EXPECT_TRUE(scroll->enabled());
}

TEST_F(ScratchTest, StepsStampOnlyInsideAndNotOverTwoEarlierStamps) {
    scratch->OnDragAt({1.5f, 0});  // outside: no stamp, yet near nothing
    EXPECT_EQ(Stamps(), 0u);
    scratch->OnDragAt({1.2f, 0.f});
    EXPECT_EQ(Stamps(), 0u);
    EXPECT_TRUE(scratch->objsBoxCheck[1]->activeSelf());
    // The step at 1.2 was .7 away from this probe and left it active. Moved to 1.3, it is only .2
    // away from the next step, which still lies beyond the card's edge at 1.
    scratch->objsBoxCheck[1]->SetPosition({1.3f, 0, 0});
    scratch->OnDragAt({1.5f, 0});
    EXPECT_FALSE(scratch->objsBoxCheck[1]->activeSelf()) << "a step outside still clears probes near it";
    for (int i = 0; i < 4; ++i) scratch->OnDragAt({.8f, .3f});  // away from the card's own collider
    EXPECT_EQ(Stamps(), 2u) << "the same spot takes two stamps, then no more";
    EXPECT_EQ(scratch->lstCurrentPos.size(), 2u);
    EXPECT_EQ(completed, 0);
    // Only the left probe at -.5 is still active, and this step is .05 away from it. The first
    // call clears it and completes the card, and the second finds no probe left and completes it
    // again.
    scratch->OnDragAt({-.45f, 0});
    scratch->OnDragAt({-.45f, 0});
    EXPECT_EQ(completed, 2) << "raised again on each step until the card is disabled";
}
