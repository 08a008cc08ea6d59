// Templates of the foundation's dialogs and the app-wide dialog layer, built in code.
#pragma once
#include <string>

#include "engine/Node.h"

class Dialog;

namespace DialogViews {

struct Shell {
    eng::Node* panel = nullptr;
    eng::Node* content = nullptr;  // the panel's inside, for the dialog's own widgets
};

// A dialog root: its own canvas on the "Dialog" layer, a dim background, a centred panel with a
// title and a message, and the standard show/hide animator. Wires `dialog`'s fields.
Shell BuildShell(eng::Node& root, Dialog& dialog, eng::Vec2 panelSize, const std::string& titleText,
                 const std::string& messageText);

// Moves the shell's message to a band `height` tall right under the title ribbon, so pictures
// can take the panel's middle without lying on the words.
void MessageUnderTitle(Dialog& dialog, eng::Vec2 panelSize, float height);

// The round close control in the panel's top-right corner; a tap closes the dialog.
void CloseButton(eng::Node* panel, eng::Vec2 panelSize, Dialog* d);

// Registers "Dialog/OkDialog", "Dialog/YesNoDialog", "Dialog/QuitGameDialog" and
// "Dialog/RestoreDataDialog" (and the restoreData slot of new dialog managers).
void RegisterTemplates();

// The app-wide dialog manager and shared dim layer, kept across scenes; made once.
eng::Node* EnsureDialogLayer();

}  // namespace DialogViews
