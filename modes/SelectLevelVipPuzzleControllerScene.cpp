// The view of the VIP level select: a masked scroll list of level blocks (ten nodes on a zigzag
// path, a constellation picture on every fifth), the header with back and help, the progress
// slider with the constellation's name, and the avatar.
#include <cmath>
#include <tuple>
#include <utility>

#include "engine/Engine.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/CanvasScaler.h"
#include "engine/ui/Image.h"
#include "engine/ui/Mask.h"
#include "engine/ui/ScrollRect.h"
#include "engine/ui/Selectable.h"
#include "engine/ui/Slider.h"
#include "engine/ui/Text.h"
#include "engine/world/Camera.h"
#include "foundation/CUtilsScene.h"
#include "foundation/MyButton.h"
#include "foundation/UiKit.h"
#include "modes/SelectLevelVipPuzzleController.h"
#include "modes/VipPuzzleController.h"
#include "modes/VipPuzzleIntro.h"

namespace {
constexpr float kBlockH = 981;
constexpr float kHeaderH = 220;
constexpr float kFooterH = 110;  // the "My level" button, under the list so it covers no node

// Node i of a block: bottom to top, swinging left and right.
eng::Vec2 NodePos(int i) { return {170.f * std::sin(float(i) * 0.7f), -kBlockH / 2 + 70 + float(i) * 92}; }

ItemBlock* MakeBlock(eng::Node& parent) {
    eng::Node* root = eng::Node::Create("ChapterBlockVipPuzzle", &parent);
    root->sizeDelta = {720, kBlockH};
    auto* block = root->AddComponent<ChapterBlockVipPuzzle>();
    // The path line in three segments, drawn by their fill.
    const char* names[] = {"LineBot", "LineMid", "LineTop"};
    eng::Handle<eng::Image>* slots[] = {&block->imageBot, &block->imageMid, &block->imageTop};
    for (int s = 0; s < 3; ++s) {
        eng::Node* seg = UiKit::Box(names[s], root, {8, kBlockH / 3}, {0, -kBlockH / 3 + float(s) * kBlockH / 3});
        auto* img = UiKit::AddImage(seg, "white", eng::Color(1, 0.86f, 0.45f, 0.3f));
        img->raycastTarget = false;
        img->type = eng::Image::Type::Filled;
        *slots[s] = eng::HandleOf(img);
    }
    // Star dust along the winding way from node to node, under the nodes.
    eng::Node* dust = UiKit::Box("Path", root, {720, kBlockH});
    for (int i = 0; i + 1 < 10; ++i)
        for (int k = 1; k <= 2; ++k) {
            eng::Vec2 a = NodePos(i), b = NodePos(i + 1), p = a + (b - a) * (float(k) / 3.f);
            auto* dot = UiKit::AddImage(UiKit::Box("Dot", dust, {14, 14}, p), "glow", eng::Color(1, 0.9f, 0.6f, 0.8f));
            dot->raycastTarget = false;
        }
    eng::Node* nodes = UiKit::Box("Levels", root, {720, kBlockH});
    block->levelBtnBlock = nodes->handle();
    for (int i = 0; i < 10; ++i) {
        auto* b = UiKit::MakeButton("Level" + std::to_string(i), nodes, "", {96, 96}, NodePos(i), eng::Color::White());
        b->node()->GetComponent<eng::Image>()->sprite = "vip_node";
        // Children by position: 0 number, 1 marker, 2 gold badge, 3 lock decoration.
        UiKit::Display(UiKit::Label("Text", b->node(), "", 38, {90, 90}, {0, 3}, eng::Color::White()));
        for (auto [part, picture] : {std::pair{"Marker", "star"}, std::pair{"Gold", "coin"}, std::pair{"Lock", "lock"}}) {
            eng::Node* c = UiKit::Box(part, b->node(), {44, 44}, {30, 30});
            UiKit::AddImage(c, picture)->raycastTarget = false;
            c->SetActive(false);
        }
    }
    auto* chapter = UiKit::MakeButton("Chapter", root, "", {220, 220}, {-200, -kBlockH / 2 + 200}, eng::Color::White());
    UiKit::Display(UiKit::Label("Text", chapter->node(), "", 30, {200, 40}, {0, -120}, eng::Color::White()));
    for (auto [part, picture, side] : {std::tuple{"Frame", "ring", 236.f}, std::tuple{"Unused", "star", 60.f}, std::tuple{"Lock", "lock", 70.f}}) {
        eng::Node* c = UiKit::Box(part, chapter->node(), {side, side}, side > 100 ? eng::Vec2{} : eng::Vec2{70, 70});
        UiKit::AddImage(c, picture)->raycastTarget = false;
        c->SetActive(false);
    }
    block->chapterButton = eng::HandleOf(chapter);
    return block;
}
}  // namespace

void BuildVipSelectScene() {
    VipPuzzleController::RegisterBuiltInStars();
    VipPuzzleIntro::RegisterTemplate();
    eng::Node* canvas = VipPuzzleController::SceneCanvas("VipSelectCanvas", eng::Color::FromRGBA8(0x14, 0x10, 0x2c));
    // On screens taller than the reference the extra height goes to the list: the header sits on
    // the top edge, the level button on the bottom one.

    auto* ctrl = canvas->AddComponent<SelectLevelVipPuzzleController>();
    ctrl->uiRoot = canvas->handle();

    eng::Node* list = UiKit::Box("List", canvas, {720, 960});
    list->anchorMin = {0.5f, 0};
    list->anchorMax = {0.5f, 1};
    list->sizeDelta = {720, -kHeaderH - kFooterH};
    list->anchoredPosition = {0, (kFooterH - kHeaderH) / 2};
    list->AddComponent<eng::RectMask2D>();
    auto* sr = list->AddComponent<eng::ScrollRect>();
    sr->horizontal = false;
    sr->movementType = eng::ScrollRect::MovementType::Clamped;
    eng::Node* content = eng::Node::Create("Content", list);
    sr->content = content->handle();
    auto* view = list->AddComponent<ScrollViewLevelSelectVipPuzzle>();
    view->scrollRect = eng::HandleOf(sr);
    view->makeRow = MakeBlock;
    ctrl->scrollViewLevelSelect = eng::HandleOf(view);

    // The avatar stands on the player's node: its picture above the node, clear of its number.
    eng::Node* avatar = UiKit::Box("Avatar", canvas, {80, 80});
    UiKit::AddImage(UiKit::Box("Picture", avatar, {70, 70}, {0, 66}), "profile")->raycastTarget = false;
    ctrl->avata = avatar->handle();

    // Header: back, chapter title, help; the slider and the constellation's name below.
    eng::Node* header = UiKit::Box("Header", canvas, {720, kHeaderH});
    header->anchorMin = header->anchorMax = {0.5f, 1};
    header->anchoredPosition = {0, -kHeaderH / 2};
    UiKit::AddImage(header, "vip_header");
    auto* back = UiKit::MakeButton("Back", header, "<", {76, 76}, {-280, 60}, UiKit::Palette::Orange);
    auto* goHome = back->node()->AddComponent<ButtonGotoScene>();
    goHome->sceneIndex = 1;
    goHome->useScreenFader = true;
    goHome->useKeyCode = true;
    goHome->keyCode = "escape";
    ctrl->backBtn = back->node()->handle();
    UiKit::PictureButton("SettingButton", header, "settings", {60, 60}, {-200, 60})->node()->AddComponent<ButtonSetting>();
    ctrl->chapterText = eng::HandleOf(UiKit::Display(UiKit::Label("ChapterText", header, "", 34, {300, 60}, {10, 60}, eng::Color::White())));
    UiKit::MakeButton("Help", header, "?", {70, 64}, {280, 60}, eng::Color(0.45f, 0.35f, 0.8f, 1), [] {
        if (auto* s = SelectLevelVipPuzzleController::Instance()) s->OnClickHelp();
    });
    eng::Node* sliderBlock = UiKit::Box("BlockSlider", header, {600, 90}, {0, -50});
    ctrl->blockSlider = sliderBlock->handle();
    ctrl->textNameStart = eng::HandleOf(UiKit::Label("StarName", sliderBlock, "", 30, {300, 40}, {-130, 22}, eng::Color::White()));
    auto* slider = VipPuzzleController::ProgressSlider(sliderBlock, {420, 22}, {-60, -20});
    ctrl->blockSliderSet = eng::HandleOf(slider);
    ctrl->textProgressSlider =
        eng::HandleOf(UiKit::Label("Progress", sliderBlock, "", 30, {140, 40}, {220, -20}, eng::Color::White()));
    auto* toCurrent = UiKit::MakeButton("LevelCurrent", canvas, UiKit::Tr("select_level_my_level"), {200, 70}, {0, kFooterH / 2}, UiKit::Palette::Green);
    toCurrent->node()->anchorMin = toCurrent->node()->anchorMax = {0.5f, 0};
    ctrl->levelCurrentButton = eng::HandleOf(toCurrent);

    // The membership line under the header, for players without the VIP subscription (the list
    // scrolls beneath it).
    eng::Node* banner = UiKit::Box("MemberBanner", canvas, {680, 84}, {0, -kHeaderH - 46});
    banner->anchorMin = banner->anchorMax = {0.5f, 1};
    UiKit::AddImage(banner, "panel_small", eng::Color(0.08f, 0.06f, 0.18f, 0.9f));
    eng::Node* only = UiKit::Box("VipOnly", banner, {120, 40}, {-250, 0});
    UiKit::AddImage(only, "panel_small", UiKit::Palette::Orange)->raycastTarget = false;
    UiKit::Display(UiKit::Label("Text", only, UiKit::Tr("select_level_vip_message_1"), 18, {112, 34}, {}, eng::Color::White()));
    auto* join = UiKit::Label("Message", banner, UiKit::Tr("select_level_vip_message_0"), 22, {290, 74}, {-15, 0}, eng::Color::White());
    join->raycastTarget = false;
    UiKit::MakeButton("Subscribe", banner, UiKit::Tr("subscribe"), {150, 60}, {230, 0}, UiKit::Palette::Green, [] {
        if (auto* s = SelectLevelVipPuzzleController::Instance()) s->OnSubscribeClick();
    });
    banner->SetActive(false);
    ctrl->memberBanner = banner->handle();

    eng::Node* lock = UiKit::FullScreen("LockUI", canvas);
    UiKit::AddImage(lock, "white", eng::Color(0, 0, 0, 0))->raycastTarget = true;
    ctrl->lockUI = lock->handle();

    // The first visit's guide, over the list and its entry animation's lock.
    eng::Node* guide = UiKit::FullScreen("GuideSelectLevelVip", canvas);
    UiKit::AddImage(guide, "white", eng::Color(0, 0, 0, 0.6f));
    eng::Node* card = UiKit::Box("Card", guide, {520, 300}, {0, 40});
    UiKit::AddImage(card, "panel", UiKit::Palette::Panel);
    UiKit::Label("Text", card, UiKit::Tr("guide_select_level_vip"), 32, {460, 150}, {0, 50}, UiKit::Palette::Title);
    UiKit::MakeButton("GotIt", card, UiKit::Tr("got_it"), {220, 80}, {0, -90}, UiKit::Palette::Green, [] {
        if (auto* s = SelectLevelVipPuzzleController::Instance()) s->CloseGuideSelectLevel();
    });
    guide->SetActive(false);
    ctrl->guideSelectLevel = guide->handle();
}
