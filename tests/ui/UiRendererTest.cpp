/*
 * Builds a scene, turns it into a draw list with UiRenderer::BuildFrame and checks the commands:
 * their kind, order, clip, colour and place on screen. Geometry in a command is local, so the
 * tests apply the command's transform before comparing pixels. Canvas units scale by 1.125, while
 * world units go through the camera, where an orthographic size of 6.4 is half of the 1280 px
 * height and so gives 100 px per unit.
 */
#include <variant>

#include "UiFixture.h"
#include "engine/render/DrawList.h"
#include "engine/ui/CanvasGroup.h"
#include "engine/ui/Mask.h"
#include "engine/ui/Text.h"
#include "engine/ui/UiRenderer.h"
#include "engine/world/Camera.h"
#include "engine/world/LineRenderer.h"
#include "engine/world/ParticleSystem.h"

using eng::DrawCommand;
using eng::Node;

namespace {
// Commands in draw order.
std::vector<const DrawCommand*> Sorted(const eng::DrawList& list) {
    std::vector<const DrawCommand*> out;
    for (size_t i : list.SortedOrder()) out.push_back(&list.Commands()[i]);
    return out;
}
// Screen rect of a command's rect payload.
eng::Rect ScreenOf(const DrawCommand& c) {
    eng::Rect r;
    if (auto* f = std::get_if<eng::FillRect>(&c.payload)) r = f->rect;
    if (auto* s = std::get_if<eng::Sprite>(&c.payload)) r = s->rect;
    if (auto* t = std::get_if<eng::TextRun>(&c.payload)) r = t->box;
    eng::Vec2 a = c.transform.Apply(r.Min()), b = c.transform.Apply(r.Max());
    return {std::min(a.x, b.x), std::min(a.y, b.y), std::abs(b.x - a.x), std::abs(b.y - a.y)};
}
}  // namespace

TEST_F(UiTest, FrameListPlacesGraphicsOnScreenInSortingOrder) {
    Node* camNode = Node::Create("Main Camera");
    camNode->tag = "MainCamera";
    auto* cam = camNode->AddComponent<eng::Camera>();
    cam->orthographicSize = 6.4f;
    // Made before the HUD and with a lower order, yet expected after it: the sorting layer is
    // compared before the order within a layer.
    Node* dialog = MakeCanvas("Dialog", 0, "Dialog");
    Node* panel = MakeImage(dialog, "Panel", {0, 0}, {400, 300});
    panel->GetComponent<eng::Image>()->sprite = "panel";
    panel->GetComponent<eng::Image>()->type = eng::Image::Type::Sliced;
    Node* label = Node::Create("Label", panel);
    label->sizeDelta = {300, 60};
    auto* text = label->AddComponent<eng::Text>();
    text->text = "Très <color=yellow>bien</color>";
    text->alignment = eng::TextAnchor::MiddleCenter;
    Node* hud = MakeCanvas("Hud", 3);  // "Default" layer: drawn before the dialog
    hud->GetComponent<eng::Canvas>()->renderMode = eng::RenderMode::ScreenSpaceCamera;
    hud->GetComponent<eng::Canvas>()->worldCamera = eng::HandleOf(cam);
    MakeImage(hud, "Bar", {0, 500}, {640, 100});
    Node* lineNode = Node::Create("Line");
    auto* line = lineNode->AddComponent<eng::LineRenderer>();
    line->sortingLayerName = "MyLineRenderer";
    line->SetPositions({{-1, 0, 0}, {1, 0, 0}});
    line->startWidth = line->endWidth = .2f;
    Frames();

    eng::DrawList list;
    eng::UiRenderer::BuildFrame(list);
    auto cmds = Sorted(list);
    // Stops the test on a wrong count, since the lines below index up to 3.
    ASSERT_EQ(cmds.size(), 4u);
    // An image without a sprite becomes a plain filled rect, while the panel, which has one,
    // becomes a Sprite.
    EXPECT_TRUE(std::holds_alternative<eng::FillRect>(cmds[0]->payload));  // the bar
    EXPECT_TRUE(std::holds_alternative<eng::Polyline>(cmds[1]->payload));
    EXPECT_TRUE(std::holds_alternative<eng::Sprite>(cmds[2]->payload));
    EXPECT_TRUE(std::get<eng::Sprite>(cmds[2]->payload).sliced);
    // An ASSERT, because std::get on the wrong kind would throw.
    ASSERT_TRUE(std::holds_alternative<eng::TextRun>(cmds[3]->payload));
    // The colour tags are still in the text run; the renderer passes the markup on unparsed.
    EXPECT_EQ(std::get<eng::TextRun>(cmds[3]->payload).text, text->text);
    EXPECT_EQ(std::get<eng::TextRun>(cmds[3]->payload).style.hAlign, eng::HAlign::Center);

    eng::Rect bar = ScreenOf(*cmds[0]);
    EXPECT_NEAR(bar.x, 0, .01f);
    // The bar's top is 500 + 50 = 550 units above the centre, and going up lowers y on screen: 640
    // - 618.75 = 21.25.
    EXPECT_NEAR(bar.y, 640 - 550 * 1.125f, .01f);
    EXPECT_NEAR(bar.w, 720, .01f);
    eng::Rect panelRect = ScreenOf(*cmds[2]);
    EXPECT_NEAR(panelRect.x, 360 - 225, .01f);
    // 300 units are 337.5 px high, so the top is half of that, 168.75, above the centre.
    EXPECT_NEAR(panelRect.y, 640 - 168.75f, .01f);
    EXPECT_NEAR(panelRect.h, 337.5f, .01f);
    // The line: 2 world units = 200 px, width 0.2 units = 20 px once the renderer scales it.
    auto& pl = std::get<eng::Polyline>(cmds[1]->payload);
    eng::Vec2 a = cmds[1]->transform.Apply(pl.points[0]), b = cmds[1]->transform.Apply(pl.points[1]);
    // x = -1 is 100 px left of the centre at 360, and x = 1 is 100 px right of it.
    EXPECT_NEAR(a.x, 260, 1e-3f);
    EXPECT_NEAR(b.x, 460, 1e-3f);
    EXPECT_NEAR(a.y, 640, 1e-3f);
}

TEST_F(UiTest, FrameListClipsMaskedChildrenAndFadesGroups) {
    Node* root = MakeCanvas("Canvas");
    Node* view = MakeImage(root, "View", {0, 0}, {200, 200});
    view->AddComponent<eng::Mask>()->showMaskGraphic = false;
    Node* item = MakeImage(view, "Item", {0, 0}, {100, 100});
    item->GetComponent<eng::Image>()->color = {1, 0, 0, .8f};
    // The group sits on the mask's own node and fades the child as well.
    view->AddComponent<eng::CanvasGroup>()->alpha = .5f;
    Frames();
    eng::DrawList list;
    eng::UiRenderer::BuildFrame(list);
    ASSERT_EQ(list.Size(), 1u);  // the mask's own graphic is hidden
    const auto& c = list.Commands()[0];
    ASSERT_TRUE(c.clip.has_value());
    // The 200 unit mask is 225 px wide on screen, so the clip starts 112.5 px left of the centre.
    // The clip is already in screen pixels, unlike the payload.
    EXPECT_NEAR(c.clip->x, 360 - 112.5f, .01f);
    EXPECT_NEAR(c.clip->w, 225, .01f);
    // The image's own alpha times the group's: 0.8 * 0.5 = 0.4.
    EXPECT_FLOAT_EQ(std::get<eng::FillRect>(c.payload).color.a, .4f);
    view->GetComponent<eng::CanvasGroup>()->alpha = 0;
    eng::UiRenderer::BuildFrame(list);
    // A fully transparent group adds no commands. The same list is reused, so this also shows that
    // BuildFrame clears what the last build left.
    EXPECT_TRUE(list.Empty());
}

TEST_F(UiTest, ParticlesDrawThroughTheCameraWithTheirOwnSorting) {
    Node* camNode = Node::Create("Main Camera");
    camNode->AddComponent<eng::Camera>()->orthographicSize = 6.4f;
    Node* fx = Node::Create("Sparks");
    fx->SetPosition({1, 1, 0});
    auto* ps = fx->AddComponent<eng::ParticleSystem>();
    ps->sortingLayerName = "UI";
    ps->sortingOrder = 7;
    // Without speed the particles stay at the emitter, and without a rate the five from Emit are
    // all there are, so count and position are exact.
    ps->startSpeed = 0;
    ps->startSize = .5f;
    ps->rateOverTime = 0;
    ps->Emit(5);
    eng::DrawList list;
    eng::UiRenderer::BuildFrame(list);
    ASSERT_EQ(list.Size(), 1u);
    const auto& c = list.Commands()[0];
    EXPECT_EQ(c.key.layer, eng::SortingLayer::GetLayerValueFromName("UI"));
    EXPECT_EQ(c.key.order, 7);
    auto& parts = std::get<eng::Particles>(c.payload);
    // The five particles share one command, which carries the system's sorting key.
    ASSERT_EQ(parts.particles.size(), 5u);
    eng::Vec2 p = c.transform.Apply(parts.particles[0].pos);
    EXPECT_NEAR(p.x, 460, 1e-3f);
    // One unit up is 100 px less on screen: 640 - 100 = 540.
    EXPECT_NEAR(p.y, 540, 1e-3f);
}

TEST_F(UiTest, FillsAndTapersReachTheDrawList) {
    Node* root = MakeCanvas("Canvas");
    auto* timer = MakeImage(root, "Timer", {0, 0}, {100, 100})->GetComponent<eng::Image>();
    timer->type = eng::Image::Type::Filled;
    timer->fillOrigin = 2;  // top
    timer->fillClockwise = false;
    timer->fillAmount = 1.5f;
    auto* line = Node::Create("Trail")->AddComponent<eng::LineRenderer>();
    line->SetPositions({{0, 0, 0}, {100, 0, 0}});
    line->startWidth = 8;
    line->endWidth = 2;
    line->widthMultiplier = .5f;
    Frames();
    eng::DrawList list;
    eng::UiRenderer::BuildFrame(list);
    ASSERT_EQ(list.Size(), 2u);
    auto& f = std::get<eng::FilledImage>(list.Commands()[0].payload);
    EXPECT_EQ(f.method, eng::FillMethod::Radial);
    // Origin 2 comes out as 0 degrees, so the renderer's angles start at the top.
    EXPECT_EQ(f.radialStartDeg, 0);
    EXPECT_FALSE(f.clockwise);
    EXPECT_EQ(f.fill, 1);  // clamped
    auto& p = std::get<eng::Polyline>(list.Commands()[1].payload);
    // The multiplier applies to both ends: 8 * 0.5 = 4 and 2 * 0.5 = 1. These are widths before
    // the command's transform, not pixels.
    EXPECT_EQ(p.width, 4);
    EXPECT_EQ(p.endWidth, 1);
}
