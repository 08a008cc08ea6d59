// The rewarded-letter notice (dialog type RewardIncellDialog): explains the letter a video
// unlocks in a cell, with a "do not show again" toggle that takes effect when it closes.
#pragma once
#include "foundation/Dialog.h"

namespace eng {
class Toggle;
}

class ReawardInCellDialog : public Dialog {
public:
    static constexpr const char* TEMPLATE = "Dialog/RewardIncellDialog";

    eng::Handle<eng::Toggle> toggleIsOn;

    void Close() override;
    std::string TypeName() const override { return "ReawardInCellDialog"; }

    // Registers the template and puts it in the dialog manager's slot when one exists.
    static void Register();

protected:
    void Start() override;
};
