// Templates of the shop's dialogs (shop, sale dialogs, remove-ads offer, VIP screens, promotion)
// built in code, and the wiring of the shop into the session keeper and the purchase flow.
#pragma once

class DialogController;

namespace ShopViews {
// Registers every shop template (once per process is enough; again is harmless).
void RegisterTemplates();
// Points the dialog manager's shop slots at the templates.
void AssignSlots(DialogController& dialogs);
// What the session keeper asks of the shop and sales: the open shop's scroll to pack 3, the
// repeating sale question and the VIP reward record.
void InstallSeams();
}  // namespace ShopViews
