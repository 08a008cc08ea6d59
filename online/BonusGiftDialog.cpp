/*
 * Runs the bonus gift a player gets for watching a video, from the draw to the payment.
 * OpenRewardClaim draws a gift id, records it as an owed grant and swaps the box for the claim
 * panel; OpenGift shows the gift and, after a delay, Grant pays it. Once the reward has landed,
 * HandleReWatchButton either offers another video or turns the button into a closing one.
 * ChangeItemToTextAndValue gives the gift's meaning to both the owing and the paying step, so they
 * agree on it. Delayed steps mostly hold a handle, since the dialog may be gone when they run.
 */
#include "online/BonusGiftDialog.h"

#include <algorithm>

#include "engine/Random.h"
#include "engine/anim/Animator.h"
#include "engine/tween/NodeTweens.h"
#include "engine/tween/Tweens.h"
#include "engine/ui/Selectable.h"
#include "engine/ui/Text.h"
#include "foundation/CurrencyController.h"
#include "foundation/OwedGrants.h"
#include "foundation/Prefs.h"
#include "foundation/Timer.h"
#include "level/MainController.h"
#include "online/AdsController.h"
#include "online/FirebaseAnalyticsController.h"
#include "online/RewardedButton.h"
#include "shell/DialogControllerNew.h"
#include "foundation/UiKit.h"

namespace {
// The bag and its position are shared by all dialogs in the process and are not saved, so a new
// start begins a new bag.
std::vector<int> g_bag;
int g_draws = 0;

void SetAll(std::vector<eng::Handle<eng::Node>>& items, bool on) {
    for (auto& h : items)
        if (auto* n = h.get()) n->SetActive(on);
}

// Gives null for a null or childless node, which callers use to skip the panel animation.
eng::Node* FirstChild(eng::Node* n) { return n && !n->children().empty() ? n->children().front().get() : nullptr; }

// Only reports the gain to analytics; the caller must have changed the stored amount itself. Coins
// do not pass through here.
void Earn(VirtualCurrencyNameType type, int amount) {
    if (auto* fa = FirebaseAnalyticsController::instance)
        fa->EarnVirtualCurrency(type, amount, VirtualCurrencyFrom::AD_FOR_BONUS_GIFT,
                                FirebaseAnalyticsController::GetCurrentPuzzleName(),
                                FirebaseAnalyticsController::GetCurrentLevelName(), "");
}
}  // namespace

void BonusGiftDialog::ResetGiftBag() {
    g_bag.clear();
    g_draws = 0;
}

int BonusGiftDialog::GetRandomItemReward() {
    // A new bag is made on the first draw, after 100 draws, or if the bag is not full-sized, which
    // keeps the index below within 0 to 99.
    if (g_draws == 0 || g_draws >= 100 || g_bag.size() != 100) {
        // How many times each id occurs in the bag. The counts must add up to 100, or the size
        // test above would rebuild the bag on each draw. Over one full bag id 7 comes up exactly 4
        // times, whatever the shuffle.
        static constexpr int counts[] = {10, 20, 20, 20, 9, 8, 9, 4};
        g_bag.clear();
        for (int id = 0; id < 8; ++id) g_bag.insert(g_bag.end(), size_t(counts[id]), id);
        for (int pass = 0; pass < 2; ++pass)
            for (size_t i = g_bag.size() - 1; i > 0; --i)
                std::swap(g_bag[i], g_bag[size_t(eng::Random::Range(0, int(i) + 1))]);
        g_draws = 0;
    }
    return g_bag[size_t(g_draws++)];
}

// Ids 0 to 2 are coins and 3 to 7 are items, looked up at id - 3. Id 6, for example, gives "x2",
// an amount of 2 and BEE. An id out of range falls back to 40 coins.
void BonusGiftDialog::ChangeItemToTextAndValue(int id, std::string& text, int& amount, ItemFly& kind) {
    static constexpr int amounts[] = {40, 50, 80, 1, 1, 1, 2, 4};
    amount = id >= 0 && id < 8 ? amounts[id] : amounts[0];
    text = "x" + std::to_string(amount);
    static constexpr ItemFly kinds[] = {ItemFly::HINT, ItemFly::PICKUP, ItemFly::MAGIC_WAND, ItemFly::BEE, ItemFly::BEE};
    kind = id >= 3 && id <= 7 ? kinds[id - 3] : ItemFly::COIN;
}

void BonusGiftDialog::Start() {
    Dialog::Start();
    if (MonoUtils::instance) MonoUtils::instance->SetIndicatorGold_PlayerUp();
}

void BonusGiftDialog::OnDestroy() {
    if (MonoUtils::instance) MonoUtils::instance->SetIndicatorGold_PlayerDown();
    // The box and the panel's first child carry the scale tweens begun by Close, OpenRewardClaim
    // and CloseRewardClaim.
    for (auto* n : {content.get(), rewardClaim.get(), FirstChild(rewardClaim.get())})
        if (n) eng::Tweens::KillTweensOf(n);
}

void BonusGiftDialog::Close() {
    // A second call during the 0.25 second shrink would otherwise start the closing again.
    if (closing_) return;
    closing_ = true;
    if (auto* a = giftAnimator.get()) a->SetEnabled(false);
    eng::Handle<BonusGiftDialog> self(this);
    auto done = [self] {
        if (auto* d = self.get()) {
            if (auto* a = d->giftAnimator.get()) a->SetEnabled(true);
            if (MonoUtils::instance) MonoUtils::instance->SetIndicatorGold_PlayerDown();
            d->Dialog::Close();
        }
    };
    // After the claim panel has opened the box is inactive, so closing from there finishes at once
    // without a shrink.
    if (auto* box = content.get(); box && box->activeInHierarchy())
        eng::Tweens::Scale(box, 0.f, 0.25f).SetEase(eng::Ease::InBack).OnComplete(done);
    else
        done();
}

// These groups must match the kinds in ChangeItemToTextAndValue, or the icon would differ from
// what is paid.
void BonusGiftDialog::ShowGiftIcons(int id) {
    if (id <= 2) SetAll(coinItem, true);
    else if (id == 3) SetAll(hintItem, true);
    else if (id == 4) SetAll(pickUpItem, true);
    else if (id == 5) SetAll(powUpItem, true);
    else SetAll(beeItem, true);
}

void BonusGiftDialog::OpenRewardClaim() {
    // The video is watched: its gift is drawn now and owed until its flight pays it, so a kill
    // while the box opens leaves it to the next start.
    auto* day = DialogControllerNew::instance;
    lastGiftId = day ? day->GetRandomItemReward() : GetRandomItemReward();
    OweGift(lastGiftId);
    if (auto* r = rewardClaim.get()) r->SetActive(false);
    for (auto* items : {&hintItem, &pickUpItem, &powUpItem, &beeItem, &coinItem}) SetAll(*items, false);
    // The dialog can be used for several videos in a row, so the last round's text and button go
    // back to zero scale for later steps to grow them again.
    if (auto* t = textReward.get()) t->node()->localScale = {0, 0, 1};
    if (auto* b = reWatchButton.get()) {
        b->node()->SetActive(false);
        b->node()->localScale = {0, 0, 1};
        b->interactable = false;
    }
    if (auto* a = giftAnimator.get()) a->SetEnabled(false);
    eng::Handle<BonusGiftDialog> self(this);
    auto openPanel = [self] {
        auto* d = self.get();
        if (!d) return;
        if (auto* box = d->content.get()) box->SetActive(false);
        if (auto* r = d->rewardClaim.get()) r->SetActive(true);
        // Locked until HandleReWatchButton, so this button cannot close the panel before the gift
        // is paid.
        if (auto* c = d->closeRewardClaim.get()) c->interactable = false;
        if (auto* first = FirstChild(d->rewardClaim.get())) {
            first->localScale = {0, 0, 1};
            eng::Tweens::Scale(first, 1.f, 0.4f).SetEase(eng::Ease::OutBack).OnComplete([self] {
                if (auto* dd = self.get()) dd->OpenGift();
            });
        } else {
            d->OpenGift();
        }
    };
    if (auto* box = content.get())
        eng::Tweens::Scale(box, 0.f, 0.25f).SetEase(eng::Ease::InBack).OnComplete(openPanel);
    else
        openPanel();
}

void BonusGiftDialog::OweGift(int id) {
    std::string text;
    int amount = 0;
    ItemFly kind = ItemFly::COIN;
    ChangeItemToTextAndValue(id, text, amount, kind);
    OwedGrants::Grant g;
    // The watched-video count sets grants apart: at a count of 12 the id is "video:BONUS_GIFT:12".
    // Two gifts owed at the same count would share an id.
    g.id = "video:BONUS_GIFT:" + std::to_string(Prefs::NumWatchVideoAchievement());
    g.from = VirtualCurrencyFrom::AD_FOR_BONUS_GIFT;
    g.valueType = VirtualCurrencyValueType::REWARDED_AD;
    switch (kind) {
        case ItemFly::COIN: g.coins = amount; break;
        case ItemFly::HINT: g.items = {{VirtualCurrencyNameType::HINT, amount}}; break;
        case ItemFly::PICKUP: g.items = {{VirtualCurrencyNameType::PICK_UP, amount}}; break;
        // The magic wand is booked as FLASH, and Grant's direct path stores it under numPowUp.
        case ItemFly::MAGIC_WAND: g.items = {{VirtualCurrencyNameType::FLASH, amount}}; break;
        default: g.items = {{VirtualCurrencyNameType::BEE, amount}}; break;
    }
    OwedGrants::Owe(g);
    grantId_ = g.id;
}

void BonusGiftDialog::OpenGift() {
    // Drawn when the video paid (OpenRewardClaim); the day cycle keeps the session's bag when it
    // runs, the local bag serves without it.
    int id = lastGiftId;
    // A negative id means nothing was drawn yet. This late draw is not recorded as owed.
    if (id < 0) {
        auto* day = DialogControllerNew::instance;
        id = lastGiftId = day ? day->GetRandomItemReward() : GetRandomItemReward();
    }
    ShowGiftIcons(id);
    std::string text;
    int amount = 0;
    ItemFly kind = ItemFly::COIN;
    ChangeItemToTextAndValue(id, text, amount, kind);
    if (auto* t = textReward.get()) {
        t->text = text;
        eng::Tweens::Scale(t->node(), 1.f, 0.4f).SetEase(eng::Ease::OutBack).SetDelay(1.f);
    }
    if (auto* a = giftAnimator.get()) a->SetEnabled(true);
    // Payment waits for the opening time plus a quarter second. The id is captured by value, so
    // the gift paid is the one shown.
    Timer::Schedule(this, openGift + 0.25f, [this, id] { Grant(id); });
}

void BonusGiftDialog::Grant(int id) {
    std::string text;
    int amount = 0;
    ItemFly kind = ItemFly::COIN;
    ChangeItemToTextAndValue(id, text, amount, kind);
    eng::Vec3 from = posFly ? posFly->position() : eng::Vec3{};
    eng::Handle<BonusGiftDialog> self(this);
    // Each path below must lead here once, as this is what unlocks the close button and brings up
    // the rewatch button.
    auto landed = [self] {
        if (auto* d = self.get()) d->HandleReWatchButton();
    };
    auto* mono = MonoUtils::instance;
    // What the video owed is paid and struck off here; the flight only shows it.
    if (!grantId_.empty() && OwedGrants::Pay(grantId_, /*updateLabels*/ !mono)) {
        grantId_.clear();
        // Coins need the flight that does not credit, because Pay has already added them;
        // MoveGolds with an amount, used further down, would count them twice.
        if (kind == ItemFly::COIN && mono)
            mono->MoveGoldsAndNotCreditBalance(from, amount, landed, false, VirtualCurrencyFrom::AD_FOR_BONUS_GIFT,
                                               VirtualCurrencyValueType::REWARDED_AD);
        else if (mono)
            mono->MoveGolds(kind, from, landed, 1, false, VirtualCurrencyFrom::AD_FOR_BONUS_GIFT,
                            VirtualCurrencyValueType::REWARDED_AD);
        else
            landed();
        return;
    }
    // Reached when no grant is noted or Pay returns false, so the gift is credited directly from
    // here on.
    if (kind == ItemFly::COIN) {
        if (mono)
            mono->MoveGolds(from, amount, landed, false, VirtualCurrencyFrom::AD_FOR_BONUS_GIFT,
                            VirtualCurrencyValueType::REWARDED_AD);
        else {
            CurrencyController::CreditBalance(amount, VirtualCurrencyFrom::AD_FOR_BONUS_GIFT,
                                              VirtualCurrencyValueType::REWARDED_AD);
            landed();
        }
    } else {
        // Items are added to their stored counts before the flight starts, so the gain does not
        // depend on the animation finishing.
        switch (kind) {
            case ItemFly::HINT:
                Prefs::numHint(Prefs::numHint() + amount);
                Earn(VirtualCurrencyNameType::HINT, amount);
                break;
            case ItemFly::PICKUP:
                Prefs::numPickUp(Prefs::numPickUp() + amount);
                Earn(VirtualCurrencyNameType::PICK_UP, amount);
                break;
            case ItemFly::MAGIC_WAND:
                Prefs::numPowUp(Prefs::numPowUp() + amount);
                Earn(VirtualCurrencyNameType::FLASH, amount);
                break;
            default:
                CurrencyController::SetBee(CurrencyController::GetBee() + amount);
                Earn(VirtualCurrencyNameType::BEE, amount);
                break;
        }
        if (mono)
            mono->MoveGolds(kind, from, landed, 1, false, VirtualCurrencyFrom::AD_FOR_BONUS_GIFT,
                            VirtualCurrencyValueType::REWARDED_AD);
        else
            landed();
    }
}

void BonusGiftDialog::HandleReWatchButton() {
    auto* b = reWatchButton.get();
    if (b) {
        b->node()->SetActive(true);
        eng::Tweens::Scale(b->node(), 1.f, 0.25f).SetEase(eng::Ease::OutBack);
        b->interactable = true;
    }
    if (auto* c = closeRewardClaim.get()) c->interactable = true;
    auto* ads = AdsController::instance;
    if (ads && ads->CheckCappingDailyBonusComeback()) return;  // the player may watch again
    // Reached when the daily cap is used up or AdsController is absent: the other entry points to
    // the gift are withdrawn too.
    if (DialogControllerNew::instance) DialogControllerNew::instance->DeactivateButtonBonusGift();
    if (MainController::instance) MainController::instance->HideIntrolRewardInCell();
    if (!b) return;
    if (auto* rb = b->node()->GetComponent<RewardedButton>()) eng::Node::Destroy(rb);
    // The old handlers go before the new one is added, since clearing afterwards would remove it
    // as well. From then on the button closes the panel.
    b->onClick.Clear();
    eng::Handle<BonusGiftDialog> self(this);
    b->onClick.Subscribe([self] {
        if (auto* d = self.get()) d->CloseRewardClaim();
    });
    if (auto* label = b->node()->GetComponentInChildren<eng::Text>(true)) label->text = UiKit::Tr("thanks_caption");
    if (auto* v = videoIcon.get()) v->SetActive(false);
}

// Shrinks the panel's first child before calling Close; with no child, Close runs straight away.
void BonusGiftDialog::CloseRewardClaim() {
    eng::Handle<BonusGiftDialog> self(this);
    auto close = [self] {
        if (auto* d = self.get()) d->Close();
    };
    if (auto* first = FirstChild(rewardClaim.get()))
        eng::Tweens::Scale(first, 0.f, 0.25f).SetEase(eng::Ease::InBack).OnComplete(close);
    else
        close();
}
