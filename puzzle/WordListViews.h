// Templates of the dictionary's dialogs, built in code: the word list (and its rows) and the
// dictionary dialog (one definition page per word).
#pragma once

namespace WordListViews {

// Registers "Dialog/WordListDialog" and "Dialog/DictionaryDialog" and puts them in the WordList
// and dictionary slots of the dialog manager that exists (a manager made later needs its
// `baseDialogs` slots set the same way).
void RegisterTemplates();

}  // namespace WordListViews
