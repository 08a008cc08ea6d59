// The shared body of every tween: timing (delay, duration, loops), ease, callbacks and target.
// Game code holds a Tween handle instead; this type is for the builders and for sequences.
#pragma once
#include <functional>
#include <memory>
#include <vector>

#include "engine/tween/Ease.h"

namespace eng {

enum class LoopType {
    Restart,      // every loop plays from the start value
    Yoyo,         // odd loops play backwards
    Incremental,  // every loop continues from where the previous one ended
};

class TweenCore {
public:
    using Callback = std::function<void()>;

    virtual ~TweenCore() = default;

    // Settings.
    float duration = 0;
    float delay = 0;      // once, before the first loop
    int loops = 1;        // -1: for ever
    LoopType loopType = LoopType::Restart;
    Ease ease = Ease::Linear;
    std::shared_ptr<const EaseCurve> curve;  // when set, replaces `ease`
    bool unscaled = false;
    bool autoKill = true;
    float timeScale = 1;
    Callback onStart, onUpdate, onStepComplete, onComplete, onKill;

    // Kill-by-target identity, and an optional lifetime token: once it expires the tween dies
    // without calling anything, so a setter never touches a destroyed object.
    const void* targetId = nullptr;
    std::weak_ptr<const void> targetLife;
    bool hasTargetLife = false;

    // State.
    bool playing = true;
    bool started = false;
    bool completed = false;
    bool killed = false;
    bool nested = false;  // owned by a sequence, not stepped by the manager
    double position = 0;  // seconds since creation, delay included, 0..FullDuration()
    int completedLoops = 0;

    bool Infinite() const { return loops < 0 && duration > 0; }
    // Delay plus every loop; infinity for endless loops.
    double FullDuration() const;
    bool TargetDead() const { return hasTargetLife && targetLife.expired(); }
    bool Alive() const { return !killed && !TargetDead(); }
    float EaseAt(float t) const { return curve ? curve->Evaluate(t) : EaseValue(ease, t); }

    // Moves the timeline to `pos`, applying values and firing callbacks on the way.
    void Goto(double pos);
    // Jumps to the end (for endless loops: the end of one forward loop) and fires OnComplete.
    void ForceComplete();
    // Back to the start values, keeping the start values read the first time.
    virtual void Rewind();
    // Marks killed and fires OnKill once.
    void Kill();
    // Top level: a completed auto-kill tween is killed.
    void FinishIfDone();

protected:
    // Reads start values; called once, when the delay has passed.
    virtual void Capture() {}
    // Applies the eased progress of loop `loop`.
    virtual void Apply(float eased, int loop) = 0;
    virtual void ResetState();

    // Seconds into the current loop, reversed on the backward loops of a yoyo; kept in double
    // so sequences hit their children's start and end times exactly.
    double loopTime_ = 0;
};

// Empty span of time: delayed calls and callbacks inside sequences.
class IntervalCore : public TweenCore {
protected:
    void Apply(float, int) override {}
};

}  // namespace eng
