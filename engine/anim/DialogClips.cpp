/*
 * Builds short open and close clips for a dialog panel and wires them into an animator. Setup
 * makes a show and a hide state for scale, fade and both together, started by triggers.
 */
#include "engine/anim/DialogClips.h"

namespace eng::DialogClips {

AnimationClip Open(std::function<void(float)> setScale, std::function<void(float)> setAlpha) {
    AnimationClip clip("open", OPEN_SECONDS);
    // The ease on a key shapes the way to the next one, so the last key needs none. The scale
    // overshoots to 1.05 before settling.
    if (setScale)
        clip.AddFloat(std::move(setScale), {{0, 0.6f, Ease::OutQuad}, {0.2f, 1.05f, Ease::InOutQuad}, {OPEN_SECONDS, 1}});
    if (setAlpha) clip.AddFloat(std::move(setAlpha), {{0, 0, Ease::OutQuad}, {OPEN_SECONDS, 1}});
    return clip;
}

AnimationClip Close(std::function<void(float)> setScale, std::function<void(float)> setAlpha) {
    AnimationClip clip("close", CLOSE_SECONDS);
    if (setScale) clip.AddFloat(std::move(setScale), {{0, 1, Ease::InQuad}, {CLOSE_SECONDS, 0.8f}});
    if (setAlpha) clip.AddFloat(std::move(setAlpha), {{0, 1, Ease::InQuad}, {CLOSE_SECONDS, 0}});
    return clip;
}

void Setup(Animator& anim, std::function<void(float)> setScale, std::function<void(float)> setAlpha) {
    struct Pair {
        const char *show, *hide, *showTrigger, *hideTrigger;
        bool scale, fade;
    };
    static constexpr Pair kPairs[] = {
        {"ShowScale", "HideScale", "showScale", "hideScale", true, false},
        {"ShowFade", "HideFade", "showFade", "hideFade", false, true},
        {"ShowScaleFade", "HideScaleFade", "showScaleFade", "hideScaleFade", true, true},
    };
    anim.AddState("Idle");
    anim.SetDefaultState("Idle");
    for (const Pair& p : kPairs) {
        // An empty setter leaves its track out, so a scale state never touches alpha and a fade
        // state never touches scale.
        std::function<void(float)> scale = p.scale ? setScale : nullptr;
        std::function<void(float)> alpha = p.fade ? setAlpha : nullptr;
        anim.AddState(p.show, Open(scale, alpha));
        anim.AddState(p.hide, Close(scale, alpha));
        // An empty source state lets a hide interrupt a show that is still running.
        anim.AddTriggerTransition("", p.show, p.showTrigger);
        anim.AddTriggerTransition("", p.hide, p.hideTrigger);
        // Hide states get no exit, so a faded panel stays at alpha 0 until the next trigger. Idle
        // has no tracks and leaves the shown pose alone.
        anim.AddExitTransition(p.show, "Idle");
    }
}

}  // namespace eng::DialogClips
