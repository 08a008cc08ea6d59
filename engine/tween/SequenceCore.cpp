/*
 * Plays child tweens on a shared timeline. Inserting and adding intervals lay out start times and
 * stretch the duration before the start; afterwards Apply turns progress into a timeline position
 * and Step moves each child to its local time. lastTime_ tells Step the direction of travel, and
 * lastLoop_ lets Apply notice a loop change.
 */
#include "engine/tween/SequenceCore.h"

#include <algorithm>

#include "engine/Log.h"

namespace eng {

bool SequenceCore::Insert(double at, std::shared_ptr<TweenCore> tween) {
    if (!tween || tween.get() == this) return false;
    if (started) {
        Log::Warning("Tween: a sequence can't grow once it has started");
        return false;
    }
    if (tween->nested || tween->started) {
        Log::Warning("Tween: a tween already running or in a sequence can't be added to another sequence");
        return false;
    }
    if (tween->Infinite()) {
        Log::Warning("Tween: endless loops inside a sequence play once");
        // An endless child would give the sequence no finite duration.
        tween->loops = 1;
    }
    tween->nested = true;
    at = std::max(0.0, at);
    // A 2 second tween at 1 stretches a shorter sequence to 3; a longer one keeps its length.
    duration = std::max(duration, float(at + tween->FullDuration()));
    lastStart_ = at;
    entries_.push_back({at, std::move(tween)});
    return true;
}

void SequenceCore::AppendInterval(float seconds) {
    if (seconds > 0) duration += seconds;
}

void SequenceCore::PrependInterval(float seconds) {
    if (seconds <= 0) return;
    for (auto& e : entries_) e.at += seconds;
    lastStart_ += seconds;
    duration += seconds;
}

void SequenceCore::InsertCallback(double at, Callback fn) {
    auto call = std::make_shared<IntervalCore>();
    call->onComplete = std::move(fn);
    Insert(at, std::move(call));
}

void SequenceCore::Apply(float eased, int loop) {
    bool linear = !curve && ease == Ease::Linear;
    // Linear playback takes the loop time directly and skips the round trip through a float
    // fraction.
    double t = linear ? loopTime_ : double(eased) * duration;
    // lastLoop_ is -1 before the first Apply, so nothing is finished then. Yoyo loops are left out
    // because they walk back from where they stand.
    if (lastLoop_ >= 0 && loop != lastLoop_ && loopType != LoopType::Yoyo) {
        // Finish the loop we left (its callbacks still fire), then start the next one afresh.
        Step(duration);
        // Rewinds in reverse so that, where entries share a property, the first one's start value
        // stands.
        for (auto it = entries_.rbegin(); it != entries_.rend(); ++it) it->tween->Rewind();
        lastTime_ = 0;
    }
    lastLoop_ = loop;
    Step(t);
}

void SequenceCore::Step(double t) {
    auto visit = [&](Entry& e) {
        TweenCore& tw = *e.tween;
        if (tw.killed) return;
        if (t < e.at) {
            // The playhead has moved back before this entry, so its effect is undone.
            if (tw.started && (tw.position > 0 || tw.completed)) tw.Rewind();
            return;
        }
        double full = tw.FullDuration();
        double local = std::min(t - e.at, full);
        // Already there: leave the entries that follow it alone.
        if (tw.started && tw.position == local && (local < full || tw.completed)) return;
        tw.Goto(local);
    };
    // Walking backwards, later entries go first so the earlier ones have the last word.
    if (t >= lastTime_) {
        // Alive is checked at each step because a child's callback may kill the sequence.
        for (size_t i = 0; i < entries_.size() && Alive(); ++i) visit(entries_[i]);
    } else {
        for (size_t i = entries_.size(); i-- > 0 && Alive();) visit(entries_[i]);
    }
    lastTime_ = t;
}

void SequenceCore::Rewind() {
    if (started && Alive()) {
        for (auto it = entries_.rbegin(); it != entries_.rend(); ++it) it->tween->Rewind();
    }
    ResetState();
}

void SequenceCore::ResetState() {
    TweenCore::ResetState();
    lastTime_ = 0;
    lastLoop_ = -1;
}

}  // namespace eng
