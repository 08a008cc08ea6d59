/*
 * Runs the VIP dialogs: the daily coin reward and its second-chance claim, the benefits overview
 * and the music picker. Both reward dialogs pay through PayCoins, which marks the day as
 * collected, credits the coins and calls back when the flight is over, and that callback closes
 * the dialog. In the picker a row stores its track index in Prefs, switches music on or off
 * through the dialog's music button and then asks Music to play.
 */
#include "shop/VipBenefits.h"

#include <functional>

#include "engine/ui/Selectable.h"
#include "engine/ui/Text.h"
#include "foundation/Const.h"
#include "foundation/CurrencyController.h"
#include "foundation/DialogController.h"
#include "foundation/MonoUtils.h"
#include "foundation/MyButton.h"
#include "foundation/Music.h"
#include "foundation/Prefs.h"
#include "foundation/Sound.h"
#include "online/AdsController.h"
#include "shell/DialogControllerNew.h"
#include "modes/SelectLevelVipPuzzleController.h"
#include "shop/Purchaser.h"
#include "shop/ShopScreens.h"
#include "shop/VipMusicDialog.h"
#include "shop/VipRewardReClaimDialog.h"

namespace {
// Replaces each "{0}", so "{0} coins" with 5 becomes "5 coins". The search ends because the digits
// put in never form a new placeholder.
std::string Format(const std::string& templ, int value) {
    std::string s = templ;
    for (size_t at = s.find("{0}"); at != std::string::npos; at = s.find("{0}", at)) s.replace(at, 3, std::to_string(value));
    return s;
}
// The label's own text is the template and is overwritten, so a second call finds no placeholder
// and leaves the first number standing.
void FormatText(const eng::Handle<eng::Text>& text, int value) {
    if (auto* t = text.get()) t->text = Format(t->text, value);
}
// On the VIP level-select screen its back button gives way to the dialog (its shop button the opposite).
void VipSelectBack(bool shown) {
    auto* select = SelectLevelVipPuzzleController::Instance();
    if (!select) return;
    if (auto* back = select->backBtn.get()) back->SetActive(shown);
    if (auto* shop = select->shopBtn.get()) shop->SetActive(!shown);
}
}  // namespace

// --- Daily reward ---

void VipRewardDialogBase::Start() {
    Dialog::Start();
    if (auto* t = goldText.get()) t->text = "x" + std::to_string(VIP_DAILY_COINS);
    FormatText(message, VIP_DAILY_COINS);
    onDialogCompleteShowing.Subscribe(lifetime(), [] {
        if (MonoUtils::instance) MonoUtils::instance->SetIndicatorGold_PlayerUp(false, nullptr);
    });
}

// The button goes off first, which is what the claim methods check to refuse a second payment. The
// callback must hold a function, because without MonoUtils it is called directly, right after the
// credit.
void VipRewardDialogBase::PayCoins(std::function<void()> landed) {
    if (auto* b = claimButton.get()) b->interactable = false;
    if (Purchaser::instance) Purchaser::instance->SubscriptionCollectDone();
    ShopScreens::RefreshPlayCounters();
    eng::Vec3 from = posMoveGold ? posMoveGold->position() : node()->position();
    // Stored with the collected day, before the coins fly (the flight only shows them).
    bool fly = MonoUtils::instance != nullptr;
    CurrencyController::CreditBalance(VIP_DAILY_COINS, VirtualCurrencyFrom::PURCHASE, VirtualCurrencyValueType::IAP, "", !fly);
    if (fly)
        MonoUtils::instance->MoveGoldAndUpdateUI(from, VIP_DAILY_COINS, std::move(landed), true, VirtualCurrencyFrom::PURCHASE,
                                                 VirtualCurrencyValueType::IAP, "", true, false);
    else
        landed();
}

void VipRewardDialog::Start() {
    VipRewardDialogBase::Start();
    if (auto* b = claimButton.get()) {
        b->onClick.Clear();
        b->onClick.Subscribe(lifetime(), [this] { ClaimClick(); });
    }
}

void VipRewardDialog::ClaimClick() {
    // Cleared first, so that no dialog chain offers the reward again.
    if (DialogControllerNew::instance) DialogControllerNew::instance->HasColectVipReward(false);
    if (claimButton && !claimButton->interactable) return;
    if (auto* b = claimButton.get()) b->interactable = false;
    if (AdsController::instance) AdsController::instance->HideBanner();
    VipSelectBack(false);
    // The dialog may be gone before the coins land, so it is closed through a handle. The back
    // button is restored outside that check; otherwise the level-select screen could be left
    // without it.
    eng::Handle<VipRewardDialog> self(this);
    PayCoins([self] {
        VipSelectBack(true);
        if (auto* d = self.get()) d->Close();
    });
}

void VipRewardReClaimDialog::Claim() {
    // Counts every call, including those refused below because the button is already off.
    ++claims;
    if (claimButton && !claimButton->interactable) return;
    eng::Handle<VipRewardReClaimDialog> self(this);
    PayCoins([self] {
        if (auto* d = self.get()) d->Close();
    });
}

// --- Overview ---

void VipBenefit::Start() {
    Dialog::Start();
    if (vipMember) vipMember->SetActive(true);
    FormatText(goldText, VIP_DAILY_COINS);
    FormatText(spinText, Const::NUM_SPIN_VIP);
}

// --- Music picker ---

void VipMusicDialog::Start() {
    Dialog::Start();
    Init();
    // The list scrolls freely; this engine's scroll views have no stepped scrollbar.
}

void VipMusicDialog::Init() {
    // All rows are hidden first, so rows beyond the number of tracks stay hidden. The loop below
    // stops at the shorter of the two lists, so tracks without a row are left out.
    for (auto& entry : itemVipMusics)
        if (auto* item = entry.item.get()) item->node()->SetActive(false);
    const auto& names = Music::instance ? Music::instance->nameMusicVip : Music::TrackNames();
    for (size_t i = 0; i < names.size() && i < itemVipMusics.size(); ++i) {
        auto* item = itemVipMusics[i].item.get();
        if (!item) continue;
        item->node()->SetActive(true);
        item->Init(int(i), Music::ShownName(i, names[i]), groupMusic.get());
    }
}

bool VipMusicDialog::IsHaveSelectedMusic() const {
    for (const auto& entry : itemVipMusics)
        if (entry.toggleButtonSelect && entry.toggleButtonSelect->isOn()) return true;
    return false;
}

void VipMusicDialog::Close() {
    Dialog::Close();
    if (Music::instance) Music::instance->CleanMemoryAudioClip();
}

void ItemVipMusic::Init(int id, const std::string& nameText, eng::ToggleGroup* group) {
    IndexItem = id;
    if (auto* t = textNameMusic.get()) t->text = nameText;
    if (objectToggleButton) objectToggleButton->SetActive(true);
    auto* toggle = toggleButtonSelect.get();
    if (!toggle) return;
    // Init can run again on the same row; dropping the old subscription keeps one tap from being
    // handled twice.
    toggle->onValueChanged.Unsubscribe(toggleToken_);
    // Set silently, so that building the list doesn't count as a choice and neither stores an
    // index nor starts music.
    toggle->SetIsOnWithoutNotify(id == Prefs::IndexMusicItemVipSelected());
    toggleToken_ = toggle->onValueChanged.Subscribe(lifetime(), [this](bool on) { OnToggleClick(on); });
    toggle->SetGroup(group);
}

void ItemVipMusic::OnToggleClick(bool isOn) {
    Prefs::IndexMusicItemVipSelected(IndexItem);
    auto* picker = DialogController::instance ? DialogController::instance->GetCurrentAs<VipMusicDialog>() : nullptr;
    if (picker) {
        if (auto* button = picker->musicToggle.get()) {
            // The button is first put into the opposite state, so the click ends in the wanted one
            // whatever it was before. Music goes off only when no row is selected any more, not
            // merely because this row was switched off.
            if (isOn) {
                button->IsOn(false);
                button->OnButtonClick();  // switches music on
            }
            if (!picker->IsHaveSelectedMusic()) {
                button->IsOn(true);
                button->OnButtonClick();  // switches music off
            }
        }
    }
    if (Sound::instance) Sound::instance->PlayButton();
    if (Music::instance) Music::instance->PlayVipMussic();
}
