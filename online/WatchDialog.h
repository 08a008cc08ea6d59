// The watch-video dialog. Its screen arrives with its subsystem; the settlement refreshes it.
#pragma once
#include "foundation/DialogController.h"

class WatchDialog : public Dialog {
public:
    virtual void UpdateUI() {
        ++updates;
        sawX2 = DialogController::instance && DialogController::instance->IsWatchVideoX2;
    }
    int updates = 0;
    bool sawX2 = false;
    std::string TypeName() const override { return "WatchDialog"; }
};
