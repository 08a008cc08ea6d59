/*
 * Turns lists of keyframes into functions of time and collects them, with timed events, into one
 * clip. The Add calls sort what they are given, so sampling and event firing can rely on rising
 * times. The clip keeps no playback position: the caller passes the time to sample and the span of
 * time whose events are due.
 */
#include "engine/anim/AnimationClip.h"

#include <algorithm>

#include "engine/tween/ValueTween.h"

namespace eng {
namespace {

template <class T>
std::function<void(float)> MakeTrack(std::function<void(T)> set, std::vector<Keyframe<T>> keys) {
    // Stable, so two keys at one time keep their given order. Together they make a jump: from that
    // moment the later one counts.
    std::stable_sort(keys.begin(), keys.end(), [](const auto& a, const auto& b) { return a.time < b.time; });
    return [set = std::move(set), keys = std::move(keys)](float t) {
        if (!set || keys.empty()) return;
        if (t <= keys.front().time) return set(keys.front().value);
        if (t >= keys.back().time) return set(keys.back().value);
        // The two returns above leave t strictly between the first and last key, so both
        // neighbours exist. With keys at 0, 0.2 and 0.3, t = 0.25 lies between the last two and u
        // is about 0.5.
        auto it = std::upper_bound(keys.begin(), keys.end(), t, [](float v, const auto& k) { return v < k.time; });
        const auto& b = *it;
        const auto& a = *(it - 1);
        float span = b.time - a.time;
        float u = span > 0 ? (t - a.time) / span : 1;
        set(tweenmath::Lerp(a.value, b.value, EaseValue(a.ease, u)));
    };
}

}  // namespace

AnimationClip& AnimationClip::AddFloat(std::function<void(float)> set, std::vector<Keyframe<float>> keys) {
    tracks_.push_back(MakeTrack(std::move(set), std::move(keys)));
    return *this;
}

AnimationClip& AnimationClip::AddVec2(std::function<void(Vec2)> set, std::vector<Keyframe<Vec2>> keys) {
    tracks_.push_back(MakeTrack(std::move(set), std::move(keys)));
    return *this;
}

AnimationClip& AnimationClip::AddVec3(std::function<void(Vec3)> set, std::vector<Keyframe<Vec3>> keys) {
    tracks_.push_back(MakeTrack(std::move(set), std::move(keys)));
    return *this;
}

AnimationClip& AnimationClip::AddColor(std::function<void(Color)> set, std::vector<Keyframe<Color>> keys) {
    tracks_.push_back(MakeTrack(std::move(set), std::move(keys)));
    return *this;
}

AnimationClip& AnimationClip::AddEvent(float time, std::function<void()> fn) {
    events_.push_back({time, std::move(fn)});
    std::stable_sort(events_.begin(), events_.end(), [](const ClipEvent& a, const ClipEvent& b) { return a.time < b.time; });
    return *this;
}

void AnimationClip::Sample(float time) const {
    for (const auto& track : tracks_) track(time);
}

void AnimationClip::FireEvents(float from, float to) const {
    // Copies: an event may replace the clip it belongs to.
    std::vector<std::function<void()>> due;
    // The start is left out because the previous span, which ended there, has already run that
    // event.
    for (const ClipEvent& e : events_)
        if (e.time > from && e.time <= to && e.fn) due.push_back(e.fn);
    for (auto& fn : due) fn();
}

}  // namespace eng
