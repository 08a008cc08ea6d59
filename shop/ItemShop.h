// Shop cards: a product card (ItemShop) or a bee-pack card (BeeItemShop) sells one placement and
// shows or hides itself by the sales that run; a tap buys through the current dialog. The
// impression detector reports each card once per shop opening when it scrolls into view.
#pragma once
#include <string>
#include <vector>

#include "engine/Node.h"
#include "engine/world/Collider2D.h"
#include "shop/IAPSaleManager.h"
#include "shop/PlacementIAP.h"

namespace eng {
class Button;
class Image;
class Text;
}  // namespace eng

class ItemShop : public eng::Component {
public:
    PlacementIAP placementIAP = PlacementIAP::LV1;
    PackSaleIAP packSaleIAP = PackSaleIAP::NONE;
    bool isSale = false;
    bool isRemoveAds = false;
    eng::Handle<eng::Text> title, goldText, goldSaleText, hintText, pickupText, beeText, flashText, moreText;
    eng::Handle<eng::Text> rewardText1, rewardText2, rewardText3;
    std::vector<eng::Handle<eng::Node>> optionSpecial;
    eng::Handle<eng::Image> bgSpecialSale;
    eng::Handle<eng::Button> toastButton;
    eng::Handle<eng::Node> posMoveGold;

    void Init();
    void InitLabel();
    void InitLabelPending();
    void OnClick();
    void ShowToast();
    void InitPostMoveGold();

    std::string TypeName() const override { return "ItemShop"; }

private:
    void WritePack(int gold, int hint, int pickup, int flash, int bee);
    void InitSpecialSale();
};

class BeeItemShop : public eng::Component {
public:
    PlacementIAP placementIAP = PlacementIAP::BEE_PACK1_IN_SHOP;
    eng::Handle<eng::Text> numText, saleText;
    eng::Handle<eng::Button> toastButton;
    eng::Handle<eng::Node> posMoveGold;

    void Init();
    void InitLabelPending();
    void OnClick();
    void InitGoldMoveCoin();
    void ShowToastInternet();

    std::string TypeName() const override { return "BeeItemShop"; }

private:
    void WriteLabel();
};

// Reports a card's placement with "view_item" the first time its collider enters this box.
class CheckImpressionIAP : public eng::Component, public eng::ITriggerHandler2D {
public:
    std::vector<eng::Handle<ItemShop>> itemShops;
    std::vector<eng::Handle<BeeItemShop>> beeItemShops;

    void OnTriggerEnter2D(eng::Collider2D& other) override;
    std::string TypeName() const override { return "CheckImpressionIAP"; }
};

// Marks the quest cards' colliders; no behaviour.
class CheckImpressionIAPQuest : public eng::Component {
public:
    std::string TypeName() const override { return "CheckImpressionIAPQuest"; }
};

namespace ShopCards {
// "x" followed by the number.
std::string Amount(int n);
void SetText(const eng::Handle<eng::Text>& text, const std::string& value);
void Toast(const std::string& message);
// Writes what a product grants (the catalogue's coins and items) on a card's amount labels; the
// labels of goods the product does not give are emptied.
void WriteGoods(ItemShop& card, const std::string& productId);
}  // namespace ShopCards
