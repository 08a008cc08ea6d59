// The dialog of daily quests and achievements. Its screen arrives with its subsystem; the dialog manager already
// asks for it by type.
#pragma once
#include "foundation/Dialog.h"

class AchievementDialog : public Dialog {
public:
    std::string TypeName() const override { return "AchievementDialog"; }
};
