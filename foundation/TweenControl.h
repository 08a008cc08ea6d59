// Ready-made UI tweens (pop in, shrink away, scale, slide, fade, rotate...) with the game's own
// ease names, recorded per animated object so that a caller can stop all of an object's
// animations in one call. One instance, on the persistent object "Tween Control".
#pragma once
#include <functional>
#include <map>
#include <string>
#include <vector>

#include "engine/Node.h"
#include "engine/tween/Tween.h"

namespace eng {
class Image;
class Graphic;
}  // namespace eng

// EaseType is scoped and does not convert to eng::Ease by itself: a preset that takes one of these
// names needs ToEase before the tween library can use it. A new name added here therefore needs
// its own mapping in ToEase.
enum class EaseType { Linear = 0, OutBack, InBack, InOutBack, InOutQuad, InQuad, OutQuad, Ease };
// One Shake call takes one of these, so shaking a node in two ways at once takes two calls.
enum class ShakeType { ShakeTypePosition = 0, ShakeTypeRotate, ShakeTypeScale };

// Keeps two separate registries of running tweens, both keyed by node. PauseTweener and
// KillFadeAnfa work on tweenerDic, while AddTween, PauseTween, PlayTween and KillDelayCall work on
// tweenDic. Pausing or killing through one list does not reach tweens held in the other, so a
// caller must use the call that matches the list its tween was put in.
class TweenControl : public eng::Component {
public:
    using Callback = std::function<void()>;
    static constexpr const char* NAME = "Tween Control";

    static TweenControl* GetInstance();
    static eng::Ease ToEase(EaseType easeType);

    // --- Presets the screens use ---
    void ScaleFromZero(eng::Node* obj, float time = 1.f, Callback onComplete = nullptr,
                       EaseType easeType = EaseType::OutBack, float delay = 0);
    // The second argument picks the overload: a float is the time, a Vec3 is the target scale.
    // ScaleFromZero(n, 0.5f) sets a duration of half a second and no target.
    void ScaleFromZero(eng::Node* obj, eng::Vec3 scaleTo, float time = 1.f, Callback onComplete = nullptr,
                       EaseType easeType = EaseType::OutBack, float delay = 0);
    // Defaults to InBack where ScaleFromZero has OutBack. A back ease overshoots at the end when
    // it is "out" and draws back at the start when it is "in", so the pair looks like one motion
    // played both ways.
    void ScaleFromOne(eng::Node* obj, float time = 1.f, Callback onComplete = nullptr,
                      EaseType easeType = EaseType::InBack, float delay = 0);
    void Scale(eng::Node* obj, eng::Vec3 ScaleTo, float time = 1.f, Callback onComplete = nullptr,
               EaseType easeType = EaseType::Linear, float delay = 0);
    void MoveRectX(eng::Node* rect, float X, float time = 1.f, Callback onComplete = nullptr,
                   EaseType easeType = EaseType::Linear, float delay = 0);
    // Takes the library's eng::Ease where the scale and move presets take EaseType; passing
    // EaseType::OutBack here does not compile. A value of the game's enum has to go through ToEase
    // first.
    void FadeAnfa(eng::Image* image, float endColor, float duration, Callback onComplete = nullptr,
                  eng::Ease ease = eng::Ease::Linear, float delay = 0);
    void LocalRotate(eng::Node* trans, eng::Vec3 angle, float duration, Callback onComplete = nullptr,
                     EaseType easeType = EaseType::Linear);
    // Stops the object's own tweens and forgets its entry; nothing when it has none.
    void KillTweener(eng::Node* trans, bool complete = false);

    // --- The rest of the kit ---
    void MoveRectY(eng::Node* rect, float Y, float time = 1.f, Callback onComplete = nullptr,
                   EaseType easeType = EaseType::Linear, float delay = 0);
    void MoveRect(eng::Node* rect, eng::Vec2 targetPoi, float time = 1.f, Callback onComplete = nullptr,
                  EaseType easeType = EaseType::Linear, float delay = 0);
    void Move(eng::Node* trans, eng::Vec3 targetPoi, float time = 1.f, Callback onComplete = nullptr,
              EaseType easeType = EaseType::Linear, float delay = 0);
    void MoveLocal(eng::Node* trans, eng::Vec3 targetPoi, float time = 1.f, Callback onComplete = nullptr,
                   EaseType easeType = EaseType::Linear, float delay = 0);
    void LocalRotateFast(eng::Node* trans, eng::Vec3 angle, float duration, Callback onComplete = nullptr,
                         EaseType easeType = EaseType::Linear);
    void PunchScale(eng::Node* trans, eng::Vec3 punch, float duration, int vibrato = 1, float elasticity = 1.f,
                    Callback onComplete = nullptr);
    // Two callbacks of the same type stand side by side, so swapping them compiles silently: the
    // delayed action comes first, the completion callback second.
    eng::Tween DelayCall(eng::Node* trans, float delay, Callback action, Callback onComplete = nullptr,
                         bool ignoreTimeScale = false);
    // The setter is stored beyond this call, so whatever it captures by reference or raw pointer
    // must live as long as the tween can run. Capturing a handle and testing it is the usual way
    // out.
    eng::Tween ValueTo(eng::Node* trans, std::function<void(float)> setter, float start, float end, float duration,
                       Callback onComplete = nullptr, EaseType easeType = EaseType::Linear);
    void MoveRectLoop(eng::Node* rect, eng::Vec2 targetPoi, float time = 1.f, Callback onComplete = nullptr,
                      EaseType easeType = EaseType::Linear, float delay = 0) {
        MoveRect(rect, targetPoi, time, std::move(onComplete), easeType, delay);
    }
    // An Image pointer matches the other overload exactly and goes there. A literal nullptr fits
    // both and is ambiguous, so it needs a cast.
    void FadeAnfa(eng::Graphic* graphic, float endAlpha, float duration, Callback onComplete = nullptr,
                  eng::Ease ease = eng::Ease::Linear, float delay = 0);
    // The colour as four bytes.
    void ColorTo(eng::Graphic* graphic, const unsigned char (&rgba)[4], float duration, Callback onComplete = nullptr,
                 eng::Ease ease = eng::Ease::Linear, float delay = 0);
    eng::Tween Jump(eng::Node* trans, eng::Vec3 endValue, float jumpPower, int numJump, float time,
                    Callback onComplete = nullptr, EaseType easeType = EaseType::Linear, float delay = 0);
    eng::Tween JumpRect(eng::Node* rect, eng::Vec2 endValue, float jumpPower = 200, int numJump = 1, float time = 1.f,
                        Callback onComplete = nullptr, EaseType easeType = EaseType::Linear, float delay = 0);
    // Position, rotation or scale shake of the object.
    eng::Tween Shake(eng::Node* obj, float time, float strength, int vibrato, ShakeType shakeType,
                     float randomness = 180, bool fadeOut = true, Callback onComplete = nullptr,
                     EaseType easeType = EaseType::Linear, float delay = 0);
    void KillSequence(eng::Node* trans);
    // Goes through KillListed, so the node's entry stays in tweenDic after its tweens are killed.
    // It makes no choice by kind: a tween added through AddTween is killed along with the delayed
    // calls listed there.
    void KillDelayCall(eng::Node* trans, bool complete = false) { KillListed(tweenDic, trans, complete); }
    // Covers whatever tweenerDic lists for the node, with no test for fades.
    void KillFadeAnfa(eng::Node* trans, bool complete = false) { KillListed(tweenerDic, trans, complete); }
    void PauseTweener(eng::Node* trans) { ForListed(tweenerDic, trans, [](eng::Tween& t) { t.Pause(); }); }
    void PauseTween(eng::Node* trans) { ForListed(tweenDic, trans, [](eng::Tween& t) { t.Pause(); }); }
    void PlayTween(eng::Node* trans) { ForListed(tweenDic, trans, [](eng::Tween& t) { t.Play(); }); }
    void PlayTweener(eng::Node* trans, Callback onComplete = nullptr);
    // Returns the list by value: adding to or erasing from the result does not change the
    // registry.
    std::vector<eng::Tween> GetTweener(eng::Node* trans) const;
    std::vector<eng::Tween> GetTween(eng::Node* trans) const;
    // Lets a tween built outside this class join tweenDic, after which PauseTween, PlayTween and
    // KillDelayCall reach it through its node.
    void AddTween(eng::Node* trans, const eng::Tween& tween) { Register(tweenDic, trans, tween); }
    void KillTween(eng::Node* trans, bool complete = false);
    void KillAllTweenTrans(eng::Node* trans, bool complete = false);
    void KillAll(bool onComplete = false);
    void ClearDic();
    void PauseAll();
    void PlayAll();

    std::string TypeName() const override { return "TweenControl"; }

private:
    // The map key is a bare address, which a later node may be given once the first is destroyed.
    // The handle beside it can tell whether the node that was registered still exists, which the
    // key alone cannot.
    struct Entry {
        eng::Handle<eng::Node> node;
        std::vector<eng::Tween> tweens;
    };
    using Dic = std::map<const eng::Node*, Entry>;
    static void Register(Dic& dic, eng::Node* trans, const eng::Tween& tween);
    static void Finish(eng::Tween t, Callback onComplete, EaseType easeType, float delay);
    static void Kill(Dic& dic, eng::Node* trans, bool complete);
    // Kills each listed tween of the transform; the entry stays.
    static void KillListed(Dic& dic, eng::Node* trans, bool complete);
    // Shared walk behind the pause and play calls. The inline callers above change a tween's
    // playing state and leave the list itself as it was.
    static void ForListed(Dic& dic, eng::Node* trans, const std::function<void(eng::Tween&)>& fn);

    // A handle, so it can be tested for a component that has been destroyed, which a raw pointer
    // could not.
    static inline eng::Handle<TweenControl> _instance;
    // Static, so both registries belong to the program and not to the instance: they do not go
    // away with the component, and entries stay until something removes them.
    static inline Dic tweenerDic, tweenDic;
};
