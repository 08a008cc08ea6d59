/*
 * Builds in code the nodes for the boosters, rockets, cell reward, bee and squirrel figures and
 * compliments, and hands their handles to the components that run them. BuildAll is the entry: it
 * adds each component to its node and passes it to the matching build method, which creates the
 * children and fills the fields. The order of creation matters, because later children of the
 * canvas are drawn over earlier ones. Things that are spawned during play are registered as
 * templates instead. Most parts start inactive and are shown later by their component, and the
 * booster buttons look up the current instance when tapped.
 */
#include "level/BoosterViews.h"

#include <string>

#include "engine/Engine.h"
#include "engine/anim/Animator.h"
#include "engine/tween/NodeTweens.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/CanvasGroup.h"
#include "engine/ui/Image.h"
#include "engine/ui/Selectable.h"
#include "engine/ui/Text.h"
#include "foundation/ObjectFly.h"
#include "foundation/UiKit.h"
#include "events/AcornMasterController.h"
#include "level/Bee.h"
#include "level/BeeDialogs.h"
#include "level/BoosterWidgets.h"
#include "level/Boosters.h"
#include "level/Compliment.h"
#include "level/LevelFigures.h"
#include "level/MainController.h"
#include "level/RewardInCell.h"
#include "level/Rockets.h"
#include "level/Squirrel.h"
#include "puzzle/WordRegion.h"

namespace {

constexpr eng::Vec2 kButtonSize{96, 96};
constexpr eng::Color kBadge{0.88f, 0.30f, 0.30f, 1};
constexpr eng::Color kGold{0.98f, 0.78f, 0.22f, 1};
constexpr eng::Color kPlate{0.36f, 0.55f, 0.95f, 1};  // booster buttons: a calm blue behind bright pictures
constexpr eng::Color kLockedPlate{0.55f, 0.56f, 0.64f, 1};  // a booster not open yet: slate, its picture faded

// How far a side block moves out past the screen's edge.
constexpr float kSlide = 300;

// The side block's states: "Idle" (the default, leaves it where it is, so re-enabling the animator
// does not move it), "Show<Side>Button" (in from beside the screen) and "Hide<Side>Button" (out).
void SlideClips(eng::Animator& a, eng::Node* block, const std::string& side, float dx) {
    // The block's position at this moment becomes its home, so it must be placed before this call.
    // With dx = -300 the left block at x = -255 moves out to -555; the right one goes from 255 to
    // 555.
    const eng::Vec2 home = block->anchoredPosition, away{home.x + dx, home.y};
    // Holds a handle, not a pointer, so a clip still playing after the block is destroyed writes
    // nothing.
    auto set = [h = block->handle()](eng::Vec2 p) {
        if (h) h->anchoredPosition = p;
    };
    a.AddState("Idle");
    eng::AnimationClip show("Show" + side + "Button", 0.45f);
    show.AddVec2(set, {{0, away, eng::Ease::OutCubic}, {0.45f, home}});
    a.AddState(show.name, show);
    a.AddExitTransition(show.name, "Idle");  // the tutorials may then move the block's buttons
    // Unlike the show state this one gets no exit transition: the animator stays in it, with the
    // block beside the screen, until another state is played.
    eng::AnimationClip hide("Hide" + side + "Button", 0.35f);
    hide.AddVec2(set, {{0, home, eng::Ease::InCubic}, {0.35f, away}});
    a.AddState(hide.name, hide);
}

// The timer label an item button carries (the hint sale's time left, or timed items'), on the
// price badge's spot: the price hides whenever the label has something to show.
void TimerLabel(eng::Node* button, AcornItemEarn kind, MainController* mc) {
    eng::Node* plate = UiKit::Box("TimeLabel", button, {96, 30}, {0, -46});
    UiKit::AddImage(plate, "panel_small", eng::Color{0.16f, 0.16f, 0.22f, 0.9f})->raycastTarget = false;
    auto* text = UiKit::Label("Time", plate, "", 20, {92, 28}, {}, eng::Color::White());
    auto* label = plate->AddComponent<AcornMasterItemShowTime>();
    label->acornItemEarn = kind;
    label->textTime = eng::HandleOf(text);
    // Starts hidden, so the price below it shows first. The controller's list keeps a handle to
    // the label; without a controller the label is built but listed nowhere.
    plate->SetActive(false);
    if (mc) mc->acornMasterItemShowTimes.push_back(eng::HandleOf(label));
}

}  // namespace

// Creates every look of a booster button at once, and the owner switches between them. The item
// and gold pictures share one spot, as do the price and the free label, so one of each pair should
// be active at a time. The parts come back as plain pointers, which Build turns into handles.
BoosterViews::ButtonParts BoosterViews::BoosterButton(const std::string& name, eng::Node* parent, eng::Vec2 pos,
                                                      const std::string& picture, int price, std::function<void()> onClick) {
    ButtonParts p{};
    eng::Button* b = UiKit::MakeButton(name, parent, "", kButtonSize, pos, kPlate, std::move(onClick));
    p.root = b->node();
    // A canvas of its own lets the button be sorted apart from its neighbours, for instance above
    // a dimming overlay.
    p.canvas = p.root->AddComponent<eng::Canvas>();
    p.item = UiKit::Box("ImageItem", p.root, {72, 72}, {0, 4});
    // The pictures take no raycasts, which leaves taps to the button's own image beneath them.
    UiKit::AddImage(p.item, picture)->raycastTarget = false;
    p.gold = UiKit::Box("ImageGold", p.root, {64, 64}, {0, 4});
    UiKit::AddImage(p.gold, picture)->raycastTarget = false;
    p.badge = UiKit::Box("NumSuggest", p.root, {40, 40}, {36, 36});
    UiKit::AddImage(p.badge, "count_badge");
    p.count = UiKit::Label("Count", p.badge, "0", 26, {40, 40}, {}, eng::Color::White());
    p.price = UiKit::Box("NumGoldSuggest", p.root, {80, 32}, {0, -46});
    UiKit::AddImage(p.price, "panel_small", kGold);
    UiKit::AddImage(UiKit::Box("Coin", p.price, {26, 26}, {-26, 0}), "coin")->raycastTarget = false;
    p.priceText = UiKit::Display(UiKit::Label("Price", p.price, std::to_string(price), 24, {50, 30}, {12, 0}, UiKit::Palette::Body));
    p.freeLabel = UiKit::Box("TextFree", p.root, {80, 32}, {0, -46});
    UiKit::AddImage(p.freeLabel, "panel_small", UiKit::Palette::Orange);
    UiKit::Display(UiKit::Label("Free", p.freeLabel, UiKit::Tr("free_caps"), 24, {80, 32}, {}, eng::Color::White()));
    // The price at the same spot starts visible, so this label must start hidden.
    p.freeLabel->SetActive(false);
    // The count of the locked look belongs to the lock button of the header; here it stays unseen.
    p.lockLook = UiKit::Box("NumLock", p.root, {0, 0});
    p.lockCount = UiKit::Label("Count", p.lockLook, "0", 22, {40, 40}, {}, eng::Color::White());
    // Hidden on its own as well as through its parent, so that activating the lock look does not
    // bring the number up.
    p.lockCount->node()->SetActive(false);
    p.lockLook->SetActive(false);
    return p;
}

// Sits at the upper left, across from the count badge at the upper right, so both can show
// together. It is returned active; hiding it when there is no sale is up to the owner.
eng::Node* BoosterViews::SaleBadge(eng::Node* button) {
    eng::Node* sale = UiKit::Box("ImageSale", button, {48, 28}, {-30, 40});
    UiKit::AddImage(sale, "panel_small", kBadge);
    UiKit::Display(UiKit::Label("Sale", sale, UiKit::Tr("badge_sale"), 18, {48, 28}, {}, eng::Color::White()));
    return sale;
}

// A plainer button than BoosterButton, with no count, price or free label. The faded picture and
// the lock are just looks: the button still takes taps and runs onClick.
eng::Button* BoosterViews::LockedBoosterButton(const std::string& name, eng::Node* parent, eng::Vec2 pos,
                                                const std::string& picture, std::function<void()> onClick) {
    eng::Button* b = UiKit::MakeButton(name, parent, "", kButtonSize, pos, kLockedPlate, std::move(onClick));
    UiKit::AddImage(UiKit::Box("ImageItem", b->node(), {64, 64}, {0, 4}), picture, eng::Color{1, 1, 1, 0.45f})
        ->raycastTarget = false;
    UiKit::AddImage(UiKit::Box("Lock", b->node(), {44, 44}, {30, -30}), "lock")->raycastTarget = false;
    return b;
}

eng::Button* BoosterViews::CaptionedButton(const std::string& name, eng::Node* parent, eng::Vec2 size, eng::Vec2 pos,
                                           const std::string& picture, const std::string& caption,
                                           std::function<void()> onClick) {
    eng::Button* b = UiKit::MakeButton(name, parent, "", size, pos, kPlate, std::move(onClick));
    // All parts scale with the height. At size.y = 100 the icon is 62 high and spans y = -18 to
    // 44, while the caption's box is 26 high and spans -46 to -20, which leaves a gap of 2 between
    // them.
    const float icon = size.y * 0.62f;
    UiKit::AddImage(UiKit::Box("Icon", b->node(), {icon, icon}, {0, size.y * 0.13f}), picture)->raycastTarget = false;
    UiKit::Display(UiKit::Label("Caption", b->node(), caption, size.y * 0.2f, {size.x - 8, size.y * 0.26f},
                                {0, -size.y * 0.33f}, eng::Color::White()));
    return b;
}

void BoosterViews::RegisterTemplates() {
    // One template stands for the whole group, as they are all registered together. A template
    // added to this method is therefore skipped too whenever this one is already there.
    if (eng::Templates::Has(Boosters::CELL_TARGET_TEMPLATE)) return;
    eng::Templates::Register(Boosters::CELL_TARGET_TEMPLATE, [](eng::Node& root) {
        root.sizeDelta = {100, 100};
        UiKit::AddImage(&root, "panel_small", eng::Color{1, 1, 1, 0.55f});
        // The button gets no handler here; whoever creates a cell target has to subscribe its own.
        root.AddComponent<eng::Button>();
    });
    eng::Templates::Register(BoardBee::BEE_TEMPLATE, [](eng::Node& root) {
        root.sizeDelta = {64, 64};
        UiKit::AddImage(&root, "bee")->raycastTarget = false;
    });
    eng::Templates::Register(BoardSquirrel::SQUIRREL_TEMPLATE, [](eng::Node& root) {
        root.sizeDelta = {90, 90};
        UiKit::AddImage(&root, "squirrel")->raycastTarget = false;
        // The right side of an assignment is evaluated first, so the animator is added to the node
        // before the Squirrel component that refers to it.
        root.AddComponent<Squirrel>()->animator = eng::HandleOf(root.AddComponent<eng::Animator>());
    });
    eng::Templates::Register(BoardSquirrel::GOLD_TO_CELL_TEMPLATE, [](eng::Node& root) {
        root.sizeDelta = {40, 40};
        UiKit::AddImage(&root, "coin")->raycastTarget = false;
        // The type is set in the template, so each coin created from it already carries it.
        root.AddComponent<ObjectFly>()->objectFlyType = ObjectFlyType::GOLD_TO_CELL;
    });
    eng::Templates::Register(Rockets::ROCKET_TEMPLATE, [](eng::Node& root) {
        root.sizeDelta = {64, 64};
        UiKit::AddImage(&root, "rocket")->raycastTarget = false;
    });
    eng::Templates::Register(Rockets::FIREWORK_TEMPLATE, [](eng::Node& root) {
        root.sizeDelta = {120, 120};
        UiKit::AddImage(&root, "glow", kGold)->raycastTarget = false;
    });
}

// Fills the handles of `b` and, where there is a main controller, that controller's handles too.
// `b` must already be on its node, because the controller is first searched for beside it.
void BoosterViews::Build(eng::Node* canvas, Boosters* b) {
    if (!canvas || !b) return;
    RegisterTemplates();
    auto H = [](auto* p) { return eng::HandleOf(p); };
    // Gives an empty handle for a null node, so optional parts need no check at each use.
    auto N = [](eng::Node* n) { return n ? n->handle() : eng::Handle<eng::Node>(); };
    // The scene's own controller: the scene is built before its components wake, so the
    // instance may still be the last scene's (or none), and the header would get a second hint button.
    MainController* mc = b->node()->GetComponent<MainController>();
    if (!mc) mc = MainController::instance;

    // The pick-up panel lies under the buttons so that its close button stays reachable.
    eng::Node* panel = UiKit::FullScreen("TargetPanel", canvas);
    UiKit::AddImage(panel, "", eng::Color{0, 0, 0, 0.6f});
    // This button has no handler: it is there to catch taps meant for what lies beneath. Turning
    // the transition off keeps the dimming from changing colour when pressed.
    panel->AddComponent<eng::Button>()->transition = eng::Selectable::Transition::None;
    panel->SetActive(false);
    b->targetPanel = N(panel);
    eng::Node* block = UiKit::Stretch("CellTargetBlock", canvas);
    // The overlays stay above the tutorials' dimming so the guided first pick-up can be tapped.
    auto* blockCanvas = block->AddComponent<eng::Canvas>();
    blockCanvas->overrideSorting = true;
    blockCanvas->sortingLayerName = "UI";
    blockCanvas->sortingOrder = 11;
    auto* blockImg = UiKit::AddImage(block, "", eng::Color{0, 0, 0, 0});
    // The image is fully transparent, so it would catch taps unseen. It starts disabled and lets
    // them through until it is switched on.
    blockImg->SetEnabled(false);
    b->cellTargetBlock = N(block);
    eng::Node* pick = UiKit::Box("PickOneLetter", canvas, {520, 70}, {0, -5});
    UiKit::AddImage(pick, "panel_small", UiKit::Palette::Panel);
    b->textPickOneLetter = H(UiKit::Label("Text", pick, "", 30, {500, 60}));
    // The container is hidden, not the text inside it, so showing the message means activating
    // pickUpOneLetterContainer.
    pick->SetActive(false);
    b->pickUpOneLetterContainer = N(pick);

    // Left group: the pick-up; right group: the power-up and the hint. Both slide out and fade
    // together at a win, so no booster shows under the end-of-level dialog.
    eng::Node* sides = UiKit::Stretch("SideBlocks", canvas);
    // One group above both blocks lets a single alpha value fade the left and right buttons
    // together.
    auto* sidesGroup = sides->AddComponent<eng::CanvasGroup>();
    eng::Node* left = UiKit::Box("LeftBlock", sides, {120, 120}, {-255, -160});
    b->leftBlock = H(left->AddComponent<eng::Animator>());
    SlideClips(*b->leftBlock, left, "Left", -kSlide);
    eng::Node* right = UiKit::Box("RightBlock", sides, {120, 120}, {255, -160});
    b->rightBlock = H(right->AddComponent<eng::Animator>());
    SlideClips(*b->rightBlock, right, "Right", kSlide);
    // The controller receives the same animators as the boosters, plus the group, so it can slide
    // and fade the blocks without going through Boosters.
    if (mc) {
        mc->leftBlock = b->leftBlock;
        mc->rightBlock = b->rightBlock;
        mc->canvasBlock = H(sidesGroup);
    }

    // The handler looks up the instance at the moment of the tap and does not capture `b`, so a
    // tap after the component is gone does nothing.
    ButtonParts pu = BoosterButton("PickUpButton", left, {}, "pickup", Boosters::COST_PICK_UP, [] {
        if (Boosters::instance) Boosters::instance->OnTargetClick();
    });
    b->targetButton = N(pu.root);
    b->_textNumPickUp = H(pu.count);
    b->_textNumPickUpLock = H(pu.lockCount);
    b->_numPickUpSugesst = N(pu.badge);
    b->_numGoldPickUpSugesst = N(pu.price);
    b->numpickupLock = N(pu.lockLook);
    b->imagePickUpItem = N(pu.item);
    b->imagePickUpGold = N(pu.gold);
    b->textFreePickUp = N(pu.freeLabel);
    b->canvaspickUp = H(pu.canvas);
    if (mc) mc->buttonPickUp = N(pu.root);
    TimerLabel(pu.root, AcornItemEarn::PICKUP, mc);
    // Stands at the same spot as the pick-up button and starts hidden; it takes that button's
    // place while a letter is being picked.
    eng::Button* close = UiKit::MakeButton("CloseTargetButton", left, "X", kButtonSize, {}, UiKit::Palette::Red, [] {
        if (Boosters::instance) Boosters::instance->OnCloseTargetPanelClick();
    });
    close->node()->SetActive(false);
    b->closeTargetButton = N(close->node());
    // A node of zero size draws nothing and marks a position. As a child of the left block it
    // moves along when the block slides.
    b->pointBeginTarget = N(UiKit::Box("PointBeginTarget", left, {0, 0}));

    ButtonParts pw = BoosterButton("PowerUpButton", right, {}, "powerup", Boosters::COST_POWER_UP, [] {
        if (Boosters::instance) Boosters::instance->OnRocketClick();
    });
    b->_textNumPowUp = H(pw.count);
    b->_textNumPowerLock = H(pw.lockCount);
    b->_numPowUpSugesst = N(pw.badge);
    b->_numGoldPowUpSugesst = N(pw.price);
    b->numpowerLock = N(pw.lockLook);
    b->imagePowupItem = N(pw.item);
    b->imagePowupGold = N(pw.gold);
    b->textFreePowup = N(pw.freeLabel);
    b->canvaspowup = H(pw.canvas);
    if (mc) mc->buttonPowUp = N(pw.root);
    TimerLabel(pw.root, AcornItemEarn::POWUP, mc);
    // A start point the controller already has is kept; a new one is made only when none is set.
    if (mc && !mc->pointBeginPowup) mc->pointBeginPowup = N(UiKit::Box("PointBeginPowup", right, {0, 0}));

    // The position is relative to the right block: from (255, -160) the button ends up at (265,
    // -480), yet it still slides in and out with the block. Its lock look and free label are not
    // handed on, so they stay hidden.
    ButtonParts hint = BoosterButton("HintButton", right, {10, -320}, "hint", 100, [] {
        if (WordRegion::instance) WordRegion::instance->HintClick();
    });
    b->_textNumHint = H(hint.count);
    b->_numHintSugesst = N(hint.badge);
    b->_numGoldHintSugesst = N(hint.price);
    b->imageHintItem = N(hint.item);
    b->imageHintGold = N(hint.gold);
    // SaleBadge returns the badge visible, and this handle is what lets Boosters hide it.
    b->imageHintSale = N(SaleBadge(hint.root));
    TimerLabel(hint.root, AcornItemEarn::HINT, mc);
    // A hint button the controller already has is kept. This check is why the right controller had
    // to be found at the top: one left from another scene would give the wrong answer.
    if (mc && !mc->hintButton) mc->hintButton = N(hint.root);
    // The lamp nudges a player who has not touched the screen for a while.
    hint.root->AddComponent<LampHint>()->hint = N(hint.root);

    // The comet of the pick-up.
    eng::Node* comet = UiKit::Box("EffectTarget", canvas, {70, 70});
    // The comet flies over the board, so it must not catch taps on its way.
    UiKit::AddImage(comet, "glow", kGold)->raycastTarget = false;
    b->effectTarget = H(comet->AddComponent<CometEffectController>());
    comet->SetActive(false);

    // Tutorial marks: the dimming overlay, two hands and the shared message bubble.
    eng::Node* dim = UiKit::FullScreen("ImageWhenShowRocketUnlock", canvas);
    // Starts inactive and also fully transparent, so activating the node alone darkens nothing;
    // the image's alpha has to be raised as well.
    auto* dimImg = UiKit::AddImage(dim, "", eng::Color{0, 0, 0, 0});
    dim->SetActive(false);
    b->imageWhenShowRocketUnlock = H(dimImg);
    // Moves the dimming from the top to just under the side blocks, so the booster buttons stay
    // bright above it. On a canvas that was empty, it goes from index 5 to 3, which pushes the
    // side blocks to 4 and the comet to 5.
    dim->SetSiblingIndex(sides->GetSiblingIndex());
    // Each hand is a child of its side block, so it keeps its place beside the button when the
    // block slides.
    eng::Node* handPick = UiKit::Box("HandPickUp", left, {60, 60}, {40, -60});
    b->imageHandlePickUp = H(UiKit::AddImage(handPick, "hand"));
    handPick->SetActive(false);
    eng::Node* handPow = UiKit::Box("HandPowUp", right, {60, 60}, {-40, -60});
    b->imageHandlePowup = H(UiKit::AddImage(handPow, "hand"));
    handPow->SetActive(false);
    // Shares its centre with the pick-up message built above and is larger, so it would cover that
    // message if both were active.
    eng::Node* msg = UiKit::Box("MessagerPowUp", canvas, {560, 110}, {0, -5});
    UiKit::AddImage(msg, "panel_small", UiKit::Palette::Panel);
    b->textmessageUnlockPowup = H(UiKit::Label("Text", msg, "", 28, {540, 100}));
    msg->SetActive(false);
    b->messagerPowUp = N(msg);
}

// Fills the handles of `r`. The templates are registered here too, so the method also works when
// Build has not run before it; a second registration is skipped by the check inside.
void BoosterViews::BuildRockets(eng::Node* canvas, Rockets* r) {
    if (!canvas || !r) return;
    RegisterTemplates();
    eng::Node* panel = UiKit::Stretch("RocketPanel", canvas);
    panel->SetActive(false);
    r->rocketPanel = panel->handle();
    // Marks the rockets' start, 560 below the middle of the canvas; like the pool node next to it,
    // it has no size and draws nothing.
    r->beginPointRocket = UiKit::Box("BeginPointRocket", canvas, {0, 0}, {0, -560})->handle();
    r->poolFireWork = UiKit::Box("PoolFireWork", canvas, {0, 0})->handle();
    // Where the word preview shows (empty while the rockets fly), clear of the board's cells.
    eng::Node* label = UiKit::Box("RocketLabel", canvas, {160, 64}, {0, -10});
    UiKit::AddImage(label, "panel_small", UiKit::Palette::Panel);
    r->textNumRocket = eng::HandleOf(UiKit::Label("Count", label, "0", 34, {150, 60}));
    // The count sits inside this panel, so it stays unseen until rocketLabel is activated.
    label->SetActive(false);
    r->rocketLabel = label->handle();
}

void BoosterViews::BuildRewardInCell(eng::Node* canvas, RewardInCell* reward) {
    if (!canvas || !reward) return;
    eng::Node* overlay = UiKit::FullScreen("GuideRewardInCell", canvas);
    UiKit::AddImage(overlay, "", eng::Color{0, 0, 0, 0.6f});
    // Blocks the board while the guide shows. There is no handler, so a tap here does not close
    // the guide by itself.
    overlay->AddComponent<eng::Button>()->transition = eng::Selectable::Transition::None;
    overlay->SetActive(false);
    reward->objGuildeRewradInCell = overlay->handle();
    // Made after the overlay and beside it, so the arrow is drawn above the dimming. The two are
    // separate nodes and have to be shown and hidden one by one.
    eng::Node* arrow = UiKit::Box("ArrowRewardInCell", canvas, {60, 60});
    UiKit::AddImage(arrow, "arrow", eng::Color::White())->raycastTarget = false;
    arrow->SetActive(false);
    reward->rtArrowRewardInCell = arrow->handle();
}

void BoosterViews::BuildFigures(eng::Node* canvas, LevelFigures* f) {
    if (!canvas || !f) return;
    // The button slides in and out along x from its home at x = 0 inside its block.
    eng::Node* beeBlock = UiKit::Box("BeeBlock", canvas, {90, 90}, {-255, 330});
    eng::Button* bee = UiKit::MakeButton("BeeButton", beeBlock, "", {90, 90}, {0, 0}, UiKit::Palette::Orange);
    f->beeButton = bee->node()->handle();
    eng::Node* beeIcon = UiKit::Box("IconBee", bee->node(), {66, 66}, {0, 4});
    UiKit::AddImage(beeIcon, "bee")->raycastTarget = false;
    // The reward dialog's bees fly to this icon, and fall back to the whole button when it is not
    // set.
    f->iconBee = beeIcon->handle();
    f->numbeeText = eng::HandleOf(UiKit::Label("NumBee", bee->node(), "0", 28, {40, 40}, {30, -30}, eng::Color::White()));
    // The button starts hidden, and the icon and the count are its children, so they appear and
    // vanish with it.
    bee->node()->SetActive(false);
    eng::Node* overlay = UiKit::FullScreen("GuideSquirrel", canvas);
    UiKit::AddImage(overlay, "", eng::Color{0, 0, 0, 0.6f});
    // Tapping anywhere ends the first step of the guide.
    overlay->AddComponent<eng::Button>()->onClick.Subscribe(f->lifetime(), [f] { f->HideGuildeSquirrel(); });
    // The overlay and the arrow below it both start hidden, so the guide catches no taps until it
    // is opened.
    overlay->SetActive(false);
    f->objGuildeSquirrel = overlay->handle();
    eng::Node* arrow = UiKit::Box("ArrowSquirrel", canvas, {60, 60});
    UiKit::AddImage(arrow, "arrow", eng::Color::White())->raycastTarget = false;
    arrow->SetActive(false);
    f->rtArrow = arrow->handle();
    // Where the first level's panel sits: between the board and the word preview.
    eng::Node* panel = UiKit::Box("PanelShowGuide", canvas, {560, 60}, {0, 44});
    UiKit::AddImage(panel, "panel_small", UiKit::Palette::Panel);
    f->textGuide = eng::HandleOf(UiKit::Label("Text", panel, "", 30, {540, 56}));
    panel->SetActive(false);
    f->panelShowGuide = panel->handle();
    // The list is global and outlives the scene, so the handles from an earlier build must go
    // before new ones are added. The three new points, one for each possible bee, lie at x = -150,
    // 0 and 150, 600 above the middle.
    BoardBee::posBeeEnd.clear();
    for (int i = 0; i < 3; ++i)
        BoardBee::posBeeEnd.push_back(UiKit::Box("PosBeeEnd" + std::to_string(i), canvas, {0, 0}, {-150.f + 150.f * i, 600})->handle());
}

void BoosterViews::BuildCompliment(eng::Node* canvas, Compliment* c) {
    if (!canvas || !c) return;
    // This template has a check of its own because it is not part of the group in
    // RegisterTemplates.
    if (!eng::Templates::Has(Compliment::BUBBLE_TEMPLATE))
        eng::Templates::Register(Compliment::BUBBLE_TEMPLATE, [](eng::Node& root) {
            root.sizeDelta = {360, 90};
            auto* fx = root.AddComponent<EffectCompliment>();
            fx->complimentBG = eng::HandleOf(UiKit::AddImage(&root, "panel_small", UiKit::Palette::Orange));
            fx->complimentBG->raycastTarget = false;
            fx->contentText = eng::HandleOf(UiKit::Label("Word", &root, "", 44, {340, 60}, {0, 6}, eng::Color::White()));
            fx->textMesh = eng::HandleOf(UiKit::Label("Combo", &root, "", 24, {340, 30}, {0, -34}, eng::Color::White()));
            // The bubble rises, fades and removes itself.
            eng::Node* n = &root;
            // The tween's end may come after the bubble has been removed by other means, so it
            // goes through a handle and then does nothing.
            auto self = eng::HandleOf(fx);
            eng::Tweens::AnchorPosY(n, 70.f, 1.2f).SetEase(eng::Ease::OutCubic).OnComplete([self] {
                if (self) self->DestroyGameOject();
            });
        });
    // Over the middle of the wheel, rising a little: the board above and the word preview
    // between them stay clear.
    c->parentCompliment = UiKit::Box("ComplimentLayer", canvas, {640, 200}, {0, -270})->handle();
}

// Without a canvas or a gameplay node nothing is built. The gameplay node should already hold its
// MainController, since Build looks for it there before falling back to the shared instance.
void BoosterViews::BuildAll(eng::Node* canvas, eng::Node* gameplay, eng::Node* board) {
    if (!canvas || !gameplay) return;
    Build(canvas, gameplay->AddComponent<Boosters>());
    BuildRockets(canvas, gameplay->AddComponent<Rockets>());
    BuildRewardInCell(canvas, gameplay->AddComponent<RewardInCell>());
    BuildFigures(canvas, gameplay->AddComponent<LevelFigures>());
    // Compliments belong to the board's node when there is one and otherwise go on the gameplay
    // node; their bubbles are shown on the canvas in both cases.
    BuildCompliment(canvas, (board ? board : gameplay)->AddComponent<Compliment>());
    // The bee dialogs are created on demand, so here just their templates are registered. This has
    // to happen before the first of them is opened.
    BeeDialogs::Register();
}
