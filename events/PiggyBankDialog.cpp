/*
 * Keeps a coin bank that fills with level progress, and draws it as an icon and as a dialog. The
 * PiggyBank functions hold the rules: CheckOpenFirstPiggyBank opens or closes the event around
 * level 40, AddCoinByWinLevel and UpdateCoinPiggyBank set the stored coins, and EndEventPiggyBank
 * shuts it for good. The icon and the dialog share no state directly but read the same stored
 * coins and the same data row, chosen by the open index. IsShowIntroPiggyBank in ConfigController
 * decides whether the dialog plays its filling intro.
 */
#include "events/PiggyBankDialog.h"

#include <algorithm>
#include <cmath>

#include "engine/anim/Animator.h"
#include "engine/tween/NodeTweens.h"
#include "engine/tween/Tweens.h"
#include "engine/ui/Image.h"
#include "engine/ui/Selectable.h"
#include "engine/ui/Slider.h"
#include "engine/ui/Text.h"
#include "events/BTFEventController.h"
#include "foundation/CUtilsPrefsEvents.h"
#include "foundation/ConfigController.h"
#include "foundation/DialogController.h"
#include "foundation/MonoUtils.h"
#include "foundation/MyLog.h"
#include "foundation/Prefs.h"
#include "foundation/Sound.h"
#include "foundation/Toast.h"
#include "level/MainController.h"
#include "level/WinVeskoDialog.h"
#include "localisation/DataMultiLanguage.h"
#include "localisation/LanguageControl.h"
#include "online/FirebaseAnalyticsController.h"
#include "online/GameAnalyticsController.h"
#include "shop/ProductCatalogue.h"
#include "shop/Purchaser.h"

namespace {
// Without a ConfigController the level counts as 0, which the rules below treat as under level 40.
int L() { return ConfigController::instance ? ConfigController::instance->GetLevelMaxReached() : 0; }
void Active(const eng::Handle<eng::Node>& n, bool on) {
    if (n) n->SetActive(on);
}
void Write(const eng::Handle<eng::Text>& t, const std::string& s) {
    if (t) t->text = s;
}
void ResetDays() {
    CUtils::SetDayShowPiggyBank(1, false);
    CUtils::SetDayShowPiggyBank(2, false);
}
// Does nothing when analytics is absent or the catalogue has no row for this placement.
void ViewItem(const char* salePlacement) {
    auto* fa = FirebaseAnalyticsController::instance;
    auto rows = ProductCatalogue::Placements();
    size_t at = size_t(PlacementIAP::PIGGY_BANK_IN_DIALOG);
    if (!fa || at >= rows.size()) return;
    std::string name(rows[at].nameItem);
    fa->ViewItem(name, name, std::string(rows[at].promotion), salePlacement);
}
}  // namespace

// ------------------------------------------------------------------ model

namespace PiggyBank {

// Returns a copy of the row for the open index. An index outside the table, such as the -1 stored
// below level 40, is logged and answered with the first row, so the table must hold at least one.
PiggyBankData GetPiggyBankData() {
    const auto& rows = DialogControllerNew::piggyBankData;
    int index = CUtils::GetNumOpenPiggyBank();
    if (index < 0 || index >= int(rows.size())) {
        MyLog::LogError("Out Range !!! index outside the rows Range: =  " + std::to_string(index));
        return rows[0];
    }
    return rows[size_t(index)];
}

// Derives the coins from the level alone and overwrites the stored amount. With a goldAddd of 50,
// level 45 gives 50 * 5 + 2400 = 2650; the result stays between 2400 and goldFull.
void UpdateCoinPiggyBank() {
    PiggyBankData row = GetPiggyBankData();
    int coins = row.goldAddd * (L() - 40) + 2400;
    // The inner max keeps the upper bound from falling below the lower one, which std::clamp does
    // not allow.
    Prefs::NumberCointPiggyBankEvent(std::clamp(coins, 2400, std::max(2400, row.goldFull)));
}

// Starts the event afresh for a player already past its first level. The index is set before the
// coins because UpdateCoinPiggyBank reads the row it selects.
void HandleUserUpdatePiggyBank() {
    CUtils::SetIsBuyedPiggyBankEvent(false);
    CUtils::SetNumOpenPiggyBank(0);
    UpdateCoinPiggyBank();
    CUtils::SetOpenEventPiggyBank(true);
    CUtils::SetFirstIntroPiggyBank(true);
    CUtils::SetFirstFullPiggyBank(false);
    ResetDays();
}

// Decides the event's state from the level. Up to 39 it is closed with index -1; at 40 it opens
// with the row's starting amount; from 41 it opens with coins worked out from the level. An event
// that is already open or finished is not opened again.
void CheckOpenFirstPiggyBank() {
    int l = L();
    if (l <= 39) {
        CUtils::SetOpenEventPiggyBank(false);
        CUtils::SetNumOpenPiggyBank(-1);
    }
    bool open = CUtils::GetOpenEventPiggyBank(), done = Prefs::IsDonePiggy();
    if (open || done) {
        // An open event is rebuilt once when the stored version differs from the running one. The
        // new version is saved first, so the next call leaves the bank alone.
        if (open && !done && Prefs::VersionCheck() != GameAnalyticsController::AppVersion()) {
            Prefs::VersionCheck(GameAnalyticsController::AppVersion());
            HandleUserUpdatePiggyBank();
        }
        return;
    }
    if (l == 40) {
        CUtils::SetIsBuyedPiggyBankEvent(false);
        CUtils::SetNumOpenPiggyBank(0);
        // Relies on the index having just been set to 0, as the starting amount comes from the
        // selected row.
        if (CUtils::GetFirstIntroPiggyBank()) Prefs::NumberCointPiggyBankEvent(GetPiggyBankData().goldStart);
        CUtils::SetOpenEventPiggyBank(true);
        CUtils::SetFirstFullPiggyBank(false);
        ResetDays();
        MyLog::Log("[PIGGY BANK] start open id = " + std::to_string(CUtils::GetNumOpenPiggyBank()));
        return;
    }
    if (l >= 41) HandleUserUpdatePiggyBank();
}

bool IsPiggyBankOpen() {
    return CUtils::GetOpenEventPiggyBank() && !CUtils::GetIsBuyedPiggyBankEvent() && Prefs::IsLastLevel();
}

bool CheckShowDialogPiggyBank() { return !CUtils::GetIsBuyedPiggyBankEvent() && L() == 40; }

bool IsFull() { return Prefs::NumberCointPiggyBankEvent() >= GetPiggyBankData().goldFull; }

// Adds one level's share and caps it at the row's limit: with a limit of 3000 and a share of 50,
// 2980 becomes 3000. A closed or full bank is left unchanged.
void AddCoinByWinLevel() {
    if (!IsPiggyBankOpen()) return;
    PiggyBankData row = GetPiggyBankData();
    int coins = Prefs::NumberCointPiggyBankEvent();
    if (coins >= row.goldFull) return;
    coins = std::min(coins + row.goldAddd, row.goldFull);
    Prefs::NumberCointPiggyBankEvent(coins);
    MyLog::Log("[PIGGY BANK] NumberCointPiggyBankEvent: " + std::to_string(coins));
}

void EndEventPiggyBank() {
    MyLog::Log("End Event Piggy");
    CUtils::SetOpenEventPiggyBank(false);
    CUtils::SetFirstFullPiggyBank(false);
    ResetDays();
    for (IconPiggyBank* icon : IconPiggyBank::All()) icon->Hide();
    // This mark makes CheckOpenFirstPiggyBank return early, so the event does not open again at a
    // later level.
    Prefs::IsDonePiggy(true);
}

}  // namespace PiggyBank

// ------------------------------------------------------------------ icon

namespace {
// A static inside the function is created on first use, so the list exists whenever the first icon
// registers.
std::vector<eng::Handle<IconPiggyBank>>& Icons() {
    static std::vector<eng::Handle<IconPiggyBank>> icons;
    return icons;
}
}  // namespace

void IconPiggyBank::Awake() { Icons().push_back(eng::HandleOf(this)); }

void IconPiggyBank::OnDestroy() {
    auto& v = Icons();
    // Removes this icon and clears out handles that no longer point to anything.
    v.erase(std::remove_if(v.begin(), v.end(), [this](const auto& h) { return !h || h.get() == this; }), v.end());
}

// Builds a separate list, so an icon that unregisters while a caller is looping does not disturb
// the loop. The pointers are meant for immediate use, not for keeping.
std::vector<IconPiggyBank*> IconPiggyBank::All() {
    std::vector<IconPiggyBank*> out;
    for (auto& h : Icons())
        if (h && !h->destroyed()) out.push_back(h.get());
    return out;
}

// Maps coins to a fill between 0.07 and 0.96, leaving a full 1 to the callers' own full state. In
// the first bank 2400 gives 0.07, 2700 gives 300 / 600 * 0.89 + 0.07 = 0.515, and 3000 gives 0.96.
// Later banks use the row's own range, with a span of at least 1 to avoid dividing by zero.
float IconPiggyBank::Fill(int coins) {
    auto row = PiggyBank::GetPiggyBankData();
    bool first = CUtils::GetNumOpenPiggyBank() <= 0;
    int start = first ? 2400 : row.goldStart;
    int span = first ? 600 : std::max(1, row.goldFull - row.goldStart);
    return float(coins - start) / float(span) * 0.89f + 0.07f;
}

void IconPiggyBank::SetSlider(float value, float valueRotate) {
    if (sliderImg) sliderImg->fillAmount = value;
    if (pointRotate) {
        // The pointer turns by the same fraction as the fill, so 0.5 puts it at -180 degrees.
        pointRotate->localRotation = -360.f * valueRotate;
        pointRotate->SetActive(true);
    }
}

void IconPiggyBank::BindClick() {
    if (!piggyBankButton) return;
    // Both show methods bind again, and without clearing first a click would open the dialog
    // several times.
    piggyBankButton->onClick.Clear();
    piggyBankButton->onClick.Subscribe(lifetime(), [this] { ShowPiggyBankDialog(); });
}

void IconPiggyBank::Hide() { node()->SetActive(false); }

// Brings the icon in line with the stored state and reports whether it is visible. It stays hidden
// while the event is closed, or while a BTF item is in a level not yet won.
bool IconPiggyBank::CheckShow() {
    BindClick();
    bool keyInPlay = BTFEventController::Instance && BTFEventController::Instance->IsHasBtfInLevel &&
                     !(MainController::instance && MainController::instance->IsWin);
    if (!PiggyBank::IsPiggyBankOpen() || keyInPlay) {
        Hide();
        return false;
    }
    node()->SetActive(true);
    MyLog::Log("IconPiggyBank : Show");
    // Moves a later index back to the first row before the coins are recomputed from it.
    if (CUtils::GetNumOpenPiggyBank() > 0) CUtils::SetNumOpenPiggyBank(0);
    PiggyBank::UpdateCoinPiggyBank();
    int coins = Prefs::NumberCointPiggyBankEvent();
    Write(starText, std::to_string(coins));
    bool isFull = coins >= PiggyBank::GetPiggyBankData().goldFull;
    float fill = isFull ? 1.f : Fill(coins);
    SetSlider(fill, fill);
    Active(normal, !isFull);
    Active(full, isFull);
    return true;
}

// Plays the gain at the end of a level. The stored coins already include that gain, so the
// animation starts at coins minus goldAddd and runs up to coins. The callback is kept for
// AnimShowDone.
void IconPiggyBank::ShowByEndLevel(std::function<void()> callBack) {
    _animDoneAction = std::move(callBack);
    _hasEffectFull = false;
    node()->SetActive(true);
    MyLog::Log("IconPiggyBank : Show");
    auto row = PiggyBank::GetPiggyBankData();
    int coins = Prefs::NumberCointPiggyBankEvent();
    auto* win = WinVeskoDialog::instance.get();
    bool dialogAhead = win && win->HasShowDialogPiggyBank();
    bool justFull = dialogAhead && win->IsFirstShowFullPiggyBank();
    bool below = coins < row.goldFull;
    // A bank that has just become full still gets the filling animation when the win screen is
    // about to show the dialog; otherwise a full bank goes straight to its full look.
    if (below || justFull) {
        float from = Fill(coins - row.goldAddd);
        SetSlider(from, from);
        Write(starText, std::to_string(coins - row.goldAddd));
        if (animator) animator->SetTrigger("show_add");
        Active(normal, true);
        Active(full, false);
        // Makes AnimShowDone cross-fade to the full picture before it reports back.
        _hasEffectFull = dialogAhead;
        float to = Fill(coins);
        eng::Handle<IconPiggyBank> self = eng::HandleOf(this);
        if (auto* mono = MonoUtils::instance) {
            mono->ValueToByTime([self](float v) { if (self) self->SetSlider(v, v); }, from, to, 0.5f, nullptr, node());
            if (starText) mono->ChangeText(starText.get(), coins - row.goldAddd, coins, 0.5f, 0.5f);
        } else {
            // Without MonoUtils the final values are set directly, so the icon does not stay at
            // the earlier amount.
            SetSlider(to, to);
            Write(starText, std::to_string(coins));
        }
    } else {
        SetSlider(1, 1);
        Write(starText, std::to_string(coins));
        if (animator) animator->SetTrigger("show_full");
        CheckShow();
    }
    BindClick();
}

void IconPiggyBank::AnimShowDone() {
    if (_hasEffectFull) {
        AnimFull(_animDoneAction);
        return;
    }
    // Copied so that the delayed call keeps the callback it was given, even if the member is
    // replaced in the meantime.
    auto done = _animDoneAction;
    Invoke("AnimDone", 0.3f, [done] {
        if (done) done();
    });
}

void IconPiggyBank::AnimFull(std::function<void()> callBack) {
    Active(full, true);
    Active(normal, true);
    auto* fullImg = full ? full->GetComponent<eng::Image>() : nullptr;
    auto* normalImg = normal ? normal->GetComponent<eng::Image>() : nullptr;
    if (fullImg) {
        fullImg->color.a = 0;
        eng::Tweens::Fade(fullImg, 1.f, 0.3f);
    }
    if (normalImg) eng::Tweens::Fade(normalImg, 0.f, 0.3f);
    Invoke("AnimFull", 0.6f, [callBack] {
        if (callBack) callBack();
    });
}

void IconPiggyBank::ShowPiggyBankDialog() {
    // Opened from the win screen by a click, the dialog skips its intro and shows the current
    // amount at once.
    if (WinVeskoDialog::instance && ConfigController::instance) ConfigController::instance->IsShowIntroPiggyBank = false;
    ViewItem("button");
    if (DialogController::instance) DialogController::instance->ShowDialog(DialogType::piggyBankDialog, DialogShow::REPLACE_CURRENT);
}

// ------------------------------------------------------------------ dialog

void PiggyBankDialog::Start() {
    Dialog::Start();
    InitUI();
    InitGoldMoveCoin();
}

// Fills the dialog from the stored coins. For the intro it starts at zero with the buy button
// hidden, and PlayIntro brings both to their final state.
void PiggyBankDialog::InitUI() {
    Active(full, false);
    Active(isFullPiggy, false);
    auto row = PiggyBank::GetPiggyBankData();
    _start = 0, _middle = 2400, _end = row.goldFull;
    if (_sliderProgress) {
        _sliderProgress->minValue = 0;
        // The slider works on coins minus offset, so its maximum is reduced by the same amount and
        // a full bank lands exactly at the end.
        _sliderProgress->maxValue = float(row.goldFull) - offset;
    }
    Write(note1Text, "0");
    Write(note2Text, "2400");
    Write(note3Text, std::to_string(row.goldFull));
    int coins = Prefs::NumberCointPiggyBankEvent();
    bool intro = ConfigController::instance && ConfigController::instance->IsShowIntroPiggyBank &&
                 CUtils::GetNumOpenPiggyBank() == 0;
    float value = intro ? 0.f : float(coins) - offset;
    if (_sliderProgress) _sliderProgress->SetValue(value);
    Write(goldEarnText, intro ? "0" : std::to_string(coins));
    Active(buyButton, !intro);
    if (coins >= _end) {
        Active(full, true);
        Active(iconPigFull, true);
        Active(isFullPiggy, true);
        Write(goldEarnText, std::to_string(coins));
        Active(iconPig, false);
        Active(normalPiggy, false);
    } else {
        Active(normalPiggy, true);
        Active(iconPig, true);
        Active(iconPigFull, false);
    }
    Active(tick1, value >= float(_start));
    // The offset cancels out for the second mark outside the intro, so it lights up from 2400
    // stored coins.
    Active(tick2, value >= float(_middle) - offset);
    if (CUtils::GetNumOpenPiggyBank() > 0 && note2Text) note2Text->node()->SetActive(false);
    // Waiting for the opening to finish keeps the filling from running while the dialog is still
    // appearing.
    if (intro) onDialogCompleteShowing.Subscribe(lifetime(), [this] { PlayIntro(); });
}

void PiggyBankDialog::PlayIntro() {
    // Checked again because the dialog may have been closed between subscribing and this call.
    if (isClose || !ConfigController::instance || !ConfigController::instance->IsShowIntroPiggyBank) return;
    if (animPiggyBank) animPiggyBank->SetTrigger("intro");
    auto* buyAnim = buyButton ? buyButton->GetComponent<eng::Animator>() : nullptr;
    // The button's own animator is off while its scale is tweened from 0 to 1, so the two do not
    // compete for the same value; it is turned on again when the tween ends.
    if (buyAnim) buyAnim->SetEnabled(false);
    ChangeSlider(1.f, [this] {
        if (_sliderProgress) Active(tick2, _sliderProgress->value() >= float(_middle) - offset);
        if (!buyButton) return;
        buyButton->localScale = {0, 0, 1};
        Active(buyButton, true);
        if (isClose) return;
        eng::Handle<eng::Node> b = buyButton;
        eng::Tweens::Scale(buyButton.get(), 1.f, 0.3f).OnComplete([b] {
            if (auto* a = b ? b->GetComponent<eng::Animator>() : nullptr) a->SetEnabled(true);
        });
    });
}

// After the delay, runs the slider from 0 to the stored coins in half a second. The target is read
// before the wait, so coins added meanwhile are not shown. If the dialog is closed or gone when
// the delay ends, callBack is not called.
void PiggyBankDialog::ChangeSlider(float delay, std::function<void()> callBack) {
    float target = float(Prefs::NumberCointPiggyBankEvent()) - offset;
    eng::Handle<PiggyBankDialog> self = eng::HandleOf(this);
    Invoke("ChangeSlider", delay, [self, target, callBack] {
        if (!self || self->isClose) return;
        eng::Tweens::Float(eng::TargetOf(self.get()), [] { return 0.f; },
                           [self](float v) {
                               if (!self) return;
                               if (self->_sliderProgress) self->_sliderProgress->SetValue(std::round(v));
                               // The label ends at 1800 + coins - offset, so this number and
                               // offset have to be changed together for it to finish on the stored
                               // amount.
                               Write(self->goldEarnText, std::to_string(int(std::round(1800 + v))));
                           },
                           target, 0.5f)
            .OnComplete([self, callBack] {
                // callBack captures the dialog itself, so it may run only while the handle is
                // still valid.
                if (self && callBack) callBack();
            });
    });
}

void PiggyBankDialog::InitGoldMoveCoin() {
    if (auto* p = Purchaser::instance) p->posMoveGold = posMoveGold ? posMoveGold : node()->handle();
}

void PiggyBankDialog::ClickBuyProduct(bool isSale) {
    if (Sound::instance) Sound::instance->PlayButton();
    if (auto* p = Purchaser::instance) p->ClickBuyProduct(PlacementIAP::PIGGY_BANK_IN_DIALOG, isSale, false);
}

void PiggyBankDialog::ShowToastConnectInterNet() {
    std::string text = DataMultiLanguage::Get("iap_text_check_internet", LanguageControl::CurrentId());
    if (Toast::instance) Toast::instance->ShowMessage(text, 1.5f);
}

void PiggyBankDialog::Close() {
    // Set before the base class closes, so that delayed intro steps see it and stop. Clearing the
    // intro flag below makes the next opening show the coins directly.
    isClose = true;
    Dialog::Close();
    if (ConfigController::instance) ConfigController::instance->IsShowIntroPiggyBank = false;
}
