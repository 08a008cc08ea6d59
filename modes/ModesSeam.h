// Seam until the VIP track and the word-spelling quiz land: what the session keeper asks of
// them. Unset hooks read as "absent".
#pragma once
#include <functional>

// The word-spelling home dialog's state: the home panel, a question card, the next-unlock message.
enum class WordSpellingDialogStatus : int { HOME = 0, MAIN = 1, GUILDE = 2 };

namespace ModesSeam {
// VipPuzzleController.CheckForNewDayByStartOrPause, when the VIP controller exists.
inline std::function<void()> vipCheckForNewDayByStartOrPause;

inline void Reset() {
    vipCheckForNewDayByStartOrPause = nullptr;
}
}  // namespace ModesSeam
