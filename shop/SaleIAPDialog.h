// The dialog of timed sale packs. Its screen arrives with its subsystem; the dialog manager already
// asks for it by type.
#pragma once
#include "foundation/Dialog.h"

class SaleIAPDialog : public Dialog {
public:
    std::string TypeName() const override { return "SaleIAPDialog"; }
};
