// Handle to a running tween or sequence. It reads as inactive once the tween is gone (finished
// and auto-killed, killed, or its target died); every call on a dead handle does nothing.
#pragma once
#include <functional>
#include <memory>

#include "engine/tween/SequenceCore.h"

namespace eng {

// What a tween animates: an identity for kill-by-target and, when the thing can die, its
// lifetime token.
struct TweenTarget {
    const void* id = nullptr;
    std::weak_ptr<const void> life;
    bool tracked = false;  // life is meaningful
};

class Tween {
public:
    using Callback = std::function<void()>;

    Tween() = default;
    explicit Tween(std::shared_ptr<TweenCore> core) : core_(core) {}

    bool IsActive() const;   // alive: not killed, target alive
    bool IsPlaying() const;  // active, not paused, not complete
    bool IsComplete() const;
    explicit operator bool() const { return IsActive(); }

    Tween& SetEase(Ease ease);
    Tween& SetEase(EaseCurve curve);
    Tween& SetDelay(float seconds);
    Tween& SetLoops(int loops, LoopType type = LoopType::Restart);
    Tween& SetUnscaled(bool unscaled = true);
    Tween& SetAutoKill(bool autoKill);
    Tween& SetTimeScale(float scale);
    Tween& SetTarget(const void* id);
    Tween& SetTarget(const void* id, std::weak_ptr<const void> life);
    Tween& SetTarget(const TweenTarget& target);

    Tween& OnStart(Callback fn);
    Tween& OnUpdate(Callback fn);
    Tween& OnStepComplete(Callback fn);  // end of every loop
    Tween& OnComplete(Callback fn);
    Tween& OnKill(Callback fn);

    void Pause();
    void Play();
    void TogglePause();
    void Restart();   // back to the start values and playing again, delay included
    void Complete();  // jump to the end values, fire OnComplete (then auto-kill)
    void Kill(bool complete = false);

    float Duration(bool withLoops = true) const;
    float Elapsed() const;  // seconds since the start, delay included
    int CompletedLoops() const;
    const void* Target() const;

    std::shared_ptr<TweenCore> Core() const { return core_.lock(); }

protected:
    std::weak_ptr<TweenCore> core_;
};

// A timeline of tweens. Tweens added to it leave the manager's list: the sequence steps them.
class Sequence : public Tween {
public:
    Sequence() = default;
    explicit Sequence(std::shared_ptr<SequenceCore> core) : Tween(core) {}

    Sequence& Append(const Tween& t);
    Sequence& Join(const Tween& t);  // starts with the tween added last
    Sequence& Insert(float at, const Tween& t);
    Sequence& AppendInterval(float seconds);
    Sequence& PrependInterval(float seconds);
    Sequence& AppendCallback(Callback fn);
    Sequence& InsertCallback(float at, Callback fn);

private:
    std::shared_ptr<SequenceCore> Seq() const;
};

}  // namespace eng
