// Templates of the mini-game dialogs (trivia hub, time-out, introduction, word-spelling quiz),
// built in code.
#pragma once

class DialogController;

namespace MiniGameViews {
void RegisterTemplates();
void AssignSlots(DialogController& dialogs);
}  // namespace MiniGameViews
