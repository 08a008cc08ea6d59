// The settings dialog's template, built in code: "Dialog/SettingDialog".
#pragma once

namespace SettingDialogView {
inline constexpr const char* PATH = "Dialog/SettingDialog";
// Registers the template (idempotent).
void Register();
}  // namespace SettingDialogView
