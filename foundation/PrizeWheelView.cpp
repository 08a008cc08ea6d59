#include "foundation/PrizeWheelView.h"

#include "engine/ui/Image.h"
#include "engine/ui/Mask.h"
#include "engine/ui/Text.h"
#include "foundation/UiKit.h"

namespace PrizeWheelView {

using eng::Color;
using eng::Vec2;

namespace {

eng::Image* Picture(eng::Node* parent, const char* name, const char* sprite, Vec2 size, Vec2 pos, Color tint) {
    auto* img = UiKit::AddImage(UiKit::Box(name, parent, size, pos), sprite, tint);
    img->raycastTarget = false;
    return img;
}

}  // namespace

void Stage(eng::Node* panel, Vec2 stagePos, Vec2 stageSize, Vec2 wheelPos, float diameter, bool stand) {
    // A raised card in the VIP violet: its rim, soft shadow and light top edge come with "card".
    auto* stage = Picture(panel, "WheelStage", "card", stageSize, stagePos, Color::FromRGBA8(92, 62, 170));
    stage->type = eng::Image::Type::Sliced;
    Vec2 local = wheelPos - stagePos;
    eng::Node* s = stage->node();
    s->AddComponent<eng::RectMask2D>();  // the light stays on the stage
    Picture(s, "Glow", "glow", {diameter * 1.25f, diameter * 1.25f}, local, Color(1, .86f, .55f, .55f));
    Picture(s, "Rays", "light_rays", {diameter * 1.4f, diameter * 1.4f}, local, Color(1, 1, 1, .55f));
    if (!stand) return;
    // The stand: its top hides behind the dish's lower rim, its foot stands under the dish.
    Vec2 standSize{diameter * .56f, diameter * .19f};
    float top = local.y - diameter / 2 + diameter * .08f;
    Picture(s, "Stand", "wheel_stand", standSize, {local.x, top - standSize.y / 2}, Color::White());
}

eng::Text* Amount(eng::Node* wheel, const std::string& name, Vec2 pos, float rotation, Vec2 size) {
    eng::Node* plate = UiKit::Box(name + "Plate", wheel, size, pos);
    plate->localRotation = rotation;
    UiKit::AddImage(plate, "panel_small", Color::FromRGBA8(40, 22, 88, 215))->raycastTarget = false;
    return UiKit::Display(UiKit::Label(name, plate, "", size.y * .62f, size - Vec2{8, 4}, {0, 1}, Color::White()));
}

}  // namespace PrizeWheelView
