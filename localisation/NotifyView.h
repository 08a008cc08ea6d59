// The banner's view: a panel hanging from the top edge with an icon, a text and a button, on
// its own canvas above the dialogs. Wires a NotifyController to its widgets.
#pragma once
#include "engine/Node.h"

class NotifyController;

namespace NotifyView {

// Builds the banner under `parent` (a root of the scene when null) and returns its controller.
NotifyController* Build(eng::Node* parent = nullptr);

}  // namespace NotifyView
