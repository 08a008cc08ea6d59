/*
 * Installs the UI system first and the tweens after it.
 */
#include "engine/Systems.h"

#include "engine/tween/NodeTweens.h"
#include "engine/ui/UiSystem.h"

namespace eng {
void InstallSystems() {
    UiSystem::Install();
    Tweens::Install();
}
}  // namespace eng
