// The end-of-level dialog of the main mode. Until its screen lands this is what other screens
// use: the static instance (set while the dialog is enabled) and the rewarded-video hook.
#pragma once
#include <functional>

#include "foundation/Dialog.h"

class WinVeskoDialog : public Dialog {
public:
    static inline eng::Handle<WinVeskoDialog> instance;

    // Rewarded video of the end of a level or chapter.
    virtual void VideoRewarded() { ++videoRewarded; }
    int videoRewarded = 0;

    std::string TypeName() const override { return "WinVeskoDialog"; }

protected:
    void Awake() override {
        Dialog::Awake();
        instance = eng::HandleOf(this);
    }
    void OnEnable() override { instance = eng::HandleOf(this); }
    void OnDisable() override {
        if (instance.get() == this) instance.reset();
    }
};
