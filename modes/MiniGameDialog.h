// The dialog of the mini game's entry dialog. Its screen arrives with its subsystem; the dialog manager already
// asks for it by type.
#pragma once
#include "foundation/Dialog.h"

class MiniGameDialog : public Dialog {
public:
    std::string TypeName() const override { return "MiniGameDialog"; }
};
