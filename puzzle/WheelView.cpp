/*
 * Draws the two dish pictures in code and registers a build function for each view template, from
 * which Build makes the preview, the wheel and the drag line. A build function creates its nodes,
 * then stores handles to them in the component that will run them. Draw order within the wheel
 * rests on nested canvases with explicit layers and orders rather than on the order of the nodes.
 * Build links the parts last, because the wheel and the drag input both need the finished preview.
 */
#include "puzzle/WheelView.h"

#include <algorithm>
#include <cmath>

#include "engine/Engine.h"
#include "engine/render/ProceduralSprites.h"
#include "engine/render/SpriteRegistry.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/CanvasGroup.h"
#include "engine/ui/Image.h"
#include "engine/ui/Layout.h"
#include "engine/ui/Selectable.h"
#include "engine/ui/Text.h"
#include "engine/world/LineRenderer.h"
#include "foundation/UiKit.h"
#include "level/Compliment.h"
#include "puzzle/LineDrawer.h"
#include "puzzle/Pan.h"
#include "puzzle/TextPreview.h"
#include "puzzle/WheelBoard.h"
#include "localisation/TextByLanguage.h"

namespace WheelView {
namespace {

// The dish's side. The wheel's other sizes and offsets derive from it: the combo rings come to
// 460, 496 and 532, and the wheel's root to 540, so the widest ring still fits inside.
constexpr float kDishSize = 420;
constexpr eng::Vec2 kWheelPos{0, -300}, kPreviewPos{0, -10};

// Signed distance to a circle: negative inside, zero on the edge, positive outside. The fills
// below build on it: abs(d) - w makes a ring of half-width w, and max(a, b) keeps only the points
// inside both shapes.
float CircleSdf(eng::Vec2 p, eng::Vec2 c, float r) { return eng::Vec2::Distance(p, c) - r; }

// A soft translucent disc (dark backgrounds) and a white disc with a faint rim (white themes). The
// shuffle button is one of the game's pictures ("wheel_shuffle").
void RegisterDishSprites() {
    auto& reg = eng::SpriteRegistry::Default();
    // One name stands for both pictures, since they are added together.
    if (reg.Find("wheel_dish") != eng::kNoSprite) return;
    const eng::Vec2 mid{128, 128};
    // A vertical gradient, clamped outside y0 to y1. With 4 and 252, the dark disc's middle at y
    // 128 gives 0.5, so its alpha there is 0.26, halfway between 0.34 and 0.18.
    auto down = [](eng::Color top, eng::Color bottom, float y0, float y1) {
        return [=](eng::Vec2 p) { return eng::Color::Lerp(top, bottom, eng::Clamp01((p.y - y0) / (y1 - y0))); };
    };
    // On dark grounds: frosted glass, lighter at the top, with a bright rim.
    eng::SpriteCanvas dark(256, 256);
    dark.Fill([&](eng::Vec2 p) { return CircleSdf(p, mid, 124); }, down(eng::Color(1, 1, 1, 0.34f), eng::Color(1, 1, 1, 0.18f), 4, 252));
    // The bright rim covers radii 119.5 to 124.5, just over the edge of the disc at 124.
    dark.Fill([&](eng::Vec2 p) { return std::abs(CircleSdf(p, mid, 122)) - 2.5f; }, eng::Color(1, 1, 1, 0.55f));
    // A highlight between radii 109 and 115, cut off at y 90 so that only the upper arc remains; y
    // grows downwards here.
    dark.Fill([&](eng::Vec2 p) { return std::max(std::abs(CircleSdf(p, mid, 112)) - 3, p.y - 90); }, eng::Color(1, 1, 1, 0.22f));
    reg.Add("wheel_dish", dark.Take());
    // On light grounds: a raised white plate with its shadow, a soft rim and a bevel.
    eng::SpriteCanvas white(256, 256);
    // The shadow sits 5 lower than the plate and must be drawn first: the plate then covers all
    // but a dark crescent along the bottom.
    white.Fill([&](eng::Vec2 p) { return CircleSdf(p, mid + eng::Vec2{0, 5}, 124); }, eng::Color(0.1f, 0.1f, 0.25f, 0.18f));
    white.Fill([&](eng::Vec2 p) { return CircleSdf(p, mid, 123); }, down(eng::Color(0.88f, 0.87f, 0.95f), eng::Color(0.74f, 0.72f, 0.86f), 6, 250));
    // The face has radius 116 on a plate of 123, which leaves a rim 7 wide in the darker shade.
    white.Fill([&](eng::Vec2 p) { return CircleSdf(p, mid, 116); }, down(eng::Color(1, 1, 1), eng::Color(0.93f, 0.93f, 0.97f), 14, 244));
    white.Fill([&](eng::Vec2 p) { return std::max(std::abs(CircleSdf(p, mid, 108)) - 2.5f, p.y - 80); }, eng::Color(1, 1, 1, 0.9f));
    reg.Add("wheel_dish_white", white.Take());
}

// Gives a node a canvas that sorts by its own layer and order. Without overrideSorting it would
// follow the parent canvas, and the order numbers passed here would not count.
eng::Canvas* NestedCanvas(eng::Node* n, const std::string& layer, int order) {
    auto* c = n->AddComponent<eng::Canvas>();
    c->overrideSorting = true;
    c->sortingLayerName = layer;
    c->sortingOrder = order;
    return c;
}

void BuildLetter(eng::Node& r) {
    r.sizeDelta = {120, 120};
    // Above its selection ring (order 2) and the drawn line, which would hide it.
    NestedCanvas(&r, "MyLineRenderer", 12);
    auto* t = r.AddComponent<eng::Text>();
    t->fontSize = 84;
    UiKit::Display(t);
    t->alignment = eng::TextAnchor::MiddleCenter;
    // Overflow on both axes lets text larger than the 120-unit box run past its edges instead of
    // being wrapped or cut.
    t->horizontalOverflow = eng::Text::HorizontalWrap::Overflow;
    t->verticalOverflow = eng::Text::VerticalWrap::Overflow;
    t->raycastTarget = false;
    t->color = eng::Color::White();
    r.AddComponent<TextByLanguage>()->type = TextByLanguage::CateFont::LetterText;
}

void BuildPreviewLetter(eng::Node& r) {
    r.sizeDelta = {TextPreview::kTileWidth, 150};
    auto* t = UiKit::Display(UiKit::Label("Letter", &r, "", 110, {TextPreview::kTileWidth, 150}, {}, eng::Color::White()));
    // Best fit is off so that the letters keep one size from tile to tile instead of shrinking to
    // their boxes.
    t->resizeTextForBestFit = false;
    t->node()->AddComponent<TextByLanguage>()->type = TextByLanguage::CateFont::TextPreview;
}

// Serves both selection ring templates, which differ only in the sprite. Raycasts are off so that
// a ring does not take pointer hits.
void BuildRing(eng::Node& r, const std::string& sprite) {
    r.sizeDelta = {112, 112};
    NestedCanvas(&r, "MyLineRenderer", 2);
    auto* img = UiKit::AddImage(&r, sprite);
    img->raycastTarget = false;
}

void BuildComboFx(eng::Node& r) {
    // Under the dish, on its glowing rings: clear of the word preview above the wheel.
    r.sizeDelta = {220, 60};
    r.anchoredPosition = {0, -244};
    auto* label = UiKit::Display(UiKit::Label("Label", &r, UiKit::Tr("combo_caption"), 40, {220, 60}, {}, UiKit::Palette::Orange));
    label->node()->AddComponent<TextByLanguage>()->type = TextByLanguage::CateFont::setPivot;
    // A row of stars over the word, on the dish's rim: the longer the streak, the more light up.
    auto* fx = r.AddComponent<ComboFx>();
    constexpr int kStars = 9;
    for (int k = 0; k < kStars; ++k) {
        // Centres the row on the label: (k - 4) * 24 puts star 0 at x -96, star 4 at 0 and star 8
        // at 96, with a gap of 2 between stars 22 wide.
        eng::Node* star = UiKit::Box("Star" + std::to_string(k), &r, {22, 22}, {(float(k) - (kStars - 1) / 2.f) * 24.f, 36});
        auto* img = UiKit::AddImage(star, "star");
        img->raycastTarget = false;
        // Handles are stored from left to right, so an index in img is also a position in the row.
        // The stars start hidden.
        fx->img.push_back(eng::HandleOf(img));
        star->SetActive(false);
    }
}

void BuildWheel(eng::Node& r) {
    r.sizeDelta = {kDishSize + 120, kDishSize + 120};
    NestedCanvas(&r, "MyLineRenderer", 10);

    eng::Node* dish = UiKit::Box("Dish", &r, {kDishSize, kDishSize});
    // The dish has its own canvas on another layer, so it sorts apart from the rest of the wheel.
    // Pan receives this canvas below.
    auto* dishCanvas = NestedCanvas(dish, "Default", 9);
    auto* dishImage = UiKit::AddImage(dish, "wheel_dish");
    dishImage->raycastTarget = false;

    // Inner to outer; the outer two sit inside the first so that its group fades all three.
    // Soft halos round the dish's rim, light enough that the streak glows without hiding a letter.
    eng::Node* ring0 = UiKit::Box("ComboRing0", &r, {kDishSize + 40, kDishSize + 40});
    ring0->AddComponent<eng::CanvasGroup>();
    UiKit::AddImage(ring0, "glow_ring")->raycastTarget = false;
    eng::Node* ring1 = UiKit::Box("ComboRing1", ring0, {kDishSize + 76, kDishSize + 76});
    UiKit::AddImage(ring1, "glow_ring")->raycastTarget = false;
    eng::Node* ring2 = UiKit::Box("ComboRing2", ring0, {kDishSize + 112, kDishSize + 112});
    UiKit::AddImage(ring2, "glow_ring")->raycastTarget = false;
    // Switching off the first ring hides the two inside it as well, so the wheel starts without
    // any glow.
    ring0->SetActive(false);

    eng::Node* centre = UiKit::Box("CenterPoint", &r, {0, 0});
    // The depth comes from the drag input's own constant, so a change there moves this marker too.
    centre->localZ = LineDrawer::kFingerDepth;

    // Shuffle and cheat mirror each other beside the lower part of the dish, at x -266 and 266 and
    // y -170, both clear of its edge at 210.
    auto* shuffle = UiKit::MakeButton("Shuffle", &r, "", {80, 80}, {-kDishSize / 2 - 56, -kDishSize / 2 + 40},
                                      eng::Color::White());
    shuffle->node()->GetComponent<eng::Image>()->sprite = "wheel_shuffle";
    auto* cheat = UiKit::MakeButton("Cheat", &r, UiKit::Tr("wheel_cheat_caption"), {80, 56}, {kDishSize / 2 + 56, -kDishSize / 2 + 40},
                                    UiKit::Palette::Red);

    auto* pan = r.AddComponent<Pan>();
    pan->centerPoint = centre->handle();
    pan->dishCanvas = eng::HandleOf(dishCanvas);
    pan->dishImage = eng::HandleOf(dishImage);
    // This is a sprite name, not a handle, so it must match the name under which
    // RegisterDishSprites adds the white plate.
    pan->dishWhite = "wheel_dish_white";
    pan->effectComboNormal = ring0->handle();
    pan->effectComboNormal1 = ring1->handle();
    pan->effectComboNormal2 = ring2->handle();
    pan->shuffleBtn = eng::HandleOf(shuffle);
    pan->cheatAnswerButton = eng::HandleOf(cheat);
    // Warm to hot as the streak grows.
    pan->colorCombo = {eng::Color::FromRGBA8(0x7f, 0xd3, 0xff), eng::Color::FromRGBA8(0x5f, 0xc2, 0xf5),
                       eng::Color::FromRGBA8(0x4c, 0xd9, 0x8a), eng::Color::FromRGBA8(0x8b, 0xe0, 0x4e),
                       eng::Color::FromRGBA8(0xd6, 0xe0, 0x3a), eng::Color::FromRGBA8(0xff, 0xd2, 0x3f),
                       eng::Color::FromRGBA8(0xff, 0xa9, 0x2e), eng::Color::FromRGBA8(0xff, 0x7b, 0x29),
                       eng::Color::FromRGBA8(0xff, 0x4f, 0x3a), eng::Color::FromRGBA8(0xff, 0x2e, 0x7a)};
}

void BuildPreview(eng::Node& r) {
    r.sizeDelta = {640, 120};
    // Added before its nodes because the inner background below takes its first colour from the
    // component: defaultColor has alpha 0, so no state colour shows at first.
    auto* preview = r.AddComponent<TextPreview>();

    eng::Node* content = UiKit::Box("Content", &r, {640, 120});
    content->AddComponent<eng::CanvasGroup>();
    eng::Node* outer = UiKit::Box("Background", content, {50, 96});
    UiKit::AddImage(outer, "panel", UiKit::Palette::Orange)->raycastTarget = false;
    // At 80 high against 96, the inner panel leaves a band of 8 of the outer one visible above and
    // below.
    eng::Node* inner = UiKit::Box("BackgroundAnswer", content, {50, 80});
    auto* innerImage = UiKit::AddImage(inner, "panel", preview->defaultColor);
    innerImage->raycastTarget = false;
    // The word as text, for readers of the tree; the tiles show it.
    auto* text = UiKit::Label("Text", content, "", 60, {600, 96}, {}, eng::Color::Clear());
    eng::Node* tiles = UiKit::Box("Letters", content, {0, 150});
    // Scaled to 0.58, a tile of 110 by 150 takes about 64 by 87, which fits the outer background's
    // height of 96.
    tiles->localScale = {0.58f, 0.58f, 1};
    auto* row = tiles->AddComponent<eng::HorizontalLayoutGroup>();
    row->childAlignment = eng::TextAnchor::MiddleCenter;
    // Without forced expansion the tiles stay packed round the middle instead of spreading over
    // spare width.
    row->childForceExpandWidth = row->childForceExpandHeight = false;
    // A group of their own lets the tiles fade separately from the box that holds them.
    auto* tilesGroup = tiles->AddComponent<eng::CanvasGroup>();

    // The notice is a sibling of the content, not its child, so fading the content does not fade
    // the notice.
    eng::Node* notify = UiKit::Box("Notify", &r, {640, 120});
    notify->AddComponent<eng::CanvasGroup>();
    eng::Node* notifyBg = UiKit::Box("BackgroundNotify", notify, {TextPreview::kNoticeWidth, 90});
    UiKit::AddImage(notifyBg, "panel", eng::Color(0, 0, 0, 0.6f))->raycastTarget = false;
    // The band runs past the screen's sides; its words stay on the screen, on two lines when long.
    auto* notifyText = UiKit::Label("TextNotify", notify, "", 34, {600, 84}, {}, eng::Color::White());

    // Only the nodes of the content and the notice are handed over, not their canvas groups, so
    // those groups must stay on these two nodes.
    preview->content = content->handle();
    preview->contentNotify = notify->handle();
    preview->backgroundRT = outer->handle();
    preview->textRT = text->node()->handle();
    preview->backgroundNotify = notifyBg->handle();
    preview->backgroundAnswer = eng::HandleOf(innerImage);
    preview->textLabel = eng::HandleOf(text);
    preview->textNotify = eng::HandleOf(notifyText);
    preview->blockBoder = tiles->handle();
    preview->textCanvasGroup = eng::HandleOf(tilesGroup);
}

void BuildLineDrawer(eng::Node& r) {
    auto* line = r.AddComponent<eng::LineRenderer>();
    // The line has no canvas above it, so its points and its width are in world units.
    line->useWorldSpace = true;
    line->startWidth = line->endWidth = 1;
    auto* drawer = r.AddComponent<LineDrawer>();
    drawer->lineRenderer = eng::HandleOf(line);
}

}  // namespace

void RegisterTemplates() {
    // The sprites have their own guard and come before the template check, so they are added even
    // when the templates already exist.
    RegisterDishSprites();
    // The wheel's template stands for the whole set, which is registered in one go.
    if (eng::Templates::Has("Game/Wheel")) return;
    eng::Templates::Register("Game/Letter", BuildLetter);
    eng::Templates::Register("Game/PreviewLetter", BuildPreviewLetter);
    eng::Templates::Register("Game/CycleLetter", [](eng::Node& r) { BuildRing(r, "circle"); });
    eng::Templates::Register("Game/CycleLetterIdle", [](eng::Node& r) { BuildRing(r, "ring"); });
    eng::Templates::Register("Game/ComboFx", BuildComboFx);
    eng::Templates::Register("Game/Wheel", BuildWheel);
    eng::Templates::Register("Game/WordPreview", BuildPreview);
    eng::Templates::Register("Game/LineDrawer", BuildLineDrawer);
}

// A part whose template cannot be made stays null in the result, and the links that need it are
// skipped. Callers must check each pointer.
Parts Build(eng::Node* canvas) {
    RegisterTemplates();
    Parts parts;
    if (eng::Node* p = eng::Templates::Instantiate("Game/WordPreview", canvas)) {
        p->anchoredPosition = kPreviewPos;
        parts.preview = p->GetComponent<TextPreview>();
    }
    if (eng::Node* w = eng::Templates::Instantiate("Game/Wheel", canvas)) {
        w->anchoredPosition = kWheelPos;
        parts.pan = w->GetComponent<Pan>();
    }
    if (eng::Node* d = eng::Templates::Instantiate("Game/LineDrawer", nullptr)) parts.drawer = d->GetComponent<LineDrawer>();
    if (parts.pan && parts.preview) parts.pan->textPreview = eng::HandleOf(parts.preview);
    if (parts.drawer && parts.preview) parts.drawer->textPreview = eng::HandleOf(parts.preview);
    return parts;
}

}  // namespace WheelView
