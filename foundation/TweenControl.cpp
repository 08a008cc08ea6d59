/*
 * Starts tweens on nodes and remembers them per node, so that callers can later stop, replay or
 * list them by node alone. Each preset creates an engine tween, applies easing, callback and
 * delay, and registers it. Two registries are kept: tweenerDic for most of the presets, and
 * tweenDic for delayed calls, value tweens and jumps. Both are keyed by node address, with a
 * handle beside the tweens to tell whether the address still means the same node.
 */
#include "foundation/TweenControl.h"

#include "engine/tween/NodeTweens.h"
#include "engine/tween/Tweens.h"
#include "engine/ui/Graphic.h"
#include "engine/ui/Image.h"

// Creates the control on first use and again after its object was destroyed. A new control starts
// with empty registries, and its node is kept across scene changes.
TweenControl* TweenControl::GetInstance() {
    if (!_instance || _instance->destroyed()) {
        eng::Node* n = eng::Node::Create(NAME);
        _instance = eng::HandleOf(n->AddComponent<TweenControl>());
        tweenerDic.clear();
        tweenDic.clear();
        n->DontDestroyOnLoad();
        eng::Tweens::Install();
    }
    return _instance.get();
}

eng::Ease TweenControl::ToEase(EaseType easeType) {
    switch (easeType) {
        case EaseType::OutBack: return eng::Ease::OutBack;
        case EaseType::InBack: return eng::Ease::InBack;
        case EaseType::InOutBack: return eng::Ease::InOutBack;
        case EaseType::InOutQuad: return eng::Ease::InOutQuad;
        case EaseType::InQuad: return eng::Ease::InQuad;
        case EaseType::OutQuad: return eng::Ease::OutQuad;
        default: return eng::Ease::Linear;  // Linear, and Ease, which names no curve
    }
}

// Tweens without a node are not recorded, so the Kill calls cannot find them.
void TweenControl::Register(Dic& dic, eng::Node* trans, const eng::Tween& tween) {
    if (!trans) return;
    auto& e = dic[trans];
    if (e.node.get() != trans) e = {trans->handle(), {}};  // a new object at a forgotten one's address
    e.tweens.push_back(tween);
}

// Takes the tween by value and relies on the copy referring to the same running tween. An empty
// callback or a delay of zero or less leaves the tween's own setting untouched.
void TweenControl::Finish(eng::Tween t, Callback onComplete, EaseType easeType, float delay) {
    t.SetEase(ToEase(easeType));
    if (onComplete) t.OnComplete(std::move(onComplete));
    if (delay > 0) t.SetDelay(delay);
}

// An entry is needed for anything to be stopped. The kill itself goes by target node and not by
// the list, so it can reach tweens recorded in the other registry too, whose entry then stays.
void TweenControl::Kill(Dic& dic, eng::Node* trans, bool complete) {
    auto it = dic.find(trans);
    if (it == dic.end()) return;
    // If the address now belongs to another node, the stale entry is dropped and the new node's
    // tweens are left alone.
    if (it->second.node.get() == trans) eng::Tweens::KillTweensOf(trans, complete);
    dic.erase(it);
}

// --- Presets ---

void TweenControl::ScaleFromZero(eng::Node* obj, float time, Callback onComplete, EaseType easeType, float delay) {
    ScaleFromZero(obj, {1, 1, 1}, time, std::move(onComplete), easeType, delay);
}

void TweenControl::ScaleFromZero(eng::Node* obj, eng::Vec3 scaleTo, float time, Callback onComplete,
                                 EaseType easeType, float delay) {
    if (!obj) return;
    // The scale is set before activation, so the object does not appear at its old size. With a
    // delay it stays at zero until the tween begins.
    obj->localScale = {0, 0, 0};
    obj->SetActive(true);
    auto t = eng::Tweens::Scale(obj, scaleTo, time);
    Finish(t, std::move(onComplete), easeType, delay);
    Register(tweenerDic, obj, t);
}

// Resets the scale to one, so a shrink looks the same whatever the scale was. The node stays
// active at zero scale afterwards.
void TweenControl::ScaleFromOne(eng::Node* obj, float time, Callback onComplete, EaseType easeType, float delay) {
    if (!obj) return;
    obj->localScale = {1, 1, 1};
    auto t = eng::Tweens::Scale(obj, eng::Vec3(0, 0, 0), time);
    Finish(t, std::move(onComplete), easeType, delay);
    Register(tweenerDic, obj, t);
}

// Starts from the node's current scale, unlike the two presets above, which set the starting scale
// themselves.
void TweenControl::Scale(eng::Node* obj, eng::Vec3 ScaleTo, float time, Callback onComplete, EaseType easeType,
                         float delay) {
    if (!obj) return;
    auto t = eng::Tweens::Scale(obj, ScaleTo, time);
    Finish(t, std::move(onComplete), easeType, delay);
    Register(tweenerDic, obj, t);
}

// Animates one axis of the anchored position, so it can be combined with MoveRectY on the same
// node, each with its own time and easing.
void TweenControl::MoveRectX(eng::Node* rect, float X, float time, Callback onComplete, EaseType easeType,
                             float delay) {
    if (!rect) return;
    auto t = eng::Tweens::AnchorPosX(rect, X, time);
    Finish(t, std::move(onComplete), easeType, delay);
    Register(tweenerDic, rect, t);
}

void TweenControl::MoveRectY(eng::Node* rect, float Y, float time, Callback onComplete, EaseType easeType,
                             float delay) {
    if (!rect) return;
    auto t = eng::Tweens::AnchorPosY(rect, Y, time);
    Finish(t, std::move(onComplete), easeType, delay);
    Register(tweenerDic, rect, t);
}

void TweenControl::MoveRect(eng::Node* rect, eng::Vec2 targetPoi, float time, Callback onComplete, EaseType easeType,
                            float delay) {
    if (!rect) return;
    auto t = eng::Tweens::AnchorPos(rect, targetPoi, time);
    Finish(t, std::move(onComplete), easeType, delay);
    Register(tweenerDic, rect, t);
}

void TweenControl::Move(eng::Node* trans, eng::Vec3 targetPoi, float time, Callback onComplete, EaseType easeType,
                        float delay) {
    if (!trans) return;
    auto t = eng::Tweens::Move(trans, targetPoi, time);
    Finish(t, std::move(onComplete), easeType, delay);
    Register(tweenerDic, trans, t);
}

void TweenControl::MoveLocal(eng::Node* trans, eng::Vec3 targetPoi, float time, Callback onComplete,
                             EaseType easeType, float delay) {
    if (!trans) return;
    auto t = eng::Tweens::MoveLocal(trans, targetPoi, time);
    Finish(t, std::move(onComplete), easeType, delay);
    Register(tweenerDic, trans, t);
}

// Takes an engine easing instead of an EaseType, so it cannot go through Finish and repeats those
// steps. The tween is recorded under the image's node, which is what the Kill calls look up.
void TweenControl::FadeAnfa(eng::Image* image, float endColor, float duration, Callback onComplete, eng::Ease ease,
                            float delay) {
    if (!image) return;
    auto t = eng::Tweens::Fade(image, endColor, duration);
    t.SetEase(ease);
    if (onComplete) t.OnComplete(std::move(onComplete));
    if (delay > 0) t.SetDelay(delay);
    Register(tweenerDic, image->node(), t);
}

// Uses angle.z alone, as the target for RotateWorld; x and y have no effect. LocalRotateFast
// differs just in the rotation mode it passes.
void TweenControl::LocalRotate(eng::Node* trans, eng::Vec3 angle, float duration, Callback onComplete,
                               EaseType easeType) {
    if (!trans) return;
    auto t = eng::Tweens::RotateWorld(trans, angle.z, duration, eng::RotateMode::KeepTurns);
    Finish(t, std::move(onComplete), easeType, 0);
    Register(tweenerDic, trans, t);
}

void TweenControl::LocalRotateFast(eng::Node* trans, eng::Vec3 angle, float duration, Callback onComplete,
                                   EaseType easeType) {
    if (!trans) return;
    auto t = eng::Tweens::RotateWorld(trans, angle.z, duration, eng::RotateMode::Shortest);
    Finish(t, std::move(onComplete), easeType, 0);
    Register(tweenerDic, trans, t);
}

// Sets no easing or delay, so the engine's own punch curve stays as it is.
void TweenControl::PunchScale(eng::Node* trans, eng::Vec3 punch, float duration, int vibrato, float elasticity,
                              Callback onComplete) {
    if (!trans) return;
    auto t = eng::Tweens::PunchScale(trans, punch, duration, vibrato, elasticity);
    if (onComplete) t.OnComplete(std::move(onComplete));
    Register(tweenerDic, trans, t);
}

// With a node, the call is bound to it and goes when the node's tweens are killed. Without one it
// is not recorded, and the caller needs the returned tween to cancel it singly.
eng::Tween TweenControl::DelayCall(eng::Node* trans, float delay, Callback action, Callback onComplete,
                                   bool ignoreTimeScale) {
    auto t = trans ? eng::Tweens::DelayedCall(eng::TargetOf(trans), delay, std::move(action), ignoreTimeScale)
                   : eng::Tweens::DelayedCall(delay, std::move(action), ignoreTimeScale);
    if (onComplete) t.OnComplete(std::move(onComplete));
    Register(tweenDic, trans, t);
    return t;
}

eng::Tween TweenControl::ValueTo(eng::Node* trans, std::function<void(float)> setter, float start, float end,
                                 float duration, Callback onComplete, EaseType easeType) {
    auto t = eng::Tweens::FromTo<float>(std::move(setter), start, end, duration);
    // FromTo works on a bare setter and knows no node, so the target is set here; otherwise
    // killing by node would not find the tween.
    if (trans) t.SetTarget(eng::TargetOf(trans));
    Finish(t, std::move(onComplete), easeType, 0);
    Register(tweenDic, trans, t);
    return t;
}

void TweenControl::FadeAnfa(eng::Graphic* graphic, float endAlpha, float duration, Callback onComplete, eng::Ease ease,
                            float delay) {
    if (!graphic) return;
    auto t = eng::Tweens::Fade(graphic, endAlpha, duration);
    t.SetEase(ease);
    if (onComplete) t.OnComplete(std::move(onComplete));
    if (delay > 0) t.SetDelay(delay);
    Register(tweenerDic, graphic->node(), t);
}

// The array reference accepts exactly four bytes, checked at compile time, in the order red,
// green, blue, alpha.
void TweenControl::ColorTo(eng::Graphic* graphic, const unsigned char (&rgba)[4], float duration, Callback onComplete,
                           eng::Ease ease, float delay) {
    if (!graphic) return;
    auto t = eng::Tweens::ColorTo(graphic, eng::Color::FromRGBA8(rgba[0], rgba[1], rgba[2], rgba[3]), duration);
    t.SetEase(ease);
    if (onComplete) t.OnComplete(std::move(onComplete));
    if (delay > 0) t.SetDelay(delay);
    Register(tweenerDic, graphic->node(), t);
}

// Recorded in tweenDic, unlike the plain moves, so look it up with GetTween and stop it with
// KillTween. A null node gives an empty tween.
eng::Tween TweenControl::Jump(eng::Node* trans, eng::Vec3 endValue, float jumpPower, int numJump, float time,
                              Callback onComplete, EaseType easeType, float delay) {
    if (!trans) return {};
    auto t = eng::Tweens::Jump(trans, endValue, jumpPower, numJump, time);
    Finish(t, std::move(onComplete), easeType, delay);
    Register(tweenDic, trans, t);
    return t;
}

eng::Tween TweenControl::JumpRect(eng::Node* rect, eng::Vec2 endValue, float jumpPower, int numJump, float time,
                                  Callback onComplete, EaseType easeType, float delay) {
    if (!rect) return {};
    auto t = eng::Tweens::JumpAnchor(rect, endValue, jumpPower, numJump, time);
    Finish(t, std::move(onComplete), easeType, delay);
    Register(tweenDic, rect, t);
    return t;
}

// Position and scale shake equally in x and y and not in z: a strength of 10 becomes {10, 10, 0}.
// Rotation takes the strength as a single number. The tween is configured and recorded once the
// type is known, so an unknown type returns an empty tween and leaves no entry.
eng::Tween TweenControl::Shake(eng::Node* obj, float time, float strength, int vibrato, ShakeType shakeType,
                               float randomness, bool fadeOut, Callback onComplete, EaseType easeType, float delay) {
    if (!obj) return {};
    eng::ShakeOptions o;
    o.vibrato = vibrato;
    o.randomness = randomness;
    o.fadeOut = fadeOut;
    eng::Tween t;
    switch (shakeType) {
        case ShakeType::ShakeTypePosition: t = eng::Tweens::ShakePosition(obj, {strength, strength, 0}, time, o); break;
        case ShakeType::ShakeTypeRotate: t = eng::Tweens::ShakeRotation(obj, strength, time, o); break;
        case ShakeType::ShakeTypeScale: t = eng::Tweens::ShakeScale(obj, {strength, strength, 0}, time, o); break;
        default: return {};
    }
    Finish(t, std::move(onComplete), easeType, delay);
    Register(tweenerDic, obj, t);
    return t;
}

// Does the same as KillTween without completing the tweens.
void TweenControl::KillSequence(eng::Node* trans) {
    auto it = tweenDic.find(trans);
    if (it == tweenDic.end()) return;
    if (it->second.node.get() == trans) eng::Tweens::KillTweensOf(trans, false);
    tweenDic.erase(it);
}

// Narrower than Kill: stops just the tweens listed for the node in this registry and keeps the
// entry.
void TweenControl::KillListed(Dic& dic, eng::Node* trans, bool complete) {
    ForListed(dic, trans, [complete](eng::Tween& t) { t.Kill(complete); });
}

void TweenControl::ForListed(Dic& dic, eng::Node* trans, const std::function<void(eng::Tween&)>& fn) {
    auto it = dic.find(trans);
    if (it == dic.end()) return;
    for (auto& t : it->second.tweens) fn(t);
}

// The callback is copied to each listed tween, so with three tweens it can run three times.
// Without a callback the tweens are simply resumed.
void TweenControl::PlayTweener(eng::Node* trans, Callback onComplete) {
    ForListed(tweenerDic, trans, [&onComplete](eng::Tween& t) {
        t.Play();
        if (onComplete) t.OnComplete(onComplete);
    });
}

// --- Registry ---

void TweenControl::KillTweener(eng::Node* trans, bool complete) { Kill(tweenerDic, trans, complete); }
void TweenControl::KillTween(eng::Node* trans, bool complete) { Kill(tweenDic, trans, complete); }

// Goes through both registries, because a node may have an entry in either one, and a missing
// entry makes that step do nothing.
void TweenControl::KillAllTweenTrans(eng::Node* trans, bool complete) {
    KillTween(trans, complete);
    KillTweener(trans, complete);
    KillDelayCall(trans, complete);
}

// Returns a copy of the list, so later registrations do not change what the caller holds. A node
// without an entry gives an empty list.
std::vector<eng::Tween> TweenControl::GetTweener(eng::Node* trans) const {
    auto it = tweenerDic.find(trans);
    return it == tweenerDic.end() ? std::vector<eng::Tween>{} : it->second.tweens;
}

std::vector<eng::Tween> TweenControl::GetTween(eng::Node* trans) const {
    auto it = tweenDic.find(trans);
    return it == tweenDic.end() ? std::vector<eng::Tween>{} : it->second.tweens;
}

// Reaches tweens across the whole engine, including ones not started through this class. The
// registries are emptied afterwards, as their entries would refer to killed tweens.
void TweenControl::KillAll(bool onComplete) {
    eng::Tweens::KillAll(onComplete);
    ClearDic();
}

// Forgets the tweens without stopping them. Kill then finds no entry for their nodes and leaves
// them running.
void TweenControl::ClearDic() {
    tweenerDic.clear();
    tweenDic.clear();
}

// Like PlayAll, acts on the engine as a whole and does not consult the registries.
void TweenControl::PauseAll() { eng::Tweens::PauseAll(); }
void TweenControl::PlayAll() { eng::Tweens::PlayAll(); }
