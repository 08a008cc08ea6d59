// The dialog of the lucky spin wheel. Its screen arrives with its subsystem; the dialog manager already
// asks for it by type.
#pragma once
#include "foundation/Dialog.h"

class LuckySpinDialog : public Dialog {
public:
    std::string TypeName() const override { return "LuckySpinDialog"; }
    virtual void VideoRewarded() { ++videoRewarded; } int videoRewarded = 0;  // one spin paid by a video
};
