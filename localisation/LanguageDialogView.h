// The language dialog's view: three flag buttons with their check marks and the confirm pop-up
// with its own show and hide animation. Registered as the template "Dialog/LanguageSellectDialog".
#pragma once
#include "engine/Node.h"

namespace LanguageDialogView {

inline constexpr const char* TEMPLATE = "Dialog/LanguageSellectDialog";
inline constexpr float POPUP_HIDE_SECONDS = 0.2f;

void Build(eng::Node& root);
// Registers the template (idempotent).
void RegisterTemplate();

}  // namespace LanguageDialogView
