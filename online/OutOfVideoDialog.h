// The out-of-video dialog. Its screen arrives with its subsystem; the settlement refreshes it.
#pragma once
#include "foundation/Dialog.h"

class OutOfVideoDialog : public Dialog {
public:
    virtual void UpdateUI() { ++updates; }
    int updates = 0;
    std::string TypeName() const override { return "OutOfVideoDialog"; }
};
