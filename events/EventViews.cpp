/*
 * Builds the node trees of the event dialogs, home buttons, icons and flying items in code, and
 * gives each controller component handles to the parts it works with. Dialogs and key effects are
 * registered as builders under template names, and AssignSlots points dialog slots at two of those
 * names, so both sides must agree. Buttons, icons and the claim badge are instead built at once
 * under a caller's parent and returned. Alternative parts often share one position, with the later
 * states hidden at first. No event progress is kept here: clicks go straight to component methods
 * or to a caller's callback.
 */
#include "events/EventViews.h"

#include "engine/Engine.h"
#include "engine/anim/Animator.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/CanvasGroup.h"
#include "engine/ui/Image.h"
#include "engine/ui/Selectable.h"
#include "engine/ui/Slider.h"
#include "engine/ui/Text.h"
#include "events/BTFEventController.h"
#include "events/BrainMasterDialog.h"
#include "events/CheckNumItemclaimInAchievement.h"
#include "events/CollectEventButton.h"
#include "events/EventButton.h"
#include "events/IconEvent.h"
#include "events/PiggyBankDialog.h"
#include "events/WeekdayEvent.h"
#include "foundation/DialogController.h"
#include "foundation/DialogViews.h"
#include "foundation/MonoUtils.h"
#include "engine/tween/NodeTweens.h"
#include "foundation/UiKit.h"
#include "shop/PurchaseViews.h"
#include "shop/Purchaser.h"
#include "localisation/DataMultiLanguage.h"
#include "localisation/LanguageControl.h"

namespace {
// A collected weekday item rises from where it was found and fades; its owner destroys it.
class EventItemRise : public eng::Cloneable<EventItemRise> {
public:
    std::string TypeName() const override { return "EventItemRise"; }

protected:
    // Shrinks the item to 0.6 of its size and tweens it back with a slight overshoot while it
    // drifts up 120 units. The start values are read from the node here, so its position and scale
    // must be set before this runs; a later change would be overwritten by the running tweens.
    void Start() override {
        eng::Node* n = node();
        n->localScale = n->localScale * 0.6f;
        // The target is worked out from the already shrunk scale, so dividing by 0.6 gives back
        // the original: a node at scale 2 drops to 1.2 and grows to 1.2 / 0.6 = 2. If the factor
        // on the line above changes, this one has to change with it.
        eng::Tweens::Scale(n, n->localScale * (1 / 0.6f), 0.25f).SetEase(eng::Ease::OutBack);
        eng::Tweens::AnchorPosY(n, n->anchoredPosition.y + 120, 1.4f).SetEase(eng::Ease::OutQuad);
        // Without a CanvasGroup the item still rises but never fades. The fade waits 0.9 s and
        // lasts 0.6 s, so it ends at 1.5 s, just after the 1.4 s rise; an owner that destroys the
        // item sooner cuts the fade short.
        if (auto* group = n->GetComponent<eng::CanvasGroup>()) {
            eng::Handle<eng::CanvasGroup> g = eng::HandleOf(group);
            // The tween's callbacks hold a handle instead of the raw pointer and test it on each
            // use, because the owner may destroy the item while the fade is still waiting or
            // running.
            eng::Tweens::Alpha(eng::TargetOf(group), [g] { return g ? g->alpha : 0.f; },
                               [g](float a) { if (g) g->alpha = a; }, 0.f, 0.6f)
                .SetDelay(0.9f);
        }
    }
};
}  // namespace

namespace EventViews {
namespace {

using eng::Node;
using eng::Vec2;
using UiKit::Palette::Green;
using UiKit::Palette::Orange;
using UiKit::Palette::Red;

// A null node becomes an empty handle, so callers can pass on a lookup result without testing it
// first.
eng::Handle<Node> H(Node* n) { return n ? n->handle() : eng::Handle<Node>(); }

// The text is looked up in the language that is current when the tree is built. Labels made from
// it hold a finished string, and nothing here refreshes them after a language change.
std::string Tx(const char* key) { return DataMultiLanguage::Get(key, LanguageControl::CurrentId()); }

// Makes a picture node and returns its handle. It starts hidden unless shown is passed as true,
// which suits the many state and reward pictures that their controller turns on later; a picture
// that should be visible from the start must say so.
eng::Handle<Node> Icon(Node* parent, const char* name, const char* sprite, Vec2 size, Vec2 pos, bool shown = false) {
    Node* n = UiKit::Box(name, parent, size, pos);
    UiKit::AddImage(n, sprite);
    n->SetActive(shown);
    return H(n);
}

// Animator states the chest and the event button trigger; the art plays none of them yet.
void States(eng::Animator* a, std::initializer_list<const char*> names) {
    // The states are bare names with no clip or transition attached, unlike the piggy bank icon's
    // show states further down.
    for (const char* s : names) a->AddState(s);
}

// Lays out the chest dialog as three full-size pages on one panel: the countdown, the ready chest
// and the reward. Only the countdown starts active. The pages' buttons call OpenGift,
// ShowRewardBlock and TapToCollect in that order, and each page has its own number label, so a
// change of count has to reach numText1, numText2 and numText3.
void BuildChestDialog(Node& root) {
    auto* d = root.AddComponent<CollectEventDialog>();
    Vec2 size{560, 640};
    auto shell = DialogViews::BuildShell(root, *d, size, Tx("chest_title"), "");
    Node* p = shell.panel;
    // The corner offset is measured from the panel's centre: half of 560 less 40 is 240 across,
    // and half of 640 less 40 is 280 up. Taking it from size keeps the button in the corner if the
    // panel is resized.
    UiKit::MakeButton("Close", p, "X", {64, 64}, {size.x / 2 - 40, size.y / 2 - 40}, Red, [d] { d->Close(); });

    Node* count = UiKit::Stretch("CountDown", p);
    d->counDownBlock = H(count);
    Icon(count, "Chest", "chest", {200, 200}, {0, 80}, true);
    d->timeText = eng::HandleOf(UiKit::Label("Time", count, "", 36, {440, 60}, {0, -60}));
    d->numText1 = eng::HandleOf(UiKit::Label("Num", count, "", 28, {80, 40}, {90, 160}));
    UiKit::MakeButton("OpenNow", count, Tx("open_now"), {300, 90}, {0, -size.y / 2 + 80}, Green, [d] { d->OpenGift(); });

    Node* ready = UiKit::Stretch("OpenGift", p);
    ready->SetActive(false);
    d->openGift = H(ready);
    Icon(ready, "Chest", "chest", {220, 220}, {0, 80}, true);
    d->numText2 = eng::HandleOf(UiKit::Label("Num", ready, "", 28, {80, 40}, {90, 160}));
    UiKit::MakeButton("Open", ready, Tx("open"), {300, 90}, {0, -size.y / 2 + 80}, Orange, [d] { d->ShowRewardBlock(); });

    Node* reward = UiKit::Stretch("Reward", p);
    reward->SetActive(false);
    d->rewardBlock = H(reward);
    Node* common = UiKit::Stretch("CommonReward", reward);
    d->comonReward = H(common);
    // The large reward pictures all sit at one spot and the small ones at another, and all start
    // hidden. Showing a reward therefore also means hiding the one shown before, or the two will
    // overlap.
    d->coinImage = Icon(common, "Coin", "coin", {150, 150}, {0, 90});
    d->beeImage = Icon(common, "Bee", "bee", {150, 150}, {0, 90});
    d->rocketImage = Icon(common, "Rocket", "rocket", {150, 150}, {0, 90});
    d->coinImageSmall = Icon(common, "CoinSmall", "coin", {48, 48}, {-70, -20});
    d->beeImageSmall = Icon(common, "BeeSmall", "bee", {48, 48}, {-70, -20});
    d->rocketImageSmall = Icon(common, "RocketSmall", "rocket", {48, 48}, {-70, -20});
    d->zoomlendImage = Icon(common, "Zoomlend", "gift", {150, 150}, {0, 90});
    d->valueText = eng::HandleOf(UiKit::Label("Value", common, "", 40, {200, 60}, {20, -20}));
    d->messageText = eng::HandleOf(UiKit::Label("Message", common, "", 28, {440, 80}, {0, -100}));
    d->numText3 = eng::HandleOf(UiKit::Label("Num", reward, "", 28, {80, 40}, {90, 160}));
    UiKit::MakeButton("Collect", reward, Tx("claim"), {300, 90}, {0, -size.y / 2 + 80}, Green, [d] { d->TapToCollect(); });
}

// What differs between the weekday dialogs: title is a text key that goes through Tx, while item
// is a sprite name used as it stands.
struct WeekdayLook {
    const char* path;
    const char* title;
    const char* item;
};

// One layout serves the word, letter, key and leaf events, so a change here alters all four
// dialogs. The sprite in look.item appears twice: inside the message sentence and on the separate
// letter icon.
void BuildWeekday(Node& root, const WeekdayLook& look) {
    auto* d = root.AddComponent<WeekdayEvent>();
    Vec2 size{600, 760};
    auto shell = DialogViews::BuildShell(root, *d, size, Tx(look.title), "");
    Node* p = shell.panel;
    UiKit::MakeButton("Close", p, "X", {64, 64}, {size.x / 2 - 40, size.y / 2 - 40}, Red, [d] { d->CloseDialog(); });
    Node* time = UiKit::Box("TimeLabel", p, {300, 50}, {0, size.y / 2 - 120});
    d->timeLabel = H(time);
    d->timeText = eng::HandleOf(UiKit::Label("Time", time, "", 28, {300, 50}));
    d->messageText = eng::HandleOf(UiKit::Label("Message", p, "", 26, {520, 110}, {0, 150}));
    // The day's item shows inside the sentence, after its name in every language.
    d->messageText->inlineSprites = {look.item};
    Node* letter = UiKit::Box("LetterIcon", p, {40, 40}, {0, 150});
    UiKit::AddImage(letter, look.item);
    letter->SetActive(false);
    d->letterShowRect = H(letter);
    // Two resting places for the letter icon, at the same height and 70 units apart. Both lie 25
    // units above the spot where the icon is first created.
    d->posLetterScreen[0] = {-30, 175};
    d->posLetterScreen[1] = {40, 175};

    Node* box = UiKit::Box("Box", p, {180, 180}, {0, 10});
    // The gift in two halves, so the lid can lift off.
    auto* bottom = UiKit::AddImage(UiKit::Box("BoxBottom", box, {180, 120}, {0, -30}), "gift_box");
    // The lid overlaps the base so that the closed box shows no gap: the base's top edge is at -30
    // + 60 = 30 and the lid's bottom edge at 50 - 50 = 0, which leaves 30 units shared. Keep that
    // overlap when resizing either half.
    auto* top = UiKit::AddImage(UiKit::Box("BoxTop", box, {200, 100}, {0, 50}), "gift_lid");
    d->boxTop = eng::HandleOf(top);
    d->boxBottom = eng::HandleOf(bottom);
    // Both lists get six entries, so one index from 0 to 5 is valid in each and picks a matching
    // lid and base. Every entry currently names the same picture; the lists should stay equal in
    // length if that changes.
    for (int i = 0; i < 6; ++i) {
        d->boxTopSprites.push_back("gift_lid");
        d->boxBottomSprites.push_back("gift_box");
    }

    auto* slider = UiKit::ProgressBar("Progress", p, {440, 36}, {0, -120});
    Node* sliderNode = slider->node();
    // The group sits on the slider's own node and the progress text is a child of it, so one alpha
    // value fades the bar and its text together.
    sliderNode->AddComponent<eng::CanvasGroup>();
    d->progressSlider = eng::HandleOf(slider);
    d->progressText = eng::HandleOf(UiKit::Label("ProgressText", sliderNode, "", 26, {440, 36}));

    Node* earn = UiKit::Box("EarnGold", p, {200, 120}, {170, -60});
    earn->AddComponent<eng::CanvasGroup>();
    auto* earnAnim = earn->AddComponent<eng::Animator>();
    States(earnAnim, {"Idle", "StartShowGold", "ClaimLeaf", "backslider"});
    d->earnGoldAnimator = eng::HandleOf(earnAnim);
    // The seven reward pictures share one place and start hidden, to be shown one at a time beside
    // the amount. PosGoldFly below marks the same point, so if the pictures move, the marker
    // should move too.
    d->goldObject = Icon(earn, "Gold", "coin", {70, 70}, {-50, 0});
    d->spinObject = Icon(earn, "Spin", "spin", {70, 70}, {-50, 0});
    d->hintObject = Icon(earn, "Hint", "hint", {70, 70}, {-50, 0});
    d->pickUpObject = Icon(earn, "PickUp", "pickup", {70, 70}, {-50, 0});
    d->powUpObject = Icon(earn, "PowUp", "powerup", {70, 70}, {-50, 0});
    d->beeObject = Icon(earn, "Bee", "bee", {70, 70}, {-50, 0});
    d->rocketObject = Icon(earn, "Rocket", "rocket", {70, 70}, {-50, 0});
    d->numGoldEarnText = eng::HandleOf(UiKit::Label("Amount", earn, "", 30, {110, 50}, {40, 0}));
    d->posGoldFly = H(UiKit::Box("PosGoldFly", earn, {10, 10}, {-50, 0}));

    // The claim layer hangs from the root and not from the panel, so its dark backing covers the
    // whole screen. The backing is black at 195 / 255, about 76 percent opaque.
    Node* claim = UiKit::FullScreen("ClaimPanel", &root);
    UiKit::AddImage(claim, "", eng::Color(0, 0, 0, 195.f / 255.f));
    claim->SetActive(false);
    d->claimPanel = H(claim);
    UiKit::MakeButton("Claim", claim, Tx("claim"), {300, 90}, {0, -220}, Green, [d] { d->OnClaimClick(); });
    d->continueText = eng::HandleOf(UiKit::Label("Continue", claim, Tx("tap_to_claim"), 26, {400, 40}, {0, -300}));

    auto* go = UiKit::MakeButton("LetGo", p, Tx("let_go"), {300, 90}, {0, -size.y / 2 + 80}, Orange, [d] { d->OnLetGoClick(); });
    // MakeButton returns the button component, so hiding it and storing the handle both go through
    // its node.
    go->node()->SetActive(false);
    d->letGoButton = H(go->node());
}

// Lays out the piggy bank dialog with its normal and full looks side by side in the tree. Unlike
// the other dialogs here, it passes a message to the shell.
void BuildPiggy(Node& root) {
    auto* d = root.AddComponent<PiggyBankDialog>();
    Vec2 size{580, 760};
    auto shell = DialogViews::BuildShell(root, *d, size, Tx("piggy_bank_title"), Tx("piggy_bank_message_normal"));
    Node* p = shell.panel;
    // The shell's message is restyled to fit above the piggy picture. The test covers a shell that
    // left the dialog without a message label.
    if (auto* m = d->message.get()) {
        m->node()->anchoredPosition = {0, 235};
        m->node()->sizeDelta = {520, 90};
        m->fontSize = 24;
    }
    UiKit::MakeButton("Close", p, "X", {64, 64}, {size.x / 2 - 40, size.y / 2 - 40}, Red, [d] { d->Close(); });
    // The normal pictures start visible and the full ones, at the same places, start hidden.
    // Switching to the full look means turning one pair off as well as the other on.
    d->normalPiggy = Icon(p, "Piggy", "piggy", {190, 190}, {0, 80}, true);
    d->iconPig = Icon(p, "IconPig", "piggy", {60, 60}, {-240, -80}, true);
    d->full = Icon(p, "PiggyFull", "piggy_full", {190, 190}, {0, 80});
    d->iconPigFull = Icon(p, "IconPigFull", "piggy_full", {60, 60}, {-240, -80});
    d->isFullPiggy = Icon(p, "FullLabel", "panel_small", {160, 44}, {0, -25});
    auto* a = root.AddComponent<eng::Animator>();
    States(a, {"Idle", "intro"});
    d->animPiggyBank = eng::HandleOf(a);
    auto* slider = UiKit::ProgressBar("Progress", p, {420, 34}, {0, -80});
    Node* bar = slider->node();
    d->_sliderProgress = eng::HandleOf(slider);
    // Marks along the bar are placed from its 420 width: -210 is the left end, 0 the middle and
    // 210 the right end. The notes use all three places and the ticks only the first two. A new
    // bar width needs new offsets here.
    d->tick1 = Icon(bar, "Tick1", "tick", {30, 30}, {-210, 30});
    d->tick2 = Icon(bar, "Tick2", "tick", {30, 30}, {0, 30});
    d->note1Text = eng::HandleOf(UiKit::Label("Note1", bar, "", 22, {90, 30}, {-210, -30}));
    d->note2Text = eng::HandleOf(UiKit::Label("Note2", bar, "", 22, {90, 30}, {0, -30}));
    d->note3Text = eng::HandleOf(UiKit::Label("Note3", bar, "", 22, {90, 30}, {210, -30}));
    // The coins saved so far, on a gold plate under the bar.
    Node* saved = UiKit::Box("Saved", p, {240, 70}, {0, -180});
    // The plate and the coin are decoration only, so they are kept from catching taps.
    UiKit::AddImage(saved, "button", eng::Color::FromRGBA8(255, 212, 59))->raycastTarget = false;
    UiKit::AddImage(UiKit::Box("Coin", saved, {50, 50}, {-82, 3}), "coin")->raycastTarget = false;
    d->goldEarnText = eng::HandleOf(UiKit::Display(UiKit::Label("Gold", saved, "", 38, {160, 56}, {22, 3}, UiKit::Palette::Body)));
    auto* buy = UiKit::MakeButton("Buy", p, Tx("buy"), {300, 90}, {0, -size.y / 2 + 80}, Green, [d] { d->ClickBuyProduct(false); });
    PurchaseViews::PriceOn(buy->node(), Purchaser::GetProductId(PlacementIAP::PIGGY_BANK_IN_DIALOG), "Text");
    d->buyButton = H(buy->node());
    d->posMoveGold = H(UiKit::Box("PosMoveGold", p, {10, 10}, {0, 90}));
}

// The dark and light pictures lie exactly on top of each other and both start active. The
// countdown text is a child of the hidden counter badge, so setting the text shows nothing until
// the badge itself is made active.
void BuildKey(Node& root) {
    root.sizeDelta = {80, 80};
    auto* key = root.AddComponent<BtfKey>();
    root.AddComponent<eng::Canvas>();
    auto* a = root.AddComponent<eng::Animator>();
    States(a, {"Idle", "key_start", "key_end"});
    key->animator = eng::HandleOf(a);
    key->imgKeyDark = eng::HandleOf(UiKit::AddImage(UiKit::Box("Dark", &root, {70, 70}), "key_orange_dark"));
    key->imgKeyLight = eng::HandleOf(UiKit::AddImage(UiKit::Box("Light", &root, {70, 70}), "key_orange_light"));
    Node* counter = UiKit::Box("Counter", &root, {40, 40}, {30, 30});
    UiKit::AddImage(counter, "count_badge");
    counter->SetActive(false);
    key->textCountDown = eng::HandleOf(UiKit::Display(UiKit::Label("Count", counter, "", 26, {40, 40}, {}, eng::Color::White())));
}

// Only a tinted picture, with no component that moves or ends it, so whoever creates the effect
// also has to remove it.
void BuildBreak(Node& root) {
    root.sizeDelta = {90, 90};
    UiKit::AddImage(&root, "glow", eng::Color(1, 0.9f, 0.5f, 0.9f));
}

}  // namespace

// Ties each template name to the function that fills its root node. This has to run before any of
// these names is opened. The weekday entries share one builder and differ only in the title key
// and item sprite they pass.
void RegisterTemplates() {
    eng::Templates::Register(CollectEventDialog::TEMPLATE, BuildChestDialog);
    eng::Templates::Register("Dialog/CollectWordDialog", [](Node& r) { BuildWeekday(r, {"", "event_title_word", "sunflower"}); });
    eng::Templates::Register("Dialog/CollectLetterDialog", [](Node& r) { BuildWeekday(r, {"", "event_title_letter", "bamboo"}); });
    eng::Templates::Register("Dialog/CollectKeyDialog", [](Node& r) { BuildWeekday(r, {"", "event_title_key", "key"}); });
    eng::Templates::Register("Dialog/CollectLeafDialog", [](Node& r) { BuildWeekday(r, {"", "event_title_leaf", "leaf"}); });
    eng::Templates::Register("Dialog/PiggyBankDialog", BuildPiggy);
    eng::Templates::Register(BTFEventController::KEY_TEMPLATE, BuildKey);
    eng::Templates::Register(BTFEventController::BREAK_TEMPLATE, BuildBreak);
}

void AssignSlots(DialogController& dialogs) {
    // The four weekday slots find their templates on first use.
    dialogs.baseDialogs[int(DialogType::CollectEvent)] = CollectEventDialog::TEMPLATE;
    // This name is written out both here and in RegisterTemplates; changing one alone would leave
    // the slot pointing at a name with no builder.
    dialogs.baseDialogs[int(DialogType::piggyBankDialog)] = "Dialog/PiggyBankDialog";
}

// Builds the chest button with time, gold and claim blocks stacked at one position, of which only
// the time block starts active. The caller gets a button that cannot yet be seen or tapped.
CollectEventButton* BuildCollectEventButton(Node* parent) {
    Node* root = UiKit::Box("CollectEventButton", parent, {140, 140});
    auto* b = root->AddComponent<CollectEventButton>();
    b->canvasGroup = eng::HandleOf(root->AddComponent<eng::CanvasGroup>());
    // Alpha 0 hides the button and the next line lets taps pass through it. Both must be set back
    // for it to be usable; raising alpha alone would show a button that ignores taps.
    b->canvasGroup->alpha = 0;
    b->canvasGroup->blocksRaycasts = false;
    Node* chest = UiKit::Box("Chest", root, {120, 120});
    UiKit::AddImage(chest, "chest");
    auto* a = chest->AddComponent<eng::Animator>();
    States(a, {"Idle", "idle", "open_gift", "full", "full_loop"});
    b->anim = eng::HandleOf(a);
    Node* time = UiKit::Box("TimeBlock", root, {130, 40}, {0, -70});
    b->timeBlock = H(time);
    b->timeText = eng::HandleOf(UiKit::Label("Time", time, "", 26, {130, 40}));
    Node* gold = UiKit::Box("GoldBlock", root, {130, 40}, {0, -70});
    gold->SetActive(false);
    b->goldBlock = H(gold);
    b->goldText = eng::HandleOf(UiKit::Label("Gold", gold, "", 26, {130, 40}));
    Node* claim = UiKit::Box("ClaimBlock", root, {130, 40}, {0, -70});
    claim->SetActive(false);
    b->claimBlock = H(claim);
    UiKit::Label("Claim", claim, Tx("open"), 26, {130, 40});
    Node* arrow = UiKit::Box("ArrowGuide", root, {60, 60}, {0, 100});
    UiKit::AddImage(arrow, "arrow");
    arrow->SetActive(false);
    b->arrowGuide = H(arrow);
    auto* click = root->AddComponent<eng::Button>();
    // The subscription is bound to the component's lifetime because the callback holds a raw
    // pointer to it.
    click->onClick.Subscribe(b->lifetime(), [b] { b->OnShowCollectEventClick(); });
    return b;
}

// Builds the round button for any event type; the type decides the node's name, the picture and
// the typeEvent the component works with.
EventButton* BuildEventButton(Node* parent, TypeEvent type) {
    Node* root = UiKit::Box("EventButton_" + NameOf(type), parent, {130, 130});
    UiKit::AddImage(root, "event_plate");
    auto* b = root->AddComponent<EventButton>();
    // The field's default is COLLECT_WORD, so without this line a button for another event would
    // behave as the word event's.
    b->typeEvent = type;
    // The click component is only handed over through btn; no handler is attached in this
    // function, unlike the chest and brain buttons.
    b->btn = eng::HandleOf(root->AddComponent<eng::Button>());
    auto* ring = UiKit::AddImage(UiKit::Box("Ring", root, {130, 130}), "ring", Green);
    ring->type = eng::Image::Type::Filled;
    ring->fillMethod = eng::Image::FillMethod::Radial360;
    // The same fill that EventButton::RingFill gives for no progress: 0 * 0.89 + 0.07 = 0.07. Half
    // progress gives 0.515 and full progress 0.96, so the ring is never quite empty or closed.
    // Change this start value together with that formula.
    ring->fillAmount = 0.07f;
    ring->raycastTarget = false;
    b->slider = eng::HandleOf(ring);
    b->effectsliderFull = Icon(root, "Glow", "circle", {150, 150}, {});
    // The glow is 150 wide on a 130 wide button, so if it took taps it would widen the touch area
    // past the visible plate.
    if (auto* glow = b->effectsliderFull->GetComponent<eng::Image>()) {
        glow->color = eng::Color(1, 0.85f, 0.3f, 0.45f);
        glow->raycastTarget = false;
    }
    // The dot is a child of the ring, 60 units above its centre and so just inside the 65 unit
    // radius. It starts hidden.
    b->pointRotate = Icon(ring->node(), "Point", "circle", {16, 16}, {0, 60});
    // Types without a picture of their own, the quiz and trivia games among them, fall through to
    // the gift.
    const char* picture = type == TypeEvent::COLLECT_LEAF     ? "leaf"
                          : type == TypeEvent::COLLECT_KEY    ? "key"
                          : type == TypeEvent::COLLECT_LETTER ? "bamboo"
                          : type == TypeEvent::COLLECT_WORD   ? "sunflower"
                                                              : "gift";
    b->icon = Icon(root, "Icon", picture, {70, 70}, {}, true);
    Node* time = UiKit::Box("TimeLabel", root, {140, 36}, {0, -80});
    b->timeLable = H(time);
    b->timeText = eng::HandleOf(UiKit::Label("Time", time, "", 22, {140, 36}));
    Node* claim = UiKit::Box("ClaimLabel", root, {44, 44}, {45, 45});
    UiKit::AddImage(claim, "circle", Red);
    claim->SetActive(false);
    b->claimLable = H(claim);
    b->textClaim = eng::HandleOf(UiKit::Label("Count", claim, "", 24, {44, 44}, {}, eng::Color::White()));
    auto* a = root->AddComponent<eng::Animator>();
    States(a, {"Idle"});
    b->animator = eng::HandleOf(a);
    b->giftFullAnimator = Icon(root, "GiftFull", "gift", {90, 90}, {0, 20});
    return b;
}

// Builds the piggy bank icon with its normal and full pictures at the same place, the normal one
// showing. Its ring starts at the same small fill as the event button's.
IconPiggyBank* BuildIconPiggyBank(Node* parent) {
    Node* root = UiKit::Box("IconPiggyBank", parent, {120, 120});
    UiKit::AddImage(root, "event_plate");
    auto* icon = root->AddComponent<IconPiggyBank>();
    icon->piggyBankButton = eng::HandleOf(root->AddComponent<eng::Button>());
    auto* ring = UiKit::AddImage(UiKit::Box("Ring", root, {120, 120}), "ring", Green);
    ring->type = eng::Image::Type::Filled;
    ring->fillMethod = eng::Image::FillMethod::Radial360;
    ring->fillAmount = 0.07f;
    ring->raycastTarget = false;
    icon->sliderImg = eng::HandleOf(ring);
    icon->normal = Icon(root, "Normal", "piggy", {80, 80}, {}, true);
    icon->full = Icon(root, "Full", "piggy_full", {80, 80}, {});
    icon->starText = eng::HandleOf(UiKit::Label("Coins", root, "", 22, {120, 30}, {0, -70}));
    auto* a = root->AddComponent<eng::Animator>();
    a->AddState("Idle");
    // The show animations; at their end the icon is in.
    for (const char* show : {"show_add", "show_full"}) {
        // Each show state lasts 0.6 s, is started by a trigger of the same name and then returns
        // to Idle. AnimShowDone is called when the state ends, so the clip length also sets how
        // long the icon takes to report that it is in.
        a->AddState(show, eng::AnimationClip(show, 0.6f));
        a->AddTriggerTransition("", show, show);
        a->AddExitTransition(show, "Idle");
        // The callback is stored in the animator, so it keeps a handle and tests it before calling
        // into the icon.
        eng::Handle<IconPiggyBank> h = eng::HandleOf(icon);
        a->OnStateEnd(show, [h] {
            if (auto* i = h.get()) i->AnimShowDone();
        });
    }
    icon->animator = eng::HandleOf(a);
    return icon;
}

// Builds the brain master button, whose click action comes from the caller instead of from the
// component.
BrainMasterButton* BuildBrainMasterButton(Node* parent, std::function<void()> onClick) {
    Node* root = UiKit::Box("BrainMasterButton", parent, {130, 130});
    UiKit::AddImage(root, "event_plate");
    auto* b = root->AddComponent<BrainMasterButton>();
    // The callback is moved into the subscription, so the parameter must not be used after this
    // line. An empty callback is allowed and makes the tap do nothing.
    root->AddComponent<eng::Button>()->onClick.Subscribe(b->lifetime(), [onClick = std::move(onClick)] {
        if (onClick) onClick();
    });
    auto* ring = UiKit::AddImage(UiKit::Box("Ring", root, {130, 130}), "ring", UiKit::Palette::Orange);
    ring->type = eng::Image::Type::Filled;
    ring->fillMethod = eng::Image::FillMethod::Radial360;
    // This ring starts truly empty, unlike the event button's, which starts at 0.07.
    ring->fillAmount = 0;
    ring->raycastTarget = false;
    b->slider = eng::HandleOf(ring);
    b->effectSliderFull = Icon(root, "Glow", "circle", {150, 150}, {});
    if (auto* glow = b->effectSliderFull->GetComponent<eng::Image>()) {
        glow->color = eng::Color(1, 0.85f, 0.3f, 0.45f);
        glow->raycastTarget = false;
    }
    b->pointRotate = Icon(ring->node(), "Point", "circle", {16, 16}, {0, 60});
    // This dot has the same offset as the one above but hangs from the root, so turning the ring
    // would move that dot and leave this one in place.
    b->staticPoint = Icon(root, "StaticPoint", "circle", {16, 16}, {0, 60});
    Icon(root, "Icon", "brain", {70, 70}, {}, true);
    b->tickIcon = Icon(root, "Tick", "tick", {40, 40}, {40, -40});
    Node* x2 = UiKit::Box("X2", root, {50, 30}, {-45, 45});
    UiKit::AddImage(x2, "panel_small", Orange)->raycastTarget = false;
    UiKit::Label("Text", x2, "x2", 20, {50, 30}, {}, eng::Color::White());
    x2->SetActive(false);
    b->x2Label = H(x2);
    Node* time = UiKit::Box("TimeLabel", root, {140, 36}, {0, -80});
    b->timeLabel = H(time);
    b->timeText = eng::HandleOf(UiKit::Label("Time", time, "", 22, {140, 36}));
    Node* claim = UiKit::Box("ClaimLabel", root, {44, 44}, {45, 45});
    UiKit::AddImage(claim, "circle", Red)->raycastTarget = false;
    claim->SetActive(false);
    b->claimLabel = H(claim);
    b->notiText = eng::HandleOf(UiKit::Label("Count", claim, "", 24, {44, 44}, {}, eng::Color::White()));
    return b;
}

// Builds a badge for the left or right screen edge. Both side blocks are always made, so the
// component has valid handles for each side; only the picture's place and iconPosition depend on
// left.
IconEvent* BuildIconEvent(Node* parent, bool left) {
    Node* root = UiKit::Box("IconEvent", parent, {180, 90});
    auto* icon = root->AddComponent<IconEvent>();
    icon->iconPosition = left ? IconPosition::LEFT : IconPosition::RIGHT;
    // With left true, the first pass puts the text at 40 and the picture at -30 in the left block,
    // and the second pass makes a right block with text at -40 and no picture. With left false,
    // the picture goes into the right block at 30.
    for (bool isLeft : {true, false}) {
        Node* block = UiKit::Box(isLeft ? "LeftBlock" : "RightBlock", root, {180, 80});
        UiKit::AddImage(block, "panel", UiKit::Palette::Panel)->raycastTarget = false;  // shows, takes no taps
        auto* t = UiKit::Label("Value", block, "0", 34, {80, 60}, {isLeft ? 40.f : -40.f, 0}, UiKit::Palette::Body);
        (isLeft ? icon->leftBlock : icon->rightBlock) = H(block);
        (isLeft ? icon->valueLeftText : icon->valueRightText) = eng::HandleOf(t);
        // The picture rides on the badge of the icon's edge, so it slides in and out with it.
        if (isLeft == left) icon->icon = Icon(block, "Icon", "cocoon", {60, 60}, {left ? -30.f : 30.f, 0}, true);
    }
    return icon;
}

// Prepares the hidden flying items for words, letters and leaves and stores their handles in
// utils. They share one recipe and differ in sprite, tint and whether they carry a "+1".
void BuildWeekdayFlights(MonoUtils& utils, Node* holder) {
    auto make = [holder](const char* name, const char* sprite, eng::Color tint, bool withText) {
        Node* root = UiKit::Box(name, holder, {90, 90});
        // EventItemRise looks for this group when it starts and skips the fade if there is none,
        // so the two components belong together.
        root->AddComponent<eng::CanvasGroup>();
        root->AddComponent<EventItemRise>();
        auto* img = UiKit::AddImage(root, sprite, tint);
        img->raycastTarget = false;
        // The label must keep the name "Text": the letter item is searched for it below to attach
        // LetterTextKey, and a renamed label would be skipped without any error.
        if (withText) UiKit::Display(UiKit::Label("Text", root, "+1", 40, {90, 90}, {}, eng::Color::White()));
        root->SetActive(false);
        return H(root);
    };
    utils.wordFly = make("WordFly", "circle", Orange, true);
    utils.letterFly = make("LetterFly", "circle", Green, true);
    // A collected letter shows which letter it was.
    if (Node* t = utils.letterFly->Find("Text")) t->AddComponent<LetterTextKey>();
    // The leaf keeps its own colours through a white tint and has no label, so it flies as a plain
    // picture.
    utils.fourLeafFly = make("FourLeafFly", "leaf", eng::Color::White(), false);
}

CheckNumItemclaimInAchievement* BuildClaimBadge(Node* button, Vec2 pos) {
    // The holder stays active (it listens for the count); only the circle hides.
    Node* holder = UiKit::Box("ClaimBadge", button, {0, 0}, pos);
    auto* badge = holder->AddComponent<CheckNumItemclaimInAchievement>();
    Node* circle = UiKit::Box("Badge", holder, {36, 36});
    UiKit::AddImage(circle, "circle", Red)->raycastTarget = false;
    badge->textNumBerItemHasClaim = eng::HandleOf(UiKit::Label("Count", circle, "0", 22, {36, 36}, {}, eng::Color::White()));
    // The component is given the circle and not its own holder. Hiding the holder would switch off
    // the very component that has to bring the badge back.
    badge->parrent = H(circle);
    circle->SetActive(false);
    return badge;
}

}  // namespace EventViews
