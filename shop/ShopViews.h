// Templates of the shop's dialogs (shop, sale dialogs, remove-ads offer, VIP screens, promotion)
// built in code, and the wiring of the shop into the session keeper and the purchase flow.
#pragma once

class DialogController;
namespace eng {
class Node;
}

namespace ShopViews {
// Registers every shop template (once per process is enough; again is harmless).
void RegisterTemplates();
// Points the dialog manager's shop slots at the templates.
void AssignSlots(DialogController& dialogs);
// The endless-reward overlay's template: an inactive node under `parent` that the flight
// service keeps as MonoUtils::animEndless and the session keeper clones.
eng::Node* BuildAnimEndless(eng::Node* parent);
// Makes a screen's shop button the sale entry: a tap opens the running special or double-coin
// sale, else the shop; a "SALE" badge while a sale runs, a "FREE" one while today's scratch card
// waits.
void MakeSaleEntry(eng::Node* shopButton);
}  // namespace ShopViews
