// The Black Friday sale: each day of the event a free reward, two items discounted for coins and
// two store bundles. The rows drawn for a day are stored, so reopening shows the same offers.
#pragma once
#include <array>
#include <utility>
#include <string>
#include <vector>

#include "engine/Math.h"
#include "foundation/Const.h"
#include "foundation/Dialog.h"
#include "shop/PlacementIAP.h"

namespace eng {
class Button;
class Image;
class Text;
}  // namespace eng

class BlackFridaySaleDialog : public Dialog {
public:
    static constexpr const char* TEMPLATE = "Dialog/BlackFridaySaleDialog";
    static constexpr const char* NOT_ENOUGH_COINS = "You don't have enough coins!";

    // One discount card; icons by kind: hint, pick-up, power-up, bee, rocket.
    struct DiscountCard {
        std::array<eng::Handle<eng::Image>, 5> icons;
        eng::Handle<eng::Text> percentText, priceText, amountText, amountShadow, soldOutText;
        eng::Handle<eng::Button> buyButton;
        eng::Handle<eng::Image> discountBadge;
        VirtualCurrencyNameType kind = VirtualCurrencyNameType::HINT;
        int price = 0, quantity = 0;
        eng::Image* shownIcon = nullptr;
    };

    // The free-reward card; icons gold, bee, rocket.
    eng::Handle<eng::Image> goldIcon, beeIcon, rocketIcon;
    eng::Handle<eng::Text> freeAmountText, freeAmountShadow, freeText, freeSoldOutText;
    eng::Handle<eng::Button> claimButton;
    std::array<DiscountCard, 2> cards;
    std::vector<eng::Handle<eng::Node>> itemSales;  // bundle shop cards
    eng::Handle<eng::Text> timerText;
    eng::Handle<eng::Button> closeButton;
    eng::Color quantityShadowEnabled{0.55f, 0.25f, 0.05f, 1}, quantityShadowDisabled{0.4f, 0.4f, 0.4f, 1};

    BlackFridaySaleDialog() { dialogType = DialogType::BlackFridaySale; }

    void ClaimFreeRw();
    void OnBuyDiscountItemClick() { BuyDiscount(0); }
    void OnBuyDiscountItemClick2() { BuyDiscount(1); }
    void ClickBuyProduct(PlacementIAP placementIAP, bool isRemoveAds);
    void UpdateTimeText();
    static std::string GetEventName() { return "black_friday"; }

    VirtualCurrencyNameType FreeKind() const { return freeKind_; }
    int FreeAmount() const { return freeAmount_; }

    std::string TypeName() const override { return "BlackFridaySaleDialog"; }

protected:
    void Start() override;
    void Update() override;

private:
    void BuildFreeReward();
    void BuildDiscountCards();
    void ApplyCardStates();
    eng::Color OwnColour(eng::Image* img);
    void BuyDiscount(int n);
    VirtualCurrencyNameType freeKind_ = VirtualCurrencyNameType::COIN;
    int freeAmount_ = 0;
    eng::Image* freeIcon_ = nullptr;
    float tick_ = 0;
    std::vector<std::pair<eng::Handle<eng::Image>, eng::Color>> ownColours_;  // what greying restores
};
