// Templates of the event screens, built in code: the chest dialog, the four weekday dialogs,
// the chest button, the event button, the side icon and the butterfly key.
#pragma once
#include "engine/Node.h"
#include "events/TypeEvent.h"

class DialogController;
class CollectEventButton;
class EventButton;
class IconEvent;

namespace EventViews {

// Registers the dialog templates, the key and the break effect ("Game/BtfKey", "Game/BtfBreak").
void RegisterTemplates();
// Points the chest and weekday dialog slots at their templates.
void AssignSlots(DialogController& dialogs);

// Widgets placed on a screen by the screen that owns them.
CollectEventButton* BuildCollectEventButton(eng::Node* parent);
EventButton* BuildEventButton(eng::Node* parent, TypeEvent type);
IconEvent* BuildIconEvent(eng::Node* parent, bool left);

}  // namespace EventViews
