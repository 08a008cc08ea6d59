/*
 * Runs one reward box from filling to payout. Filling turns a reward id into a kind, a label and
 * an amount. A claim then stores the money or item at once, while the opening animation later
 * raises the event that flies the icons and hands control back to the dialog. The daily-claimed
 * preference decides whether a claim counts as free or as a video reward, so it must be read
 * before it is set. Visual steps stop when the owning dialog is no longer the current one, but
 * payment does not depend on that.
 */
#include "modes/daily/DayElementV2.h"

#include "engine/anim/Animator.h"
#include "engine/tween/NodeTweens.h"
#include "engine/ui/CanvasGroup.h"
#include "engine/ui/Selectable.h"
#include "engine/ui/Text.h"
#include "foundation/CurrencyController.h"
#include "foundation/CPlayerPrefs.h"
#include "foundation/DialogController.h"
#include "foundation/Prefs.h"
#include "foundation/Sound.h"
#include "modes/DailyRewardDialogV2.h"
#include "modes/daily/DailyPay.h"
#include "online/BonusGiftDialog.h"
#include "shell/DialogControllerNew.h"

namespace {
// Moves visibility and input together: a group hidden with live false also stops blocking
// raycasts, so it can't swallow taps meant for what lies beneath.
void SetGroup(eng::CanvasGroup* g, float alpha, bool live) {
    if (!g) return;
    g->alpha = alpha;
    g->interactable = live;
    g->blocksRaycasts = live;
}
void SetTappable(eng::Button* b, bool on) {
    if (b) b->interactable = on;
}
// Shows one icon and hides the rest. An index beyond the list hides them all.
void ShowIcon(std::vector<eng::Handle<eng::Node>>& icons, int index) {
    for (int i = 0; i < int(icons.size()); ++i)
        if (auto* n = icons[size_t(i)].get()) n->SetActive(i == index);
}
}  // namespace

// The result doubles as an index into the icon lists, so enum order and list order must match: id
// 5 gives POWUP, which is 3, and Fill shows the fourth icon.
DayElementV2::ItemKind DayElementV2::InitTypeItem(int id) {
    switch (id) {
        case 3: return ItemKind::HINT;
        case 4: return ItemKind::PICKUP;
        case 5: return ItemKind::POWUP;
        case 6:
        case 7: return ItemKind::BEE;
        default: return ItemKind::GOLD;
    }
}

// False also when the controller or the dialog handle is empty, so callers can use dialog
// afterwards without another check.
bool DayElementV2::DialogIsCurrent() const {
    auto* dc = DialogController::instance;
    return dc && dialog && dc->current.get() == static_cast<Dialog*>(dialog.get());
}

// gold_ receives the amount for items as well as coins; PayReward passes it on as the item count.
// The fly value is not kept, since ItemOf picks the icon from the kind.
void DayElementV2::Fill(int id) {
    id_ = id;
    acornTypeItem = InitTypeItem(id);
    for (auto* list : {&itemShows, &itemShowsFinal, &itemShowReward}) ShowIcon(*list, int(acornTypeItem));
    isClaimed_ = false;
    std::string text;
    ItemFly fly = ItemFly::COIN;
    gold_ = 0;
    if (auto* day = DialogControllerNew::instance)
        day->ChangeItemToTextAndValue(id, text, gold_, fly);
    else
        BonusGiftDialog::ChangeItemToTextAndValue(id, text, gold_, fly);
    if (auto* t = textGoldEarn.get()) t->text = text;
    if (auto* t = textGoldShow.get()) t->text = text;
    SetGroup(topBox.get(), 1, true);
    SetGroup(bottomBox.get(), 1, true);
}

// Sets up the closed state in which only the claim button responds.
void DayElementV2::Init(int id) {
    Fill(id);
    SetGroup(adsBtnGroup.get(), 0, false);
    SetTappable(btnAds.get(), false);
    if (auto* g = btnCanvasGoldShow.get()) g->alpha = 0;
    SetTappable(btnClaim.get(), true);
}

// Refills the box with the next reward and swaps the buttons: the video button is live and the
// claim button is off.
void DayElementV2::InitWhenClaimRewardNewDay() {
    Fill(DailyRewardDialogV2::NextRewardId());
    SetGroup(adsBtnGroup.get(), 1, true);
    SetTappable(btnAds.get(), true);
    SetTappable(btnClaim.get(), false);
    if (DialogIsCurrent())
        if (auto* m = dialog->message.get()) m->node()->SetActive(false);
}

void DayElementV2::Claim() {
    // Must be read before the flag is set below, because PayReward and the later flight both take
    // their source from it. A flag still false makes this claim DAILY_GIFT and FREE; true makes it
    // AD_FOR_DAILY_GIFT and REWARDED_AD.
    _isClaimFree = !Prefs::isClaimDailyReward();
    {
        // The box's goods and its claim reach the disk in one save; the opening animation and the
        // flight that follow only show them, so a kill in between loses nothing and pays nothing twice.
        CPlayerPrefs::HeldSaves held;
        Prefs::isClaimDailyReward(true);
        PayReward();
    }
    CPlayerPrefs::Save();
    SetGroup(adsBtnGroup.get(), 0, false);
    SetTappable(btnAds.get(), false);
    // The reward is already stored here, so leaving early skips only the show.
    if (!DialogIsCurrent()) return;
    DailyRewardDialogV2* d = dialog.get();
    // Locks the whole row, not just this box, so no second claim can start while this one is
    // opening. Closing stays barred until the callback in EventMoveGold allows it again.
    for (auto& h : d->dayElementV2s)
        if (auto* box = h.get()) {
            SetGroup(box->adsBtnGroup.get(), 0, false);
            SetTappable(box->btnAds.get(), false);
            SetTappable(box->btnClaim.get(), false);
        }
    d->allowClose = false;
    if (auto* day = DialogControllerNew::instance) day->CollectDailyEvent();
    auto* a = animator.get();
    if (!a) {
        // A box without its opening clip still pays.
        EventMoveGold();
        return;
    }
    a->SetEnabled(true);
    a->SetTrigger(triggerEventString);
    if (Sound::instance) Sound::instance->Play(Sound::Others::OpenGift, 1.f);
    if (!DailyRewardDialogV2::CapAllows())
        if (auto* day = DialogControllerNew::instance) day->DeactivateButtonBonusGift();
}

void DayElementV2::EventMoveGold() {
    if (!DialogIsCurrent()) return;
    if (auto* g = topBox.get()) g->alpha = .5f;
    if (auto* g = bottomBox.get()) g->alpha = .5f;
    // The flight may end after this box is gone, so the callback holds a handle and checks it
    // instead of capturing this.
    eng::Handle<DayElementV2> self(this);
    AddRewardByTypeItem([self] {
        auto* box = self.get();
        if (!box) return;
        // Set before the dialog is called, so that IsClaimed() is already true for anything the
        // dialog does in response.
        box->isClaimed_ = true;
        if (auto* d = box->dialog.get()) {
            d->ShowAdsButtonWhenClickOpenItem();
            d->allowClose = true;
            d->CheckCloseDialogClaim();
        }
    });
}

void DayElementV2::PayReward() {
    VirtualCurrencyFrom from = _isClaimFree ? VirtualCurrencyFrom::DAILY_GIFT : VirtualCurrencyFrom::AD_FOR_DAILY_GIFT;
    VirtualCurrencyValueType type = _isClaimFree ? VirtualCurrencyValueType::FREE : VirtualCurrencyValueType::REWARDED_AD;
    if (acornTypeItem == ItemKind::GOLD) {
        CurrencyController::CreditBalance(gold_, from, type, "", false);
        return;
    }
    CurrencyController::SetItems(ItemOf(acornTypeItem).first, gold_, from, type);
}

// GOLD would fall into the default and come out as a bee, so callers must handle gold before
// calling this.
std::pair<VirtualCurrencyNameType, ItemFly> DayElementV2::ItemOf(ItemKind kind) {
    switch (kind) {
        case ItemKind::HINT: return {VirtualCurrencyNameType::HINT, ItemFly::HINT};
        case ItemKind::PICKUP: return {VirtualCurrencyNameType::PICK_UP, ItemFly::PICKUP};
        case ItemKind::POWUP: return {VirtualCurrencyNameType::FLASH, ItemFly::MAGIC_WAND};
        default: return {VirtualCurrencyNameType::BEE, ItemFly::BEE};
    }
}

// Returns without calling done when the dialog is not current.
void DayElementV2::AddRewardByTypeItem(std::function<void()> done) {
    if (!DialogIsCurrent()) return;
    VirtualCurrencyFrom from = _isClaimFree ? VirtualCurrencyFrom::DAILY_GIFT : VirtualCurrencyFrom::AD_FOR_DAILY_GIFT;
    VirtualCurrencyValueType type = _isClaimFree ? VirtualCurrencyValueType::FREE : VirtualCurrencyValueType::REWARDED_AD;
    eng::Vec3 pos = posMoveGold ? posMoveGold->position() : node()->position();
    // Paid at the claim (PayReward): only the flight is left.
    if (acornTypeItem == ItemKind::GOLD) {
        DailyPay::FlyCreditedCoins(pos, gold_, false, std::move(done));
        return;
    }
    DailyPay::FlyItems(ItemOf(acornTypeItem).second, pos, from, type, std::move(done));
}

// Settles an unopened box after another was claimed: if the cap allows, it fades in the video
// button, otherwise the box folds away.
void DayElementV2::ShowAdsBtn() {
    if (!DialogIsCurrent()) return;
    if (DailyRewardDialogV2::CapAllows()) {
        auto* g = adsBtnGroup.get();
        eng::Handle<DayElementV2> self(this);
        auto live = [self] {
            auto* box = self.get();
            if (!box) return;
            SetGroup(box->adsBtnGroup.get(), 1, true);
            SetTappable(box->btnAds.get(), true);
            if (auto* d = box->dialog.get()) d->IsClaimNewDay(true);
            // With the flag set, the next Claim() on the box is booked as a video reward.
            Prefs::isClaimDailyReward(true);
        };
        // The button becomes tappable only once the half-second fade has finished; without a group
        // to fade, the same step runs at once.
        if (g) {
            g->alpha = 0;
            eng::Tweens::Fade(g, 1.f, .5f).OnComplete(live);
        } else {
            live();
        }
        return;
    }
    // An animator left running could overwrite the alpha and scale that the tweens below change.
    if (auto* a = animator.get()) a->SetEnabled(false);
    for (auto* g : {topBox.get(), bottomBox.get()})
        if (g) eng::Tweens::Fade(g, 0.f, 1.f);
    eng::Handle<eng::Node> n = node()->handle();
    // Squeezes the width to zero over one second, then deactivates the node. The handle covers a
    // node destroyed in the meantime.
    eng::Tweens::Scale(node(), eng::Vec3{0, 1, 1}, 1.f).OnComplete([n] {
        if (auto* p = n.get()) p->SetActive(false);
    });
}
