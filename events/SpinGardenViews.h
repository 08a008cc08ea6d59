// Templates of the lucky spin wheel (and later the garden dialogs), built in code.
#pragma once

class DialogController;

namespace SpinGardenViews {
// Registers "Dialog/LuckySpinDialog", "Dialog/BrainMasterDialog" and
// "Dialog/BlackFridaySaleDialog" (idempotent).
void RegisterTemplates();
// Puts the templates into their dialog slots.
void AssignSlots(DialogController& dialogs);
}  // namespace SpinGardenViews
