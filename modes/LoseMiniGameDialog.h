// The mini-game loss dialog. Its screen arrives with its subsystem; the settlement pays it.
#pragma once
#include "foundation/Dialog.h"

class LoseMiniGameDialog : public Dialog {
public:
    virtual void VideoRewarded() { ++rewarded; }
    int rewarded = 0;
    std::string TypeName() const override { return "LoseMiniGameDialog"; }
};
