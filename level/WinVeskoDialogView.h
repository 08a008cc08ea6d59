// Templates of the end-of-level screens, built in code: the end-of-level dialog with its effect
// animator, and the chapter title card.
#pragma once
#include "engine/Node.h"

namespace WinVeskoDialogView {

inline constexpr const char* PATH = "Level/WinVeskoDialog";
inline constexpr const char* INTRO_CHAPTER_PATH = "Level/IntroChapter";

// Registers both templates (once).
void RegisterTemplates();
// Puts the dialog and the chapter card into a gameplay scene under `parent` (null: scene roots),
// both inactive, as the gameplay controller's `winDialog` and `introChapter` expect them.
eng::Node* BuildInto(eng::Node* parent);

}  // namespace WinVeskoDialogView
