// A state machine of animation clips: named states, transitions on triggers, bools and the end
// of a clip, callbacks when a state's clip ends. Stepped by the engine with scaled time (or
// unscaled), or by hand through Step().
#pragma once
#include <functional>
#include <map>
#include <set>
#include <string>
#include <vector>

#include "engine/Node.h"
#include "engine/anim/AnimationClip.h"

namespace eng {

class Animator : public Component {
public:
    struct Condition {
        enum Kind { Trigger, IfTrue, IfFalse } kind;
        std::string parameter;
    };
    struct Transition {
        std::string from;  // empty: from any state
        std::string to;
        std::vector<Condition> conditions;
        float exitTime = -1;  // normalised time the state must have reached; < 0: none
    };

    // The first state added is the default state.
    void AddState(const std::string& name, AnimationClip clip = {}, float speed = 1);
    void SetDefaultState(const std::string& name);
    bool HasState(const std::string& name) const;
    void AddTransition(Transition t);
    // Shorthands: on a trigger (from any state when `from` is empty) / when the clip has ended.
    void AddTriggerTransition(const std::string& from, const std::string& to, const std::string& trigger);
    void AddExitTransition(const std::string& from, const std::string& to, float exitTime = 1);

    void SetTrigger(const std::string& name);
    void ResetTrigger(const std::string& name);
    bool IsTriggerSet(const std::string& name) const;
    void SetBool(const std::string& name, bool value);
    bool GetBool(const std::string& name) const;

    // Jumps to a state at a normalised time and applies its pose at once.
    void Play(const std::string& state, float normalizedTime = 0);
    // Back to the default state at time 0; parameters cleared.
    void Rebind();

    const std::string& CurrentStateName() const { return current_; }
    bool IsInState(const std::string& name) const { return current_ == name; }
    // Grows past 1: 2.5 is half way through the third loop (or held at the end).
    float NormalizedTime() const;
    float CurrentClipLength() const;

    // Runs every time the state's clip reaches its end (each loop for looping clips).
    void OnStateEnd(const std::string& state, std::function<void()> fn);

    float speed = 1;
    bool unscaled = false;
    bool keepStateOnDisable = false;  // otherwise enabling again starts from the default state

    // Advances by `dt` seconds: transitions, then time, pose and events.
    void Step(float dt);

    std::string TypeName() const override { return "Animator"; }

protected:
    void OnEnable() override;
    void Update() override;

private:
    struct State {
        AnimationClip clip;
        float speed = 1;
        std::vector<std::function<void()>> onEnd;
    };
    void Enter(const std::string& name, float time);
    bool TryTransition();
    bool Holds(const Transition& t) const;

    std::map<std::string, State> states_;
    std::vector<Transition> transitions_;
    std::set<std::string> triggers_;
    std::map<std::string, bool> bools_;
    std::string default_, current_;
    float time_ = 0;  // seconds in the current state
    bool entered_ = false;
};

}  // namespace eng
