// The VIP benefit screens: the daily VIP coin reward, the benefit overview and the VIP marker.
// Whether today's coins are still due comes from the purchaser's VIP reward record.
#pragma once
#include <functional>

#include "foundation/Dialog.h"

namespace eng {
class Button;
class Text;
}  // namespace eng

inline constexpr int VIP_DAILY_COINS = 500;

// The labels and indicator both reward dialogs share.
class VipRewardDialogBase : public Dialog {
public:
    eng::Handle<eng::Button> claimButton;
    eng::Handle<eng::Text> goldText;
    eng::Handle<eng::Node> posMoveGold;

protected:
    void Start() override;
    // Today recorded as collected, the play screen's counters refreshed and the coins flown from
    // posMoveGold; `landed` runs when they arrive.
    void PayCoins(std::function<void()> landed);
};

class VipRewardDialog : public VipRewardDialogBase {
public:
    void ClaimClick();
    std::string TypeName() const override { return "VipRewardDialog"; }

protected:
    void Start() override;
};

class VipBenefit : public Dialog {
public:
    eng::Handle<eng::Node> vipMember;
    eng::Handle<eng::Text> goldText, spinText;
    std::string TypeName() const override { return "VipBenefit"; }

protected:
    void Start() override;
};

// Shows its object when it starts (VIP decorations).
class SetActiveVipSubscription : public eng::Component {
public:
    std::string TypeName() const override { return "SetActiveVipSubscription"; }

protected:
    void Start() override { node()->SetActive(true); }
};
