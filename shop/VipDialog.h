// The dialog of the VIP subscription offer. Its screen arrives with its subsystem; the dialog manager already
// asks for it by type.
#pragma once
#include "foundation/Dialog.h"

class VipDialog : public Dialog {
public:
    std::string TypeName() const override { return "VipDialog"; }
};
