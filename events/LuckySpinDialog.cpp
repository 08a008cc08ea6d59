/*
 * Runs a wheel dialog in which the prize is settled before the wheel moves. ClickSpinLucky takes a
 * stored spin, draws a segment, credits it through ClaimReal and then starts the rotation, and a
 * timer of the same length leads to EndOfTurn. From there Claim shows the pop-up and sends the
 * prize flying, ClosingStep marks the segment as won, and MoveGoldDone gives the spin button back.
 * Stored preferences hold the spin count, the upgrade flags and the VIP use, while canUpgrade and
 * _paidValue carry one turn's state between the delayed steps. ClosingStep has to run before
 * MoveGoldDone, or the upgrade effect is missed.
 */
#include "events/LuckySpinDialog.h"

#include <algorithm>
#include <cctype>

#include "engine/Log.h"
#include "engine/Random.h"
#include "engine/anim/Animator.h"
#include "engine/Time.h"
#include "engine/tween/NodeTweens.h"
#include "engine/tween/Tweens.h"
#include "engine/ui/CanvasGroup.h"
#include "engine/ui/Selectable.h"
#include "engine/ui/Text.h"
#include "foundation/CPlayerPrefs.h"
#include "foundation/Const.h"
#include "foundation/CurrencyController.h"
#include "foundation/MonoUtils.h"
#include "foundation/MyLog.h"
#include "foundation/Prefs.h"
#include "foundation/Sound.h"
#include "foundation/Timer.h"
#include "foundation/Toast.h"
#include "events/SpinButtonHome.h"
#include "level/MainController.h"
#include "localisation/DataMultiLanguage.h"
#include "localisation/LanguageControl.h"
#include "localisation/TextFormat.h"
#include "modes/MainVipPuzzleController.h"
#include "online/FirebaseAnalyticsController.h"
#include "shop/ProductCatalogue.h"
#include "shop/Purchaser.h"
#include "shell/AnimWidgets.h"
#include "shell/HomeController.h"

namespace {

std::string Tr(std::string_view key) { return DataMultiLanguage::Get(key, LanguageControl::CurrentId()); }

// Cuts at each dash and keeps empty pieces, so "0-1" gives two parts and an empty string gives one
// empty part. The callers rely on the part count to detect unreadable flags.
std::vector<std::string> Split(const std::string& s) {
    std::vector<std::string> parts;
    size_t start = 0;
    for (;;) {
        size_t dash = s.find('-', start);
        // On the last piece dash is npos, and the huge length that results is cut by substr to the
        // end of the string.
        parts.push_back(s.substr(start, dash - start));
        if (dash == std::string::npos) break;
        start = dash + 1;
    }
    return parts;
}

// A string made up entirely of the given characters, or an empty one, comes back empty; without
// that early return substr would be called with npos and throw.
std::string Trim(const std::string& s, std::string_view chars) {
    size_t a = s.find_first_not_of(chars);
    if (a == std::string::npos) return "";
    return s.substr(a, s.find_last_not_of(chars) - a + 1);
}

// Turns the two characters backslash and n into a real line break. The search can resume at the
// same index because the inserted character never matches the pattern again.
std::string LineBreaks(std::string s) {
    for (size_t at = s.find("\\n"); at != std::string::npos; at = s.find("\\n", at)) s.replace(at, 2, "\n");
    return s;
}

void SetText(const eng::Handle<eng::Text>& t, const std::string& v) {
    if (auto* p = t.get()) p->text = v;
}
void SetShown(const eng::Handle<eng::Node>& n, bool on) {
    if (auto* p = n.get()) p->SetActive(on);
}
void Interactable(const eng::Handle<eng::Button>& b, bool on) {
    if (auto* p = b.get()) p->interactable = on;
}
// The animator of an object (or of its first child), switched on or off.
void AnimatorOn(eng::Node* n, bool on, bool firstChild = false) {
    if (!n) return;
    if (firstChild) n = n->childCount() > 0 ? n->GetChild(0) : nullptr;
    if (!n) return;
    if (auto* a = n->GetComponent<eng::Animator>()) a->SetEnabled(on);
}

FirebaseAnalyticsController* Analytics() { return FirebaseAnalyticsController::instance; }

}  // namespace

LuckySpinDialog::LuckySpinDialog() {
    // Angles lie in the middle of 45-degree sectors: segment 0 at 22.5, segment 2 at 112.5,
    // segment 7 at 337.5.
    for (int i = 0; i < SEGMENTS; ++i) rotateZ[size_t(i)] = 22.5f + 45.f * float(i);
    listBonus = {200, 20, 10, 1, 50, 10, 50, 20};
    listBonusUpgrade = {250, 25, 15, 1, 75, 15, 75, 25};
    listBonusGold = {0, 1, 4, 6, 7};
    showDialogType = ShowDialogType::SCALE_AND_FADE;
    dialogType = DialogType::LuckySpin;
}

// --- Wheel rules ---

int LuckySpinDialog::RandomResult() {
    static constexpr int rare[] = {0, 7, 7, 3, 3, 1, 1};
    static constexpr int common[] = {6, 4, 2, 5};
    int a = eng::Random::Range(0, 100000000);
    int b = eng::Random::Range(0, 100000000);
    return a % 10 >= 8 ? rare[b % 7] : common[b % 4];
}

// Forces segment 0 once within a limited number of turns. A positive countdown drops by one per
// turn, and the turn that finds it at 1 wins for certain: from 3, the third turn is forced at the
// latest. An earlier turn is forced when r comes out as 1.
int LuckySpinDialog::ApplySpecialSpin(int segment) {
    int countdown = Prefs::NumSpinSpecial();
    if (countdown <= 0) return segment;
    int r = eng::Random::Range(0, 4);
    if (r == 1 || countdown == 1) {
        // Storing -1 ends the countdown, since zero and below leave the drawn segment alone.
        Prefs::NumSpinSpecial(-1);
        return 0;
    }
    Prefs::NumSpinSpecial(countdown - 1);
    return segment;
}

// Reads the stored flags, eight values joined by dashes. Although it is a query, it writes: a
// string without exactly eight parts is logged and replaced by NO_FLAGS, so the next read
// succeeds. An index outside the wheel counts as not upgraded.
bool LuckySpinDialog::IsBonusUpgrade(int i) {
    auto parts = Split(Trim(Prefs::DataWheelSpin(), " \t\r\n"));
    if (parts.size() != size_t(SEGMENTS)) {
        MyLog::Log("[LuckySpin] day flags unreadable, reset: " + Prefs::DataWheelSpin());
        Prefs::DataWheelSpin(NO_FLAGS);
        return false;
    }
    return i >= 0 && i < SEGMENTS && parts[size_t(i)] == "1";
}

// Sets one flag and writes the whole string back: index 2 turns "0-0-0-0-0-0-0-0" into
// "0-0-1-0-0-0-0-0". Setting a flag twice changes nothing, which matters because several steps of
// a turn may set the same one. Unreadable data is treated as eight zeros.
void LuckySpinDialog::SetFirstDayClaimDone(int i) {
    if (i < 0 || i >= SEGMENTS) return;
    auto parts = Split(Trim(Prefs::DataWheelSpin(), " \t\r\n"));
    if (parts.size() != size_t(SEGMENTS)) parts.assign(size_t(SEGMENTS), "0");
    parts[size_t(i)] = "1";
    std::string joined;
    for (size_t k = 0; k < parts.size(); ++k) joined += (k ? "-" : "") + parts[k];
    Prefs::DataWheelSpin(Trim(joined, " -"));
}

// The flag is read afresh on each call, so the same segment pays more once it is marked: segment 0
// goes from 200 to 250, while segment 3 stays at 1 in both tables.
int LuckySpinDialog::GetValueBonus(int i) const {
    if (i < 0 || i >= SEGMENTS) return 0;
    return IsBonusUpgrade(i) ? listBonusUpgrade[size_t(i)] : listBonus[size_t(i)];
}

// Segments 2, 3 and 5 pay items, and this list has to agree with the switch in ClaimReal and with
// the icon table in Claim.
bool LuckySpinDialog::IsCoinSegment(int i) { return i != 2 && i != 3 && i != 5; }

const std::string& LuckySpinDialog::LabelOf(int segment) const {
    switch (segment) {
        case 1: return earnPowUp;
        case 3: return earnHint;
        case 7: return earnBee;
        default: return earnStar;
    }
}

// --- Lifecycle ---

void LuckySpinDialog::Awake() {
    Dialog::Awake();
    // Keeps these objects off until the opening animation has ended; Start turns them on again.
    for (auto& o : objHasCollider) SetShown(o, false);
}

void LuckySpinDialog::Start() {
    Dialog::Start();
    _isRotating = false;
    SetLanguage();
    SetCloseButtons(true);
    UpLabel();
    UpLabelSpin(true);
    if (auto* b = btnClaimFree.get()) {
        // Drops handlers bound earlier, so one click cannot start the claim twice.
        b->onClick.Clear();
        b->onClick.Subscribe(lifetime(), [this] { AddSpinEffectWhenClaim(); });
    }
    if (auto* e = earnBonus.get()) e->node()->SetActive(false);
    if (auto* mono = MonoUtils::instance) mono->SetIndicatorGold_PlayerUp(false);
    auto shown = [this] {
        for (auto& o : objHasCollider) SetShown(o, true);
        Timer::Schedule(this, .1f, [this] { _hasSound = true; });
    };
    // Without an opening animation there is no completion event to wait for, so the same steps run
    // at once.
    if (anim) onDialogCompleteShowing.Subscribe(lifetime(), shown);
    else shown();
}

void LuckySpinDialog::Update() {
    // The back key waits for the turn to end.
    if (!_isRotating) Dialog::Update();
    if (_vipTicking) {
        // Unscaled time keeps the countdown running when the game's time scale is changed or zero.
        _vipTick -= eng::Time::unscaledDeltaTime;
        if (_vipTick <= 0) {
            // Adding a second instead of resetting to one carries the overshoot over, so late
            // frames do not make the clock drift.
            _vipTick += 1.f;
            CountDownTimer();
        }
    }
}

void LuckySpinDialog::OnDestroy() {
    if (auto* e = earnBonus.get()) eng::Tweens::KillTweensOf(e);
    // Delayed callbacks can still hold this dialog after this point; Claim's timer and
    // MoveGoldDone test the flag before going on.
    wasDestroyed = true;
}

void LuckySpinDialog::OnApplicationQuit() {
    // A turn cut short by the quit still upgrades its segment for the day.
    if (lastResuilt >= 0) SetFirstDayClaimDone(lastResuilt);
}

void LuckySpinDialog::Close() {
    // The timer belongs to MonoUtils because this dialog is closing and may be gone when the half
    // second is over. The lambda looks the instance up again for the same reason.
    if (auto* mono = MonoUtils::instance) Timer::Schedule(mono, .5f, [] {
        if (MonoUtils::instance) MonoUtils::instance->SetIndicatorGold_PlayerDown();
    });
    Dialog::Close();
}

// --- The spin ---

void LuckySpinDialog::ClickSpinLucky(bool isFromAd) {
    if (Prefs::NumLuckySpin() <= 0) return;
    Interactable(buttonAdsSpin, false);
    if (auto* a = spinBlockAnimator.get()) a->SetBool("isSpinning", true);
    if (auto* e = earnBonus.get()) e->node()->SetActive(false);
    std::string spinning = Tr("spinning");
    std::transform(spinning.begin(), spinning.end(), spinning.begin(), [](unsigned char c) { return char(std::toupper(c)); });
    SetText(textSpin, spinning);
    Interactable(buttonSpin, false);
    AnimatorOn(buttonSpin ? buttonSpin->node() : nullptr, false, true);

    Prefs::NumLuckySpin(Prefs::NumLuckySpin() - 1);
    ++_countSpin;
    // A spin earned by a video is not logged as spent here; VideoRewarded logs it as earned.
    if (!isFromAd && Analytics())
        Analytics()->SpendVirtualCurrency(ItemName::SPIN, VirtualCurrencyNameType::SPIN, 1, VirtualCurrencyFrom::NONE, "");
    UpLabel();

    int segment = ApplySpecialSpin(RandomResult());
    lastResuilt = segment;
    // Paying before the rotation means that leaving the game mid-turn does not cost the player the
    // prize, as the spin is already deducted.
    ClaimReal(segment);
    // From here the back key and the close buttons are blocked until ClosingStep, so the delayed
    // steps normally find the dialog still open.
    _isRotating = true;
    SetCloseButtons(false);
    SpinRotate(segment);
    RefreshScreenSpin();
}

// Picks one duration for both the tween and the timer, so that EndOfTurn arrives as the wheel
// stops. The timer is set even when the wheel node is missing, so the turn still finishes.
void LuckySpinDialog::SpinRotate(int segment) {
    float d = eng::Random::Range(3.f, 6.f);
    if (auto* wheel = spinRotate.get()) {
        eng::Handle<eng::Node> h = spinRotate;
        eng::Tweens::FromTo<float>([h](float z) {
            if (auto* n = h.get()) n->localRotation = z;
        }, wheel->localRotation, rotateZ[size_t(segment)] + 2160.f, d)
            .SetEase(eng::Ease::InOutQuart)
            .SetTarget(eng::TargetOf(wheel));
    }
    MyLog::Log("Spin Result: id=" + std::to_string(segment));
    MyLog::Log("Time spin: " + std::to_string(d));
    Timer::Schedule(this, d, [this, segment] { EndOfTurn(segment); });
}

// Runs when the wheel has stopped. The flag still shows the state before this win, because
// ClosingStep sets it later, so the shake lands on the look the player has been seeing.
void LuckySpinDialog::EndOfTurn(int segment) {
    bool flagged = IsBonusUpgrade(segment);
    eng::Node* look = nullptr;
    if (flagged && size_t(segment) < listBonusObjectUpgrade.size()) look = listBonusObjectUpgrade[size_t(segment)].get();
    if (!look && size_t(segment) < listBonusObject.size()) look = listBonusObject[size_t(segment)].get();
    if (look) eng::Tweens::ShakeScale(look, {1, 1, 1}, .5f);
    Prefs::NumSpinAchievement(Prefs::NumSpinAchievement() + 1);
    Interactable(spinVipButton, true);
    if (auto* c = confetti.get()) {
        // Switching the object off and on again restarts the effect if it was left active by an
        // earlier turn.
        c->SetActive(false);
        c->SetActive(true);
    }
    if (Sound::instance) {
        Sound::instance->Play(Sound::Others::Confetti);
        Sound::instance->Play(Sound::Others::SpinFinish);
    }
    auto after = [this, segment] {
        // Item prizes get MoveGoldDone from this timer as well as from the end of the flight. A
        // second call is harmless for the upgrade effect, as the first one that sees canUpgrade
        // clears it.
        if (!IsCoinSegment(segment)) Timer::Schedule(this, 1.f, [this] { MoveGoldDone(); });
        Prefs::usedSpin(Prefs::usedSpin() + 1);
        Timer::Schedule(this, .2f, [this, segment] { ClosingStep(segment); });
    };
    // With the pop-up present the follow-up waits for its half-second fade; without it a timer of
    // the same length keeps the sequence moving.
    if (auto* e = earnBonus.get()) {
        e->node()->SetActive(true);
        Claim(segment);
        e->alpha = 0;
        eng::Tweens::Fade(e, 1.f, .5f).OnComplete(after);
    } else {
        Claim(segment);
        Timer::Schedule(this, .5f, after);
    }
}

void LuckySpinDialog::ClosingStep(int segment) {
    // The test must come before the flag is set on the next line, otherwise the segment would look
    // already upgraded and the effect would never play. Segment 3 is left out because its value is
    // 1 with or without the upgrade.
    if (!IsBonusUpgrade(segment) && segment != 3) canUpgrade = true;
    SetFirstDayClaimDone(segment);
    _isRotating = false;
    SetCloseButtons(true);
    Interactable(buttonAdsSpin, true);
    if (auto* a = spinBlockAnimator.get()) a->SetBool("isSpinning", false);
}

void LuckySpinDialog::RefreshCounters() {
    if (auto* mc = MainController::instance) mc->RefreshNumberAllItem();
    if (auto* vip = MainVipPuzzleController::instance) vip->RefreshNumberAllItem();
    OnNumSpinChange.Raise();
}

// Takes the first controller found, in the order main game, VIP game, home, and refreshes that one
// alone.
void LuckySpinDialog::RefreshScreenSpin() {
    if (auto* mc = MainController::instance) {
        mc->ShowNumberSpins();
        mc->LoadAnimSpin();
    } else if (auto* vip = MainVipPuzzleController::instance) {
        vip->ShowNumberSpins();
        vip->LoadAnimSpin();
    } else if (auto* home = HomeController::instance) {
        if (auto* spin = home->spinHome ? home->spinHome->GetComponent<SpinButtonHome>() : nullptr) spin->UpdateNumHint();
        home->LoadAnimSpin();
    }
}

// The step that actually credits the prize, silently and before the wheel turns. It keeps the
// segment for the upgrade effect and the amount for the pop-up.
void LuckySpinDialog::ClaimReal(int segment) {
    _idResult = segment;
    int v = GetValueBonus(segment);
    _paidValue = v;
    auto from = VirtualCurrencyFrom::SPIN_WHEEL;
    auto kind = VirtualCurrencyValueType::GAME;
    switch (segment) {
        case 2: CurrencyController::SetItems(VirtualCurrencyNameType::BEE, v, from, kind); break;
        case 3: CurrencyController::SetItems(VirtualCurrencyNameType::HINT, v, from, kind); break;
        case 5: CurrencyController::SetItems(VirtualCurrencyNameType::ROCKET, v, from, kind); break;
        default: CurrencyController::CreditBalance(v, from, kind, "", false); break;
    }
    RefreshCounters();
}

// Shows the prize that ClaimReal has already credited: text, rolling digits, icon and the flight
// half a second later.
void LuckySpinDialog::Claim(int segment) {
    _idResult = segment;
    int v = _paidValue >= 0 ? _paidValue : GetValueBonus(segment);
    SetText(textGoldEarn, LineBreaks(l10n::Format(LabelOf(segment), v)));
    if (auto* e = earnBonus.get()) SlotDigits::RollTo(e->node()->Find("Slot"), v);
    // Indexed by segment, giving a position in goldShows: segment 2 shows bees (4), segment 3 the
    // hint (1), segment 5 rockets (3), the others coins (0).
    static constexpr int icon[SEGMENTS] = {0, 0, 4, 1, 0, 3, 0, 0};
    SetGoldShow(icon[segment]);
    eng::Handle<LuckySpinDialog> self(this);
    // The handle is resolved again after the wait, so a dialog destroyed in between is not
    // touched.
    Timer::Schedule(this, .5f, [self, segment, v] {
        auto* d = self.get();
        if (!d || d->wasDestroyed) return;
        auto* mono = MonoUtils::instance;
        auto done = [self] {
            if (auto* dd = self.get()) dd->MoveGoldDone();
        };
        // With nothing to animate the flight, the end is still reported after half a second, or
        // the spin button would stay disabled. Counted from Claim that is 1.0 second, later than
        // ClosingStep at about 0.7.
        if (!mono) {
            Timer::Schedule(d, .5f, done);
            return;
        }
        eng::Vec3 gold = d->posMoveGold ? d->posMoveGold->position() : d->node()->position();
        if (IsCoinSegment(segment)) {
            eng::Vec3 wheel = d->spinRotate ? d->spinRotate->position() : d->node()->position();
            mono->MoveGoldsAndNotCreditBalance(wheel, v, done, false, VirtualCurrencyFrom::SPIN_WHEEL,
                                               VirtualCurrencyValueType::GAME, "", false);
        } else {
            ItemFly fly = segment == 2 ? ItemFly::BEE : segment == 3 ? ItemFly::HINT : ItemFly::ROCKET;
            mono->MoveGolds(fly, gold, done, 300, false, VirtualCurrencyFrom::SPIN_WHEEL, VirtualCurrencyValueType::GAME);
        }
    });
    RefreshCounters();
}

void LuckySpinDialog::SetGoldShow(int icon) {
    for (size_t i = 0; i < goldShows.size(); ++i) SetShown(goldShows[i], int(i) == icon);
}

// Common end of a prize flight and of the free-spin flight. It fades the pop-up out and enables
// the spin button, then either refreshes the labels or plays the upgrade effect, which refreshes
// them itself.
void LuckySpinDialog::MoveGoldDone() {
    if (auto* e = earnBonus.get()) {
        eng::Handle<eng::CanvasGroup> h = earnBonus;
        eng::Tweens::Fade(e, 0.f, .5f).OnComplete([h] {
            if (auto* p = h.get()) {
                p->node()->SetActive(false);
                // Restores the opacity once the node is hidden, so that it is not left
                // transparent.
                p->alpha = 1;
            }
        });
    }
    Interactable(buttonSpin, true);
    AnimatorOn(buttonSpin ? buttonSpin->node() : nullptr, true, true);
    if (wasDestroyed) return;
    if (!canUpgrade) {
        UpLabelSpin(false);
        return;
    }
    canUpgrade = false;
    ShowEffectUpgradeBonus(_idResult);
}

// Blocks the spin button for 0.7 seconds and then redraws the labels, which is when the player
// sees the higher value. The effect itself stays for a second longer.
void LuckySpinDialog::ShowEffectUpgradeBonus(int segment) {
    Interactable(buttonSpin, false);
    SetShown(effectUpgrade, true);
    Timer::Schedule(this, .7f, [this, segment] {
        SetFirstDayClaimDone(segment);
        Interactable(buttonSpin, true);
        UpLabelSpin(false);
    });
    Timer::Schedule(this, 1.7f, [this] { SetShown(effectUpgrade, false); });
}

// --- Labels ---

void LuckySpinDialog::UpLabel() {
    for (int i = 0; i < SEGMENTS; ++i) {
        if (size_t(i) < textBouns.size()) SetText(textBouns[size_t(i)], std::to_string(GetValueBonus(i)));
        eng::Node* base = size_t(i) < listBonusObject.size() ? listBonusObject[size_t(i)].get() : nullptr;
        eng::Node* up = size_t(i) < listBonusObjectUpgrade.size() ? listBonusObjectUpgrade[size_t(i)].get() : nullptr;
        // A segment without an upgraded node keeps its base node visible, so a sector never ends
        // up empty; its number still shows the upgraded value.
        bool upgraded = IsBonusUpgrade(i) && up;
        if (up) up->SetActive(upgraded);
        if (base) base->SetActive(!upgraded);
    }
    SetText(numSpinsTxt, "10 " + Tr("spin_for"));
}

// Switches between the spin block and the buy block according to the stored count. With isStart
// true the block shown does not get its animator turned on.
void LuckySpinDialog::UpLabelSpin(bool isStart) {
    int spins = Prefs::NumLuckySpin();
    if (spins > 0) {
        if (buttonSpin) buttonSpin->node()->SetActive(true);
        if (auto* t = textSpin.get()) {
            t->node()->SetActive(true);
            t->text = Tr("tap_to_spin");
        }
        SetText(buttonSpinText, std::to_string(spins));
        UpLabel();
        SetShown(blockSpin, true);
        AnimatorOn(blockBuySpin.get(), false);
        SetShown(blockBuySpin, false);
        if (!isStart) AnimatorOn(blockSpin.get(), true);
        _vipTicking = false;
    } else {
        UpLabel();
        SetShown(buttonBuySpinNoSale, true);
        SetShown(buttonBuyInBlockSpin, false);
        if (buttonSpin) buttonSpin->node()->SetActive(false);
        SetShown(blockBuySpin, true);
        AnimatorOn(blockSpin.get(), false);
        SetShown(blockSpin, false);
        if (!isStart) AnimatorOn(blockBuySpin.get(), true);
        if (textSpin) textSpin->node()->SetActive(false);
        // Sets the end of the VIP wait once per dialog, to the coming midnight. It must happen
        // before CountDownTimer below, which subtracts the current time from it.
        if (!_isPushRwPopup) {
            _isPushRwPopup = true;
            endDate = eng::Clock::Now().Date().AddDays(1);
        }
        int used = Prefs::NumSpinVip();
        if (used < Const::NUM_SPIN_VIP) {
            if (spinVipButton) spinVipButton->node()->SetActive(true);
            SetShown(spinVipButtonOff, false);
            SetText(numSpinVipText, std::to_string(Const::NUM_SPIN_VIP - used));
            _vipTicking = false;
        } else {
            if (spinVipButton) spinVipButton->node()->SetActive(false);
            SetShown(spinVipButtonOff, true);
            // Repeated refreshes leave a running countdown alone. The flag is raised before the
            // first call because CountDownTimer may clear it and come back into this method;
            // raising it afterwards would undo that.
            if (!_vipTicking) {
                _vipTicking = true;
                _vipTick = 1.f;
                CountDownTimer();
            }
        }
    }
    // Has the final say on the two buy buttons set above, and CheckBeginShopping comes last
    // because it looks at whether they are visible.
    SetLabelUserNotBuySpin();
    CheckBeginShopping();
}

// Two or more bought packs replace both buy buttons with the claim block; with fewer, the block is
// hidden and both buttons return.
void LuckySpinDialog::SetLabelUserNotBuySpin() {
    if (Prefs::NumBuyedSpin() > 1) {
        if (buttonBuyInBlockSpin) SetShown(blockBonus, true);
        SetText(numSpinSaleText, "x10");
        Interactable(btnClaimFree, true);
        SetShown(buttonBuySpinNoSale, false);
        SetShown(buttonBuyInBlockSpin, false);
    } else {
        SetShown(blockBonus, false);
        SetShown(buttonBuySpinNoSale, true);
        SetShown(buttonBuyInBlockSpin, true);
    }
}

// Reports the offer as viewed at most once per dialog, the first time one of the buy buttons is
// really visible in the hierarchy.
void LuckySpinDialog::CheckBeginShopping() {
    if (_beginShopping || !buttonBuyInBlockSpin || !buttonBuySpinNoSale) return;
    if (!buttonBuyInBlockSpin->activeInHierarchy() && !buttonBuySpinNoSale->activeInHierarchy()) return;
    _beginShopping = true;
    if (!Analytics()) return;
    const auto& row = ProductCatalogue::Placements()[size_t(PlacementIAP::SPIN)];
    Analytics()->ViewItem(std::string(row.nameItem), std::string(row.nameItem), std::string(row.promotion), "button");
}

void LuckySpinDialog::SetLanguage() {
    SetText(titleText, Tr("lucky_spin_title"));
    SetText(message, Tr("lucky_spin_dialog_message_0"));
    for (auto& t : guideRewardBuySpinText) SetText(t, Tr("reward_buy_spin"));
    for (auto& t : buttonBuySpinText) SetText(t, "10 " + Tr("spin_for"));
    SetText(spinAdsText, Tr("spin"));
    SetText(countdownSpinVip, LineBreaks(Tr("countdown_spin_vip")));
    SetText(spinVipText, Tr("time_free"));
    SetText(claimText, Tr("claim"));
    SetText(textBuySpin, Tr("buyspin"));
    std::string youEarn = Tr("lucky_spin_you_earn");
    // The search continues behind the inserted text. If it restarted at the same place, a
    // translation that itself contains "You earn" would loop forever.
    for (std::string* label : {&earnStar, &earnHint, &earnBee, &earnPowUp})
        for (size_t at = label->find("You earn"); at != std::string::npos; at = label->find("You earn", at + youEarn.size()))
            label->replace(at, 8, youEarn);
}

void LuckySpinDialog::SetCloseButtons(bool on) {
    for (auto& b : closeButtons) Interactable(b, on);
}

// --- VIP spins, videos, the bought-spins bonus and buying ---

void LuckySpinDialog::SpinVip() {
    int used = Prefs::NumSpinVip();
    if (used >= Const::NUM_SPIN_VIP) return;
    Interactable(spinVipButton, false);
    Prefs::NumSpinVip(used + 1);
    SetText(numSpinVipText, std::to_string(Const::NUM_SPIN_VIP - used - 1));
    Prefs::NumLuckySpin(Prefs::NumLuckySpin() + 1);
    ClickSpinLucky(false);
}

// Shows the time left, or ends the wait. On expiry the use count is cleared and the end date moved
// before UpLabelSpin runs, so that call finds VIP turns available and does not start the countdown
// again.
void LuckySpinDialog::CountDownTimer() {
    eng::TimeSpan r = endDate - eng::Clock::Now();
    if (r.Ticks() < 0) {
        Prefs::NumSpinVip(0);
        endDate = eng::Clock::Now().AddDays(1);
        Prefs::IsResetSpinVip(true);
        _vipTicking = false;
        UpLabelSpin(false);
        return;
    }
    char buf[32];
    // Total hours are used so that a full day reads 24:00:00 instead of dropping to zero hours.
    std::snprintf(buf, sizeof buf, "%02d:%02d:%02d", int(r.TotalHours()), r.Minutes(), r.Seconds());
    SetText(timerSpinVip, buf);
}

// The rewarded spin is stored first because ClickSpinLucky refuses to start with an empty count.
void LuckySpinDialog::VideoRewarded() {
    ++videoRewarded;
    if (Analytics())
        Analytics()->EarnVirtualCurrency(VirtualCurrencyNameType::SPIN, 1, VirtualCurrencyFrom::AD_FOR_SPIN,
                                         FirebaseAnalyticsController::GetCurrentPuzzleName(),
                                         FirebaseAnalyticsController::GetCurrentLevelName(), "");
    Prefs::NumLuckySpin(Prefs::NumLuckySpin() + 1);
    ClickSpinLucky(true);
}

// Trades two bought packs for ten spins: 3 packs become 1, and the count never drops below zero.
void LuckySpinDialog::OnClaimBonusSpinFree() {
    Prefs::NumBuyedSpin(std::max(0, Prefs::NumBuyedSpin() - 2));
    Prefs::NumLuckySpin(Prefs::NumLuckySpin() + 10);
    UpLabelSpin(true);
    Interactable(buttonSpin, true);
    // Must follow UpLabelSpin, which enables this button again while two or more packs remain.
    Interactable(btnClaimFree, false);
    RefreshScreenSpin();
}

void LuckySpinDialog::AddSpinEffectWhenClaim() {
    if (Sound::instance) Sound::instance->PlayButton();
    Interactable(btnClaimFree, false);
    eng::Handle<LuckySpinDialog> self(this);
    auto done = [self] {
        if (auto* d = self.get()) d->MoveGoldDone();
    };
    if (auto* mono = MonoUtils::instance) {
        eng::Vec3 from = posMoveGold ? posMoveGold->position() : node()->position();
        mono->MoveGolds(ItemFly::SPIN, from, done, 300, false, VirtualCurrencyFrom::SPIN_WHEEL,
                        VirtualCurrencyValueType::GAME);
    } else {
        done();
    }
}

void LuckySpinDialog::ClickBuyProduct(bool isSale) {
    auto* purchaser = Purchaser::instance;
    if (!purchaser) return;
    // Tells the purchaser which node to use as the gold position, falling back to the dialog
    // itself when none is assigned.
    purchaser->posMoveGold = posMoveGold ? posMoveGold : eng::Handle<eng::Node>(node());
    purchaser->ClickBuyProduct(PlacementIAP::SPIN, isSale, false);
}

void LuckySpinDialog::ShowToastConnectInterNet() {
    if (Toast::instance) Toast::instance->ShowMessage(Tr("iap_text_check_internet"), 1.5f);
}
