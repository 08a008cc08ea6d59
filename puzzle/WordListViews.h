// Templates of the dictionary's dialogs, built in code: the word list (and its rows).
#pragma once

namespace WordListViews {

// Registers "Dialog/WordListDialog" and puts it in the WordList slot of the dialog manager that
// exists (a manager made later needs `baseDialogs[int(DialogType::WordList)]` set the same way).
void RegisterTemplates();

}  // namespace WordListViews
