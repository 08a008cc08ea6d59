// One place to bring the events in: the app-wide controllers on the persistent object, the
// templates and dialog slots, and the purchase hook of the piggy bank.
#pragma once
namespace eng {
class Node;
}
class DialogController;

namespace EventsSetup {

// Adds the collect-event hub, the quest controller and the acorn-item controller to the
// persistent object (each once).
void AddPersistent(eng::Node& holder);
// Registers the event templates, points the dialog slots at them and installs the piggy-bank
// purchase hook.
void RegisterViews(DialogController* dialogs);

}  // namespace EventsSetup
