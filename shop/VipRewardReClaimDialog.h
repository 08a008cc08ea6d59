// The VIP reward re-claim dialog. Its screen arrives with its subsystem; the settlement pays it.
#pragma once
#include "foundation/Dialog.h"

class VipRewardReClaimDialog : public Dialog {
public:
    virtual void Claim() { ++claims; }
    int claims = 0;
    std::string TypeName() const override { return "VipRewardReClaimDialog"; }
};
