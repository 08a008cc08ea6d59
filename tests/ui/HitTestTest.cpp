/*
 * Asks the event system which node lies under a screen point and compares names. Each test builds
 * a small scene around the screen centre, runs frames to lay it out, then probes points in pixels.
 * Units become pixels by a factor of 1.125, and y grows upwards on the canvas but downwards on the
 * screen. Several tests change a property and probe again with no frame between, so the change
 * must count at once.
 */
#include "UiFixture.h"
#include "engine/ui/CanvasGroup.h"
#include "engine/ui/EventSystem.h"
#include "engine/ui/Mask.h"
#include "engine/world/Camera.h"

using eng::EventSystem;
using eng::Node;

namespace {
// Gives the empty string where nothing is hit, so misses compare like any other result.
std::string TopName(eng::Vec2 screen) {
    Node* n = EventSystem::RaycastTop(screen);
    return n ? n->name : "";
}
constexpr eng::Vec2 kCentre{360, 640};
}  // namespace

TEST_F(UiTest, LaterSiblingsAndDeeperNodesAreOnTop) {
    Node* root = MakeCanvas("Canvas");
    Node* back = MakeImage(root, "Back", {0, 0}, {400, 400});
    MakeImage(back, "Child", {0, 0}, {100, 100});
    MakeImage(root, "Front", {150, 0}, {100, 100});
    Frames();
    EXPECT_EQ(TopName(kCentre), "Child");
    // Front spans 100 to 200 units right of the centre, and Back reaches 200 as well, so both lie
    // under this point and the later sibling wins. The mirrored point below meets Back alone.
    EXPECT_EQ(TopName({360 + 150 * 1.125f, 640}), "Front");
    EXPECT_EQ(TopName({360 - 150 * 1.125f, 640}), "Back");
    EXPECT_EQ(TopName({10, 10}), "");
    auto all = EventSystem::RaycastAll(kCentre);
    // Child and Back: Front starts 112.5 px right of the centre and is not hit. The list runs from
    // the top down.
    ASSERT_EQ(all.size(), 2u);
    EXPECT_EQ(all[1].node->name, "Back");
}

TEST_F(UiTest, BlockersAndPassThroughs) {
    struct Case {
        const char* what;
        // Changes the cover, which starts as a plain image lying over the button.
        std::function<void(Node* cover)> setup;
        std::string top;
    };
    const Case cases[] = {
        {"an image covers", [](Node*) {}, "Cover"},
        {"a transparent image still blocks", [](Node* c) { c->GetComponent<eng::Image>()->color.a = 0; }, "Cover"},
        {"a non-raycast image does not", [](Node* c) { c->GetComponent<eng::Image>()->raycastTarget = false; }, "Button"},
        {"a group that does not block", [](Node* c) { c->AddComponent<eng::CanvasGroup>()->blocksRaycasts = false; }, "Button"},
        {"an invisible group that blocks", [](Node* c) { c->AddComponent<eng::CanvasGroup>()->alpha = 0; }, "Cover"},
        {"an inactive cover", [](Node* c) { c->SetActive(false); }, "Button"},
        {"a disabled image", [](Node* c) { c->GetComponent<eng::Image>()->SetEnabled(false); }, "Button"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        Node* root = MakeCanvas("Canvas");
        MakeImage(root, "Button", {0, 0}, {100, 100});
        Node* cover = MakeImage(root, "Cover", {0, 0}, {600, 1000});
        c.setup(cover);
        Frames();
        EXPECT_EQ(TopName(kCentre), c.top);
        // Removed at once, or this canvas would still lie under the point probed in the next case.
        root->DestroyImmediate();
    }
}

TEST_F(UiTest, CanvasesStackBySortingLayerThenOrder) {
    Node* high = MakeCanvas("High", 5);
    MakeImage(high, "HighImage", {0, 0}, {100, 100});
    Node* low = MakeCanvas("Low", 1);  // created later, still below
    MakeImage(low, "LowImage", {0, 0}, {100, 100});
    Frames();
    EXPECT_EQ(TopName(kCentre), "HighImage");
    // A later sorting layer beats any order.
    low->GetComponent<eng::Canvas>()->sortingLayerName = "Dialog";
    EXPECT_EQ(TopName(kCentre), "LowImage");
    // A nested canvas with override sorting sorts on its own.
    Node* nested = MakeImage(low, "Nested", {0, 0}, {50, 50});
    auto* nc = nested->AddComponent<eng::Canvas>();
    nc->overrideSorting = true;
    nc->sortingLayerName = "Background";
    // In its own layer the nested canvas falls behind LowImage, although it is that canvas's
    // child.
    EXPECT_EQ(TopName(kCentre), "LowImage");
    nc->overrideSorting = false;  // now part of its parent canvas, drawn after its parent image
    EXPECT_EQ(TopName(kCentre), "Nested");
    // A switched-off canvas hides its tree.
    low->GetComponent<eng::Canvas>()->SetEnabled(false);
    // Nested goes too, not just LowImage, since otherwise it would still be on top.
    EXPECT_EQ(TopName(kCentre), "HighImage");
}

TEST_F(UiTest, OverlayCanvasIsAboveCameraCanvases) {
    Node* camNode = Node::Create("Camera");
    auto* cam = camNode->AddComponent<eng::Camera>();
    // Order 100 against the overlay's 0: sorting speaks for this canvas, so the overlay can win by
    // its render mode alone.
    Node* world = MakeCanvas("World", 100, "EffectOnDialog");
    world->GetComponent<eng::Canvas>()->renderMode = eng::RenderMode::ScreenSpaceCamera;
    world->GetComponent<eng::Canvas>()->worldCamera = eng::HandleOf(cam);
    MakeImage(world, "WorldImage", {0, 0}, {100, 100});
    Node* overlay = MakeCanvas("Overlay", 0, "Background");
    MakeImage(overlay, "OverlayImage", {0, 0}, {100, 100});
    Frames();
    EXPECT_EQ(TopName(kCentre), "OverlayImage");
}

TEST_F(UiTest, MasksClipHitsToTheirRect) {
    Node* root = MakeCanvas("Canvas");
    Node* view = MakeImage(root, "Viewport", {0, 0}, {200, 200});
    view->AddComponent<eng::RectMask2D>();
    MakeImage(view, "Item", {0, 100}, {100, 100});  // its lower half is inside the mask
    Frames();
    // The item spans 50 to 150 units up and the mask ends at 100, so 130 is on the item but cut
    // off, while 80 on the next line is on the part that shows.
    EXPECT_EQ(TopName({360, 640 - 130 * 1.125f}), "");  // above the mask: clipped, and no viewport there
    EXPECT_EQ(TopName({360, 640 - 80 * 1.125f}), "Item");
    EXPECT_EQ(TopName({360, 640 + 80 * 1.125f}), "Viewport");
}

TEST_F(UiTest, TransparentPixelsPassTouchesThroughWhenAsked) {
    Node* root = MakeCanvas("Canvas");
    MakeImage(root, "Back", {0, 0}, {400, 400});
    Node* disc = MakeImage(root, "Disc", {0, 0}, {200, 200});
    auto* img = disc->GetComponent<eng::Image>();
    img->sprite = "circle";
    Frames();
    // The disc is 225 px across, a radius of 112.5. The corner is 105 px off on both axes, inside
    // the square, but about 148 px from the centre.
    eng::Vec2 corner{360 - 105, 640 - 105};  // inside the rect, outside the drawn circle
    EXPECT_EQ(TopName(corner), "Disc");
    img->alphaHitTestMinimumThreshold = .1f;
    EXPECT_EQ(TopName(corner), "Back");
    EXPECT_EQ(TopName(kCentre), "Disc");
}
