/*
 * Runs a scratch card with two states picked by one stored flag: open with a stored prize, or
 * locked behind a countdown to midnight. CheckCanEarnStarShopNewDay sets up either state and hooks
 * the scratch surface. A completed scratch goes to PayPrize, which clears the flag, credits the
 * coins and starts the countdown after they land. Once midnight has passed, the countdown sets the
 * flag, draws a new prize and runs the same setup again. The balance label works apart from the
 * card: while enabled it listens to the wallet's two events and redraws from the current balance.
 */
#include "shop/DailyShoppingReward.h"

#include <algorithm>
#include <cstdio>

#include "engine/Random.h"
#include "engine/Time.h"
#include "engine/anim/Animator.h"
#include "engine/tween/Tweens.h"
#include "engine/ui/CanvasGroup.h"
#include "engine/ui/Mask.h"
#include "engine/ui/ScrollRect.h"
#include "engine/ui/Slider.h"
#include "engine/ui/Text.h"
#include "events/AchievementController.h"
#include "foundation/CPlayerPrefs.h"
#include "foundation/CurrencyController.h"
#include "foundation/MonoUtils.h"
#include "foundation/Prefs.h"
#include "foundation/Sound.h"
#include "foundation/Timer.h"
#include "modes/daily/Scratch.h"
#include "shell/DialogControllerNew.h"
#include "shell/TextFields.h"
#include "shop/ShopAnalytics.h"
#include "shop/ShopDialog.h"

namespace {
constexpr const char* kCountDown = "CountDownTimer";

void SetShown(const eng::Handle<eng::Node>& n, bool shown) {
    if (auto* node = n.get()) node->SetActive(shown);
}
template <class C>
void SetOn(const eng::Handle<C>& c, bool on) {
    if (auto* comp = c.get()) comp->SetEnabled(on);
}
eng::DateTime NextMidnight() { return eng::Clock::Now().Date().AddDays(1); }
}  // namespace

// The bounds are running totals of the chances: 56, then 56 + 30 = 86, then 86 + 12 = 98, which
// leaves draws 98 and 99 for the top prize. Changing one chance means moving the bounds after it.
int DailyShoppingReward::PrizeFor(int r) {
    if (r < 56) return 10;
    if (r < 86) return 20;
    if (r < 98) return 50;
    return 100;
}

// Stores the draw at once, so reopening the shop shows the same prize instead of rolling again.
// The goldEarn field is left alone; a caller that needs it there assigns the result.
int DailyShoppingReward::SetGoldEarn() {
    int gold = PrizeFor(eng::Random::Range(0, 100));
    CPlayerPrefs::SetInt(PREF_GOLD, gold);
    return gold;
}

void DailyShoppingReward::CheckCanEarnStarShopNewDay() {
    if (Prefs::IsCanEarnStarShopNewDay()) {
        SetShown(objStampUp, true);
        if (auto* s = scratchNoText.get()) s->node()->SetActive(false);
        SetOn(mask, false);
        SetScratchable(true);
        SetShown(noti, true);
        // Zero can stand for "nothing stored" because the smallest prize is 10.
        goldEarn = CPlayerPrefs::GetInt(PREF_GOLD, 0);
        if (goldEarn == 0) goldEarn = SetGoldEarn();
        if (auto* t = goldText.get()) t->text = "x" + std::to_string(goldEarn);
        RevealPrize(0.f);
    } else {
        SetShown(objStampUp, false);
        SetOn(mask, true);
        SetScratchable(false);
        SetShown(noti, false);
        midnight = NextMidnight();
        // The slider starts full here; after a payment it starts empty and is filled by a tween.
        ShowCountdown(1.f);
        RevealPrize(1.f);
    }
    if (auto* s = scratch.get()) {
        // At a card scale of 0.5 the radius of 55 becomes 27.5 and the spacing of 24 becomes 12,
        // so the rub feels the same at each size.
        float k = s->node()->lossyScale().x;
        s->radius = rubRadius * k;
        s->radiusInstantiate = stampSpacing * k;
        s->onCompleteScratch = [this](Scratch& card) { OnCompleteScratch(&card); };
        s->onDrag = [this](Scratch& card) {
            // A probe counts as cleared once its node is inactive: 3 of 12 give the prize text an
            // alpha of 0.25. An empty probe handle stays in the total but is not counted, and an
            // empty list is skipped to avoid dividing by zero.
            size_t cleared = 0;
            for (auto& probe : card.objsBoxCheck) cleared += probe && !probe->activeSelf();
            if (!card.objsBoxCheck.empty()) RevealPrize(float(cleared) / float(card.objsBoxCheck.size()));
        };
    }
    if (MonoUtils::instance) MonoUtils::instance->ActiveAnimStarShop();
    if (auto* t = titleText.get()) t->text = ShopText::Get("daily_shopping_reward");
}

// Set midnight before calling this. The first tick is due at once, and a moment already past would
// open the card for a new day.
void DailyShoppingReward::ShowCountdown(float sliderFrom) {
    if (auto* s = scratchNoText.get()) {
        s->node()->SetActive(true);
        s->SetValue(sliderFrom);
    }
    // Without this, a second call would leave two timers ticking.
    CancelInvoke(kCountDown);
    InvokeRepeating(kCountDown, 0.f, 1.f, [this] { CountDownTimer(); });
}

void DailyShoppingReward::SetScratchable(bool on) { SetOn(scratch, on); }

void DailyShoppingReward::RevealPrize(float share) {
    if (auto* t = goldText.get()) t->color.a = std::clamp(share, 0.f, 1.f);
}

// Locks the card right after paying instead of waiting for the coins to land, so it can't be
// rubbed again during the flight.
void DailyShoppingReward::OnCompleteScratch(eng::Component*) {
    PayPrize();
    AchievementController::UpdateProgressQuestDaily(QuestEventDaily::ScratchTicket);
    SetShown(objStampUp, false);
    SetScratchable(false);
    SetOn(mask, true);
    RevealPrize(1.f);
}

void DailyShoppingReward::PayPrize() {
    if (Sound::instance) Sound::instance->Play(Sound::Others::SpinFinish, 1.f);
    SetOn(scrollRect, true);
    // The flag is the guard against paying twice: it is cleared before the credit, so a second
    // completion stops here.
    if (!Prefs::IsCanEarnStarShopNewDay()) return;
    Prefs::IsCanEarnStarShopNewDay(false);
    // The coins may land after the shop has closed, so the handlers look the card up through a
    // handle instead of using this.
    eng::Handle<DailyShoppingReward> self(this);
    auto landed = [self] {
        auto* card = self.get();
        if (card && !card->destroyed())
            if (auto* badge = card->noti.get())
                if (auto* anim = badge->GetComponent<eng::Animator>()) anim->SetTrigger("hide");
        // Runs even when the card is gone. The card is tested again afterwards, because the
        // earlier test no longer holds if this call closed the shop.
        DialogControllerNew::OnshowDialogSale();
        if (card && !card->destroyed()) {
            Timer::Schedule(card, 0.5f, [self] {
                auto* c = self.get();
                if (!c || c->destroyed()) return;
                SetShown(c->objStampUp, false);
                SetOn(c->mask, true);
                c->SetScratchable(false);
                c->midnight = NextMidnight();
                c->ShowCountdown(0.f);
                SetShown(c->starEffect, true);
                if (auto* slider = c->scratchNoText.get()) {
                    eng::Handle<eng::Slider> sh(slider);
                    eng::Tweens::FromTo<float>([sh](float v) {
                        if (auto* s = sh.get()) s->SetValue(v);
                    }, 0.f, 1.f, 0.7f).SetTarget(slider, slider->lifetime());
                }
            });
            if (auto* shop = card->shopDialog.get()) shop->UpdateUI();
        }
    };
    eng::Vec3 from = rtGoldEarnFree ? rtGoldEarnFree->position() : eng::Vec3();
    // Paid before the coins fly (the flight only shows them), so a quit mid-flight loses nothing.
    bool fly = MonoUtils::instance != nullptr;
    CurrencyController::CreditBalance(goldEarn, VirtualCurrencyFrom::SHOP_SCRATCH_PRIZE, VirtualCurrencyValueType::FREE, "",
                                      !fly);
    // With no MonoUtils there is no flight to report back, so the landing steps run directly;
    // otherwise the countdown would not start.
    if (fly)
        MonoUtils::instance->MoveGoldAndUpdateUI(from, goldEarn, landed, false, VirtualCurrencyFrom::SHOP_SCRATCH_PRIZE,
                                                 VirtualCurrencyValueType::FREE, "", true, false);
    else
        landed();
}

// The order matters at rollover: the flag must be set before the setup that reads it, and the new
// draw must replace the stored prize, or the setup would find yesterday's amount and keep it.
void DailyShoppingReward::CountDownTimer() {
    eng::DateTime now = eng::Clock::Now();
    if (now > midnight) {
        CancelInvoke(kCountDown);
        Prefs::IsCanEarnStarShopNewDay(true);
        SetGoldEarn();
        CheckCanEarnStarShopNewDay();
        return;
    }
    eng::TimeSpan left = midnight - now;
    long total = long(left.TotalSeconds());
    char clock[32];
    // 3725 seconds left give 3725 / 3600 = 1, 62 % 60 = 2 and 3725 % 60 = 5, shown as 01:02:05.
    std::snprintf(clock, sizeof clock, "%02ld:%02ld:%02ld", total / 3600, total / 60 % 60, total % 60);
    if (auto* t = timer.get()) t->text = TextFields::Trim(ShopText::Get("next_scratch_start_in")) + " " + clock;
}

void DailyShoppingReward::SetView(bool invisible) {
    if (!_canvasGroup) _canvasGroup = eng::HandleOf(node()->GetComponent<eng::CanvasGroup>());
    if (auto* g = _canvasGroup.get()) g->alpha = invisible ? 0.f : 1.f;
}

// --- CurrencyBallance ---

void CurrencyBallance::OnEnable() {
    textGold = eng::HandleOf(node()->GetComponent<eng::Text>());
    // Catches up with balance changes missed while the label was disabled.
    ShowBalance();
    reduceToken_ = CurrencyController::onBalanceReduce.Subscribe(lifetime(), [this] { OnBalanceReduce(); });
    increaseToken_ = CurrencyController::onBallanceIncreased.Subscribe(lifetime(), [this](int v) { OnBallanceIncreased(v); });
}

void CurrencyBallance::OnDisable() {
    CurrencyController::onBalanceReduce.Unsubscribe(reduceToken_);
    CurrencyController::onBallanceIncreased.Unsubscribe(increaseToken_);
}

void CurrencyBallance::ShowBalance() {
    if (auto* t = textGold.get()) t->text = std::to_string(CurrencyController::GetBalance());
}

// Text that is empty, not a number or too large for an int reads as 0.
int CurrencyBallance::Shown() const {
    auto* t = textGold.get();
    if (!t) return 0;
    try {
        return std::stoi(t->text);
    } catch (...) {
        return 0;
    }
}

void CurrencyBallance::OnBalanceReduce() {
    if (imageGold) StartRoutine(Pulse(0.1f));
    ShowBalance();
}

void CurrencyBallance::OnBallanceIncreased(int value) {
    if (value > 0) {
        StartRoutine(CountUp(value));
        return;
    }
    if (imageGold) StartRoutine(Pulse(0.2f));
    ShowBalance();
}

// Takes the balance as already holding the credit: 150 after a credit of 50 counts from 100 to
// 150. If an unfinished count already shows 120, it goes on from 120 instead of jumping back.
eng::Routine CurrencyBallance::CountUp(int value) {
    int end = CurrencyController::GetBalance();
    int start = end - value;
    float duration = value > 100 ? 0.5f : 0.2f;
    bool active = node()->activeInHierarchy();
    if (active && start < Shown()) start = Shown();
    float t = 0;
    while (t < 1.f) {
        t += eng::Time::deltaTime / duration;
        if (node()->activeInHierarchy())
            if (auto* text = textGold.get())
                text->text = std::to_string(int(float(start) + float(end - start) * std::clamp(t, 0.f, 1.f)));
        co_await eng::NextFrame{};
    }
    // Writes the end value from the integer, since a float can't hold every whole number above
    // 16,777,216.
    if (node()->activeInHierarchy())
        if (auto* text = textGold.get()) text->text = std::to_string(end);
    if (auto* icon = imageGold.get(); icon && icon->activeInHierarchy()) StartRoutine(Pulse(0.2f));
}

eng::Routine CurrencyBallance::Pulse(float duration) {
    eng::Handle<eng::Node> icon = imageGold;
    auto* anim = icon ? icon->GetComponent<eng::Animator>() : nullptr;
    eng::Handle<eng::Animator> animH(anim);
    if (anim && icon->activeInHierarchy()) anim->SetEnabled(false);
    for (float from : {1.f, 1.2f}) {
        float to = from == 1.f ? 1.2f : 1.f;
        float t = 0;
        while (t < 1.f) {
            t += eng::Time::deltaTime / duration;
            float s = from + (to - from) * std::clamp(t, 0.f, 1.f);
            if (auto* n = icon.get(); n && n->activeInHierarchy()) n->localScale = {s, s, s};
            co_await eng::NextFrame{};
        }
    }
    if (auto* n = icon.get()) n->localScale = {1, 1, 1};
    if (auto* a = animH.get()) a->SetEnabled(true);
}
