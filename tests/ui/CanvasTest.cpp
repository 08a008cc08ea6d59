/*
 * Tests canvas layout and the mapping between canvas units, world units and screen pixels, along
 * with group state, the tree dump and full-screen covers. Each test builds a small node tree with
 * the fixture's helpers and runs Frames so that the canvas takes its size and scale before any
 * rectangle is read. Expected numbers follow from the canvas scale, which is 1.125 on the 720 x
 * 1280 screen most of the tests use. Screen y grows downwards, while canvas and world y grow
 * upwards.
 */
#include <nlohmann/json.hpp>

#include "UiFixture.h"
#include "engine/ui/CanvasGroup.h"
#include "engine/ui/RectUtil.h"
#include "engine/ui/ScreenCover.h"
#include "engine/ui/Text.h"
#include "engine/ui/UiTraversal.h"
#include "engine/world/Camera.h"

using eng::Vec2;

TEST_F(UiTest, CanvasScalerSizesTheRootToTheScreen) {
    struct Case {
        int w, h;
        float match;
        Vec2 canvas;
        float scale;
    };
    // The rows work out from a 640 x 1136 reference. Match 0 fits the width: 720 / 640 = 1.125,
    // and 1280 / 1.125 = 1137.78 units of height. Match 1 fits the height: 2400 / 1136 = 2.11268,
    // and 1080 / 2.11268 = 511.2 units of width.
    const Case cases[] = {
        {720, 1280, 0, {640, 1137.78f}, 1.125f},
        {1080, 2400, 0, {640, 1422.22f}, 1.6875f},
        {1080, 2400, 1, {511.2f, 1136}, 2.11268f},
        {640, 1136, .5f, {640, 1136}, 1},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << c.w << "x" << c.h << " match " << c.match);
        eng::Screen::SetSize(c.w, c.h);
        eng::Node* root = MakeCanvas("Canvas");
        // Set before Frames, since the scaler applies it during the frame.
        root->GetComponent<eng::CanvasScaler>()->matchWidthOrHeight = c.match;
        Frames();
        EXPECT_NEAR(root->size().x, c.canvas.x, .05f);
        EXPECT_NEAR(root->size().y, c.canvas.y, .05f);
        EXPECT_NEAR(root->GetComponent<eng::Canvas>()->scaleFactor(), c.scale, 1e-4f);
        // A stretched child covers the whole screen.
        eng::Node* full = eng::Node::Create("Full", root);
        full->anchorMin = {0, 0};
        full->anchorMax = {1, 1};
        eng::Rect r = eng::ScreenRectOf(full);
        EXPECT_NEAR(r.x, 0, .01f);
        EXPECT_NEAR(r.y, 0, .01f);
        EXPECT_NEAR(r.w, c.w, .05f);
        EXPECT_NEAR(r.h, c.h, .05f);
        // Removed at once, so the next case does not run with two canvases.
        root->DestroyImmediate();
    }
}

TEST_F(UiTest, CameraCanvasMapsCanvasUnitsToCameraWorldUnits) {
    eng::Node* camNode = eng::Node::Create("Main Camera");
    camNode->tag = "MainCamera";
    auto* cam = camNode->AddComponent<eng::Camera>();
    // This is half the visible height: 12.8 units over 1280 px.
    cam->orthographicSize = 6.4f;  // 100 px per unit on a 1280 px screen
    camNode->SetPosition({2, 1, -10});
    eng::Node* root = MakeCanvas("Canvas");
    auto* canvas = root->GetComponent<eng::Canvas>();
    canvas->renderMode = eng::RenderMode::ScreenSpaceCamera;
    canvas->worldCamera = eng::HandleOf(cam);
    eng::Node* img = MakeImage(root, "Dot", {0, 0}, {10, 10});
    img->anchoredPosition = {160, 0};  // 160 canvas units = 180 px = 1.8 world units
    Frames();
    // The canvas is centred on the camera, so the offset of 1.8 is added to the camera's x of 2.
    EXPECT_NEAR(img->position().x, 2 + 1.8f, 1e-4f);
    EXPECT_NEAR(img->position().y, 1, 1e-4f);
    eng::Vec3 s = cam->WorldToScreenPoint(img->position());
    // Projecting back through the camera gives the screen centre, 360, plus the same 180 px.
    EXPECT_NEAR(s.x, 360 + 180, 1e-3f);
    EXPECT_NEAR(s.y, 640, 1e-3f);
    EXPECT_NEAR(eng::ScreenRectOf(img).Center().x, 540, 1e-3f);
}

TEST_F(UiTest, NestedCanvasGroupsMultiplyAlphaAndAndFlags) {
    eng::Node* root = MakeCanvas("Canvas");
    auto* outer = root->AddComponent<eng::CanvasGroup>();
    outer->alpha = .5f;
    outer->interactable = false;
    eng::Node* panel = eng::Node::Create("Panel", root);
    auto* inner = panel->AddComponent<eng::CanvasGroup>();
    inner->alpha = .5f;
    inner->blocksRaycasts = false;
    eng::GroupState s = eng::GroupStateOf(panel);
    // Alpha multiplies, 0.5 * 0.5, and a flag that is false in either group makes the result
    // false: interactable comes from the outer group, blocksRaycasts from the inner.
    EXPECT_FLOAT_EQ(s.alpha, .25f);
    EXPECT_FALSE(s.interactable);
    EXPECT_FALSE(s.blocksRaycasts);
    // The walk up now stops at the inner group, so its own alpha counts alone and the outer
    // interactable = false no longer applies.
    inner->ignoreParentGroups = true;
    s = eng::GroupStateOf(panel);
    EXPECT_FLOAT_EQ(s.alpha, .5f);
    EXPECT_TRUE(s.interactable);
}

TEST_F(UiTest, TreeDumpShowsTextsAndScreenRects) {
    eng::Node* root = MakeCanvas("Canvas");
    eng::Node* label = eng::Node::Create("Label", root);
    label->sizeDelta = {200, 50};
    // Accented letters take several bytes in UTF-8; the dump has to keep them unchanged.
    label->AddComponent<eng::Text>()->text = "Très bien, Grüße";
    Frames();
    nlohmann::json j;
    root->Dump(j, false);
    const auto& child = j["children"][0];
    EXPECT_EQ(child["text"], "Très bien, Grüße");
    EXPECT_EQ(child["components"][0], "Text");
    // 200x50 canvas units at scale 1.125, centred on the screen.
    EXPECT_NEAR(child["rect"][0].get<float>(), 360 - 112.5f, .01f);
    EXPECT_NEAR(child["rect"][1].get<float>(), 640 - 28.125f, .01f);
    EXPECT_NEAR(child["rect"][2].get<float>(), 225, .01f);
}

TEST_F(UiTest, ScreenPointsMapIntoRectsOfOverlayAndCameraCanvases) {
    eng::Node* camNode = eng::Node::Create("Main Camera");
    auto* cam = camNode->AddComponent<eng::Camera>();
    cam->orthographicSize = 6.4f;
    // Both render modes must give the same screen results, although the box's world position
    // differs between them.
    for (bool cameraMode : {false, true}) {
        SCOPED_TRACE(cameraMode ? "camera" : "overlay");
        eng::Node* root = MakeCanvas("Canvas");
        if (cameraMode) {
            root->GetComponent<eng::Canvas>()->renderMode = eng::RenderMode::ScreenSpaceCamera;
            root->GetComponent<eng::Canvas>()->worldCamera = eng::HandleOf(cam);
        }
        eng::Node* box = MakeImage(root, "Box", {100, 100}, {200, 100});
        // A quarter turn makes the box's local y point to the left on screen, so moving right
        // lowers local y.
        box->localRotation = 90;
        Frames();
        // Screen (360 + 112.5, 640 - 112.5) is the box's centre; 45 px right of it is 40 units
        // down the turned box's local y.
        eng::Vec2 local = eng::RectUtil::ScreenPointToLocalPoint(box, {472.5f + 45, 527.5f});
        EXPECT_NEAR(local.x, 0, 1e-3f);
        EXPECT_NEAR(local.y, -40, 1e-3f);
        EXPECT_TRUE(eng::RectUtil::RectangleContainsScreenPoint(box, {472.5f + 45, 527.5f}));
        // The box is 100 units high, which puts its edge 50 * 1.125 = 56.25 px from the centre
        // after the turn: 45 px is inside and 70 px outside.
        EXPECT_FALSE(eng::RectUtil::RectangleContainsScreenPoint(box, {472.5f + 70, 527.5f}));
        // The reverse mapping has to return the box's centre to where the layout put it.
        eng::Vec2 back = eng::RectUtil::WorldToScreenPoint(box, box->position());
        EXPECT_NEAR(back.x, 472.5f, 1e-3f);
        EXPECT_NEAR(back.y, 527.5f, 1e-3f);
        root->DestroyImmediate();
    }
}

// A portrait canvas in a landscape window keeps its shape; a dim or fader marked to cover the
// screen reaches the window's edges, so it darkens and blocks the sides too.
TEST_F(UiTest, AScreenCoverReachesTheWindowEdgesBesideANarrowCanvas) {
    eng::Screen::SetSize(1280, 720);
    eng::Node* canvas = MakeCanvas("Dialogs");
    auto* scaler = canvas->GetComponent<eng::CanvasScaler>();
    scaler->matchWidthOrHeight = 1;
    // Limits the width to 0.75 of the height: 720 * 0.75 = 540 px, leaving (1280 - 540) / 2 = 370
    // px on either side.
    scaler->maxAspect = 0.75f;
    // Anchors from 0 to 1 make the node fill its parent, so without a ScreenCover it goes no
    // further than the portrait strip.
    auto stretch = [&](const char* name, eng::Node* parent) {
        eng::Node* n = eng::Node::Create(name, parent);
        n->anchorMin = {0, 0};
        n->anchorMax = {1, 1};
        n->AddComponent<eng::Image>();
        return n;
    };
    eng::Node* panel = stretch("Panel", canvas);
    eng::Node* dim = stretch("Dim", canvas);
    dim->AddComponent<eng::ScreenCover>();
    // The holder is neither stretched nor sized here, so this cover shows that the result does not
    // depend on the parent's rectangle.
    eng::Node* inner = stretch("InnerDim", eng::Node::Create("Holder", panel));
    inner->AddComponent<eng::ScreenCover>();
    Frames();
    EXPECT_EQ(eng::ScreenRectOf(panel), (eng::Rect{370, 0, 540, 720}));  // the portrait strip
    for (eng::Node* cover : {dim, inner}) {
        eng::Rect r = eng::ScreenRectOf(cover);
        EXPECT_NEAR(r.x, 0, 0.5f) << cover->name;
        EXPECT_NEAR(r.y, 0, 0.5f);
        EXPECT_NEAR(r.w, 1280, 0.5f);
        EXPECT_NEAR(r.h, 720, 0.5f);
    }
    // The window turns back to portrait: the cover follows.
    eng::Screen::SetSize(720, 1280);
    Frames();
    // 720 / 1280 = 0.5625 is below the 0.75 limit, so the canvas fills the window again and the
    // cover must shrink from 1280 to 720 px wide.
    EXPECT_NEAR(eng::ScreenRectOf(dim).w, 720, 0.5f);
    EXPECT_NEAR(eng::ScreenRectOf(dim).h, 1280, 0.5f);
}
