// The dialog that introduces the VIP track; its button leads to the VIP level select. Showing it
// marks the intro as seen, and a player with VIP progress skips the swipe guide from then on.
#pragma once
#include "foundation/Dialog.h"

class VipPuzzleIntro : public Dialog {
public:
    static constexpr const char* TEMPLATE = "Dialog/VipPuzzleIntro";
    void OnLetsGo();
    // Registers the dialog template (idempotent).
    static void RegisterTemplate();
    std::string TypeName() const override { return "VipPuzzleIntro"; }

protected:
    void Start() override;
};
