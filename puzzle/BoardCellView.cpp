/*
 * Paints the sprites of a board cell in code and hands the template registry a builder that puts a
 * cell's node tree together. The shapes are signed distances given to a canvas, filled from back
 * to front. The builder creates the children, leaves the optional ones inactive, and stores
 * handles to them in the Cell component, which can then switch them on. Clicks go back to the
 * Cell, or to the video button, through handles that are tested first. The sprite names set in the
 * builder have to match those registered here.
 */
#include "puzzle/BoardCellView.h"

#include <algorithm>
#include <cmath>

#include "engine/Engine.h"
#include "engine/render/ProceduralSprites.h"
#include "engine/render/SpriteRegistry.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/Image.h"
#include "engine/ui/Selectable.h"
#include "engine/ui/Text.h"
#include "foundation/UiKit.h"
#include "online/RewardedButton.h"
#include "puzzle/Cell.h"
#include "puzzle/WordRegion.h"
#include "localisation/TextByLanguage.h"

namespace {

// Signed distance from p to a rounded square: negative inside, zero on the edge, positive outside.
// With centre (55,55), half 54 and radius 22, the point (109,55) gives qx 22 and qy -32, so 22 + 0
// - 22 = 0, on the edge; the centre gives -54.
float RoundBox(eng::Vec2 p, eng::Vec2 c, float half, float radius) {
    float qx = std::abs(p.x - c.x) - half + radius, qy = std::abs(p.y - c.y) - half + radius;
    float outside = std::sqrt(std::max(qx, 0.f) * std::max(qx, 0.f) + std::max(qy, 0.f) * std::max(qy, 0.f));
    return outside + std::min(std::max(qx, qy), 0.f) - radius;
}

// The paint captures its values by copy, so it does not depend on the caller's arguments staying
// alive. y0 and y1 must differ, as their difference is the divisor. From 6 to 100, a pixel at y 53
// gets the even mix, and pixels beyond either end keep the end colour.
eng::SpriteCanvas::Paint Vertical(eng::Color top, eng::Color bottom, float y0, float y1) {
    return [=](eng::Vec2 p) { return eng::Color::Lerp(top, bottom, std::clamp((p.y - y0) / (y1 - y0), 0.f, 1.f)); };
}

// A 110-pixel raised tile, grey so the theme's colour tints it: a rim in a deep shade of the
// tint (its outline and its lip below), a face that darkens downwards, a gloss on its upper half
// and an optional border.
eng::SpriteImage Tile(eng::Color border, float borderWidth) {
    eng::SpriteCanvas c(110, 110);
    eng::Vec2 mid{55, 55};
    c.Fill([&](eng::Vec2 p) { return RoundBox(p, mid, 54, 22); }, eng::Color(0.56f, 0.56f, 0.6f));
    // The face is centred 3 pixels higher than the rim and is smaller: it spans 2 to 102 in height
    // against the rim's 1 to 109. That leaves 1 pixel of rim above, 4 at each side and 7 below,
    // which makes the lip.
    c.Fill([&](eng::Vec2 p) { return RoundBox(p - eng::Vec2{0, -3}, mid, 50, 19); },
           Vertical(eng::Color::White(), eng::Color(0.8f, 0.8f, 0.84f), 6, 100));
    // The larger of two distances is the overlap of the two shapes, so the gloss stays inside the
    // inner box and ends at y 40.
    c.Fill([&](eng::Vec2 p) { return std::max(RoundBox(p - eng::Vec2{0, -3}, mid, 44, 15), p.y - 40); },
           Vertical(eng::Color(1, 1, 1, 0.55f), eng::Color(1, 1, 1, 0.1f), 8, 40));
    // Taking the absolute distance and subtracting half the width turns an outline into a ring.
    // For a width of 5 the outline lies at 47.5 and the ring covers 45 to 50, flush with the edge
    // of the face.
    if (borderWidth > 0)
        c.Fill([&](eng::Vec2 p) { return std::abs(RoundBox(p - eng::Vec2{0, -3}, mid, 50 - borderWidth * .5f, 19)) - borderWidth * .5f; },
               border);
    return c.Take();
}

// A slot sunk into the ground: see-through, shaded at its top edge, tinted by the theme's empty
// colour (black gives a dark slot on light grounds, white a frosted one on dark grounds).
eng::SpriteImage Slot(eng::Color border, float borderWidth) {
    eng::SpriteCanvas c(110, 110);
    eng::Vec2 mid{55, 55};
    c.Fill([&](eng::Vec2 p) { return RoundBox(p, mid, 52, 22); }, eng::Color(1, 1, 1, 0.46f));
    // The larger of one distance and another negated cuts the second shape out of the first. The
    // cutter starts at y 10 and the slot at y 3, so a shade 7 pixels deep stays at the top, 2 at
    // the sides and none at the bottom.
    c.Fill([&](eng::Vec2 p) { return std::max(RoundBox(p, mid, 52, 22), -(RoundBox(p - eng::Vec2{0, 5}, mid, 50, 20))); },
           eng::Color(1, 1, 1, 0.3f));
    c.Fill([&](eng::Vec2 p) { return std::abs(RoundBox(p, mid, 51, 21)) - 1.5f; }, eng::Color(1, 1, 1, 0.7f));
    // A hairline of shade round it, so the slot reads on bright grounds too.
    c.Fill([&](eng::Vec2 p) { return std::abs(RoundBox(p, mid, 53.2f, 23)) - 0.8f; }, eng::Color(0, 0, 0, 0.16f));
    // Inset by half its width, so the border grows inwards: at width 6 it covers 46 to 52, the
    // slot's own edge.
    if (borderWidth > 0)
        c.Fill([&](eng::Vec2 p) { return std::abs(RoundBox(p, mid, 52 - borderWidth * .5f, 22)) - borderWidth * .5f; }, border);
    return c.Take();
}

void RegisterSprites() {
    auto& reg = eng::SpriteRegistry::Default();
    // One name answers for the whole set, so a repeated call paints nothing again.
    if (reg.Find("board_cell_shown") != eng::kNoSprite) return;
    reg.Add("board_cell_shown", Tile({}, 0));
    reg.Add("board_cell_dark", Slot({}, 0));
    reg.Add("board_cell_white", Slot(eng::Color(1, 1, 1, 0.7f), 3));
    reg.Add("board_cell_end", Tile(eng::Color(0.98f, 0.74f, 0.22f), 5));
    reg.Add("board_cell_guide", Slot(eng::Color(0.36f, 0.80f, 0.45f), 6));
}

// Pictures take no pointer hits, which leaves the cell's area to the dictionary button; the two ad
// buttons turn hits back on after this call.
eng::Node* Child(const char* name, eng::Node* parent, eng::Vec2 size, eng::Vec2 pos, const char* sprite, eng::Color color) {
    eng::Node* n = UiKit::Box(name, parent, size, pos);
    auto* img = n->AddComponent<eng::Image>();
    img->sprite = sprite;
    img->color = color;
    img->raycastTarget = false;
    return n;
}

void BuildCell(eng::Node& root) {
    root.sizeDelta = {110, 110};
    auto* img = root.AddComponent<eng::Image>();
    img->sprite = "board_cell_dark";
    img->raycastTarget = false;
    auto* cell = root.AddComponent<Cell>();
    cell->image = eng::HandleOf(img);
    // An open cell looks the same on dark and light grounds; only the closed one has a sprite for
    // each.
    cell->cellShowWithBGDark = cell->cellShowWithBGWhite = "board_cell_shown";
    cell->cellNotShowWithBGDark = "board_cell_dark";
    cell->cellNotShowWithBGWhite = "board_cell_white";
    cell->cellEndWordShow = "board_cell_end";
    cell->spriteGuide = "board_cell_guide";

    eng::Node* fx = Child("Effect", &root, {150, 150}, {}, "glow", eng::Color(1, 1, 1, 0));
    fx->SetActive(false);
    cell->effect = fx->handle();

    eng::Node* star = Child("StarBlock", &root, {44, 44}, {34, 34}, "star", eng::Color::White());
    star->SetActive(false);
    cell->starBlock = star->handle();
    eng::Node* gift = Child("Gift", &root, {128, 128}, {30, 30}, "gift", eng::Color::White());
    gift->SetActive(false);
    cell->gift = gift->handle();
    eng::Node* cocoon = Child("Cocoon", &root, {80, 80}, {}, "cocoon", eng::Color::White());
    cocoon->SetActive(false);
    cell->cocoonImage = eng::HandleOf(cocoon->GetComponent<eng::Image>());

    auto* letter = UiKit::Display(UiKit::Label("Letter", &root, "", 80, {110, 110}, {0, 4}, eng::Color::White()));
    // A fixed size keeps wide and narrow letters at the same height from cell to cell.
    letter->resizeTextForBestFit = false;
    letter->node()->AddComponent<TextByLanguage>()->type = TextByLanguage::CateFont::Cell;
    cell->letterText = eng::HandleOf(letter);

    eng::Node* handle = Child("Handle", &root, {50, 50}, {30, -40}, "arrow", eng::Color::White());
    handle->SetActive(false);
    cell->handle = handle->handle();

    // The dictionary button covers the cell on a canvas of its own, so guides can lift it.
    eng::Node* dic = UiKit::Stretch("BtnDic", &root);
    cell->btnDicInCell = eng::HandleOf(dic->AddComponent<eng::Canvas>());
    auto* hit = dic->AddComponent<eng::Image>();
    // The image is invisible but has to be there: it gives the button an area that can be hit.
    hit->color = eng::Color::Clear();
    auto* button = dic->AddComponent<eng::Button>();
    // The click handlers hold a handle rather than the pointer, so a click that comes after the
    // cell is gone does nothing.
    auto self = eng::HandleOf(cell);
    button->onClick.Subscribe([self] {
        if (self) self->ShowDictionary();
    });

    eng::Node* ads = Child("AdsDialog", &root, {48, 48}, {34, -34}, "play", eng::Color::FromRGBA8(0x3c, 0xb3, 0x71));
    ads->GetComponent<eng::Image>()->raycastTarget = true;
    auto* adsButton = ads->AddComponent<eng::Button>();
    adsButton->onClick.Subscribe([self] {
        if (self) self->ShowDialogGetAdsInCell();
    });
    ads->SetActive(false);
    cell->buttonShowDialogAdsIncell = ads->handle();
    // The direct ad button, once the player chose to skip the dialog: the video of the letter.
    eng::Node* ready = Child("AdsReady", &root, {48, 48}, {34, -34}, "play", eng::Color::FromRGBA8(0xf3, 0x9c, 0x12));
    // Sits at the same place as the dialog button, so the two are meant to be shown one at a time;
    // both start inactive.
    ready->GetComponent<eng::Image>()->raycastTarget = true;
    auto* readyVideo = ready->AddComponent<RewardedButton>();
    readyVideo->videoRewardType = VideoRewardType::CELL_HINT_REWARD;
    ready->AddComponent<eng::Button>()->onClick.Subscribe([v = eng::HandleOf(readyVideo)] {
        if (v) v->OnClick();
    });
    ready->SetActive(false);
    cell->buttonShowAdsReady = ready->handle();
}

}  // namespace

namespace BoardCellView {

void Register() {
    RegisterSprites();
    // Checked apart from the sprites, so a template registered earlier under this name is kept.
    if (!eng::Templates::Has(WordRegion::CELL_TEMPLATE)) eng::Templates::Register(WordRegion::CELL_TEMPLATE, BuildCell);
}

}  // namespace BoardCellView
