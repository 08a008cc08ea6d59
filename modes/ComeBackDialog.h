// The comeback-gift dialog. Its screen arrives with its subsystem; the settlement pays it.
#pragma once
#include "foundation/Dialog.h"

class ComeBackDialog : public Dialog {
public:
    virtual void VideoRewarded() { ++rewarded; }
    int rewarded = 0;
    std::string TypeName() const override { return "ComeBackDialog"; }
};
