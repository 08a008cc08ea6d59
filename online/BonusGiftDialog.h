// The bonus-gift dialog: a gift box that opens a random gift after each paid video.
#pragma once
#include "foundation/Dialog.h"

class BonusGiftDialog : public Dialog {
public:
    virtual void OpenRewardClaim() {}
    std::string TypeName() const override { return "BonusGiftDialog"; }
};
