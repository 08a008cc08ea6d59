// Seam until the dialog manager and the mini games land: whether the trivia mini-game dialog is
// the current dialog. Unset: it is not.
#pragma once
#include <functional>

namespace MiniGameDialogSeam {
inline std::function<bool()> isCurrent;
inline bool IsCurrent() { return isCurrent && isCurrent(); }
}  // namespace MiniGameDialogSeam
