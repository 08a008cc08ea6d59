// MonoUtils: the instance and the frame-stepped routines. The flights live in MonoUtilsFlights.cpp.
#include "foundation/MonoUtils.h"

#include <algorithm>
#include <cmath>
#include <filesystem>
#include <memory>
#include <utility>

#include "engine/Files.h"
#include "engine/Time.h"
#include "engine/render/SpriteRegistry.h"
#include "engine/ui/CanvasGroup.h"
#include "engine/ui/Image.h"
#include "engine/ui/Selectable.h"
#include "engine/ui/Slider.h"
#include "engine/ui/Text.h"
#include "engine/world/SpriteRenderer.h"
#include "foundation/CUtilsGeneral.h"
#include "foundation/FileManager.h"
#include "foundation/MyLog.h"
#include "foundation/PngEncode.h"
#include "foundation/Timer.h"

namespace {

// Progress of one frame; a zero time lands on the end value at once.
float Step(float time) { return time > 0 ? eng::Time::deltaTime / time : 1.f; }
float Clamp01(float t) { return std::clamp(t, 0.f, 1.f); }
// Both tests are needed: the handle must still lead to a node, and that node must not be marked
// destroyed.
bool Alive(const eng::Handle<eng::Node>& h) { return h && !h->destroyed(); }
// Null and destroyed nodes both give an empty handle, so the routines below can take either and
// simply skip their writes.
eng::Handle<eng::Node> HandleOfNode(eng::Node* n) { return n && !n->destroyed() ? n->handle() : eng::Handle<eng::Node>(); }

}  // namespace

void MonoUtils::Awake() {
    instance = this;
    HideCloseButton();
}

// An object that awoke later has already taken over the shared pointer, and the end of an older
// one must not clear it.
void MonoUtils::OnDestroy() {
    if (instance == this) instance = nullptr;
}

// --- Routine makers ---

eng::Routine MonoUtils::Move(eng::Node* targetTrans, eng::Vec3 targetPos, float time, Callback callBack) {
    // The raw pointer serves only to make the handle. The node may be destroyed during any frame
    // wait, so later access goes through the handle and is tested each time.
    auto h = HandleOfNode(targetTrans);
    eng::Vec3 start = Alive(h) ? h->position() : eng::Vec3();
    float t = 0;
    // The first step is taken before the first wait, and the body runs at least once. With time 1
    // and frames of 0.25 s, t goes 0.25, 0.5, 0.75, 1; with time 0 the node lands on the target at
    // once and the callback follows a frame later.
    do {
        t += Step(time);
        if (Alive(h)) h->SetPosition(eng::Vec3::Lerp(start, targetPos, Clamp01(t)));
        co_await eng::NextFrame{};
    } while (t < 1);
    // A frame has passed since the loop's last write, so the target is set again, overriding any
    // move made in between, before the callback runs.
    if (Alive(h)) h->SetPosition(targetPos);
    if (callBack) callBack();
}

eng::Routine MonoUtils::MovePath(eng::Node* targetTrans, eng::Vec3 targetPos, float time, Callback callBack) {
    // The bend point sits off the straight line; the path is two straight legs through it. A
    // mover that is destroyed on the way is left alone (the callback still runs at the end).
    auto h = HandleOfNode(targetTrans);
    eng::Vec3 p = Alive(h) ? h->position() : eng::Vec3();
    eng::Vec3 bend = CUtils::GetMiddlePoint(p, targetPos, -1.3f, 1);
    // Each leg takes the full `time`, so the whole path lasts twice that. Progress restarts at 0
    // for the second leg, and what the first overshot is not carried over.
    for (auto [from, to] : {std::pair{p, bend}, std::pair{bend, targetPos}}) {
        float t = 0;
        do {
            t += Step(time);
            if (Alive(h)) h->SetPosition(eng::Vec3::Lerp(from, to, Clamp01(t)));
            co_await eng::NextFrame{};
        } while (t < 1);
    }
    if (Alive(h)) h->SetPosition(targetPos);
    if (callBack) callBack();
}

eng::Routine MonoUtils::Scale(eng::Node* targetObj, eng::Vec3 targetScale, float time, Callback callBack) {
    auto h = HandleOfNode(targetObj);
    // Without a target the callback runs at once, unlike in Move, which waits out its time first.
    // A target lost later, during the loop, does not shorten the wait.
    if (!Alive(h)) {
        if (callBack) callBack();
        co_return;
    }
    eng::Vec3 start = h->localScale;
    float t = 0;
    do {
        t += Step(time);
        if (Alive(h)) h->localScale = eng::Vec3::Lerp(start, targetScale, Clamp01(t));
        co_await eng::NextFrame{};
    } while (t < 1);
    if (Alive(h)) h->localScale = targetScale;
    if (callBack) callBack();
}

// Rotations, fills and sliders skip a target destroyed while they run rather than touch it.
eng::Routine MonoUtils::Rotate(eng::Node* obj, float startAngle, float endAndle, float time, Callback onDone) {
    auto h = HandleOfNode(obj);
    float t = 0;
    do {
        t += Step(time);
        // The angle is blended as a plain number, with no wrapping to the shorter way round: 0 to
        // 720 passes 360 at the halfway point.
        if (Alive(h)) h->localRotation = startAngle + Clamp01(t) * (endAndle - startAngle);
        co_await eng::NextFrame{};
    } while (t < 1);
    if (onDone) onDone();
}

eng::Routine MonoUtils::MoveFillAmount(eng::Image* myImage, float startPoint, float endPoint, float time,
                                       Callback onDone) {
    eng::Handle<eng::Image> h = eng::HandleOf(myImage);
    float t = 0;
    do {
        t += Step(time);
        // Works in either direction: from 1 to 0, a quarter of the way through gives 0.75.
        if (h && !h->destroyed()) h->fillAmount = startPoint + Clamp01(t) * (endPoint - startPoint);
        co_await eng::NextFrame{};
    } while (t < 1);
    if (onDone) onDone();
}

eng::Routine MonoUtils::MoveSlider(eng::Slider* slider, float startPoint, float endPoint, float time, Callback onDone) {
    eng::Handle<eng::Slider> h = eng::HandleOf(slider);
    float t = 0;
    do {
        t += Step(time);
        if (h && !h->destroyed()) h->SetValue(startPoint + Clamp01(t) * (endPoint - startPoint));
        co_await eng::NextFrame{};
    } while (t < 1);
    if (onDone) onDone();
}

eng::Routine MonoUtils::IEFadeCanvasGroup(eng::CanvasGroup* canvasGroup, float startPoint, float endPoint, float time,
                                          Callback onDone) {
    eng::Handle<eng::CanvasGroup> h = eng::HandleOf(canvasGroup);
    float t = 0;
    do {
        t += Step(time);
        // Only alpha is written, so a group faded to 0 stays active as far as this routine goes.
        if (h && !h->destroyed()) h->alpha = startPoint + Clamp01(t) * (endPoint - startPoint);
        co_await eng::NextFrame{};
    } while (t < 1);
    if (onDone) onDone();
}

// Calls `valueOut` without testing it, and an empty std::function throws when called, so whoever
// starts this routine must pass a filled one. ValueToByTime checks this first, and ChangeText
// passes its own lambda.
eng::Routine MonoUtils::ValueTo(std::function<void(float)> valueOut, float start, float end, float time,
                                Callback onDone) {
    float t = 0;
    do {
        t += Step(time);
        valueOut(start + Clamp01(t) * (end - start));
        co_await eng::NextFrame{};
    } while (t < 1);
    // The loop's last pass already delivered the end value, so a receiver gets it twice, a frame
    // apart, and must bear the repeat.
    valueOut(end);
    if (onDone) onDone();
}

// Like Move, but on the anchored position, so the target is relative to the node's anchors instead
// of a world point.
eng::Routine MonoUtils::MoveRect(eng::Node* rect, eng::Vec2 target, float time, Callback onDone) {
    auto h = HandleOfNode(rect);
    eng::Vec2 start = Alive(h) ? h->anchoredPosition : eng::Vec2();
    float t = 0;
    do {
        t += Step(time);
        float k = Clamp01(t);
        if (Alive(h)) h->anchoredPosition = {start.x + (target.x - start.x) * k, start.y + (target.y - start.y) * k};
        co_await eng::NextFrame{};
    } while (t < 1);
    if (Alive(h)) h->anchoredPosition = target;
    if (onDone) onDone();
}

eng::Routine MonoUtils::IEFadeSpriteRenderer(eng::SpriteRenderer* sprite, float startPoint, float endPoint, float time,
                                             Callback onDone) {
    eng::Handle<eng::SpriteRenderer> h = eng::HandleOf(sprite);
    float t = 0;
    do {
        t += Step(time);
        // The colour's other channels keep whatever they hold, even if they change during the
        // fade.
        if (h && !h->destroyed()) h->color.a = startPoint + Clamp01(t) * (endPoint - startPoint);
        co_await eng::NextFrame{};
    } while (t < 1);
    if (onDone) onDone();
}

void MonoUtils::FadeSpriteRenderer(eng::SpriteRenderer* sprite, float startPoint, float endPoint, float time,
                                   Callback onDone) {
    StartRoutine(IEFadeSpriteRenderer(sprite, startPoint, endPoint, time, std::move(onDone)));
}

eng::Routine MonoUtils::WaitFame(Callback callBack) {
    co_await eng::WaitForEndOfFrame{};
    if (callBack) callBack();
}

// --- Starters ---

void MonoUtils::MoveByTime(eng::Node* targetTrans, eng::Vec3 targetPos, float time, Callback callBack) {
    // A null target is let through: Move then waits out the time and still runs the callback.
    StartRoutine(Move(targetTrans, targetPos, time, std::move(callBack)));
}

void MonoUtils::MoveByPathAndTime(eng::Node* targetTrans, eng::Vec3 targetPos, float time, Callback callBack) {
    // Here a null target drops the whole call, and the callback never runs. A caller that waits
    // for it must check the target first.
    if (!targetTrans) return;
    // MovePath spends its time on each of two legs, so half is passed: a time of 1 becomes 0.5 per
    // leg.
    StartRoutine(MovePath(targetTrans, targetPos, time * .5f, std::move(callBack)));
}

void MonoUtils::ScaleByTime(eng::Node* targetObj, eng::Vec3 targetScale, float time, Callback callBack) {
    StartRoutine(Scale(targetObj, targetScale, time, std::move(callBack)));
}

void MonoUtils::RotateLocal(eng::Node* obj, float startAngle, float endAndle, float time, Callback onDone) {
    // A null target ends the call without running `onDone`; the fill and slider starters below do
    // the same.
    if (!obj) return;
    StartRoutine(Rotate(obj, startAngle, endAndle, time, std::move(onDone)));
}

void MonoUtils::ChangingFillAmount(eng::Image* myImage, float startPoint, float endPoint, float time, Callback onDone) {
    if (!myImage) return;
    StartRoutine(MoveFillAmount(myImage, startPoint, endPoint, time, std::move(onDone)));
}

void MonoUtils::ChangingSlider(eng::Slider* slider, float startPoint, float endPoint, float time, Callback onDone) {
    if (!slider) return;
    StartRoutine(MoveSlider(slider, startPoint, endPoint, time, std::move(onDone)));
}

void MonoUtils::FadeCanvasGroup(eng::CanvasGroup* canvasGroup, float startPoint, float endPoint, float time,
                                Callback onDone) {
    StartRoutine(IEFadeCanvasGroup(canvasGroup, startPoint, endPoint, time, std::move(onDone)));
}

void MonoUtils::MoveRectLocal(eng::Node* rect, eng::Vec2 target, float time, Callback onDone) {
    StartRoutine(MoveRect(rect, target, time, std::move(onDone)));
}

void MonoUtils::WaitEndFame(Callback callBack) { StartRoutine(WaitFame(std::move(callBack))); }

void MonoUtils::ValueToByTime(std::function<void(float)> valueOut, float start, float end, float time, Callback onDone,
                              eng::Node* targetTranform) {
    if (!valueOut) return;
    eng::RoutineHandle r = StartRoutine(ValueTo(std::move(valueOut), start, end, time, std::move(onDone)));
    // Registering under a node is what lets CancelValueToByTime find the tween. Without a live
    // node it still runs, but cannot be cancelled that way.
    if (targetTranform && !targetTranform->destroyed()) {
        // The map is keyed by address, which a later node can reuse, so the entry also holds a
        // handle that tells which node it belongs to. Several tweens may run under one node; a new
        // one does not stop the earlier ones.
        auto& entry = _dicTween[targetTranform];
        if (entry.node.get() != targetTranform) entry = {targetTranform->handle(), {}};  // a new node at an old address
        entry.routines.push_back(r);
    }
}

// Stops every tween registered under the node. A stopped tween delivers neither its end value nor
// its `onDone`, so the receiver stays at the last value it was given.
void MonoUtils::CancelValueToByTime(eng::Node* targetTranform) {
    if (!targetTranform || targetTranform->destroyed()) return;
    auto it = _dicTween.find(targetTranform);
    if (it == _dicTween.end()) return;
    // An entry left by an earlier node at this address is dropped without stopping its routines,
    // since they were not started for this node.
    if (it->second.node.get() == targetTranform)
        for (auto r : it->second.routines) StopRoutine(r);
    _dicTween.erase(it);
}

// Counts what was registered, not what is running: ValueTo does not take itself off the list when
// it finishes.
size_t MonoUtils::RegisteredValueTweens(eng::Node* targetTranform) const {
    auto it = _dicTween.find(targetTranform);
    return it == _dicTween.end() ? 0 : it->second.routines.size();
}

// Counts a label from `start` to `end` in whole numbers, after an optional delay. The callback
// runs at the end even if the label is gone by then.
void MonoUtils::ChangeText(eng::Text* targetText, int start, int end, float time, float delay, Callback callBack) {
    // Taken before the delay, as the label may be destroyed during it or during the count.
    eng::Handle<eng::Text> label = eng::HandleOf(targetText);
    auto count = [this, label, start, end, time, callBack] {
        StartRoutine(ValueTo(
            [label](float v) {
                // Fractions are cut toward zero: counting 0 to 10, a quarter of the way gives 2.5
                // and shows 2, while 0 to -10 shows -2.
                if (label && !label->destroyed()) label->text = std::to_string(int(std::trunc(v)));
            },
            float(start), float(end), time, callBack));
    };
    // With a zero or negative delay the count starts within this call, without going through the
    // timer.
    if (delay > 0)
        Timer::Schedule(this, delay, count);
    else
        count();
}

// --- Custom background ---

std::string MonoUtils::CustomBackgroundPath() { return (eng::Files::DataDir() / "BG_Custom.png").string(); }

// The picture is encoded before this returns, and only the bytes go on to the routine, so the
// texture is not needed during the write. A null texture or a failed encoding runs the callback
// inside this call; the result of the write itself comes later, from the routine.
void MonoUtils::WriteCustomBackground(const eng::SpriteImage* texture,
                                      std::function<void(bool, const std::string&)> callBack) {
    if (!texture) {
        MyLog::LogError("Texture is null!");
        if (callBack) callBack(false, "Texture is null");
        return;
    }
    std::string bytes, error;
    if (!EncodePng(*texture, bytes, error)) {
        MyLog::LogError("Failed to save custom background: " + error);
        if (callBack) callBack(false, error);
        return;
    }
    StartRoutine(WriteBackgroundRoutine(std::move(bytes), CustomBackgroundPath(), std::move(callBack)));
}

// The bytes, path and callback are taken by value because the routine outlives the call that
// starts it; references to the caller's locals would dangle after the first wait.
eng::Routine MonoUtils::WriteBackgroundRoutine(std::string bytes, std::string path,
                                               std::function<void(bool, const std::string&)> callBack) {
    // The write replaces the file whole (temporary file renamed over it), so the old picture is
    // only removed once the new one is complete.
    auto task = FileManager::WriteFile(path, bytes);
    while (!task->done) co_await eng::NextFrame{};
    if (!task->ok) {
        MyLog::LogError("Failed to save custom background: " + task->error);
        if (callBack) callBack(false, task->error);
        co_return;
    }
    if (callBack) callBack(true, "");
    MyLog::Log("Custom background saved successfully at: " + path);
}
