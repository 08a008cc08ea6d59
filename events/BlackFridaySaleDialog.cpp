/*
 * Shows the day's stored offers and hands out what the player claims or buys. Start builds the
 * free reward and the discount cards first, because ApplyCardStates needs the icons they choose.
 * Claiming and buying follow one pattern: check the stored flag, grant, set the flag, then call
 * ApplyCardStates, which reads the flags again and greys what is used up. Bundles go straight to
 * Purchaser, and Update refreshes the timer label.
 */
#include "events/BlackFridaySaleDialog.h"

#include <functional>

#include "engine/Log.h"
#include "engine/Random.h"
#include "engine/Time.h"
#include "engine/ui/Image.h"
#include "engine/ui/Selectable.h"
#include "engine/ui/Text.h"
#include "events/AchievementController.h"
#include "foundation/CUtilsPrefs.h"
#include "foundation/CurrencyController.h"
#include "foundation/MonoUtils.h"
#include "foundation/MyLog.h"
#include "foundation/Prefs.h"
#include "foundation/Sound.h"
#include "foundation/Toast.h"
#include "localisation/DataMultiLanguage.h"
#include "localisation/LanguageControl.h"
#include "foundation/UiKit.h"
#include "localisation/TextFormat.h"
#include "online/FirebaseAnalyticsController.h"
#include "shop/Purchaser.h"

namespace {

using Kind = VirtualCurrencyNameType;

void SetText(const eng::Handle<eng::Text>& t, const std::string& v) {
    if (auto* p = t.get()) p->text = v;
}
// Our stand-in for the greying image effect: tone 1 renders the picture's own colour grey (and
// a little darker), 0 gives it back.
void SetTone(eng::Image* img, eng::Color own, float tone) {
    if (!img) return;
    // The three weights add up to 1, so pure white at tone 1 ends at 0.85 in each channel and pure
    // red at 0.255. Mixing starts from the colour passed in, not the current one, so repeated
    // calls do not darken the picture further.
    float grey = (.3f * own.r + .59f * own.g + .11f * own.b) * .85f;
    auto mix = [&](float c) { return c + (grey - c) * tone; };
    img->color = {mix(own.r), mix(own.g), mix(own.b), img->color.a};
}
// Colour intensity: how much of the picture's own colour is washed out.
void SetColourIntensity(eng::Image* img, float k) {
    if (!img) return;
    // A value of 1/3 leaves about 0.67 in each channel and 0 gives full white. Only alpha is kept;
    // unlike SetTone, this replaces whatever tint the image had.
    float c = 1.f - k;
    img->color = {c, c, c, img->color.a};
}
// The result indexes DiscountCard::icons, so the numbers must follow that array's order and stay
// below 5. Any kind not listed gets the last slot.
int IconOf(Kind k) {
    switch (k) {
        case Kind::HINT: return 0;
        case Kind::PICK_UP: return 1;
        case Kind::FLASH: return 2;
        case Kind::BEE: return 3;
        default: return 4;
    }
}
// Unlisted kinds fly as a bee. ClaimFreeRw handles coins separately, so they do not reach this
// from there.
ItemFly FlyOf(Kind k) {
    switch (k) {
        case Kind::HINT: return ItemFly::HINT;
        case Kind::PICK_UP: return ItemFly::PICKUP;
        case Kind::FLASH: return ItemFly::MAGIC_WAND;
        case Kind::ROCKET: return ItemFly::ROCKET;
        default: return ItemFly::BEE;
    }
}
// Names the bought item for the coin debit in BuyDiscount.
ItemName ItemOf(Kind k) {
    switch (k) {
        case Kind::HINT: return ItemName::HINT;
        case Kind::PICK_UP: return ItemName::PICK_UP;
        case Kind::FLASH: return ItemName::FLASH;
        case Kind::ROCKET: return ItemName::ROCKET;
        default: return ItemName::BEE;
    }
}
eng::Vec3 PosOf(eng::Image* img) { return img ? img->node()->position() : eng::Vec3{}; }
// Applies done / not-done to one card's widgets.
void CardState(bool done, eng::Button* button, eng::Image* icon, eng::Image* badge, eng::Text* soldOut,
               eng::Text* shadow, eng::Color enabled, eng::Color disabled,
               const std::function<eng::Color(eng::Image*)>& ownColour) {
    if (button) {
        button->interactable = !done;
        eng::Image* img = button->node()->GetComponent<eng::Image>();
        // ownColour is evaluated before SetTone changes the image, so the first call records the
        // untouched colour. A missing image is harmless: OwnColour answers white and SetTone
        // returns.
        SetTone(img, ownColour(img), done ? 1.f : 0.f);
        if (button->node()->childCount() > 0) button->node()->GetChild(0)->SetActive(!done);
    }
    SetColourIntensity(icon, done ? 1.f / 3 : 0.f);
    SetTone(badge, ownColour(badge), done ? 1.f : 0.f);
    if (soldOut) soldOut->node()->SetActive(done);
    if (shadow) shadow->color = done ? disabled : enabled;
}

}  // namespace

namespace {
// The discount badge's number, set smaller than the word under it.
std::string SizedPercent(int percent) { return "<size=16>" + std::to_string(percent) + "%</size>"; }
}  // namespace

void BlackFridaySaleDialog::Start() {
    Dialog::Start();
    UpdateTimeText();
    BuildFreeReward();
    BuildDiscountCards();
    ApplyCardStates();
    // Raised while the dialog is open and lowered by the close handler below, so the two calls
    // must stay paired.
    if (auto* mono = MonoUtils::instance) mono->SetIndicatorGold_PlayerUp(false);
    onDialogCompleteClosed.Subscribe(lifetime(), [] {
        if (MonoUtils::instance) MonoUtils::instance->SetIndicatorGold_PlayerDown();
    });
}

void BlackFridaySaleDialog::Update() {
    Dialog::Update();
    // Unscaled time keeps the label going when the game's time scale is 0.
    tick_ += eng::Time::unscaledDeltaTime;
    if (tick_ >= 1.f) {
        // Subtracting instead of zeroing keeps the remainder: 0.98 plus a frame of 0.05 leaves
        // 0.03, so the one-second beat does not drift.
        tick_ -= 1.f;
        UpdateTimeText();
    }
}

void BlackFridaySaleDialog::UpdateTimeText() {
    // The daily offers turn over with the quests.
    if (auto* quests = AchievementController::Instance) SetText(timerText, quests->TimeRefreshQuest);
}

void BlackFridaySaleDialog::BuildFreeReward() {
    const auto& types = Const::BLACKFRIDAY_DAILY_REWARD_TYPES;
    const auto& values = Const::BLACKFRIDAY_DAILY_REWARD_VALUES;
    int index = Prefs::DailyBlackFridayFreeRwIndex();
    // An index of -1 means no row has been drawn. The new draw is stored at once, which keeps the
    // offer the same on reopening. If the reward is already claimed nothing is drawn, and -1 falls
    // through to the range check and shows the first row.
    if (index == -1 && !Prefs::IsClaimDailyRewardBlackFriday()) {
        index = eng::Random::Range(0, int(types.size()));
        Prefs::DailyBlackFridayFreeRwIndex(index);
    }
    if (index < 0 || index >= int(types.size())) {
        // A stored row out of the table: fall back to the first row rather than read past it.
        MyLog::Log("[BlackFriday] free reward row out of range: " + std::to_string(index));
        index = 0;
    }
    // Types and values are parallel tables read with one index, but only the size of types is
    // checked, so both must have the same length.
    freeKind_ = types[size_t(index)];
    freeAmount_ = values[size_t(index)];
    for (auto* icon : {goldIcon.get(), beeIcon.get(), rocketIcon.get()})
        if (icon) icon->node()->SetActive(false);
    // Any kind other than coins and rockets is shown with the bee icon. ApplyCardStates and
    // ClaimFreeRw use this pointer later, the latter as the start of the flight.
    freeIcon_ = freeKind_ == Kind::COIN ? goldIcon.get() : freeKind_ == Kind::ROCKET ? rocketIcon.get() : beeIcon.get();
    if (freeIcon_) freeIcon_->node()->SetActive(true);
    SetText(freeAmountText, "X" + std::to_string(freeAmount_));
    SetText(freeAmountShadow, "X" + std::to_string(freeAmount_));
    SetText(freeText, DataMultiLanguage::Get("free", LanguageControl::CurrentId()));
    if (auto* b = claimButton.get()) {
        // Clears earlier handlers so that one tap leads to one claim.
        b->onClick.Clear();
        b->onClick.Subscribe(lifetime(), [this] {
            PlayButton();
            ClaimFreeRw();
        });
    }
}

void BlackFridaySaleDialog::BuildDiscountCards() {
    const auto& rows = Const::BLACKFRIDAY_DAILY_ITEMS_DISCOUNT;
    for (int n = 0; n < 2; ++n) {
        // Each card has its own stored index and is drawn independently, so both can show the same
        // row.
        int index = n == 0 ? Prefs::DailyBlackFridayItemDiscountIndex() : Prefs::DailyBlackFridayItemDiscountIndex2();
        if (index == -1) {
            index = eng::Random::Range(0, int(rows.size()));
            n == 0 ? Prefs::DailyBlackFridayItemDiscountIndex(index) : Prefs::DailyBlackFridayItemDiscountIndex2(index);
        }
        if (index < 0 || index >= int(rows.size())) {
            MyLog::Log("[BlackFriday] discount row out of range: " + std::to_string(index));
            // Replaces the index for this showing only; the stored value is left as it is.
            index = 0;
        }
        const auto& row = rows[size_t(index)];
        auto& card = cards[size_t(n)];
        card.kind = row.Type();
        card.price = row.DiscountPrice();
        card.quantity = row.Quantity();
        for (auto& icon : card.icons)
            if (icon) icon->node()->SetActive(false);
        // IconOf yields 0 to 4, which matches the five icon slots. The slot may be empty, hence
        // the null check that follows.
        card.shownIcon = card.icons[size_t(IconOf(card.kind))].get();
        if (card.shownIcon) card.shownIcon->node()->SetActive(true);
        SetText(card.percentText, SizedPercent(row.DiscountPercent()) + "\n" + UiKit::Tr("discount_off"));
        SetText(card.amountText, "X" + std::to_string(card.quantity));
        SetText(card.amountShadow, "X" + std::to_string(card.quantity));
        SetText(card.priceText, std::to_string(card.price));
        if (auto* b = card.buyButton.get()) {
            b->onClick.Clear();
            // n is captured by value, so each button keeps its own card number after the loop has
            // ended.
            b->onClick.Subscribe(lifetime(), [this, n] {
                PlayButton();
                BuyDiscount(n);
            });
        }
    }
}

// Remembers each image's colour the first time it is asked about, so it has to be called before
// anything tints that image. Later calls return the remembered colour even while the image is
// grey.
eng::Color BlackFridaySaleDialog::OwnColour(eng::Image* img) {
    if (!img) return eng::Color::White();
    for (auto& [h, colour] : ownColours_)
        if (h.get() == img) return colour;
    ownColours_.emplace_back(eng::HandleOf(img), img->color);  // first seen: its template colour
    return img->color;
}

void BlackFridaySaleDialog::ApplyCardStates() {
    auto own = [this](eng::Image* img) { return OwnColour(img); };
    // The free card has no discount badge, so null is passed and its tone step does nothing.
    CardState(Prefs::IsClaimDailyRewardBlackFriday(), claimButton.get(), freeIcon_, nullptr, freeSoldOutText.get(),
              freeAmountShadow.get(), quantityShadowEnabled, quantityShadowDisabled, own);
    for (int n = 0; n < 2; ++n) {
        auto& c = cards[size_t(n)];
        bool done = n == 0 ? Prefs::IsBuyItemDiscountBlackFriday() : Prefs::IsBuyItemDiscountBlackFriday2();
        CardState(done, c.buyButton.get(), c.shownIcon, c.discountBadge.get(), c.soldOutText.get(), c.amountShadow.get(),
                  quantityShadowEnabled, quantityShadowDisabled, own);
    }
}

void BlackFridaySaleDialog::ClaimFreeRw() {
    if (Prefs::IsClaimDailyRewardBlackFriday()) return;  // one claim a day, even on a double tap
    auto* mono = MonoUtils::instance;
    eng::Vec3 from = PosOf(freeIcon_);
    if (freeKind_ == Kind::COIN) {
        // The amount and its source go to MoveGolds, or to CreditBalance when there is no
        // MonoUtils; exactly one of the two is called.
        if (mono)
            mono->MoveGolds(from, freeAmount_, nullptr, false, VirtualCurrencyFrom::GAME_EVENT, VirtualCurrencyValueType::FREE,
                            GetEventName());
        else
            CurrencyController::CreditBalance(freeAmount_, VirtualCurrencyFrom::GAME_EVENT, VirtualCurrencyValueType::FREE,
                                              GetEventName());
    } else {
        if (mono)
            mono->MoveGolds(FlyOf(freeKind_), from, nullptr, 300, false, VirtualCurrencyFrom::GAME_EVENT,
                            VirtualCurrencyValueType::FREE);
        // Runs with or without the flight above, so receiving the item does not depend on
        // MonoUtils.
        CurrencyController::SetItems(freeKind_, freeAmount_, VirtualCurrencyFrom::GAME_EVENT, VirtualCurrencyValueType::FREE,
                                     GetEventName(), false);
    }
    if (auto* fa = FirebaseAnalyticsController::instance) fa->ClaimRewardBlackFriday(freeAmount_, NameOf(freeKind_));
    // Must be set before ApplyCardStates, which reads it to grey the card, and it makes the check
    // at the top stop a second tap.
    Prefs::IsClaimDailyRewardBlackFriday(true);
    ApplyCardStates();
}

void BlackFridaySaleDialog::BuyDiscount(int n) {
    auto& c = cards[size_t(n)];
    bool bought = n == 0 ? Prefs::IsBuyItemDiscountBlackFriday() : Prefs::IsBuyItemDiscountBlackFriday2();
    if (bought) return;  // sold out for today
    // A balance equal to the price is enough: at a price of 300, 300 coins pass and 299 bring up
    // the message, with nothing granted or stored.
    if (CurrencyController::GetBalance() < c.price) {
        if (Toast::instance) Toast::instance->ShowMessage(NOT_ENOUGH_COINS, 1.5f);
        return;
    }
    if (auto* mono = MonoUtils::instance)
        mono->MoveGolds(FlyOf(c.kind), PosOf(c.shownIcon), nullptr, 300, false, VirtualCurrencyFrom::GAME_EVENT,
                        VirtualCurrencyValueType::BLACKFRIDAY_SALES);
    CurrencyController::SetItems(c.kind, c.quantity, VirtualCurrencyFrom::GAME_EVENT, VirtualCurrencyValueType::BLACKFRIDAY_SALES,
                                 GetEventName(), false);
    if (auto* fa = FirebaseAnalyticsController::instance) fa->BuyItemDiscount(c.kind, c.quantity, c.price);
    // Each card has its own flag, so buying one leaves the other on sale.
    n == 0 ? Prefs::IsBuyItemDiscountBlackFriday(true) : Prefs::IsBuyItemDiscountBlackFriday2(true);
    CurrencyController::DebitBalance(ItemOf(c.kind), c.price, VirtualCurrencyFrom::GAME_EVENT, GetEventName());
    // Recorded as coins, not as the item's kind, because the price is a coin amount.
    Prefs::SetCurrencyUsedThisLevel(Kind::COIN, c.price);
    ApplyCardStates();
}

void BlackFridaySaleDialog::ClickBuyProduct(PlacementIAP placementIAP, bool isRemoveAds) {
    PlayButton();
    // Stops a remove-ads purchase when ads are already removed; other bundles are not held back by
    // this check.
    if (isRemoveAds && CUtils::IsAdsRemoved()) {
        MyLog::Log("Failed : Remove Ads");
        return;
    }
    if (auto* p = Purchaser::instance) p->ClickBuyProduct(placementIAP, false, isRemoveAds, nullptr);
}
