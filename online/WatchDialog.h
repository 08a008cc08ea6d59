// The shop's coins-for-a-video offer; it turns into a count-down while no video may be offered.
#pragma once
#include "foundation/Dialog.h"

class WatchDialog : public Dialog {
public:
    bool isX2 = false;
    virtual void UpdateUI() {}
    int GetCoinReward() const;
    std::string TypeName() const override { return "WatchDialog"; }
};
