// The standard dialog animations and the animator that plays them. A dialog passes setters for
// its panel's uniform scale and its alpha; either may be empty (scale-only or fade-only clips).
#pragma once
#include <functional>

#include "engine/anim/Animator.h"

namespace eng::DialogClips {

constexpr float OPEN_SECONDS = 0.3f;
constexpr float CLOSE_SECONDS = 0.2f;

// Scale 0.6 -> 1.05 -> 1, alpha 0 -> 1.
AnimationClip Open(std::function<void(float)> setScale, std::function<void(float)> setAlpha);
// Scale 1 -> 0.8, alpha 1 -> 0; holds the last frame.
AnimationClip Close(std::function<void(float)> setScale, std::function<void(float)> setAlpha);

// States "Idle" (default, no tracks), "ShowScale", "ShowFade", "ShowScaleFade", "HideScale",
// "HideFade", "HideScaleFade"; the triggers "showScale", "showFade", "showScaleFade",
// "hideScale", "hideFade", "hideScaleFade" start them from any state; a show state returns to
// "Idle" once its clip has ended, a hide state holds.
void Setup(Animator& animator, std::function<void(float)> setScale, std::function<void(float)> setAlpha);

}  // namespace eng::DialogClips
