// The shop's strip of daily deals under one countdown: a free-coins tile (once free, three more
// times for a rewarded video), a coin deal that sells a booster pack for coins and a store deal
// that sells a daily-deal product. The day's rows follow from a hash of the date.
#pragma once
#include <functional>
#include <string>
#include <vector>

#include "engine/Clock.h"
#include "engine/Event.h"
#include "engine/Node.h"
#include "foundation/Const.h"

namespace eng {
class Button;
class Text;
}  // namespace eng
class SpecialDealShop;
class RewardedButton;

enum class SpecialDealType { AdsReward = 0, DealCoin = 1, DealIAP = 2 };

struct DealCoinItems {
    int id = 0;
    VirtualCurrencyNameType itemType = VirtualCurrencyNameType::HINT;
    int amount = 0;  // items received
    int offer = 0;   // percent shown
    int price = 0;   // coins paid
};

struct IAPDealItem {
    int id = 0;
    VirtualCurrencyNameType itemType = VirtualCurrencyNameType::COIN;
    int amount = 0;
    int offer = 0;
};

class SpecialDealItem : public eng::Component {
public:
    // Raised after a free payment of the free-coins tile.
    static inline eng::Event<> OnEarnFreeCoin;

    SpecialDealType specialDealType = SpecialDealType::AdsReward;
    eng::Handle<SpecialDealShop> specialDealShop;
    eng::Handle<eng::Button> button;
    eng::Handle<eng::Text> priceText;
    eng::Handle<eng::Text> amount;
    eng::Handle<eng::Node> doneMark, buyButton, watchAdButton;
    eng::Handle<eng::Text> saleOffBanner;
    std::vector<eng::Handle<eng::Node>> listItemImage, listItemShow;
    int itemId = -1;
    std::vector<eng::Handle<eng::Node>> iapButtons;
    // The tile's rewarded-video button (its reward type SPECIAL_DEAL); null: no video.
    eng::Handle<RewardedButton> rewardedButton;
    int CoinReward = 25;
    int inits = 0, lastInit = 0;  // builds of this tile, and the row of the last one

    virtual void Init(int itemId);
    void ResetState();
    void OnClickAdsReward(int numItem, bool isAds);
    void BuyCoinDeal(const DealCoinItems& item);
    void PurchaseIAPComplete();

    std::string TypeName() const override { return "SpecialDealItem"; }

protected:
    void Start() override;
    void OnDestroy() override;

private:
    void InitAdsReward();
    void InitDealCoin(int id);
    void InitDealIAP(int id);
    void ShowPicture(int index);
    void OnlyListener(std::function<void()> fn);
    int dealToken_ = 0;
};

class SpecialDealShop : public eng::Component {
public:
    eng::Handle<SpecialDealItem> adsReward, dealCoin, dealIAP;
    std::vector<DealCoinItems> dealCoinItemsList;
    std::vector<IAPDealItem> iapDealItems;
    eng::Handle<eng::Text> timer;
    eng::DateTime timeToReset;
    int todayIndex = 0;

    void ResetNewDay();
    void UpdateTimer();
    static int GenerateRandomNumberBasedOnDate(const eng::DateTime& now);
    static std::string GetMD5Hash(const std::string& input);
    // The string hash the day index is built on (two accumulators over UTF-16 code units).
    static int StringHash(const std::string& ascii);
    // The day index of a hash value: |hash| mod 1000 on the unsigned 32-bit value.
    static int IndexOfHash(int hash);
    const DealCoinItems* GetDealCoinItem(int id) const;
    const IAPDealItem* GetIAPDealItem(int id) const;

    std::string TypeName() const override { return "SpecialDealShop"; }

protected:
    void Start() override;
};
