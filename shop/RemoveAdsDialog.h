// The dialog of the remove-ads offer. Its screen arrives with its subsystem; the dialog manager already
// asks for it by type.
#pragma once
#include "foundation/Dialog.h"

class RemoveAdsDialog : public Dialog {
public:
    std::string TypeName() const override { return "RemoveAdsDialog"; }
};
