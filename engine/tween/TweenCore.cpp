/*
 * Turns a position in seconds into a loop number and an eased progress, hands both to the virtual
 * Apply and fires the callbacks that fall due. Goto is the central step: it captures start values
 * once, applies, counts loops, then completes. User callbacks can kill the tween or its target, so
 * Alive() is asked again after them before going on.
 */
#include "engine/tween/TweenCore.h"

#include <algorithm>
#include <cmath>
#include <limits>

namespace eng {

double TweenCore::FullDuration() const {
    // Tested before `loops`, so an endless tween without length still ends, right after its delay.
    if (duration <= 0) return delay;
    if (loops < 0) return std::numeric_limits<double>::infinity();
    return double(delay) + double(duration) * std::max(1, loops);
}

void TweenCore::Goto(double pos) {
    if (killed) return;
    if (TargetDead()) {
        // Sets the flag directly instead of calling Kill(), so OnKill stays silent for a dead
        // target.
        killed = true;
        return;
    }
    double full = FullDuration();
    position = std::clamp(pos, 0.0, full);
    if (position < delay) return;
    if (!started) {
        started = true;
        Capture();
        if (onStart) onStart();
        if (!Alive()) return;
    }
    bool atEnd = !Infinite() && position >= full;
    int loop;
    double seconds;  // into the loop
    // The end belongs to the last loop. With delay 1, duration 2 and 3 loops, position 7 gives
    // loop 2 at 2 seconds, not loop 3 at 0. Position 4.5 gives loop 1 at 1.5 seconds, which a yoyo
    // mirrors to 0.5.
    if (duration <= 0 || atEnd) {
        loop = Infinite() ? 0 : std::max(1, loops) - 1;
        seconds = std::max(0.f, duration);
    } else {
        double t = position - delay;
        loop = int(std::floor(t / duration));
        seconds = std::clamp(t - double(loop) * duration, 0.0, double(duration));
    }
    int done = atEnd ? std::max(1, loops) : loop;
    if (loopType == LoopType::Yoyo && (loop & 1)) seconds = duration - seconds;
    loopTime_ = seconds;
    float raw = duration > 0 ? float(seconds / duration) : 1.f;
    Apply(EaseAt(raw), loop);
    if (!Alive()) return;
    if (onUpdate) onUpdate();
    // One long step may cross several loops; OnStepComplete fires once for each.
    while (completedLoops < done && Alive()) {
        ++completedLoops;
        if (onStepComplete) onStepComplete();
    }
    if (done < completedLoops) completedLoops = done;  // moved backwards inside a sequence
    if (atEnd && !completed && Alive()) {
        completed = true;
        if (onComplete) onComplete();
    }
}

void TweenCore::ForceComplete() {
    if (!Alive() || completed) return;
    if (!Infinite()) {
        Goto(FullDuration());
        return;
    }
    if (!started) {
        started = true;
        Capture();
        if (onStart) onStart();
        if (!Alive()) return;
    }
    // An endless incremental tween ends one step past the loops already done; the others end on
    // loop 0's end value.
    int loop = loopType == LoopType::Incremental ? completedLoops : 0;
    loopTime_ = duration;
    Apply(EaseAt(1), loop);
    if (!Alive()) return;
    if (onUpdate) onUpdate();
    completed = true;
    if (onComplete) onComplete();
}

void TweenCore::Rewind() {
    if (started && Alive()) {
        loopTime_ = 0;
        Apply(EaseAt(0), 0);
    }
    ResetState();
}

// `started` stays set, so a replay neither captures start values again nor fires OnStart.
void TweenCore::ResetState() {
    position = 0;
    completedLoops = 0;
    completed = false;
}

void TweenCore::Kill() {
    if (killed) return;
    killed = true;
    if (onKill) onKill();
}

void TweenCore::FinishIfDone() {
    if (completed && autoKill && !killed) Kill();
}

}  // namespace eng
