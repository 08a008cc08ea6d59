/*
 * Builds the node trees of the lucky spin, brain master and Black Friday dialogs in code. Each
 * builder adds the dialog component to the root, has DialogViews::BuildShell frame it, then hangs
 * widgets on the shell's panel and stores handles to them in the dialog's fields, through which
 * the dialog reaches its view. Lists filled in one loop run in parallel, so their order is part of
 * the contract with the dialog. RegisterTemplates puts the builders under their template keys, and
 * AssignSlots gives the same keys to the dialog controller.
 */
#include "events/SpinGardenViews.h"

#include <cmath>

#include "engine/Engine.h"
#include "engine/anim/Animator.h"
#include "engine/ui/CanvasGroup.h"
#include "engine/ui/Image.h"
#include "engine/ui/Selectable.h"
#include "engine/ui/Text.h"
#include "engine/world/Collider2D.h"
#include "events/AchievementController.h"
#include "events/BlackFridaySaleDialog.h"
#include "events/BrainMasterDialog.h"
#include "events/LuckySpinDialog.h"
#include "events/SpinButtonHome.h"
#include "foundation/Const.h"
#include "foundation/DialogController.h"
#include "foundation/DialogViews.h"
#include "foundation/PrizeWheelView.h"
#include "foundation/UiKit.h"
#include "shop/PurchaseViews.h"
#include "shop/Purchaser.h"
#include "shell/AnimWidgets.h"

namespace SpinGardenViews {
namespace {

using eng::Color;
using eng::Handle;
using UiKit::Tr;
using eng::Node;
using eng::Vec2;
using UiKit::Palette::Green;
using UiKit::Palette::Orange;

// Takes the parent first and returns a handle ready to store in a dialog field. It passes no
// colour, so labels that need their own call UiKit::Label directly.
Handle<eng::Text> Label(Node* parent, const char* name, const std::string& text, float size, Vec2 box, Vec2 pos) {
    return eng::HandleOf(UiKit::Label(name, parent, text, size, box, pos));
}

Handle<eng::Button> ButtonOf(eng::Button* b) { return eng::HandleOf(b); }

// The picture of a booster or of coins, as the shop shows them.
const char* PictureOf(VirtualCurrencyNameType type) {
    // COIN, and a type with no case here, falls out of the switch to "coin", so the result is
    // never null. FLASH has no picture under its own name and uses "powerup".
    switch (type) {
        case VirtualCurrencyNameType::HINT: return "hint";
        case VirtualCurrencyNameType::PICK_UP: return "pickup";
        case VirtualCurrencyNameType::FLASH: return "powerup";
        case VirtualCurrencyNameType::BEE: return "bee";
        case VirtualCurrencyNameType::ROCKET: return "rocket";
        case VirtualCurrencyNameType::SPIN: return "spin";
        case VirtualCurrencyNameType::COIN: break;
    }
    return "coin";
}

// A link of the brain-master ladder's trail: gold once its step is climbed (the dialog sets its
// animator's "Active" when it opens, and fires "ChangeState" when a claim climbs it), lavender
// before.
class ClimbedLink : public eng::Cloneable<ClimbedLink, eng::Component> {
public:
    // BuildBrainMaster also paints a new link with kBefore, so the link has the right colour
    // before its first Update.
    static constexpr Color kBefore = Color::FromRGBA8(160, 140, 200), kClimbed = Color::FromRGBA8(255, 196, 40);
    std::string TypeName() const override { return "ClimbedLink"; }

protected:
    void Update() override {
        auto* a = node()->GetComponent<eng::Animator>();
        // Once true, climbed_ is not read from the animator again. "ChangeState" is a trigger and
        // may be set for a short time, so without this latch the link could fall back to lavender
        // after the claim. The null check matters because the builder adds the animator later than
        // this component.
        if (a && !climbed_) climbed_ = a->GetBool("Active") || a->IsTriggerSet("ChangeState");
        if (auto* img = node()->GetComponent<eng::Image>()) img->color = climbed_ ? kClimbed : kBefore;
    }

private:
    bool climbed_ = false;
};

void BuildLuckySpin(Node& root) {
    auto* d = root.AddComponent<LuckySpinDialog>();
    Vec2 size{600, 1000};
    // The dialog component has to exist first, since the shell is built around it. The title and
    // message used below are read from the dialog after this call.
    auto shell = DialogViews::BuildShell(root, *d, size, Tr("lucky_spin_title"), Tr("lucky_spin_dialog_message_0"));
    Node* panel = shell.panel;
    d->titleText = d->title;
    if (auto* m = d->message.get()) {
        m->node()->SetSize({size.x - 70, 60});
        m->node()->anchoredPosition = {0, size.y / 2 - 120};
    }
    eng::Button* close = UiKit::MakeButton("Close", panel, "X", {64, 64}, {size.x / 2 - 40, size.y / 2 - 40},
                                           UiKit::Palette::Red, [d] { d->Close(); });
    d->closeButtons.push_back(eng::HandleOf(close));

    // The wheel on its stage: eight segments around the centre, each with a base and an upgraded look.
    // The wheel's pointer stays clear of the message above it.
    const float wheelY = 100;
    // The stage goes in before the wheel so that it is drawn behind it. Its centre is 8 units
    // higher than the wheel's.
    PrizeWheelView::Stage(panel, {0, wheelY + 8}, {560, 444}, {0, wheelY}, 420, false);
    Node* wheelRoot = UiKit::Box("Wheel", panel, {420, 420}, {0, wheelY});
    Node* wheel = UiKit::Box("SpinRotate", wheelRoot, {420, 420});
    UiKit::AddImage(wheel, "wheel");
    // The dialog gets the inner node to turn, not wheelRoot. Whatever hangs on "SpinRotate" goes
    // round with it, while the pointer, a child of wheelRoot, stands still.
    d->spinRotate = Handle<Node>(wheel);
    // One picture per segment, read by index without a bounds check, so this list must have at
    // least SEGMENTS entries and change together with the prizes of the dialog.
    static const char* icons[] = {"coin", "coin", "bee", "hint", "coin", "rocket", "coin", "coin"};
    for (int i = 0; i < LuckySpinDialog::SEGMENTS; ++i) {
        // rotateZ counts clockwise from the top, while cos and sin count anticlockwise from the
        // right, hence 90 minus the angle. For a rotateZ of 22.5 this gives 67.5 degrees, which
        // puts the picture at about (57, 139), just right of the top.
        float a = (90.f - d->rotateZ[size_t(i)]) * 3.14159265f / 180.f;
        Vec2 at{150 * std::cos(a), 150 * std::sin(a)};
        Node* seg = UiKit::Box("Segment" + std::to_string(i), wheel, {76, 76}, at);
        seg->localRotation = -(22.5f + 45.f * float(i));  // upright when its segment is under the pointer
        UiKit::AddImage(seg, icons[i]);
        d->listBonusObject.push_back(Handle<Node>(seg));
        // The upgraded look lies exactly over the base one, larger and tinted gold, and starts
        // hidden. Both lists are filled in the same pass, so index i means the same segment in
        // each, as it does in textBouns.
        Node* up = UiKit::Box("SegmentUp" + std::to_string(i), wheel, {88, 88}, at);
        up->localRotation = seg->localRotation;
        UiKit::AddImage(up, icons[i], {1, 0.8f, 0.2f, 1});
        up->SetActive(false);
        d->listBonusObjectUpgrade.push_back(Handle<Node>(up));
        // The amount nearer the hub, on its plate, read upright with its prize.
        d->textBouns.push_back(eng::HandleOf(PrizeWheelView::Amount(
            wheel, "Value", {92 * std::cos(a), 92 * std::sin(a)}, seg->localRotation, {68, 34})));
        // Pegs between segments: the pointer's trigger ticks as they pass.
        float pa = (90.f - 45.f * float(i)) * 3.14159265f / 180.f;
        Node* peg = UiKit::Box("Peg" + std::to_string(i), wheel, {12, 12}, {205 * std::cos(pa), 205 * std::sin(pa)});
        // HapticColliderReward ignores colliders whose node has another tag, so without this line
        // the wheel would turn silently.
        peg->tag = HapticColliderReward::TICK_TAG;
        peg->AddComponent<eng::CircleCollider2D>()->radius = 6;
        d->objHasCollider.push_back(Handle<Node>(peg));
    }
    Node* pointer = UiKit::Box("Pointer", wheelRoot, {54, 72}, {0, 205});
    UiKit::AddImage(pointer, "wheel_pointer");
    // The trigger and its handler sit on the still pointer and the plain colliders on the moving
    // pegs, so a passing peg is what enters. With isTrigger off, no trigger event would reach
    // HapticColliderReward.
    auto* trigger = pointer->AddComponent<eng::BoxCollider2D>();
    trigger->size = {20, 30};
    trigger->isTrigger = true;
    pointer->AddComponent<HapticColliderReward>();
    d->posMoveGold = Handle<Node>(UiKit::Box("PosMoveGold", panel, {10, 10}, {0, wheelY}));

    // The lower panel: spin state and buy state.
    Node* block = UiKit::Box("BlockSpin", panel, {560, 260}, {0, -230});
    d->blockSpin = Handle<Node>(block);
    d->spinBlockAnimator = eng::HandleOf(block->AddComponent<eng::Animator>());
    eng::Button* spin = UiKit::MakeButton("ButtonSpin", block, Tr("spin"), {260, 100}, {-120, 20}, Green,
                                          [d] { d->ClickSpinLucky(false); });
    d->buttonSpin = ButtonOf(spin);
    // The spins held, in a badge on the button's corner, off its caption.
    Node* held = UiKit::Box("SpinsHeld", spin->node(), {52, 52}, {120, 44});
    // The badge overlaps the button, so it is kept out of raycasts to let a press there reach the
    // button.
    UiKit::AddImage(held, "count_badge")->raycastTarget = false;
    d->buttonSpinText = eng::HandleOf(UiKit::Label("NumSpin", held, "", 24, {44, 36}, {}, eng::Color::White()));
    d->textSpin = Label(block, "TextSpin", "", 26, {400, 40}, {0, 100});
    // The second spin is paid by a video: it shows the video picture before its caption.
    eng::Button* ads = UiKit::MakeButton("ButtonAdsSpin", block, Tr("spin"), {200, 100}, {150, 20}, Orange);
    d->buttonAdsSpin = ButtonOf(ads);
    d->spinAdsText = eng::HandleOf(ads->node()->GetComponentInChildren<eng::Text>(true));
    UiKit::AddImage(UiKit::Box("Video", ads->node(), {54, 54}, {-62, 3}), "video")->raycastTarget = false;
    // The caption makes room for the picture. On a button reaching from -100 to 100, the picture
    // covers -89 to -35 and the narrowed caption -32 to 88, so they don't touch even with a long
    // translation.
    if (auto* caption = d->spinAdsText.get()) {
        caption->node()->SetSize({120, 70});
        caption->node()->anchoredPosition = {28, 3};
    }
    eng::Button* buyIn = UiKit::MakeButton("ButtonBuyInBlockSpin", block, Tr("buyspin"), {300, 80}, {0, -80}, Green,
                                           [d] { d->ClickBuyProduct(false); });
    d->buttonBuyInBlockSpin = Handle<Node>(buyIn->node());
    // The caption is looked up before the price is put on the button, so the text found is the one
    // MakeButton created. This list gets two captions: this one first, then that of
    // "ButtonBuySpinNoSale".
    d->buttonBuySpinText.push_back(eng::HandleOf(buyIn->node()->GetComponentInChildren<eng::Text>(true)));
    PurchaseViews::PriceUnderCaption(buyIn->node(), Purchaser::GetProductId(PlacementIAP::SPIN));

    Node* buyBlock = UiKit::Box("BlockBuySpin", panel, {560, 260}, {0, -230});
    buyBlock->AddComponent<eng::Animator>();
    d->blockBuySpin = Handle<Node>(buyBlock);
    d->textBuySpin = Label(buyBlock, "TextBuySpin", Tr("buyspin"), 26, {400, 40}, {0, 100});
    eng::Button* buy = UiKit::MakeButton("ButtonBuySpinNoSale", buyBlock, Tr("buyspin"), {300, 80}, {-110, 20}, Green,
                                         [d] { d->ClickBuyProduct(false); });
    d->buttonBuySpinNoSale = Handle<Node>(buy->node());
    d->buttonBuySpinText.push_back(eng::HandleOf(buy->node()->GetComponentInChildren<eng::Text>(true)));
    PurchaseViews::PriceUnderCaption(buy->node(), Purchaser::GetProductId(PlacementIAP::SPIN));
    eng::Button* vip = UiKit::MakeButton("SpinVipButton", buyBlock, Tr("time_free"), {180, 80}, {170, 20}, Orange,
                                         [d] { d->SpinVip(); });
    d->spinVipButton = ButtonOf(vip);
    d->spinVipText = eng::HandleOf(vip->node()->GetComponentInChildren<eng::Text>(true));
    d->numSpinVipText = Label(vip->node(), "NumSpinVip", "", 24, {40, 40}, {70, 30});
    // Takes the same place as the VIP button and shows the countdown instead of a button. It is a
    // plain box with no Button component, so a press on it starts nothing.
    Node* vipOff = UiKit::Box("SpinVipButtonOff", buyBlock, {180, 80}, {170, 20});
    d->spinVipButtonOff = Handle<Node>(vipOff);
    d->countdownSpinVip = Label(vipOff, "CountdownSpinVip", Tr("countdown_spin_vip"), 20, {180, 30}, {0, 20});
    d->timerSpinVip = Label(vipOff, "TimerSpinVip", "", 24, {180, 30}, {0, -15});

    // The bought-spins bonus.
    Node* bonus = UiKit::Box("BlockBonus", panel, {560, 90}, {0, -420});
    d->blockBonus = Handle<Node>(bonus);
    d->guideRewardBuySpinText.push_back(Label(bonus, "GuideRewardBuySpin", "", 20, {340, 60}, {-100, 0}));
    // "x10" is the text the label starts with, before the dialog writes to it.
    d->numSpinSaleText = Label(bonus, "NumSpinSale", "x10", 26, {60, 40}, {100, 0});
    eng::Button* claim = UiKit::MakeButton("BtnClaimFree", bonus, Tr("claim"), {140, 70}, {200, 0}, Green);
    claim->onClick.Subscribe([d] { d->OnClaimBonusSpinFree(); });
    d->btnClaimFree = ButtonOf(claim);
    d->claimText = eng::HandleOf(claim->node()->GetComponentInChildren<eng::Text>(true));
    // The dialog keeps this label up to date; the buy buttons say the same, so it stays hidden.
    d->numSpinsTxt = Label(panel, "NumSpins", "", 20, {300, 30}, {0, -470});
    d->numSpinsTxt->node()->SetActive(false);

    // The reward panel.
    Node* earn = UiKit::Box("EarnBonus", panel, {400, 320}, {0, wheelY});
    UiKit::AddImage(earn, "panel", {0, 0, 0, 0.7f});
    d->earnBonus = eng::HandleOf(earn->AddComponent<eng::CanvasGroup>());
    d->textGoldEarn = eng::HandleOf(UiKit::Label("TextGoldEarn", earn, "", 32, {360, 100}, {0, -95}, eng::Color::White()));
    // A won amount rolls in on slot digits under the prize.
    SlotDigits::Build(earn, 3, {0, 4}, 0.62f);
    // The order gives the indexes of goldShows: 0 coin, 1 hint, 2 powerup, 3 rocket, 4 bee. The
    // five pictures lie on one spot, so they need to be shown one at a time. This order differs
    // from that of the Black Friday cards.
    static const char* rewardIcons[] = {"coin", "hint", "powerup", "rocket", "bee"};
    for (int i = 0; i < 5; ++i) {
        // The name is made from a single digit, "GoldShow0" to "GoldShow4", which works for up to
        // ten pictures.
        Node* icon = UiKit::Box(std::string("GoldShow") + char('0' + i), earn, {100, 100}, {0, 90});
        UiKit::AddImage(icon, rewardIcons[i]);
        d->goldShows.push_back(Handle<Node>(icon));
    }
    earn->SetActive(false);
    // Slightly larger than the wheel, 440 against 420, so the glow shows around its rim. It starts
    // hidden, like the confetti below.
    Node* effect = UiKit::Box("EffectUpgrade", panel, {440, 440}, {0, wheelY});
    UiKit::AddImage(effect, "glow", {1, 0.9f, 0.3f, 0.6f});
    effect->SetActive(false);
    d->effectUpgrade = Handle<Node>(effect);
    Node* confetti = UiKit::Box("Confetti", panel, {10, 10}, {0, 300});
    confetti->SetActive(false);
    d->confetti = Handle<Node>(confetti);
}

void BuildBrainMaster(Node& root) {
    auto* d = root.AddComponent<BrainMasterDialog>();
    Vec2 size{600, 1000};
    auto shell = DialogViews::BuildShell(root, *d, size, Tr("brainMasterTitle"), "");
    Node* panel = shell.panel;
    // The words left to the next box are written in the table's bright colour: a dark plate
    // under the message keeps them readable, below the lowest box.
    if (auto* m = d->message.get()) {
        m->node()->SetSize({size.x - 90, 80});
        m->node()->anchoredPosition = {0, -size.y / 2 + 100};
        m->color = eng::Color::White();
        Node* plate = UiKit::Box("MessagePlate", panel, {size.x - 60, 92}, m->node()->anchoredPosition);
        UiKit::AddImage(plate, "panel_small", UiKit::Palette::Title)->raycastTarget = false;
        // The plate is created after the message and would cover it; as first sibling it is drawn
        // before the message and so lies behind it.
        plate->SetAsFirstSibling();
    }
    eng::Button* close = UiKit::MakeButton("Close", panel, "X", {64, 64}, {size.x / 2 - 40, size.y / 2 - 40},
                                           UiKit::Palette::Red, [d] { d->Close(); });
    d->closeButton = eng::HandleOf(close);
    d->timeText = Label(panel, "TimeText", "", 24, {300, 36}, {0, size.y / 2 - 110});
    // The ladder stands on a lavender tower: a trail of links climbs from box to box, gold where
    // it has been climbed, and each box shows the words its step needs.
    auto* tower = UiKit::AddImage(UiKit::Box("Tower", panel, {540, 684}, {0, -11}), "brain_tower");
    tower->raycastTarget = false;
    // A soft light behind the faint brain in the middle of the tower.
    UiKit::AddImage(UiKit::Box("Glow", tower->node(), {300, 300}, {0, 40}), "glow", Color(1, 1, 1, .45f))->raycastTarget = false;
    Node* brain = UiKit::Box("Brain", tower->node(), {120, 120}, {0, 40});
    UiKit::AddImage(brain, "brain", Color(1, 1, 1, .22f))->raycastTarget = false;
    const auto& targets = AchievementController::targetBrainMaster;
    // Ten boxes climbing in a zigzag, bottom to top, between the message and the timers.
    for (int i = 0; i < 10; ++i) {
        // Even boxes stand left and odd ones right, each 64 higher than the last: box 0 at (-110,
        // -300), box 1 at (110, -236), box 9 at (110, 276).
        Vec2 at{(i % 2 ? 110.f : -110.f), -300.f + 64.f * float(i)};
        // Ten boxes have nine gaps, so the last box gets no link. The link is created before its
        // box, so the box is drawn over the link's lower end.
        if (i < 9) {
            Node* link = UiKit::Box("Link" + std::to_string(i), panel, {200, 12}, {0, at.y + 32});
            // Two neighbouring boxes are 220 apart across and 64 up, and the arctangent of 64/220
            // is about 16.2 degrees. The sign flips because the trail climbs to the right from an
            // even box and to the left from an odd one.
            link->localRotation = i % 2 ? -16.2f : 16.2f;  // from this box up to the next
            UiKit::AddImage(link, "bar", ClimbedLink::kBefore)->raycastTarget = false;
            link->AddComponent<ClimbedLink>();
        }
        // A factor of 1.85 moves the plate outwards to about 203 on the box's own side, clear of
        // the box, whose outer edge is at 158.
        Node* need = UiKit::Box("Need" + std::to_string(i), panel, {60, 34}, {at.x * 1.85f, at.y});
        UiKit::AddImage(need, "panel_small", UiKit::Palette::Title)->raycastTarget = false;
        // The targets may hold fewer than ten entries; a step without one keeps an empty plate
        // instead of reading past the end.
        if (size_t(i) < targets.size())
            UiKit::Display(UiKit::Label("Words", need, std::to_string(targets[size_t(i)]), 20, {52, 28}, {0, 1}, Color::White()));
        Node* box = UiKit::Box("Box" + std::to_string(i), panel, {96, 64}, at);
        d->boxes.push_back(eng::HandleOf(UiKit::AddImage(box, d->normalBoxSprite)));
        Node* light = UiKit::Box("Light", box, {110, 110});
        UiKit::AddImage(light, "glow", {1, 0.95f, 0.5f, 0.4f})->raycastTarget = false;
        // The track has the size and place of the fill and is added first, so the part not yet
        // filled shows as a lavender bar beneath the green.
        UiKit::AddImage(UiKit::Box("FillTrack", box, {96, 10}, {0, -38}), "bar", Color::FromRGBA8(150, 130, 190))
            ->raycastTarget = false;
        Node* fill = UiKit::Box("Fill", box, {96, 10}, {0, -38});
        auto* img = UiKit::AddImage(fill, "bar", Green);
        // fillAmount has an effect on a filled image; with another type the bar would show at full
        // width whatever the progress.
        img->type = eng::Image::Type::Filled;  // the dialog fills it as the words come
        img->fillMethod = eng::Image::FillMethod::Horizontal;
        img->fillAmount = 0;
        d->progressBoxes.push_back(eng::HandleOf(img));
        d->boxesButton.push_back(eng::HandleOf(box->AddComponent<eng::Button>()));
        Node* content = UiKit::Box("Content", box, {60, 50});
        UiKit::AddImage(content, "gift");
        d->boxesContent.push_back(Handle<Node>(content));
        Node* tick = UiKit::Box("Tick", box, {44, 44});
        UiKit::AddImage(tick, "tick");
        tick->SetActive(false);
        d->tickIcons.push_back(Handle<Node>(tick));
        // Finds the link by the name given above, so the two spellings must match, or the lookup
        // has nothing to add the animator to. lines[i] is then the link from box i to box i + 1,
        // and this animator is the one ClimbedLink reads.
        if (i < 9) d->lines.push_back(eng::HandleOf(panel->Find("Link" + std::to_string(i))->AddComponent<eng::Animator>()));
    }
    Node* x2 = UiKit::Box("LabelX2", panel, {200, 50}, {0, size.y / 2 - 155});
    d->labelX2 = eng::HandleOf(x2->AddComponent<eng::CanvasGroup>());
    Label(x2, "X2", "x2", 28, {60, 40}, {-50, 0});
    d->timeBrainX2Text = Label(x2, "TimeBrainX2", "", 24, {120, 40}, {40, 0});
    x2->SetActive(false);
    Node* confetti = UiKit::Box("Confetti", panel, {10, 10}, {0, 300});
    confetti->SetActive(false);
    d->confettiEffect = Handle<Node>(confetti);
    // The guide fills the panel and is added last, so when shown it covers the ladder and the
    // close button. It starts hidden, and its own button closes it through ShowGuide(false).
    Node* guide = UiKit::Stretch("Guide", panel);
    UiKit::AddImage(guide, "panel", UiKit::Palette::Panel);
    d->guideBlock = eng::HandleOf(guide->AddComponent<eng::CanvasGroup>());
    d->guideTitle = Label(guide, "GuideTitle", "", 40, {500, 60}, {0, 380});
    // Four paragraphs, 150 apart, at heights 240, 90, -60 and -210; each box is 120 high, which
    // leaves a gap of 30.
    for (int i = 0; i < 4; ++i)
        d->guideTexts[size_t(i)] = Label(guide, "Guide", "", 26, {520, 120}, {0, 240 - 150.f * float(i)});
    eng::Button* tap = UiKit::MakeButton("TapToContinue", guide, Tr("tap_to_continue"), {520, 80}, {0, -420}, Orange,
                                         [d] { d->ShowGuide(false); });
    d->tapToContinueText = eng::HandleOf(tap->node()->GetComponentInChildren<eng::Text>(true));
    guide->SetActive(false);
}

eng::Handle<eng::Image> Icon(Node* parent, const char* name, const char* sprite, Vec2 pos) {
    return eng::HandleOf(UiKit::AddImage(UiKit::Box(name, parent, {90, 90}, pos), sprite));
}

void BuildBlackFriday(Node& root) {
    auto* d = root.AddComponent<BlackFridaySaleDialog>();
    Vec2 size{620, 1000};
    auto shell = DialogViews::BuildShell(root, *d, size, Tr("black_friday_button"), "");
    Node* panel = shell.panel;
    // This dialog has no use for the shell's message line, so it is hidden rather than left as an
    // empty label.
    if (auto* m = d->message.get()) m->node()->SetActive(false);
    eng::Button* close = UiKit::MakeButton("Close", panel, "X", {64, 64}, {size.x / 2 - 40, size.y / 2 - 40},
                                           UiKit::Palette::Red, [d] { d->Close(); });
    d->closeButton = eng::HandleOf(close);
    d->timerText = Label(panel, "Timer", "", 26, {300, 40}, {0, size.y / 2 - 110});

    // Free reward.
    Node* free = UiKit::Box("FreeCard", panel, {180, 260}, {-200, 220});
    UiKit::AddImage(free, "panel", {1, 0.93f, 0.8f, 1});
    // The three pictures share one spot and all start active, so the dialog has to leave just one
    // of them visible.
    d->goldIcon = Icon(free, "Gold", "coin", {0, 40});
    d->beeIcon = Icon(free, "Bee", "bee", {0, 40});
    d->rocketIcon = Icon(free, "Rocket", "rocket", {0, 40});
    // The shadow comes before the amount so that it is drawn behind it, 2 units to the right and 2
    // lower. Both labels must be given the same text.
    d->freeAmountShadow = Label(free, "AmountShadow", "", 30, {160, 40}, {2, -22});
    d->freeAmountText = Label(free, "Amount", "", 30, {160, 40}, {0, -20});
    d->freeText = Label(free, "Free", Tr("free"), 24, {160, 30}, {0, 110});
    eng::Button* claim = UiKit::MakeButton("ClaimButton", free, Tr("claim"), {150, 60}, {0, -95}, Green);
    d->claimButton = eng::HandleOf(claim);
    // Lies on the same spot as the claim button, to stand in for it once the reward is taken. The
    // discount cards pair their buy button and "SoldOut" label the same way.
    d->freeSoldOutText = Label(free, "SoldOut", Tr("sold_out"), 24, {150, 40}, {0, -95});

    // Two discount cards.
    static const char* kinds[] = {"hint", "pickup", "flash", "bee", "rocket"};
    // Matches kinds by index: kinds names the nodes, this names the sprites. They differ at index
    // 2, where "flash" is drawn with "powerup". A new booster needs an entry in both and a larger
    // loop count.
    static const char* pictures[] = {"hint", "pickup", "powerup", "bee", "rocket"};
    for (int n = 0; n < 2; ++n) {
        Node* card = UiKit::Box("DiscountCard" + std::to_string(n), panel, {180, 260}, {float(n) * 200.f, 220});
        UiKit::AddImage(card, "panel", {0.85f, 0.92f, 1, 1});
        // A reference, so the handles below land in the dialog's own card and not in a copy.
        auto& c = d->cards[size_t(n)];
        for (int i = 0; i < 5; ++i) c.icons[size_t(i)] = Icon(card, kinds[i], pictures[i], {0, 40});
        Node* badge = UiKit::Box("DiscountBadge", card, {80, 64}, {60, 110});
        c.discountBadge = eng::HandleOf(UiKit::AddImage(badge, "sale_badge"));
        c.percentText = Label(badge, "Percent", "", 16, {58, 42}, {});  // inside the seal, "RABATT" too
        c.amountShadow = Label(card, "AmountShadow", "", 30, {160, 40}, {2, -22});
        c.amountText = Label(card, "Amount", "", 30, {160, 40}, {0, -20});
        eng::Button* buy = UiKit::MakeButton("BuyButton", card, "0", {150, 60}, {0, -95}, Green);
        c.buyButton = eng::HandleOf(buy);
        // The button's caption doubles as the price label; "0" holds the place until a price is
        // written.
        c.priceText = eng::HandleOf(buy->node()->GetComponentInChildren<eng::Text>(true));
        c.soldOutText = Label(card, "SoldOut", Tr("sold_out"), 24, {150, 40}, {0, -95});
    }
    // The bundle cards (the shop's cards are placed here by the shop).
    for (int n = 0; n < 2; ++n) {
        PlacementIAP placement = n == 0 ? PlacementIAP::BLACKFRIDAY_BUNDLE_1 : PlacementIAP::BLACKFRIDAY_BUNDLE_2;
        // The bundles are stacked at -60 and -260. Each is 180 high, so 20 are left between them.
        Node* bundle = UiKit::Box("Bundle" + std::to_string(n), panel, {560, 180}, {0, -60 - 200.f * float(n)});
        UiKit::AddImage(bundle, "panel", {1, 0.9f, 0.6f, 1});
        Label(bundle, "Title", Tr(n == 0 ? "bf_bundle" : "bf_mega_bundle"), 30, {300, 40}, {-100, 50});
        // What the bundle holds: its coins, then each booster with its count.
        Node* coins = UiKit::Box("Coins", bundle, {56, 56}, {-228, 0});
        UiKit::AddImage(coins, "coins")->raycastTarget = false;
        UiKit::Display(UiKit::Label("Amount", bundle,
                                    "x" + std::to_string(n == 0 ? Const::IAP_BLACK_FRIDAY_BUNDLE_COINS
                                                                : Const::IAP_BLACK_FRIDAY_MEGA_BUNDLE_COINS),
                                    30, {150, 44}, {-110, 0}, UiKit::Palette::Body));
        const auto& items = n == 0 ? Const::IAP_BLACK_FRIDAY_BUNDLE : Const::IAP_BLACK_FRIDAY_MEGA_BUNDLE;
        for (size_t i = 0; i < items.size(); ++i) {
            // Boosters are set 90 apart from the left: -244, -154, -64 and so on. Each count is
            // centred 45 to the right of its picture and is 50 wide, so it ends just before the
            // next picture begins.
            Vec2 at{-244.f + 90.f * float(i), -56};
            UiKit::AddImage(UiKit::Box(std::string("Item") + std::to_string(i), bundle, {36, 36}, at),
                            PictureOf(items[i].first))
                ->raycastTarget = false;
            UiKit::Display(UiKit::Label(std::string("ItemAmount") + std::to_string(i), bundle,
                                        "x" + std::to_string(items[i].second), 20, {50, 30}, {at.x + 45, at.y},
                                        UiKit::Palette::Body, eng::TextAnchor::MiddleLeft));
        }
        // placement is captured by value because the press comes long after this loop has ended; a
        // reference would be dangling by then.
        auto* buyBundle = UiKit::MakeButton("BuyButton", bundle, Tr("buy"), {160, 70}, {180, -40}, Green,
                                            [d, placement] { d->ClickBuyProduct(placement, false); });
        PurchaseViews::PriceOn(buyBundle->node(), Purchaser::GetProductId(placement), "Text");
        d->itemSales.push_back(Handle<Node>(bundle));
    }
}

}  // namespace

void RegisterTemplates() {
    // A key that is already taken is skipped, so this can be called again, and a template
    // registered earlier under the same key stays in force.
    if (!eng::Templates::Has(LuckySpinDialog::TEMPLATE)) eng::Templates::Register(LuckySpinDialog::TEMPLATE, BuildLuckySpin);
    if (!eng::Templates::Has(BrainMasterDialog::TEMPLATE))
        eng::Templates::Register(BrainMasterDialog::TEMPLATE, BuildBrainMaster);
    if (!eng::Templates::Has(BlackFridaySaleDialog::TEMPLATE))
        eng::Templates::Register(BlackFridaySaleDialog::TEMPLATE, BuildBlackFriday);
}

void AssignSlots(DialogController& dialogs) {
    // Each slot is found by the number of its DialogType and receives the template key, not a
    // built dialog. The key has to be registered by the time the dialog is created from it.
    dialogs.baseDialogs[int(DialogType::LuckySpin)] = LuckySpinDialog::TEMPLATE;
    dialogs.baseDialogs[int(DialogType::BrainMaster)] = BrainMasterDialog::TEMPLATE;
    dialogs.baseDialogs[int(DialogType::BlackFridaySale)] = BlackFridaySaleDialog::TEMPLATE;
}

}  // namespace SpinGardenViews
