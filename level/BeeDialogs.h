// The three bee dialogs: the introduction that gives 12 bees on level 37, the reward that gives
// 5 bees to a player who has none, and the bee shop offered once many bees were used.
#pragma once
#include <functional>
#include <string>
#include <vector>

#include "foundation/Dialog.h"

namespace eng {
class Button;
}
enum class PlacementIAP;

namespace BeeDialogLinks {
// BeeItemShop.Init of one bee card of the bee shop (the shop subsystem's card).
inline std::function<void(eng::Node* card)> initBeeItemShop;
// FirebaseAnalyticsController.ViewItem for a placement; unset: a plain "view_item" event.
inline std::function<void(PlacementIAP placement, const std::string& promotion)> viewItem;
inline void Reset() {
    initBeeItemShop = nullptr;
    viewItem = nullptr;
}
}  // namespace BeeDialogLinks

class BeeIntroDialog : public Dialog {
public:
    static constexpr const char* TEMPLATE = "Dialog/BeeIntroDialog";
    static constexpr int NUM_BEE = 12;
    eng::Handle<eng::Button> claimButton;
    eng::Handle<eng::Text> numBeeText;
    void Claim();
    std::string TypeName() const override { return "BeeIntroDialog"; }

protected:
    void Start() override;
};

class BeeRewardDialog : public Dialog {
public:
    static constexpr const char* TEMPLATE = "Dialog/BeeRewardDialog";
    static constexpr int NUM_BEE = 5;
    static inline eng::Handle<BeeRewardDialog> showing;
    eng::Handle<eng::Node> beePoint;
    eng::Handle<eng::Text> numBeeText;
    void MoveBee();
    void Claim();
    std::string TypeName() const override { return "BeeRewardDialog"; }

protected:
    void Start() override;
    void OnDestroy() override;

private:
    bool _claimed = false;
};

class BeeShopDialog : public Dialog {
public:
    static constexpr const char* TEMPLATE = "Dialog/BeeShopDialog";
    std::vector<eng::Handle<eng::Node>> beeItemShop;
    std::string TypeName() const override { return "BeeShopDialog"; }

protected:
    void Start() override;
};

namespace BeeDialogs {
// Registers the three templates and fills the dialog manager's slots when one exists.
void Register();
}  // namespace BeeDialogs
