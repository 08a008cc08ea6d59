// The view of the VIP play scene: camera, canvas, header, board, word preview, wheel, drag line,
// booster bar, quick-break panel, guide and the win dialog, wired to their components.
#include <array>

#include "engine/Engine.h"
#include "engine/anim/Animator.h"
#include "engine/tween/NodeTweens.h"
#include "engine/tween/Tweens.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/CanvasGroup.h"
#include "engine/ui/CanvasScaler.h"
#include "engine/ui/Image.h"
#include "engine/ui/Selectable.h"
#include "engine/ui/Slider.h"
#include "engine/ui/Text.h"
#include "engine/world/Camera.h"
#include "engine/world/LineRenderer.h"
#include "foundation/MyButton.h"
#include "foundation/UiKit.h"
#include "level/BoosterViews.h"
#include "level/GuideVipControllerKV.h"
#include "modes/ComplimentVipPuzzle.h"
#include "modes/LineDrawerVipPuzzle.h"
#include "modes/MainVipPuzzleController.h"
#include "modes/PanVipPuzzle.h"
#include "modes/VipPuzzleController.h"
#include "modes/VipPuzzleIntro.h"
#include "modes/WinVipPuzzleDialog.h"
#include "modes/WordRegionVipPuzzle.h"
#include "puzzle/LineDrawer.h"
#include "puzzle/TextPreview.h"
#include "puzzle/WheelView.h"

namespace {

// Diameter of the letter dish in canvas units. The wheel box (420 + 120 = 540), the plate, the
// dish and the shuffle button's offset are all worked out from it, so a new size here moves them
// together.
constexpr float kDish = 420;
const eng::Color kBackdrop = eng::Color::FromRGBA8(0x1d, 0x16, 0x3a);

// Hands the image back so that a caller can go on to switch its raycast off.
eng::Image* Panel(eng::Node* n, eng::Color c) {
    auto* img = UiKit::AddImage(n, "panel_small", c);
    return img;
}

// A full-screen image: blocks what lies under it when `blocks` is set.
eng::Image* Cover(const std::string& name, eng::Node* parent, eng::Color color, bool blocks) {
    // A cover with alpha 0 is still useful: the image then draws nothing but, with `blocks` set,
    // goes on catching touches. The input lock and the quick-break panel below rely on this.
    eng::Node* n = UiKit::FullScreen(name, parent);
    auto* img = UiKit::AddImage(n, "white", color);
    img->raycastTarget = blocks;
    return img;
}

// Gives the node its own Canvas, so it sorts by the layer and order passed in and not by its place
// in the tree. Order numbers compare only inside one sorting layer: "UI" 16 lies over "UI" 15, but
// says nothing about "UI2" 0. It adds a component at each call, so call it once per node.
eng::Canvas* Layer(eng::Node* n, const std::string& layer, int order) {
    auto* c = n->AddComponent<eng::Canvas>();
    c->overrideSorting = true;
    c->sortingLayerName = layer;
    c->sortingOrder = order;
    return c;
}

// Runs at each build of the scene. The first three calls are made every time, while the two
// templates registered here go in once, behind the check on "Vip/CellTarget".
void RegisterTemplates() {
    WheelView::RegisterTemplates();
    VipPuzzleController::RegisterBuiltInStars();
    VipPuzzleIntro::RegisterTemplate();
    // One key stands for both templates below. A template added after this line is skipped
    // whenever "Vip/CellTarget" already exists, so register new ones together with it.
    if (eng::Templates::Has("Vip/CellTarget")) return;
    eng::Templates::Register("Vip/CellTarget", [](eng::Node& r) {
        r.sizeDelta = {110, 110};
        auto* img = UiKit::AddImage(&r, "panel_small", eng::Color(1, 1, 1, 0.25f));
        // The tile is nearly clear, but its image has to take raycasts, since it is the surface
        // that receives the tap for the button.
        img->raycastTarget = true;
        r.AddComponent<eng::Button>();
    });
    // The praise word pops, holds and fades; it removes itself when done.
    eng::Templates::Register("Vip/EffectCompliment", [](eng::Node& r) {
        r.sizeDelta = {520, 120};
        r.anchoredPosition = {0, -10};
        // The group lets a single fade take the background and both labels out together.
        r.AddComponent<eng::CanvasGroup>();
        eng::Node* bg = UiKit::Box("ComplimentBG", &r, {460, 110});
        Panel(bg, eng::Color(0.55f, 0.36f, 0.95f, 0.9f))->raycastTarget = false;
        auto* word = UiKit::Label("ContentText", &r, "", 62, {500, 100}, {}, eng::Color::White());
        word->fontStyle = eng::Text::FontStyle::Bold;
        UiKit::Label("ComboText", &r, UiKit::Tr("combo_caption"), 30, {300, 40}, {0, -70}, UiKit::Palette::Orange);
        // Starts at 0.3 of full size, and the tween below brings it to 1 in 0.25 s. OutBack runs a
        // little past 1 before settling, which makes the pop.
        r.localScale = {0.3f, 0.3f, 1};
        eng::Tweens::Scale(&r, 1.f, 0.25f).SetEase(eng::Ease::OutBack);
        auto* group = r.GetComponent<eng::CanvasGroup>();
        // The fade starts at 0.9 s and lasts 0.35 s, so the word is gone at 1.25 s. The removal at
        // 1.3 s comes just after; if you lengthen the fade or its delay, move the removal too, or
        // the word is cut off while still visible.
        eng::Tweens::Fade(group, 0.f, 0.35f).SetDelay(0.9f);
        // The lambda holds a handle and not the reference `r`, and tests it first, because the
        // node may already have been destroyed with its parent when the delay ends.
        eng::Tweens::DelayedCall(eng::TargetOf(&r), 1.3f, [h = r.handle()] {
            if (h) h->Destroy();
        });
    });
}

// Gives back two things: the count's text as the result, and the badge node through `out`, for a
// caller that wants to show or hide the whole badge. `out` is written without a test, so it must
// not be null.
eng::Text* Badge(eng::Node* button, eng::Vec2 at, eng::Color color, eng::Node** out) {
    eng::Node* b = UiKit::Box("Badge", button, {46, 46}, at);
    UiKit::AddImage(b, "circle", color)->raycastTarget = false;
    *out = b;
    return UiKit::Display(UiKit::Label("Count", b, "0", 26, {46, 46}, {}, eng::Color::White()));
}

}  // namespace

// Builds the scene from code and hands its parts to the components as handles. The two controllers
// come first, so that each part can be stored in `mc` as soon as it exists. Click handlers capture
// nothing: they look up the static instance when tapped and do nothing if it is null. Later steps
// reuse earlier nodes (the preview, the wheel's centre, the guide's finger), so blocks can't be
// reordered freely.
void BuildVipPlayScene() {
    RegisterTemplates();
    eng::Node* holder = eng::Node::Create("VipPuzzleController");
    auto* stars = holder->AddComponent<VipPuzzleController>();
    // Read after RegisterTemplates, which has already run RegisterBuiltInStars.
    stars->spriteStars = VipPuzzleController::BuiltInStars();

    eng::Node* ctrlNode = eng::Node::Create("MainVipPuzzleController");
    auto* mc = ctrlNode->AddComponent<MainVipPuzzleController>();

    eng::Node* canvas = VipPuzzleController::SceneCanvas("VipCanvas", kBackdrop);

    // Play area: the group the win fades out.
    eng::Node* play = UiKit::Stretch("PlayArea", canvas);
    // What is parented to PlayArea goes with this group: board, preview, wheel, compliments,
    // extra-word and spin buttons, boosters. The header, panels, guides and win dialog hang on the
    // canvas instead, so fading the group leaves them alone.
    auto* playGroup = play->AddComponent<eng::CanvasGroup>();
    mc->canvasBlock = eng::HandleOf(playGroup);

    auto* board = eng::Node::Create("WordRegionVipPuzzle", play)->AddComponent<WordRegionVipPuzzle>();

    // Receives the node that Badge writes out for the spin button further down.
    eng::Node* badge = nullptr;
    TextPreview* preview = nullptr;
    // The preview is optional. If the template gives no node, or the node has no TextPreview,
    // `preview` stays null and the wheel, the board and the drag line are left without one; each
    // of them tests it before taking a handle.
    if (eng::Node* p = eng::Templates::Instantiate("Game/WordPreview", play)) {
        p->anchoredPosition = {0, -10};
        preview = p->GetComponent<TextPreview>();
    }

    // Wheel.
    eng::Node* wheel = UiKit::Box("PanVipPuzzle", play, {kDish + 120, kDish + 120}, {0, -265});
    // The tutorial's line is put in this same sorting layer further down, so the order number
    // decides which of the two lies on top.
    Layer(wheel, "MyLineRenderer", 10);
    // A night-blue plate under the translucent dish keeps the tiles readable over the busy
    // scenery behind the wheel (the castle).
    UiKit::AddImage(UiKit::Box("Plate", wheel, {kDish, kDish}), "circle", eng::Color(0.10f, 0.07f, 0.26f, 0.82f))
        ->raycastTarget = false;
    // Same size as the plate and made after it, so the translucent dish picture lies exactly over
    // the dark disc.
    eng::Node* dish = UiKit::Box("Dish", wheel, {kDish, kDish});
    auto* dishImage = UiKit::AddImage(dish, "wheel_dish");
    dishImage->raycastTarget = false;
    // A point with no size. Its depth is the one LineDrawer uses for the finger, and both the
    // wheel and the swipe tutorial take this node as their centre, so moving it shifts both.
    eng::Node* centre = UiKit::Box("CenterPoint", wheel, {0, 0});
    centre->localZ = LineDrawer::kFingerDepth;
    // The x is -420 / 2 - 56 = -266. The button is 80 wide, so its right edge is at -226, 16 units
    // clear of the dish's leftmost point at -210. No click handler is given here; the button is
    // passed to PanVipPuzzle below.
    auto* shuffle = UiKit::MakeButton("Shuffle", wheel, "", {80, 80}, {-kDish / 2 - 56, -kDish / 2 + 80}, eng::Color::White());
    shuffle->node()->GetComponent<eng::Image>()->sprite = "wheel_shuffle";
    auto* pan = wheel->AddComponent<PanVipPuzzle>();
    pan->centerPoint = centre->handle();
    pan->dishImage = eng::HandleOf(dishImage);
    pan->dishWhite = "wheel_dish_white";
    pan->shuffleBtn = eng::HandleOf(shuffle);
    if (preview) pan->textPreview = eng::HandleOf(preview);

    // Compliments fly above the board; the flying letters use the same layer.
    eng::Node* complimentNode = UiKit::Stretch("ComplimentVipPuzzle", play);
    // Order 20 is above the other "UI" layers of this scene: the booster dimming (5), the guide
    // bubble (12), the VIP guide (13), the target panel (15) and the comet (16).
    Layer(complimentNode, "UI", 20);
    auto* compliment = complimentNode->AddComponent<ComplimentVipPuzzle>();
    // Its own node is the parent, so praise words created under it take on the sorting set just
    // above.
    compliment->parentCompliment = complimentNode->handle();
    // Both lists hold five words, from mild to strong, but they don't translate each other index
    // by index: "SUPER" is second in French and third in German.
    compliment->contentComplimentFR = {"BIEN", "SUPER", "GÉNIAL", "EXCELLENT", "FANTASTIQUE"};
    compliment->contentComplimentDE = {"GUT", "TOLL", "SUPER", "PRIMA", "FANTASTISCH"};
    board->compliment = eng::HandleOf(compliment);
    if (preview) board->textPreview = eng::HandleOf(preview);

    // Header.
    eng::Node* header = UiKit::Box("Header", canvas, {720, 120}, {0, 510});
    // The lowest order this scene uses in "UI2". The rewarded-letter guide (2) and the quick-break
    // panel (20) share the layer and so cover the header.
    Layer(header, "UI2", 0);
    mc->levelNameText = eng::HandleOf(UiKit::Label("LevelName", header, "", 40, {190, 70}, {80, 0}, eng::Color::White()));
    UiKit::MakeButton("Back", header, UiKit::Tr("back"), {150, 64}, {-235, 0}, UiKit::Palette::Orange, [] {
        if (MainVipPuzzleController::instance) MainVipPuzzleController::instance->OnBackHome();
    });
    // The settings in the top right corner, the dictionary (after a win) beside them.
    UiKit::PictureButton("SettingButton", header, "settings", {50, 50}, {294, 24})->node()->AddComponent<ButtonSetting>();
    auto* dict = BoosterViews::CaptionedButton("Dictionary", header, {84, 84}, {200, 0}, "dictionary", UiKit::Tr("vip_button_dict"), [] {
        if (MainVipPuzzleController::instance) MainVipPuzzleController::instance->OnDictionaryClick();
    });
    mc->dictionaryButton = dict->node()->handle();
    // The remove-ads offer as in main play: its icon on a light disc, the caption under it.
    auto* noAds = UiKit::MakeButton("RemoveAds", header, "", {84, 84}, {-100, 0}, UiKit::Palette::Red, [] {
        if (MainVipPuzzleController::instance) MainVipPuzzleController::instance->OnShowSaleRemoveAds();
    });
    // The disc spans -15 to 35 in height and the caption -38 to -16, so both fit the 84-unit
    // button (-42 to 42) with one unit between them. Enlarging either makes them overlap.
    eng::Node* disc = UiKit::Box("Disc", noAds->node(), {50, 50}, {0, 10});
    UiKit::AddImage(disc, "circle", eng::Color::FromRGBA8(255, 244, 230))->raycastTarget = false;
    UiKit::AddImage(UiKit::Box("Icon", disc, {44, 44}), "no_ads")->raycastTarget = false;
    UiKit::Display(UiKit::Label("Caption", noAds->node(), UiKit::Tr("vip_button_no_ads"), 15, {72, 22}, {0, -27}, eng::Color::White()));
    mc->removeAdsButton = noAds->node()->handle();
    // Extra-word ring: its fill is the collected words against the target.
    auto* extra = UiKit::MakeButton("ExtraWord", play, "", {90, 90}, {250, -300}, eng::Color(1, 1, 1, 0.15f), [] {
        if (MainVipPuzzleController::instance) MainVipPuzzleController::instance->OnShowExtrawordDialog();
    });
    extra->node()->GetComponent<eng::Image>()->sprite = "circle";
    // Replaces the faint white passed to MakeButton, which would leave the round button almost
    // invisible.
    extra->node()->GetComponent<eng::Image>()->color = eng::Color::FromRGBA8(255, 244, 226);
    eng::Node* ring = UiKit::Box("Progress", extra->node(), {90, 90});
    auto* ringImage = UiKit::AddImage(ring, "ring", UiKit::Palette::Orange);
    // fillAmount has an effect only on a Filled image. It runs from 0 to 1, and the ring starts
    // empty.
    ringImage->type = eng::Image::Type::Filled;
    ringImage->fillAmount = 0;
    ringImage->raycastTarget = false;
    UiKit::AddImage(UiKit::Box("Icon", extra->node(), {62, 62}), "extra_words")->raycastTarget = false;
    mc->extraWordButton = extra->node()->handle();
    mc->extraProgress = eng::HandleOf(ringImage);
    // Lucky-spin button with its count badge.
    auto* spin = BoosterViews::CaptionedButton("Spin", play, {90, 90}, {-250, -300}, "spin", UiKit::Tr("vip_button_spin"), [] {
        if (MainVipPuzzleController::instance) MainVipPuzzleController::instance->ShowLuckySpinDialog();
    });
    // Two fields name the same node, so hiding the button through one hides it for the other as
    // well.
    mc->objSpinButton = mc->spinButton = spin->node()->handle();
    mc->textNumSpin = eng::HandleOf(Badge(spin->node(), {38, 38}, eng::Color(0.85f, 0.2f, 0.3f, 1), &badge));

    // Booster bar: the round buttons of main play, each its picture with a count or a price.
    eng::Node* bar = UiKit::Box("Boosters", play, {720, 120}, {0, -500});
    // The hint is wired by hand and not through `wire` below, because it hands over no lock parts
    // and no canvas. It is also the one booster here that gets a sale badge.
    BoosterViews::ButtonParts hint = BoosterViews::BoosterButton("Hint", bar, {240, 0}, "hint", 0, [] {
        if (WordRegionVipPuzzle::instance) WordRegionVipPuzzle::instance->HintClick();
    });
    mc->hintButton = hint.root->handle();
    mc->_textNumHint = eng::HandleOf(hint.count);
    mc->_numHintSugesst = hint.badge->handle();
    mc->textGoldUseHint = eng::HandleOf(hint.priceText);
    mc->_numGoldHintSugesst = hint.price->handle();
    mc->imageHintItem = hint.item->handle();
    mc->imageHintGold = hint.gold->handle();
    mc->imageHintSale = BoosterViews::SaleBadge(hint.root)->handle();

    // Copies the parts of one booster into the controller's fields, which come in by reference.
    // Five of the parameters are node handles and three are text handles, so two arguments swapped
    // within a kind still compile and would show up only as the wrong part changing on screen.
    // Keep both calls in this exact order.
    auto wire = [](BoosterViews::ButtonParts& p, eng::Handle<eng::Text>& count, eng::Handle<eng::Text>& lockCount,
                   eng::Handle<eng::Node>& badge, eng::Handle<eng::Text>& price, eng::Handle<eng::Node>& priceBadge,
                   eng::Handle<eng::Node>& lock, eng::Handle<eng::Node>& item, eng::Handle<eng::Node>& gold,
                   eng::Handle<eng::Canvas>& canvas) {
        count = eng::HandleOf(p.count);
        lockCount = eng::HandleOf(p.lockCount);
        badge = p.badge->handle();
        price = eng::HandleOf(p.priceText);
        priceBadge = p.price->handle();
        lock = p.lockLook->handle();
        item = p.item->handle();
        gold = p.gold->handle();
        // The button sorts on its own, starting at "Default" 10. With the canvas handle the
        // controller can lift this one button over a dimming layer without moving the rest of the
        // bar.
        p.canvas->overrideSorting = true;
        p.canvas->sortingLayerName = "Default";
        p.canvas->sortingOrder = 10;
        canvas = eng::HandleOf(p.canvas);
    };
    BoosterViews::ButtonParts pick = BoosterViews::BoosterButton("PickUp", bar, {-225, 0}, "pickup", 0, [] {
        if (MainVipPuzzleController::instance) MainVipPuzzleController::instance->OnTargetClick();
    });
    mc->buttonPickUp = mc->targetButton = pick.root->handle();
    wire(pick, mc->_textNumPickUp, mc->_textNumPickUpLock, mc->_numPickUpSugesst, mc->text_show_gold_use_target,
         mc->_numGoldPickUpSugesst, mc->numpickupLock, mc->imagePickUpItem, mc->imagePickUpGold, mc->canvaspickUp);
    // Stands on the very spot of the open button (-225, 0), so just one of the two may be active
    // at a time. Nothing here hides either; the controller holds both handles. The rocket's pair
    // at -70 works the same way.
    auto* pickLock = BoosterViews::LockedBoosterButton("PickUpLocked", bar, {-225, 0}, "pickup", [] {
        if (MainVipPuzzleController::instance) MainVipPuzzleController::instance->ShowToastLock(true);
    });
    mc->buttonLockPickUp = pickLock->node()->handle();

    BoosterViews::ButtonParts rocket = BoosterViews::BoosterButton("PowUp", bar, {-70, 0}, "powerup", 0, [] {
        if (MainVipPuzzleController::instance) MainVipPuzzleController::instance->OnRocketClick();
    });
    mc->buttonPowUp = rocket.root->handle();
    wire(rocket, mc->_textNumPowUp, mc->_textNumPowerLock, mc->_numPowUpSugesst, mc->text_show_gold_use_rocket,
         mc->_numGoldPowUpSugesst, mc->numpowerLock, mc->imagePowupItem, mc->imagePowupGold, mc->canvaspowup);
    // The start point is the button itself, so it follows if the button is moved in the bar. The
    // same goes for pointBeginTarget below.
    mc->pointBeginPowup = rocket.root->handle();
    auto* rocketLock = BoosterViews::LockedBoosterButton("PowUpLocked", bar, {-70, 0}, "powerup", [] {
        if (MainVipPuzzleController::instance) MainVipPuzzleController::instance->ShowToastLock(false);
    });
    mc->buttonLockPowUp = rocketLock->node()->handle();
    mc->pointBeginTarget = pick.root->handle();

    // Target panel: a dim layer with a close button; overlays of the hidden cells go on top.
    eng::Image* targetDim = Cover("TargetPanel", canvas, eng::Color(0, 0, 0, 0.55f), true);
    Layer(targetDim->node(), "UI", 15);
    // Has no handler. A tap that misses the cells and the close button ends here and does not
    // reach the board.
    targetDim->node()->AddComponent<eng::Button>();
    mc->targetPanel = targetDim->node()->handle();
    eng::Node* overlays = UiKit::Stretch("CellTargets", targetDim->node());
    auto* overlaysImage = UiKit::AddImage(overlays, "white", eng::Color(0, 0, 0, 0));
    // This clear sheet covers the whole panel. With raycasts off, taps between the cell overlays
    // pass through it to the dimming behind, while the overlays catch their own.
    overlaysImage->raycastTarget = false;
    mc->cellTargetBlock = overlays->handle();
    auto* close = UiKit::MakeButton("CloseTarget", targetDim->node(), UiKit::Tr("close_caption"), {160, 70}, {0, -430}, UiKit::Palette::Orange, [] {
        if (MainVipPuzzleController::instance) MainVipPuzzleController::instance->OnCloseTargetPanelClick();
    });
    mc->closeTargetButton = close->node()->handle();
    eng::Node* pickHint = UiKit::Box("PickOneLetter", targetDim->node(), {600, 70}, {0, 470});
    mc->textPickOneLetter = eng::HandleOf(UiKit::Label("Text", pickHint, "", 34, {600, 70}, {}, eng::Color::White()));
    mc->pickUpOneLetterContainer = pickHint->handle();
    targetDim->node()->SetActive(false);
    // A child of the canvas and not of the target panel, so it can still be seen once the panel is
    // closed. Its order, 16, puts it one above the panel.
    eng::Node* comet = UiKit::Box("EffectTarget", canvas, {70, 70});
    Layer(comet, "UI", 16);
    UiKit::AddImage(comet, "glow")->raycastTarget = false;
    comet->SetActive(false);
    mc->effectTarget = comet->handle();

    // Guides.
    eng::Image* dim = Cover("GuideOverlay", canvas, eng::Color(0, 0, 0, 0.6f), false);
    Layer(dim->node(), "UI", 5);
    dim->node()->SetActive(false);
    mc->imageWhenShowRocketUnlock = dim->node()->handle();
    eng::Node* bubble = UiKit::Box("GuideMessage", canvas, {620, 90}, {0, -430});
    Layer(bubble, "UI", 12);
    Panel(bubble, eng::Color(1, 1, 1, 0.95f))->raycastTarget = false;
    mc->textmessageUnlockPowup = eng::HandleOf(UiKit::Label("Text", bubble, "", 30, {600, 80}, {}, UiKit::Palette::Body));
    bubble->SetActive(false);
    mc->messagerPowUp = bubble->handle();
    // Also lets touches through, so the wheel can be swiped while the guide is showing.
    eng::Image* vipGuide = Cover("VipGuide", canvas, eng::Color(0, 0, 0, 0.7f), false);
    Layer(vipGuide->node(), "UI", 13);
    eng::Node* guideBox = UiKit::Box("Content", vipGuide->node(), {600, 200}, {0, 250});
    UiKit::Label("Text", guideBox, UiKit::Tr("vip_guide_tiles"), 32, {580, 120}, {0, 30},
                 eng::Color::White());
    mc->txtDoubleStrGuilde = eng::HandleOf(UiKit::Label("Tile", guideBox, "", 54, {300, 70}, {0, -60}, UiKit::Palette::Orange));
    // Lives inside the guide, so it is hidden whenever the guide is, even if its own active flag
    // is set. The tutorial component below drives it.
    eng::Node* finger = UiKit::Box("Finger", vipGuide->node(), {70, 70});
    // On the 70-unit picture this is 24.5 from the left and 63 up from the bottom; another hand
    // picture needs its own pivot.
    finger->pivot = {0.35f, 0.9f};  // the fingertip is the touch point
    UiKit::AddImage(finger, "hand")->raycastTarget = false;
    finger->SetActive(false);
    vipGuide->node()->SetActive(false);
    mc->objGuildeVip = eng::HandleOf(vipGuide);
    // The swipe tutorial's VIP twin: its finger spells the first open answer over the guide's
    // dimming, tile by tile, the whole path drawn as a line under the lifted tiles.
    eng::Node* tutorial = eng::Node::Create("GuideVipControllerKV", canvas);
    auto* tutorialLine = tutorial->AddComponent<eng::LineRenderer>();
    // Points are given in world coordinates, so the position and scale of the tutorial's node
    // don't shift the line.
    tutorialLine->useWorldSpace = true;
    tutorialLine->startWidth = tutorialLine->endWidth = 0.3f;
    tutorialLine->sortingLayerName = "MyLineRenderer";
    auto* kv = tutorial->AddComponent<GuideVipControllerKV>();
    kv->lineRenderer = eng::HandleOf(tutorialLine);
    kv->pointTouch = finger->handle();
    kv->fingerImage = eng::HandleOf(finger->GetComponent<eng::Image>());
    kv->centerPoint = centre->handle();
    // The links are static and are set again at each build. They look up the instances at each
    // call, so the tutorial holds no pointer to a board that may be gone. With no board this one
    // gives an empty list, the next gives false, and the last falls back to a fixed violet.
    GuideVipControllerKV::links.answers = [] {
        return WordRegionVipPuzzle::instance ? WordRegionVipPuzzle::instance->answer : std::vector<std::string>{};
    };
    GuideVipControllerKV::links.lineComplete = [](int line) {
        return WordRegionVipPuzzle::instance && WordRegionVipPuzzle::instance->CheckLineWordIsShow(line);
    };
    GuideVipControllerKV::links.filledCell = [] {
        return MainVipPuzzleController::instance ? MainVipPuzzleController::instance->FilledCell
                                                 : eng::Color::FromRGBA8(0x8a, 0x5c, 0xf0);
    };

    // Rewarded-letter introduction: a tap anywhere but the raised cell closes it.
    eng::Image* rewardGuide = Cover("GuideRewardInCell", canvas, eng::Color(0, 0, 0, 0.5f), true);
    // Order 2 lies over the header at 0, so the header's buttons are covered while the
    // introduction is open.
    Layer(rewardGuide->node(), "UI2", 2);
    rewardGuide->node()->AddComponent<eng::Button>()->onClick.Subscribe([] {
        if (MainVipPuzzleController::instance) MainVipPuzzleController::instance->HideIntroReward5s();
    });
    rewardGuide->node()->SetActive(false);
    mc->objGuildeRewradInCell = rewardGuide->node()->handle();
    // The arrow is a sibling of the guide and not its child, so hiding the guide leaves it
    // standing; it has to be switched on and off by itself.
    eng::Node* arrow = UiKit::Box("ArrowRewardInCell", canvas, {50, 50});
    UiKit::AddImage(arrow, "arrow", UiKit::Palette::Orange)->raycastTarget = false;
    arrow->SetActive(false);
    mc->rtArrowRewardInCell = arrow->handle();

    // Quick-break panel.
    eng::Image* quick = Cover("PanelRewardInter", canvas, eng::Color(0, 0, 0, 0), true);
    Layer(quick->node(), "UI2", 20);
    eng::Node* qc = UiKit::Box("Content", quick->node(), {520, 260});
    Panel(qc, eng::Color(0.55f, 0.36f, 0.95f, 1));
    UiKit::Display(UiKit::Label("Title", qc, UiKit::Tr("quick_break_caps"), 44, {500, 70}, {0, 70}, eng::Color::White()));
    eng::Node* star = UiKit::Box("StarPosition", qc, {90, 90}, {-40, -40});
    UiKit::AddImage(star, "coin");
    // Literal text, and no handle to this label is passed on, so a change to the amount has to be
    // made here too.
    UiKit::Display(UiKit::Label("Amount", star, "+5", 40, {90, 90}, {90, 0}, eng::Color::White()));
    quick->node()->SetActive(false);
    mc->panelRewardInter = eng::HandleOf(quick);
    mc->contentRewardInter = qc->handle();
    mc->starPosition = star->handle();

    // Win dialog (an object of the scene, not of the dialog stack).
    eng::Node* win = UiKit::FullScreen("WinVipPuzzleDialog", canvas);
    Layer(win, "Dialog", 5);
    UiKit::AddImage(win, "white", eng::Color(0, 0, 0, 0.6f))->raycastTarget = true;
    win->AddComponent<eng::CanvasGroup>();
    // A raised night-violet card (its rim and soft shadow come with "card"), a light behind the star.
    eng::Node* wp = UiKit::Box("Panel", win, {620, 760});
    auto* card = UiKit::AddImage(wp, "card", eng::Color::FromRGBA8(64, 44, 128));
    // Sliced keeps the rim and corners at their own size while the middle stretches to 620 x 760.
    card->type = eng::Image::Type::Sliced;
    UiKit::AddImage(UiKit::Box("Glow", wp, {320, 320}, {0, 130}), "glow", eng::Color(1, .86f, .55f, .35f))->raycastTarget = false;
    auto* dialog = win->AddComponent<WinVipPuzzleDialog>();
    eng::Node* t1 = UiKit::Box("Title1", wp, {580, 80}, {0, 320});
    dialog->cvTitle_1 = eng::HandleOf(t1->AddComponent<eng::CanvasGroup>());
    UiKit::Display(UiKit::Label("Text", t1, UiKit::Tr("well_done"), 52, {580, 80}, {}, eng::Color::White()));
    // Sits on the same spot as Title1 (0, 320), so the two must not be visible together. This one
    // starts hidden.
    auto* t2 = UiKit::Label("Title2", wp, "", 48, {580, 80}, {0, 320}, UiKit::Palette::Orange);
    t2->node()->SetActive(false);
    dialog->title_2 = eng::HandleOf(t2);
    // {0} is the place for the amount: 30 gives "+30 COINS".
    dialog->title2Format = "+{0} COINS";
    dialog->txtTitle.push_back(eng::HandleOf(UiKit::Label("Tile", wp, "", 36, {300, 50}, {0, 260}, eng::Color(0.8f, 0.75f, 1, 1))));
    eng::Node* starImg = UiKit::Box("Star", wp, {160, 160}, {0, 130});
    dialog->imgStar = eng::HandleOf(UiKit::AddImage(starImg, "star"));
    dialog->strStar = eng::HandleOf(UiKit::Label("StarName", wp, "", 40, {500, 60}, {0, 20}, eng::Color::White()));
    auto* slider = VipPuzzleController::ProgressSlider(wp, {520, 30}, {0, -80});
    dialog->sliderVipPuzzle = eng::HandleOf(slider);
    // Each pass adds one entry to five lists of the dialog: level labels, gold labels, shines,
    // checks and positions. Index i therefore means the same milestone in all of them, and an
    // entry skipped in one would shift the rest.
    for (int i = 0; i < 4; ++i) {
        // Places the milestones along the 520-wide slider, which runs from -260 to 260 and stands
        // for 0 to 50. Level 5 lands at -260 + 52 = -208, 15 at -104, 30 at 52 and 50 at 260, the
        // right end. A new slider width or last milestone has to be changed here as well.
        float x = -260.f + 520.f * float(std::array{5, 15, 30, 50}[size_t(i)]) / 50.f;
        eng::Node* mark = UiKit::Box("Milestone" + std::to_string(i), wp, {100, 120}, {x, -150});
        dialog->txtLandMarkVipPuzzle.push_back(eng::HandleOf(UiKit::Label("Level", mark, "", 30, {100, 40}, {0, 40}, eng::Color::White())));
        dialog->goldEarns.push_back(eng::HandleOf(UiKit::Label("Gold", mark, "", 26, {100, 40}, {0, 0}, eng::Color(1, 0.82f, 0.2f, 1))));
        eng::Node* shine = UiKit::Box("Shine", mark, {70, 70}, {0, -40});
        UiKit::AddImage(shine, "glow", eng::Color(1, 0.9f, 0.4f, 1))->raycastTarget = false;
        shine->SetActive(false);
        // Shares its place with the shine. Both start hidden, so a new dialog shows no milestone
        // as reached.
        eng::Node* check = UiKit::Box("Check", mark, {40, 40}, {0, -40});
        UiKit::AddImage(check, "tick")->raycastTarget = false;
        check->SetActive(false);
        dialog->lstShineGoldMove.push_back(shine->handle());
        dialog->checklist.push_back(check->handle());
        dialog->posGoldMove.push_back(mark->handle());
    }
    eng::Node* buttons = UiKit::Box("Buttons", wp, {580, 110}, {0, -300});
    // The group sits on the row and not on the button, so its alpha and input apply to whatever is
    // put in the row.
    dialog->_cvBlockButton = eng::HandleOf(buttons->AddComponent<eng::CanvasGroup>());
    dialog->_blockButton = buttons->handle();
    auto* cont = UiKit::MakeButton("Continue", buttons, UiKit::Tr("_continue"), {300, 96}, {}, UiKit::Palette::Green, [] {
        if (auto* d = WinVipPuzzleDialog::Instance()) d->OnContinueClick();
    });
    dialog->btnContinueVipPuzzle = eng::HandleOf(cont);
    win->SetActive(false);
    mc->winDialog = win->handle();
    // The bar is inside PlayArea and the header is not, so this list reaches both where the play
    // group's fade would miss the header.
    mc->uIGamePlay = {bar->handle(), header->handle()};

    // Input lock over everything while the board builds and after the win.
    eng::Image* lock = Cover("LockInputUI", canvas, eng::Color(0, 0, 0, 0), true);
    // Order 1 in "Dialog", under the win dialog at 5: the lock stops touches to the game while the
    // Continue button still works. It is left active here, so the scene starts locked until the
    // controller turns it off.
    Layer(lock->node(), "Dialog", 1);
    mc->lockInputUI = lock->node()->handle();

    // Drag line (world space).
    eng::Node* lineNode = eng::Node::Create("LineDrawerVipPuzzle");
    auto* line = lineNode->AddComponent<eng::LineRenderer>();
    line->useWorldSpace = true;
    line->startWidth = line->endWidth = 1;
    auto* drawer = lineNode->AddComponent<LineDrawerVipPuzzle>();
    drawer->lineRenderer = eng::HandleOf(line);
    if (preview) drawer->textPreview = eng::HandleOf(preview);
}
