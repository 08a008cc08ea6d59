// The bonus-gift dialog. Its screen arrives with its subsystem; the rewarded-video settlement
// already pays it.
#pragma once
#include "foundation/Dialog.h"

class BonusGiftDialog : public Dialog {
public:
    virtual void OpenRewardClaim() { ++rewardClaims; }
    int rewardClaims = 0;
    std::string TypeName() const override { return "BonusGiftDialog"; }
};
