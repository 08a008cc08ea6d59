// The change-background dialog's template, built in code: "Dialog/ChangeBackgroundDialog".
#pragma once

class DialogController;

namespace ChangeBackgroundView {
inline constexpr const char* PATH = "Dialog/ChangeBackgroundDialog";
// Registers the template (idempotent) and gives it its dialog slot.
void Register(DialogController* dialogs);
}  // namespace ChangeBackgroundView
