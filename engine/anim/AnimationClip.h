// An animation defined in code: a length, property tracks of keyframes applied through setters,
// and events at times along the clip.
#pragma once
#include <functional>
#include <string>
#include <vector>

#include "engine/Math.h"
#include "engine/tween/Ease.h"

namespace eng {

template <class T>
struct Keyframe {
    float time;
    T value;
    Ease ease = Ease::Linear;  // shape of the way from this key to the next
};

class AnimationClip {
public:
    AnimationClip() = default;
    AnimationClip(std::string name, float length, bool loop = false) : name(std::move(name)), length(length), loop(loop) {}

    std::string name;
    float length = 0;
    bool loop = false;  // otherwise it holds its last frame

    AnimationClip& AddFloat(std::function<void(float)> set, std::vector<Keyframe<float>> keys);
    AnimationClip& AddVec2(std::function<void(Vec2)> set, std::vector<Keyframe<Vec2>> keys);
    AnimationClip& AddVec3(std::function<void(Vec3)> set, std::vector<Keyframe<Vec3>> keys);
    AnimationClip& AddColor(std::function<void(Color)> set, std::vector<Keyframe<Color>> keys);
    AnimationClip& AddEvent(float time, std::function<void()> fn);

    // Applies every track at `time` (clamped to the keys).
    void Sample(float time) const;
    // Runs the events with from < time <= to; events at 0 or before run on entry (from < 0).
    void FireEvents(float from, float to) const;
    bool HasTracks() const { return !tracks_.empty(); }

private:
    std::vector<std::function<void(float)>> tracks_;
    struct ClipEvent {
        float time;
        std::function<void()> fn;
    };
    std::vector<ClipEvent> events_;
};

}  // namespace eng
