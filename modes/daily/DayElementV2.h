// One mystery box of the daily reward row: closed with a reward drawn from the day cycle's bag,
// opened free (the day's first box) or after a video, paying coins or an item.
#pragma once
#include <string>
#include <utility>
#include <vector>

#include "engine/Node.h"
#include "foundation/Const.h"  // VirtualCurrencyNameType
#include "foundation/MonoUtils.h"  // ItemFly

namespace eng {
class Animator;
class Button;
class CanvasGroup;
class Text;
}  // namespace eng
class DailyRewardDialogV2;

class DayElementV2 : public eng::Component {
public:
    // The box's reward kind; the display index of its icon is the same number.
    enum class ItemKind { GOLD = 0, HINT = 1, PICKUP = 2, POWUP = 3, BEE = 4 };

    int index = 0;  // position in the row (the video button's IndexItemAcorn)
    ItemKind acornTypeItem = ItemKind::GOLD;
    bool _isClaimFree = false;
    eng::Handle<eng::Button> btnClaim;
    eng::Handle<eng::CanvasGroup> adsBtnGroup;
    eng::Handle<eng::Button> btnAds;
    eng::Handle<eng::Text> textGoldEarn;
    eng::Handle<eng::CanvasGroup> btnCanvasGoldShow;
    eng::Handle<eng::Text> textGoldShow;
    eng::Handle<eng::CanvasGroup> topBox, bottomBox;
    eng::Handle<eng::Animator> animator;
    std::string triggerEventString = "ShowBoxClaim";
    eng::Handle<eng::Node> posMoveGold;
    std::vector<eng::Handle<eng::Node>> itemShows, itemShowsFinal, itemShowReward;
    eng::Handle<DailyRewardDialogV2> dialog;

    int Gold() const { return gold_; }
    bool IsClaimed() const { return isClaimed_; }
    int RewardId() const { return id_; }

    void Init(int id);
    void InitWhenClaimRewardNewDay();
    void Claim();
    void RewardVideo() { Claim(); }
    // Raised by the opening animation: flies what the claim paid.
    void EventMoveGold();
    void ShowAdsBtn();
    // The box kind of a reward id: 3 hint, 4 pick-up, 5 power-up, 6 and 7 bees, else gold.
    static ItemKind InitTypeItem(int id);
    // The stored item and the flying icon of a kind other than gold.
    static std::pair<VirtualCurrencyNameType, ItemFly> ItemOf(ItemKind kind);

    std::string TypeName() const override { return "DayElementV2"; }

private:
    void Fill(int id);
    // Credits the box's coins or item (at its claim); the animation's flight only shows them.
    void PayReward();
    void AddRewardByTypeItem(std::function<void()> done);
    bool DialogIsCurrent() const;
    int gold_ = 0;
    int id_ = 0;
    bool isClaimed_ = false;
};
