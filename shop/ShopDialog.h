// The dialog of the shop. Its screen arrives with its subsystem; the dialog manager already
// asks for it by type.
#pragma once
#include "foundation/Dialog.h"

class ShopDialog : public Dialog {
public:
    std::string TypeName() const override { return "ShopDialog"; }
};
