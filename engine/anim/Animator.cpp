/*
 * Plays one clip at a time and moves between named states. A step enters the default state if none
 * has been entered, takes at most one transition, advances the time, then applies the pose, fires
 * the clip's events and runs the end callbacks. Play, Rebind and transitions all switch through
 * Enter, which poses the new state at once. Time is kept unwrapped in seconds, so loops can be
 * counted and exit times can lie past 1.
 */
#include "engine/anim/Animator.h"

#include <cmath>

#include "engine/Log.h"
#include "engine/Time.h"

namespace eng {

void Animator::AddState(const std::string& name, AnimationClip clip, float stateSpeed) {
    if (clip.name.empty()) clip.name = name;
    // Adding a name again replaces the whole state, end callbacks included, so register those
    // after the state is added.
    states_[name] = State{std::move(clip), stateSpeed, {}};
    if (default_.empty()) SetDefaultState(name);
}

void Animator::SetDefaultState(const std::string& name) {
    if (!HasState(name)) {
        Log::Warning("Animator: no state named " + name);
        return;
    }
    default_ = name;
    if (!entered_) current_ = name;  // reads as the default state before the first step
}

bool Animator::HasState(const std::string& name) const { return states_.count(name) > 0; }

void Animator::AddTransition(Transition t) { transitions_.push_back(std::move(t)); }

void Animator::AddTriggerTransition(const std::string& from, const std::string& to, const std::string& trigger) {
    AddTransition({from, to, {{Condition::Trigger, trigger}}, -1});
}

void Animator::AddExitTransition(const std::string& from, const std::string& to, float exitTime) {
    AddTransition({from, to, {}, exitTime});
}

void Animator::SetTrigger(const std::string& name) { triggers_.insert(name); }
void Animator::ResetTrigger(const std::string& name) { triggers_.erase(name); }
bool Animator::IsTriggerSet(const std::string& name) const { return triggers_.count(name) > 0; }
void Animator::SetBool(const std::string& name, bool value) { bools_[name] = value; }

bool Animator::GetBool(const std::string& name) const {
    auto it = bools_.find(name);
    return it != bools_.end() && it->second;
}

void Animator::Play(const std::string& state, float normalizedTime) {
    auto it = states_.find(state);
    if (it == states_.end()) {
        Log::Warning("Animator: no state named " + state);
        return;
    }
    // Normalised time becomes seconds here: 0.5 of a 2 second clip enters at 1 second. Negative
    // values start at 0.
    Enter(state, std::max(0.f, normalizedTime) * it->second.clip.length);
}

void Animator::Rebind() {
    triggers_.clear();
    bools_.clear();
    if (!default_.empty()) Enter(default_, 0);
}

float Animator::NormalizedTime() const {
    auto it = states_.find(current_);
    if (it == states_.end()) return 0;
    float len = it->second.clip.length;
    // A clip without length counts as finished, so an exit transition at 1 can leave it on the
    // next step.
    return len > 0 ? time_ / len : 1.f;
}

float Animator::CurrentClipLength() const {
    auto it = states_.find(current_);
    return it == states_.end() ? 0 : it->second.clip.length;
}

void Animator::OnStateEnd(const std::string& state, std::function<void()> fn) {
    auto it = states_.find(state);
    if (it == states_.end()) {
        Log::Warning("Animator: no state named " + state);
        return;
    }
    it->second.onEnd.push_back(std::move(fn));
}

void Animator::Enter(const std::string& name, float time) {
    current_ = name;
    entered_ = true;
    time_ = time;
    const AnimationClip& clip = states_[name].clip;
    // The pose needs a time inside the clip, while time_ keeps the full count. Entering a 2 second
    // loop at 5 seconds samples it at 1.
    float local = clip.loop && clip.length > 0 ? std::fmod(time, clip.length) : std::min(time, clip.length);
    clip.Sample(local);
    // FireEvents leaves out its start, so -1 is what lets events at 0 run. Entering further in
    // skips the events before that point.
    if (time <= 0) clip.FireEvents(-1, 0);
}

bool Animator::Holds(const Transition& t) const {
    if (!t.from.empty() && t.from != current_) return false;
    // Without this, a transition from any state that has just an exit time would keep re-entering
    // its own target. One with a condition may restart the state it is in.
    if (t.from.empty() && t.to == current_ && t.conditions.empty()) return false;
    if (t.exitTime >= 0 && NormalizedTime() < t.exitTime) return false;
    for (const Condition& c : t.conditions) {
        switch (c.kind) {
            case Condition::Trigger:
                if (!IsTriggerSet(c.parameter)) return false;
                break;
            case Condition::IfTrue:
                if (!GetBool(c.parameter)) return false;
                break;
            case Condition::IfFalse:
                if (GetBool(c.parameter)) return false;
                break;
        }
    }
    // A transition with neither an exit time nor a condition is never taken.
    return t.exitTime >= 0 || !t.conditions.empty();
}

bool Animator::TryTransition() {
    // The order of adding is the priority: the first transition that holds wins. Its triggers are
    // used up, while other set triggers stay for later steps.
    for (const Transition& t : transitions_) {
        if (!Holds(t)) continue;
        if (!HasState(t.to)) {
            Log::Warning("Animator: transition to a missing state " + t.to);
            continue;
        }
        for (const Condition& c : t.conditions)
            if (c.kind == Condition::Trigger) triggers_.erase(c.parameter);
        Enter(t.to, 0);
        return true;
    }
    return false;
}

void Animator::Step(float dt) {
    if (states_.empty()) return;
    if (!entered_) Enter(default_, 0);
    // Judged before time moves, so an exit at 1 is taken on the step after the clip reached its
    // end, once the end callbacks have run. A newly entered state still advances by this dt.
    TryTransition();
    const std::string state = current_;
    State& s = states_[state];
    const AnimationClip& clip = s.clip;
    float before = time_;
    time_ += dt * speed * s.speed;
    // With dt or a speed of 0 nothing moves: the pose stands, and no event or end is repeated.
    if (!(time_ > before)) return;
    float len = clip.length;
    int ends = 0;
    if (len <= 0) {
        clip.Sample(0);
        ends = before <= 0 ? 1 : 0;
    } else if (clip.loop) {
        float fromLocal = std::fmod(before, len);
        long long loopsBefore = (long long)std::floor(before / len), loopsNow = (long long)std::floor(time_ / len);
        clip.Sample(std::fmod(time_, len));
        // Crossing the seam takes two spans. From 1.5 to 2.5 in a 2 second loop, events after 1.5
        // up to 2 run, then those from 0 up to 0.5, and one end is counted.
        if (loopsNow > loopsBefore) {
            clip.FireEvents(fromLocal, len);
            ends = int(loopsNow - loopsBefore);
            clip.FireEvents(-1, std::fmod(time_, len));
        } else {
            clip.FireEvents(fromLocal, std::fmod(time_, len));
        }
    } else {
        clip.Sample(std::min(time_, len));
        clip.FireEvents(before, std::min(time_, len));
        // True just on the step that crosses the end, so a held clip does not end again.
        ends = before < len && time_ >= len ? 1 : 0;
    }
    // Callbacks may play another state; copy them first.
    for (int i = 0; i < ends && current_ == state; ++i) {
        // If a callback switches state, the rest of this round still runs but no further round
        // starts.
        auto callbacks = s.onEnd;
        for (auto& fn : callbacks)
            if (fn) fn();
    }
}

void Animator::OnEnable() {
    // Otherwise the next Step enters the default state afresh. Triggers and bools are kept; Rebind
    // is what clears them.
    if (keepStateOnDisable) return;
    entered_ = false;
    current_ = default_;
    time_ = 0;
}

void Animator::Update() { Step(unscaled ? Time::unscaledDeltaTime : Time::deltaTime); }

}  // namespace eng
