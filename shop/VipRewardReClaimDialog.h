// The VIP daily reward paid after a rewarded video: the rewarded-video settlement calls Claim.
#pragma once
#include "shop/VipBenefits.h"

class VipRewardReClaimDialog : public VipRewardDialogBase {
public:
    virtual void Claim();
    int claims = 0;
    std::string TypeName() const override { return "VipRewardReClaimDialog"; }
};
