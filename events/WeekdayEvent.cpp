/*
 * Runs the dialog of a weekday collect event, from its opening through the claimed steps to its
 * close. Start turns dialogType into eventData, then InitStateClaimByEvent compares the collected
 * count with the current step's need and shows either what is missing or, through ShowClaim, the
 * claim panel. OnClaimClick spends the items, PayReward stores the reward and advances the step,
 * FlyReward animates it, and its landing calls InitAfterClaim for the next step or the end. Step
 * and count live in Prefs and are read again at each stage, so the stored advance must come before
 * the redraw. canClose is false from claim to landing, and tweenManager holds the dialog's delayed
 * work so that OnDestroy can stop it.
 */
#include "events/WeekdayEvent.h"

#include "foundation/UiKit.h"
#include "localisation/TextFormat.h"

#include <algorithm>
#include <cmath>
#include <cstdio>

#include "engine/anim/Animator.h"
#include "engine/tween/NodeTweens.h"
#include "engine/tween/Tweens.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/CanvasGroup.h"
#include "engine/ui/Image.h"
#include "engine/ui/Slider.h"
#include "engine/ui/Text.h"
#include "events/CollectEventManager.h"
#include "events/EventButton.h"
#include "shell/HomeController.h"
#include "level/MainController.h"
#include "foundation/CPlayerPrefs.h"
#include "foundation/CurrencyController.h"
#include "foundation/DialogOverlay.h"
#include "foundation/MonoUtils.h"
#include "foundation/MyLog.h"
#include "foundation/Prefs.h"
#include "foundation/Sound.h"
#include "level/WinVeskoDialog.h"
#include "online/FirebaseAnalyticsController.h"
#include "shell/DialogControllerNew.h"

// ------------------------------------------------------------------ step tables

namespace {
// The table members point at the Const vectors instead of copying them. day is a function, so the
// weekday is read when a WeekdayEventData is built and not when this table is initialised.
struct WeekdayTables {
    TypeEvent type;
    const std::vector<VirtualCurrencyNameType>* kinds;
    const std::vector<int>* amounts;
    const std::vector<int>* needs;
    int (*day)();
};
// One row per weekday event, found by type. The vectors of a row are parallel: index 0 in kinds,
// amounts and needs describes the same first step.
const WeekdayTables kWeekdayTables[] = {
    {TypeEvent::COLLECT_WORD, &Const::COLLECT_WORD_TYPES_BONUS, &Const::COLLECT_WORD_COIN_BONUS,
     &Const::VALUE_COLLECT_WORD_NEED_EARN_BY_STEP, [] { return Prefs::IndexDayInWeekShowCollectWord(); }},
    {TypeEvent::COLLECT_LETTER, &Const::COLLECT_LETTER_TYPES_BONUS, &Const::COLLECT_LETTER_COIN_BONUS,
     &Const::VALUE_COLLECT_LETTER_NEED_EARN_BY_STEP, [] { return Prefs::IndexDayInWeekShowCollectLetter(); }},
    {TypeEvent::COLLECT_KEY, &Const::COLLECT_KEY_TYPES_BONUS, &Const::COLLECT_KEY_COIN_BONUS,
     &Const::VALUE_COLLECT_KEY_NEED_EARN_BY_STEP, [] { return Prefs::IndexDayInWeekShowCollectKey(); }},
    {TypeEvent::COLLECT_LEAF, &Const::COLLECT_LEAF_TYPES_BONUS, &Const::COLLECT_LEAF_COIN_BONUS,
     &Const::VALUE_LEAF_NEED_EARN_BY_STEP, [] { return Prefs::IndexDayInWeekShowCollectLeaf(); }},
};
}  // namespace

// An unknown type logs an error and leaves IS_VALID false with null table pointers, so code that
// follows those pointers has to test IS_VALID first.
WeekdayEventData::WeekdayEventData(TypeEvent type) {
    for (const auto& t : kWeekdayTables) {
        if (t.type != type) continue;
        IS_VALID = true;
        TYPE_EVENT = type;
        COLLECT_TYPE_BONUS = t.kinds;
        COLLECT_COIN_BONUS = t.amounts;
        VALUE_COLLECT_NEED_EARN_BY_STEP = t.needs;
        INDEX_DAY_IN_WEEK_START = t.day();
        return;
    }
    MyLog::LogError("WEEKDAY EVENT BUTTON TYPE NOT SET");
}

namespace {
// Other dialogs map to CANDY, whose number 7 lies outside the weekday range 11 to 14. The
// constructor below relies on that to reject them.
TypeEvent TypeOfDialog(DialogType d) {
    switch (d) {
        case DialogType::CollectLeafDialog: return TypeEvent::COLLECT_LEAF;
        case DialogType::CollectLetterDialog: return TypeEvent::COLLECT_LETTER;
        case DialogType::CollectKeyDialog: return TypeEvent::COLLECT_KEY;
        case DialogType::CollectWordDialog: return TypeEvent::COLLECT_WORD;
        default: return TypeEvent::CANDY;
    }
}
}  // namespace

WeekdayEventData::WeekdayEventData(DialogType dialogType) {
    TypeEvent t = TypeOfDialog(dialogType);
    if (!IsWeekdayEvent(t)) {
        MyLog::LogError("WEEKDAY EVENT DIALOG TYPE NOT SET");
        return;
    }
    *this = WeekdayEventData(t);
}

// Reverse of TypeOfDialog for the four weekday events. The default branch serves COLLECT_WORD and
// also catches every other type, so the result does not prove that the type was a weekday event.
DialogType WeekdayEventData::DialogOf(TypeEvent type) {
    switch (type) {
        case TypeEvent::COLLECT_LEAF: return DialogType::CollectLeafDialog;
        case TypeEvent::COLLECT_LETTER: return DialogType::CollectLetterDialog;
        case TypeEvent::COLLECT_KEY: return DialogType::CollectKeyDialog;
        default: return DialogType::CollectWordDialog;
    }
}

// ------------------------------------------------------------------ texts

std::string WeekdayEvent::FormatTime(eng::TimeSpan span) {
    // From one day upwards minutes and seconds are dropped. Below that the clock form is used: 5
    // hours, 7 minutes and 9 seconds give "05:07:09".
    if (span.Days() >= 1)  // the units in the player's language ("1j 5h" in French)
        return std::to_string(span.Days()) + DialogControllerNew::DayUnit() + " " + std::to_string(span.Hours()) +
               DialogControllerNew::HourUnit();
    char buf[32];
    std::snprintf(buf, sizeof buf, "%02d:%02d:%02d", span.Hours(), span.Minutes(), span.Seconds());
    return buf;
}

std::string WeekdayEvent::NeedMessage(TypeEvent type, int current, int target) {
    const char* need = nullptr;
    const char* start = nullptr;
    switch (type) {
        case TypeEvent::COLLECT_WORD: need = "weekday_need_word", start = "weekday_start_word"; break;
        case TypeEvent::COLLECT_LETTER: need = "weekday_need_letter", start = "weekday_start_letter"; break;
        case TypeEvent::COLLECT_KEY: need = "weekday_need_key", start = "weekday_start_key"; break;
        case TypeEvent::COLLECT_LEAF: need = "weekday_need_leaf", start = "weekday_start_leaf"; break;
        default: return "";
    }
    // With 5 of 20 items the text names the 15 still missing. With none collected the start text
    // is used, which takes no number.
    return current > 0 ? l10n::Format(UiKit::Tr(need), target - current) : UiKit::Tr(start);
}

std::string WeekdayEvent::CompletionMessage(TypeEvent type) {
    switch (type) {
        case TypeEvent::COLLECT_WORD: return UiKit::Tr("weekday_complete_word");
        case TypeEvent::COLLECT_LETTER: return UiKit::Tr("weekday_complete_letter");
        case TypeEvent::COLLECT_KEY: return UiKit::Tr("weekday_complete_key");
        case TypeEvent::COLLECT_LEAF: return UiKit::Tr("weekday_complete_leaf");
        default: return "";
    }
}

// ------------------------------------------------------------------ dialog

namespace {
// Accepts an empty handle, so nodes that a dialog template leaves unset need no check at the call
// sites.
void Active(const eng::Handle<eng::Node>& n, bool on) {
    if (n) n->SetActive(on);
}
MonoUtils* Mono() { return MonoUtils::instance; }
eng::Canvas* OwnCanvas(eng::Node* n, const char* layer, int order) {
    if (!n) return nullptr;
    auto* c = n->GetComponent<eng::Canvas>();
    // Layer and order are applied just to a canvas added here. A canvas already on the node is
    // returned with its own sorting, so a repeated call changes nothing.
    if (!c) {
        c = n->AddComponent<eng::Canvas>();
        c->overrideSorting = true;
        c->sortingLayerName = layer;
        c->sortingOrder = order;
    }
    return c;
}
}  // namespace

// Runs fn after delay seconds unless the dialog has gone by then. The handle check covers fn's
// captured this, and keeping the tween in tweenManager lets OnDestroy cancel it.
void WeekdayEvent::Later(float delay, std::function<void()> fn) {
    eng::Handle<WeekdayEvent> self = eng::HandleOf(this);
    tweenManager.push_back(eng::Tweens::DelayedCall(eng::TargetOf(this), delay, [self, fn] {
        if (self) fn();
    }));
}

void WeekdayEvent::Start() {
    Dialog::Start();
    Active(claimPanel, false);
    // The member starts out as COLLECT_WORD, so it has to be replaced before anything below reads
    // the step tables or the event type.
    eventData = WeekdayEventData(dialogType);
    if (!eventData.IS_VALID) {
        if (auto* keeper = DialogControllerNew::instance) keeper->ShowDialogSomeThinkWrong();
        // The base Close is called directly, which skips the override's after-close callback and
        // its button refresh for an event that was not resolved.
        Dialog::Close();
        return;
    }
    Active(letGoButton, false);
    ActiveObjectEarnGold();
    InitStateClaimByEvent(true);
    // The direct call fills the timer at once, since the repeating one first fires a second later.
    // If the event is already over, that first tick cancels the repeat.
    UpdateTime();
    InvokeRepeating("UpdateTime", 1.f, 1.f, [this] { UpdateTime(); });
    if (earnGoldAnimator) earnGoldAnimator->SetEnabled(true);
    for (auto& c : overrideSortingComponents)
        if (c) c->sortingLayerName = "Dialog";
    if (auto* c = node()->GetComponent<eng::Canvas>()) c->sortingOrder = 6;
}

// Several tween callbacks capture this directly, so they must be stopped before the dialog's
// memory goes away.
void WeekdayEvent::OnDestroy() {
    for (auto& t : tweenManager) t.Kill(false);
    tweenManager.clear();
}

// The step is zero-based. Invalid data or a step past the table gives 1000, a non-zero fallback
// that keeps the slider's division defined.
int WeekdayEvent::GetNumberItemNeedEarnInStep() const {
    if (!eventData.IS_VALID) return 1000;
    int step = Prefs::WeekdayEventStepCollected();
    const auto& needs = *eventData.VALUE_COLLECT_NEED_EARN_BY_STEP;
    return step >= 0 && step < int(needs.size()) ? needs[step] : 1000;
}

// Uses the same step index as the need, but falls back to 0, so a step outside the table is
// displayed as "x 0".
int WeekdayEvent::GetRewardEarn() const {
    if (!eventData.IS_VALID) return 0;
    int step = Prefs::WeekdayEventStepCollected();
    const auto& bonus = *eventData.COLLECT_COIN_BONUS;
    return step >= 0 && step < int(bonus.size()) ? bonus[step] : 0;
}

void WeekdayEvent::ActiveObjectEarnGold() {
    // The array is indexed by the numeric value of VirtualCurrencyNameType, so its order has to
    // follow that enum. A kind of 2, for example, shows hintObject.
    const eng::Handle<eng::Node>* icons[] = {&goldObject, &spinObject, &hintObject, &pickUpObject,
                                             &powUpObject, &beeObject, &rocketObject};
    // Hiding the whole set first leaves at most one icon visible, and none when the data is
    // invalid or the step is out of range.
    for (auto* h : icons) Active(*h, false);
    if (!eventData.IS_VALID) return;
    int step = Prefs::WeekdayEventStepCollected();
    const auto& kinds = *eventData.COLLECT_TYPE_BONUS;
    if (step < 0 || step >= int(kinds.size())) return;
    int k = int(kinds[step]);
    if (k >= 0 && k < 7) Active(*icons[k], true);
}

void WeekdayEvent::InitGiftInSlider() {
    int step = Prefs::WeekdayEventStepCollected();
    // Both images use the same step index, so it must fit both sprite lists before either image is
    // touched. Otherwise the boxes stay as they are.
    if (step < 0 || step >= int(boxTopSprites.size()) || step >= int(boxBottomSprites.size())) return;
    bool finished = Prefs::WeekdayEventFinished();
    for (auto [img, sprites] : {std::pair{&boxTop, &boxTopSprites}, std::pair{&boxBottom, &boxBottomSprites}}) {
        if (!*img) continue;
        if (finished) (*img)->node()->SetActive(false);
        else (*img)->sprite = (*sprites)[step];
    }
}

// With fade, the old text fades out for half a second, is swapped while invisible, and the new one
// fades in for another half. Without it the text changes at once.
void WeekdayEvent::SetMessage(const std::string& text, bool fade) {
    eng::Text* m = messageText.get();
    if (!m) return;
    if (!fade) {
        m->text = text;
        return;
    }
    eng::Handle<eng::Text> h = messageText;
    tweenManager.push_back(eng::Tweens::Fade(m, 0.f, 0.5f).OnComplete([this, h, text] {
        if (!h) return;
        h->text = text;
        tweenManager.push_back(eng::Tweens::Fade(h.get(), 1.f, 0.5f));
    }));
}

void WeekdayEvent::SetSlider(float value, float time) {
    eng::Slider* s = progressSlider.get();
    if (!s) return;
    // A time of zero or less sets the value directly and creates no tween. Callers use this to put
    // the slider at a starting point before animating it.
    if (time <= 0) s->SetValue(value);
    else tweenManager.push_back(eng::Tweens::SliderValue(s, value, time));
}

// Redraws the dialog for the stored step and count. isStart means the dialog is just opening, so
// texts and slider are set directly; after a claim the same values are animated in.
void WeekdayEvent::InitStateClaimByEvent(bool isStart) {
    int target = GetNumberItemNeedEarnInStep();
    int current = Prefs::WeekdayEventNumCollectedItem();
    InitGiftInSlider();
    // The count is clamped for display only: 25 items against a need of 20 read "20/20", while the
    // stored surplus stays available for the next step.
    auto progress = [target](int v) { return std::to_string(std::clamp(v, 0, target)) + "/" + std::to_string(target); };
    if (eng::Text* p = progressText.get()) {
        if (isStart || !Mono()) {
            p->text = progress(current);
        } else {
            eng::Handle<eng::Text> h = progressText;
            tweenManager.push_back(eng::Tweens::Fade(p, 0.f, 0.25f).OnComplete([this, h, target, current, progress] {
                if (!h) return;
                h->text = "0/" + std::to_string(target);
                tweenManager.push_back(eng::Tweens::Fade(h.get(), 1.f, 0.25f).OnComplete([this, h, current, progress] {
                    if (!h) return;
                    // Counts up from 0 to the current number in one second. The tween yields
                    // fractions, so each value is rounded to a whole item before it is formatted.
                    tweenManager.push_back(eng::Tweens::Float(eng::TargetOf(this), [] { return 0.f; },
                                                              [h, progress](float v) {
                                                                  if (h) h->text = progress(int(std::nearbyint(v)));
                                                              },
                                                              float(current), 1.f));
                }));
            }));
        }
    }
    if (numGoldEarnText) numGoldEarnText->text = "x " + std::to_string(GetRewardEarn());

    if (current >= target) {
        ActiveObjectEarnGold();
        Active(letGoButton, false);
        SetMessage(UiKit::Tr(isStart ? "event_wednesday_dialog_complete_1" : "weekday_step_done"), !isStart);
        if (!Mono()) return;
        // The slider is emptied first so that it visibly fills. The fill and the delay before
        // ShowClaim both take 1.5 seconds, so the panel opens when the bar is full.
        SetSlider(0, 0);
        SetSlider(1, 1.5f);
        Later(1.5f, [this] { ShowClaim(); });
        return;
    }
    Active(letGoButton, true);
    SetMessage(NeedMessage(eventData.TYPE_EVENT, current, target), !isStart);
    // Position 0 belongs to the start text with nothing collected, position 1 to the text that
    // names the missing items.
    if (letterShowRect) letterShowRect->anchoredPosition = posLetterScreen[current > 0 ? 1 : 0];
    // The casts matter: 5 of 20 gives 0.25, where integer division would give 0 for any count
    // below the target.
    SetSlider(std::clamp(float(current) / float(target), 0.f, 1.f), isStart ? 0.f : 0.5f);
}

// Reached 1.5 seconds after a complete step is drawn. It lifts the reward above the panel on its
// own canvas, and the continue text one order higher half a second later, when the panel's fade
// ends.
void WeekdayEvent::ShowClaim() {
    if (earnGoldAnimator) OwnCanvas(earnGoldAnimator->node(), "EffectOnDialog", 1);
    Active(claimPanel, true);
    Prefs::FirstCollectRewardWeekday(false);
    if (auto* img = claimPanel ? claimPanel->GetComponent<eng::Image>() : nullptr) {
        // The alpha is cleared first so the fade starts from transparent. It ends at 195/255,
        // about 0.76, which leaves the dialog visible behind the panel.
        img->color.a = 0;
        tweenManager.push_back(eng::Tweens::Fade(img, 195.f / 255.f, 0.5f));
    }
    if (earnGoldAnimator) earnGoldAnimator->SetTrigger("StartShowGold");
    Later(0.5f, [this] {
        if (continueText) OwnCanvas(continueText->node(), "EffectOnDialog", 2);
    });
    Later(1.5f, [] {
        if (Sound::instance) Sound::instance->Play(Sound::Others::OpenGift, 1.f);
    });
}

// Checks the stored count itself and does not trust that the panel was opened for a complete step.
// canClose serves as the claim lock and stays false until InitAfterClaim, which also blocks
// CloseDialog.
void WeekdayEvent::OnClaimClick() {
    if (!canClose || !eventData.IS_VALID) return;  // one claim at a time
    int step = Prefs::WeekdayEventStepCollected();
    const auto& needs = *eventData.VALUE_COLLECT_NEED_EARN_BY_STEP;
    if (step < 0 || step >= int(needs.size())) return;
    if (Prefs::WeekdayEventNumCollectedItem() < needs[step]) return;  // not reached: nothing to claim
    canClose = false;
    SetSlider(0, 1.5f);
    // Only the step's need is deducted, so a surplus carries over: 25 items with a need of 20
    // leave 5 for the next step.
    Prefs::WeekdayEventNumCollectedItem(std::max(Prefs::WeekdayEventNumCollectedItem() - needs[step], 0));
    // The range check above was made against needs, so the type and coin tables must be at least
    // as long as that one.
    VirtualCurrencyNameType kind = (*eventData.COLLECT_TYPE_BONUS)[step];
    int amount = (*eventData.COLLECT_COIN_BONUS)[step];
    if (earnGoldAnimator) earnGoldAnimator->SetTrigger("ClaimLeaf");
    if (auto* img = claimPanel ? claimPanel->GetComponent<eng::Image>() : nullptr) {
        float alpha = img->color.a;
        // The fading panel stops taking clicks for its last second. The callback restores both
        // alpha and click handling before hiding it, leaving the image ready for the next step.
        img->raycastTarget = false;
        eng::Handle<eng::Node> panel = claimPanel;
        tweenManager.push_back(eng::Tweens::Fade(img, 0.f, 1.f).OnComplete([panel, alpha] {
            if (!panel) return;
            if (auto* i = panel->GetComponent<eng::Image>()) {
                i->color.a = alpha;
                i->raycastTarget = true;
            }
            panel->SetActive(false);
        }));
    } else {
        Active(claimPanel, false);
    }
    TypeEvent type = eventData.TYPE_EVENT;
    {
        // The items spent, the step's reward and the step's advance reach the disk in one save;
        // the flight half a second later only shows the reward.
        CPlayerPrefs::HeldSaves held;
        PayReward(type, kind, amount, step);
    }
    CPlayerPrefs::Save();
    // The reward is already credited here, so if the dialog is destroyed before the delay ends,
    // just the animation is lost.
    Later(0.5f, [this, kind, amount] { FlyReward(kind, amount); });
}

// Coins go through CreditBalance and other kinds through SetItems. The analytics step counts from
// one, so stored step 0 is reported as 1.
void WeekdayEvent::PayReward(TypeEvent type, VirtualCurrencyNameType kind, int amount, int step) {
    if (kind == VirtualCurrencyNameType::COIN)
        CurrencyController::CreditBalance(amount, VirtualCurrencyFrom::EVENT_COMPLETED, VirtualCurrencyValueType::GAME, "",
                                          false);
    // The claim is recorded before the flight starts, so a flight that lands at once sees it.
    if (auto* fa = FirebaseAnalyticsController::instance)
        fa->ClaimEventPrize(FirebaseAnalyticsController::GetEventName(NameOf(type)), step + 1);
    if (kind != VirtualCurrencyNameType::COIN)
        CurrencyController::SetItems(kind, amount, VirtualCurrencyFrom::EVENT_COMPLETED, VirtualCurrencyValueType::GAME, "");
    // Advancing comes last and is computed from the step passed in, the one whose reward was paid.
    // From here on, the Prefs-based getters describe the next step.
    Prefs::WeekdayEventStepCollected(step + 1);
}

void WeekdayEvent::FlyReward(VirtualCurrencyNameType kind, int amount) {
    eng::Handle<WeekdayEvent> self = eng::HandleOf(this);
    // The start position is read now and copied into the callbacks, so fly never has to touch the
    // dialog, which may be gone when it runs.
    eng::Vec3 from = posGoldFly ? posGoldFly->position() : node()->position();
    // Landing is what unlocks the dialog, through InitAfterClaim. Every path of fly must therefore
    // end in this callback, including the one without MonoUtils, or canClose would stay false.
    auto landed = [self] {
        if (!self) return;
        if (self->earnGoldAnimator) self->earnGoldAnimator->SetTrigger("backslider");
        self->InitAfterClaim();
        self->InitGiftInSlider();
        if (Mono()) Mono()->SetIndicatorGold_PlayerDown();
    };
    auto fly = [kind, amount, from, landed] {
        MonoUtils* m = Mono();
        if (!m) {
            landed();
            return;
        }
        if (kind == VirtualCurrencyNameType::COIN) {
            // PayReward has already added the coins, so the flight that leaves the balance alone
            // is used here. Crediting again would pay the step twice.
            m->MoveGoldsAndNotCreditBalance(from, amount, landed, false, VirtualCurrencyFrom::EVENT_COMPLETED,
                                            VirtualCurrencyValueType::GAME);
            return;
        }
        ItemFly item = ItemFly::COIN;
        switch (kind) {
            case VirtualCurrencyNameType::SPIN: item = ItemFly::SPIN; break;
            case VirtualCurrencyNameType::HINT: item = ItemFly::HINT; break;
            case VirtualCurrencyNameType::PICK_UP: item = ItemFly::PICKUP; break;
            case VirtualCurrencyNameType::FLASH: item = ItemFly::MAGIC_WAND; break;
            case VirtualCurrencyNameType::BEE: item = ItemFly::BEE; break;
            case VirtualCurrencyNameType::ROCKET: item = ItemFly::ROCKET; break;
            default: break;
        }
        m->MoveGolds(item, from, landed, 30, false, VirtualCurrencyFrom::EVENT_COMPLETED, VirtualCurrencyValueType::GAME);
    };
    // With the end-of-level dialog present, the flight is handed over as a callback of raising the
    // indicator. Otherwise the indicator is raised without one and the flight starts directly.
    if (Mono() && WinVeskoDialog::instance) {
        Mono()->SetIndicatorGold_PlayerUp(true, fly);
    } else {
        if (Mono()) Mono()->SetIndicatorGold_PlayerUp(false, nullptr);
        fly();
    }
}

void WeekdayEvent::InitAfterClaim() {
    canClose = true;
    // The stored step has already advanced. Values 1 to 5 lead to another step after a one-second
    // pause, while claiming step 5 stores 6 and ends the event.
    if (Prefs::WeekdayEventStepCollected() < 6) {
        Later(1.f, [this] { InitStateClaimByEvent(false); });
    } else {
        for (eng::Node* n : {earnGoldAnimator ? earnGoldAnimator->node() : nullptr,
                             progressSlider ? progressSlider->node() : nullptr})
            if (auto* g = n ? n->GetComponent<eng::CanvasGroup>() : nullptr)
                tweenManager.push_back(eng::Tweens::Float(eng::TargetOf(this), [g] { return g->alpha; },
                                                          [g](float a) { g->alpha = a; }, 0.f, 1.f));
        SetMessage(CompletionMessage(eventData.TYPE_EVENT), true);
        // No step remains to use a surplus, so the leftover count is cleared together with setting
        // the finished flag.
        Prefs::WeekdayEventNumCollectedItem(0);
        Prefs::WeekdayEventFinished(true);
    }
    RefreshButtons();
}

void WeekdayEvent::RefreshButtons() {
    if (auto* mc = MainController::instance) mc->RefreshNumberAllItem();
    if (auto* home = HomeController::instance) home->UpdateEventButton(eventData.TYPE_EVENT);
}

void WeekdayEvent::UpdateTime() {
    auto* hub = CollectEventManager::Instance;
    // Without a CollectEventManager the remaining time is zero, which takes the same path as an
    // event that has ended.
    eng::TimeSpan left = hub ? hub->GetTimeRemainEventCollectInDay() : eng::TimeSpan();
    if (left.Ticks() > 0 && hub && hub->IsOnEventCollect(eventData.TYPE_EVENT)) {
        if (timeText) timeText->text = FormatTime(left);
        return;
    }
    // Ending is one-way for this dialog: the repeat is cancelled and the label hidden, and nothing
    // here starts them again.
    CancelInvoke("UpdateTime");
    Active(timeLabel, false);
}

void WeekdayEvent::Close() {
    if (!isShowing) return;
    // The callback is moved out and the member cleared, so it can run for one close only. A
    // moved-from std::function has no guaranteed empty state, hence the explicit reset.
    std::function<void()> after = std::move(_afterClose);
    _afterClose = nullptr;
    // A callback set by the caller replaces this default, so when OnLetGoClick starts play the
    // gold indicator is not lowered from here.
    if (HomeController::instance && !after)
        after = [] {
            if (Mono()) Mono()->SetIndicatorGold_PlayerDown();
        };
    // The subscription has to precede Dialog::Close, or a completion raised during the close would
    // be missed.
    if (after) onDialogCompleteClosed.Subscribe(lifetime(), after);
    Dialog::Close();
    RefreshOwnerButtons();
}

// Closes towards the event's button when one is visible. Home buttons are searched first and the
// end-of-level dialog's serve as fallback; with no active button the ordinary Close is used.
void WeekdayEvent::CloseDialog() {
    if (!canClose) return;
    EventButton* target = nullptr;
    auto find = [this, &target](const std::vector<eng::Handle<EventButton>>& list) {
        for (auto& b : list)
            if (b && b->typeEvent == eventData.TYPE_EVENT) target = b.get();
    };
    if (auto* home = HomeController::instance) find(home->eventButtons);
    if (!target)
        if (auto* win = WinVeskoDialog::instance.get()) find(win->eventButtons);
    if (!target || !target->node()->activeInHierarchy()) {
        Close();
        return;
    }
    // Close into the button: shrink along a curve to it, then bump the button.
    isShowing = false;
    // This path does not go through Close, so it does the closing work itself: it clears
    // isShowing, which makes a later Close return at once, dismisses the overlay, raises
    // onDialogClosed and destroys the node after the shrink.
    if (anim) anim->SetEnabled(false);
    if (DialogOverlay::Instance) DialogOverlay::Instance->CloseOverlay();
    eng::Handle<eng::Node> button = target->node()->handle();
    eng::Node* self = node();
    // Taken before the bump so the button returns to its own size: a scale of 1 grows to 1.2 and
    // goes back to 1 within 0.4 seconds.
    eng::Vec3 baseScale = target->node()->localScale;
    tweenManager.push_back(eng::Tweens::Scale(self, 0.f, 0.5f).OnComplete([this] {
        onDialogClosed.Raise(this);
        node()->Destroy();
    }));
    // The move lasts 0.5 seconds, like the shrink that destroys the dialog. The bump captures the
    // button's handle and not this, and stays out of tweenManager, so OnDestroy does not cut it
    // off.
    if (Mono())
        Mono()->MoveCurve(self, button->position(), 0.5f, [button, baseScale] {
            if (!button) return;
            eng::Tweens::Sequence(eng::Tweens::Scale(button.get(), baseScale * 1.2f, 0.2f),
                                  eng::Tweens::Scale(button.get(), baseScale, 0.2f));
        }, 2.f, -1);
    RefreshOwnerButtons();
}

// Unlike RefreshButtons, this also updates the end-of-level dialog, because the dialog can be
// closed over either screen.
void WeekdayEvent::RefreshOwnerButtons() {
    if (auto* home = HomeController::instance) home->UpdateEventButton(eventData.TYPE_EVENT);
    if (auto* win = WinVeskoDialog::instance.get()) win->UpdateWeekdayEventButton();
}

void WeekdayEvent::OnLetGoClick() {
    // Set before Close, which consumes it. The home controller is looked up again inside, since
    // the callback runs later, once the close has completed.
    if (HomeController::instance) _afterClose = [] {
        if (auto* home = HomeController::instance) home->OnPlayClick();
    };
    Close();
}
