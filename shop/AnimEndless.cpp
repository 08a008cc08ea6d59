/*
 * Shows a set of rewards on an overlay and pays them out on one tap. Init binds the widgets by
 * node name, stores the rewards in parallel lists and places their pictures in rows. Claim walks
 * the same lists, credits each reward, starts the icon flights, and closes the overlay after a
 * delay. A slot number ties the steps together: it picks the picture, the amount text and the
 * balance to raise.
 */
#include "shop/AnimEndless.h"

#include "engine/ui/Selectable.h"
#include "engine/ui/Text.h"
#include "foundation/CurrencyController.h"
#include "foundation/MonoUtils.h"
#include "foundation/MyLog.h"
#include "foundation/Prefs.h"
#include "foundation/Timer.h"
#include "online/FirebaseAnalyticsController.h"
#include "shell/DialogControllerNew.h"

// Acorn variants share the slot of their plain reward, so both show the same picture and raise the
// same balance. A type without a slot gives -1, which callers must check before indexing.
int AnimEndless::SlotOf(TypeReward type) {
    switch (type) {
        case TypeReward::HINT:
        case TypeReward::HINT_ACORN: return 0;
        case TypeReward::GOLD: return 1;
        case TypeReward::PICK_UP:
        case TypeReward::PICK_UP_ACORN: return 2;
        case TypeReward::FLASH:
        case TypeReward::FLASH_ACORN: return 3;
        case TypeReward::BEE: return 4;
        case TypeReward::SPIN: return 5;
        default: return -1;
    }
}

void AnimEndless::BindWidgets() {
    eng::Node* root = node();
    eng::Node* c = root->Find("Content");
    content = c ? c->handle() : eng::Handle<eng::Node>();
    if (!c) return;
    lstParents.clear();
    // Rows are numbered from 0 without gaps; the search stops at the first missing name.
    for (int k = 0; eng::Node* row = c->Find("Row" + std::to_string(k)); ++k) lstParents.push_back(row->handle());
    // Sized to SLOTS up front so that a missing picture leaves an empty handle and the other slots
    // keep their index.
    lstGifts.assign(SLOTS, {});
    lstTxtGoldReward.assign(SLOTS, {});
    for (int slot = 0; slot < SLOTS; ++slot)
        if (eng::Node* gift = c->FindDeep("Gift" + std::to_string(slot))) {
            lstGifts[size_t(slot)] = gift->handle();
            if (eng::Node* amount = gift->Find("Amount"))
                lstTxtGoldReward[size_t(slot)] = eng::HandleOf(amount->GetComponent<eng::Text>());
        }
    if (eng::Node* claim = c->Find("Claim")) {
        btnClaim = eng::HandleOf(claim->GetComponent<eng::Button>());
        if (auto* b = btnClaim.get()) {
            // Init binds again on each call; without clearing, one tap would run Claim several
            // times.
            b->onClick.Clear();
            b->onClick.Subscribe(lifetime(), [this] { Claim(); });
        }
    }
}

void AnimEndless::Init(std::vector<TypeReward> rewards, std::vector<int> amounts) {
    BindWidgets();
    _indexsReward.clear();
    typeRewards.clear();
    golds.clear();
    // The three lists stay index-aligned, because Claim reads them by the same k. A reward without
    // a matching amount gets 0.
    for (size_t k = 0; k < rewards.size(); ++k) {
        _indexsReward.push_back(SlotOf(rewards[k]));
        typeRewards.push_back(rewards[k]);
        golds.push_back(k < amounts.size() ? amounts[k] : 0);
    }
    for (size_t k = 0; k < typeRewards.size(); ++k) {
        int slot = _indexsReward[k];
        // Two rewards share a row: k 0 and 1 go to Row0, 2 and 3 to Row1, so five rewards need
        // three rows.
        size_t row = k / 2;
        eng::Node* parent = row < lstParents.size() ? lstParents[row].get() : nullptr;
        eng::Node* gift = slot >= 0 && size_t(slot) < lstGifts.size() ? lstGifts[size_t(slot)].get() : nullptr;
        if (!parent || !gift) {
            MyLog::LogError("[EndlessReward] no row or picture for reward " + std::to_string(k));
            // The skipped reward stays in the lists, so one that has a slot but no picture is
            // still credited by Claim.
            continue;
        }
        parent->SetActive(true);
        gift->SetActive(true);
        gift->SetParent(parent, false);
        gift->localScale = {scaleItems[0], scaleItems[1], scaleItems[2]};
        if (auto* t = lstTxtGoldReward[size_t(slot)].get()) t->text = std::to_string(golds[k]);
    }
    Timer::Schedule(this, 0.1f, [this] {
        if (content) content->SetActive(true);
    });
}

void AnimEndless::Claim() {
    auto* b = btnClaim.get();
    if (b && !b->interactable) return;
    // Locked before anything is paid, so a second tap returns above instead of paying again.
    if (b) b->interactable = false;
    auto* utils = MonoUtils::instance;
    for (size_t k = 0; k < typeRewards.size(); ++k) {
        int slot = _indexsReward[k];
        int amount = golds[k];
        eng::Node* gift = slot >= 0 && size_t(slot) < lstGifts.size() ? lstGifts[size_t(slot)].get() : nullptr;
        // Icons fly from the reward's picture, or from the overlay's own position when there is
        // none.
        eng::Vec3 from = gift ? gift->position() : node()->position();
        // Gold goes through the currency controller and leaves the loop early, so slot 1 does not
        // reach the switch below. The balance is credited even when there is no MonoUtils to
        // animate it.
        if (typeRewards[k] == TypeReward::GOLD) {
            // Paid at the tap; the flight only shows the coins arriving.
            CurrencyController::CreditBalance(amount, VirtualCurrencyFrom::AD_FOR_BONUS_GIFT,
                                              VirtualCurrencyValueType::REWARDED_AD, "", !utils);
            if (utils) {
                utils->SetIndicatorGold_PlayerUp(false, nullptr);
                utils->MoveGoldAndUpdateUI(from, amount, nullptr, true, VirtualCurrencyFrom::AD_FOR_BONUS_GIFT,
                                           VirtualCurrencyValueType::REWARDED_AD, "", true, false);
            }
            continue;
        }
        ItemFly icon = ItemFly::HINT;
        VirtualCurrencyNameType kind = VirtualCurrencyNameType::HINT;
        // Slot 0 keeps the HINT icon and kind set above; the other cases replace both. The default
        // skips a reward without a slot entirely, with no flight and no analytics event.
        switch (slot) {
            case 0: Prefs::numHint(Prefs::numHint() + amount); break;
            case 2: icon = ItemFly::PICKUP, kind = VirtualCurrencyNameType::PICK_UP, Prefs::numPickUp(Prefs::numPickUp() + amount); break;
            case 3: icon = ItemFly::MAGIC_WAND, kind = VirtualCurrencyNameType::FLASH, Prefs::numPowUp(Prefs::numPowUp() + amount); break;
            case 4: icon = ItemFly::BEE, kind = VirtualCurrencyNameType::BEE, CurrencyController::SetBee(CurrencyController::GetBee() + amount); break;
            case 5: icon = ItemFly::SPIN, kind = VirtualCurrencyNameType::SPIN, Prefs::NumLuckySpin(Prefs::NumLuckySpin() + amount); break;
            default: continue;
        }
        if (utils)
            utils->MoveGolds(icon, from, nullptr, 300, true, VirtualCurrencyFrom::AD_FOR_BONUS_GIFT,
                             VirtualCurrencyValueType::REWARDED_AD);
        if (auto* analytics = FirebaseAnalyticsController::instance)
            analytics->EarnVirtualCurrency(kind, amount, VirtualCurrencyFrom::AD_FOR_BONUS_GIFT,
                                           FirebaseAnalyticsController::GetCurrentPuzzleName(),
                                           FirebaseAnalyticsController::GetCurrentLevelName(), "");
    }
    // The delayed step checks a handle, since the overlay may be gone by the time it fires.
    eng::Handle<AnimEndless> self(this);
    // The 1.5 second wait leaves the flights time to show. The dialog controller then closes the
    // overlay and receives the callback; without a controller the callback is run directly.
    Timer::Schedule(this, 1.5f, [self] {
        auto* overlay = self.get();
        if (!overlay) return;
        if (DialogControllerNew::instance)
            DialogControllerNew::instance->CloseEndLessReward(overlay->node(), overlay->currentDialog.get(), overlay->callback);
        else if (overlay->callback)
            overlay->callback();
    });
}
