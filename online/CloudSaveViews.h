// Templates of the cloud-save and profile dialogs, built in code.
#pragma once

class DialogController;

namespace CloudSaveViews {
// Registers "Dialog/SaveProgressDialog" and "Dialog/ProfileInfoDialog".
void RegisterTemplates();
// Puts both into the manager's slots (SaveProgressDialog 27, ProfileInfoDialog 58).
void AssignSlots(DialogController& dialogs);
}  // namespace CloudSaveViews
