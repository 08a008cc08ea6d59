// Offers a found device backup to a new player. This platform has no backup store, so it never
// opens in a real game; it stays wired for the hooks.
#pragma once
#include "foundation/Dialog.h"

namespace eng {
class Button;
}

class RestoreDataDialog : public Dialog {
public:
    eng::Handle<eng::Button> loadButton;
    eng::Handle<eng::Text> levelText, goldText;
    void OnRestore();
    void OnRestoreDone(bool success);
    std::string TypeName() const override { return "RestoreDataDialog"; }

protected:
    void Start() override;
};
