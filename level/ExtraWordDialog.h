// The extra-word dialog. Its screen arrives with its subsystem; the settlement pays it.
#pragma once
#include "foundation/Dialog.h"

class ExtraWordDialog : public Dialog {
public:
    virtual void VideoRewarded() { ++rewarded; }
    int rewarded = 0;
    std::string TypeName() const override { return "ExtraWordDialog"; }
};
