// Seam until the VIP track and the word-spelling quiz land: what the session keeper asks of
// them. Unset hooks read as "absent".
#pragma once
#include <functional>

// The word-spelling home dialog's state; its values come with the quiz.
enum class WordSpellingDialogStatus : int {};

namespace ModesSeam {
// VipPuzzleController.CheckForNewDayByStartOrPause, when the VIP controller exists.
inline std::function<void()> vipCheckForNewDayByStartOrPause;
// WordSpellingHomeDialog.Instance exists / its Init.
inline std::function<bool()> wordSpellingHomeExists;
inline std::function<void(WordSpellingDialogStatus, bool)> wordSpellingHomeInit;

inline void Reset() {
    vipCheckForNewDayByStartOrPause = nullptr;
    wordSpellingHomeExists = nullptr;
    wordSpellingHomeInit = nullptr;
}
}  // namespace ModesSeam
