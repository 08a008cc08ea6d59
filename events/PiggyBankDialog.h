// The dialog of the piggy bank. Its screen arrives with its subsystem; the dialog manager already
// asks for it by type.
#pragma once
#include "foundation/Dialog.h"

class PiggyBankDialog : public Dialog {
public:
    std::string TypeName() const override { return "PiggyBankDialog"; }
};
