/*
 * Tracks what a source plays as voices timed on the audio clock, and passes starts, stops, pauses
 * and volume changes to the active backend. Whether a sound has ended is worked out from its start
 * time and clip length, without asking the backend, so timing is the same with or without a
 * device. A voice's id counts only in the generation that issued it, so backend calls on an
 * existing voice check that first. Sources list themselves while alive, which lets a newly opened
 * device restart their voices.
 */
#include "engine/audio/AudioSource.h"

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <string>

#include "engine/Log.h"
#include "engine/audio/Audio.h"

namespace eng {
namespace {
// Every live source (main thread only), for a backend that comes up while they play.
std::vector<AudioSource*>& LiveSources() {
    // Built on first use, so a source constructed during static initialization can register too,
    // and the list outlives it.
    static std::vector<AudioSource*> live;
    return live;
}
}  // namespace

double AudioSource::Voice::Elapsed(double now) const { return (paused ? pausedAt : now) - startedAt; }

// A paused voice still counts as sounding, since its elapsed time stands still; a looping one does
// until it is stopped.
bool AudioSource::Voice::Sounding(double now) const {
    if (!clip) return false;
    return loop || Elapsed(now) < double(clip->Length());
}

AudioSource::AudioSource() { LiveSources().push_back(this); }

AudioSource::AudioSource(std::string name) : name_(std::move(name)) { LiveSources().push_back(this); }

AudioSource::~AudioSource() {
    StopVoice(main_);
    for (auto& v : shots_) StopVoice(v);
    std::erase(LiveSources(), this);
}

void AudioSource::TakeOverVoices() {
    const double now = Audio::Now();
    for (AudioSource* source : LiveSources()) {
        source->TakeOver(source->main_, now);
        for (auto& v : source->shots_) source->TakeOver(v, now);
        // TakeOver empties the voices it cannot carry on; they are removed only here, after the
        // loop over them.
        std::erase_if(source->shots_, [](const Voice& v) { return !v.clip; });
    }
}

void AudioSource::TakeOver(Voice& v, double now) {
    if (!v.clip || v.generation == Audio::Generation()) return;
    // The time check comes first, so a sound that has already ended is not decoded for nothing.
    if (!v.Sounding(now) || !Audio::Prepare(*v.clip)) {
        v = Voice{};
        return;
    }
    v.generation = Audio::Generation();
    v.startedAt = now;
    // Equal to startedAt, so a paused voice stands at position 0 and UnPause resumes it from
    // there.
    v.pausedAt = now;
    // A paused voice starts silent and paused, so not a buffer of it is heard.
    v.id = Audio::Backend().Start(*v.clip, v.paused || mute_ ? 0.f : volume_ * v.scale, v.loop);
    if (v.paused && v.id) {
        Audio::Backend().SetPaused(v.id, true);
        // Once paused, the voice gets its real volume back; otherwise it would resume at 0.
        ApplyVolume(v);
    }
}

void AudioSource::Note(AudioEvent event, const AudioClip* clip, float scale, bool loop) const {
    if (Log::DebugOn() && clip && (event == AudioEvent::Play || event == AudioEvent::OneShot)) {
        // One line per cue started, so a scripted run can tell what the player heard.
        char vol[16];
        std::snprintf(vol, sizeof vol, "%.2f", volume_ * scale);
        Log::Debug("[Audio] " + std::string(event == AudioEvent::Play ? (loop ? "loop " : "play ") : "cue ") +
                   clip->Name() + " on " + name_ + " volume " + vol + (mute_ ? " muted" : ""));
    }
    Audio::Backend().Record({event, clip ? clip->Name() : std::string(), name_, Audio::Now(), volume_ * scale, mute_,
                             loop});
}

// `clip` must not refer to v.clip, which StopVoice clears first. On failure `v` stays empty. An id
// of 0 from the backend still returns true: the voice then runs on the clock alone.
bool AudioSource::StartVoice(Voice& v, const AudioClipPtr& clip, float scale, bool loop) {
    StopVoice(v);
    if (!clip || !Audio::Prepare(*clip)) return false;
    v.clip = clip;
    v.scale = scale;
    v.loop = loop;
    v.startedAt = Audio::Now();
    v.paused = false;
    v.generation = Audio::Generation();
    v.id = Audio::Backend().Start(*clip, mute_ ? 0.f : volume_ * scale, loop);
    return true;
}

void AudioSource::StopVoice(Voice& v) {
    // An id from an earlier backend could match an unrelated voice on this one.
    if (v.id && v.generation == Audio::Generation()) Audio::Backend().Stop(v.id);
    v = Voice{};
}

void AudioSource::ApplyVolume(const Voice& v) const {
    if (v.id && v.generation == Audio::Generation())
        Audio::Backend().SetVolume(v.id, mute_ ? 0.f : volume_ * v.scale);
}

void AudioSource::Prune() {
    const double now = Audio::Now();
    std::erase_if(shots_, [&](const Voice& v) { return !v.Sounding(now); });
}

void AudioSource::Play() {
    if (!clip_) return;
    // Resumes the one-shots as well, and is recorded before the Play.
    if (paused_) UnPause();
    if (StartVoice(main_, clip_, 1.f, loop_)) Note(AudioEvent::Play, clip_.get(), 1.f, loop_);
}

void AudioSource::PlayOneShot(const AudioClipPtr& clip, float volumeScale) {
    if (!clip) return;
    // Finished one-shots are dropped only here, when the next one starts.
    Prune();
    Voice v;
    if (!StartVoice(v, clip, volumeScale, false)) return;
    shots_.push_back(std::move(v));
    Note(AudioEvent::OneShot, clip.get(), volumeScale, false);
}

void AudioSource::Stop() {
    StopVoice(main_);
    for (auto& v : shots_) StopVoice(v);
    shots_.clear();
    paused_ = false;
    Note(AudioEvent::Stop, clip_.get(), 1.f, loop_);
}

void AudioSource::Pause() {
    if (paused_) return;
    paused_ = true;
    const double now = Audio::Now();
    auto pause = [&](Voice& v) {
        if (!v.clip || v.paused) return;
        v.paused = true;
        v.pausedAt = now;
        if (v.id && v.generation == Audio::Generation()) Audio::Backend().SetPaused(v.id, true);
    };
    pause(main_);
    for (auto& v : shots_) pause(v);
    Note(AudioEvent::Pause, clip_.get(), 1.f, loop_);
}

void AudioSource::UnPause() {
    if (!paused_) return;
    paused_ = false;
    const double now = Audio::Now();
    auto resume = [&](Voice& v) {
        if (!v.paused) return;
        v.paused = false;
        // Started at 10, paused at 12, resumed at 15: the start moves to 13, so the position is
        // still 2.
        v.startedAt += now - v.pausedAt;
        if (v.id && v.generation == Audio::Generation()) Audio::Backend().SetPaused(v.id, false);
    };
    resume(main_);
    for (auto& v : shots_) resume(v);
    Note(AudioEvent::UnPause, clip_.get(), 1.f, loop_);
}

bool AudioSource::IsPlaying() const {
    if (paused_) return false;
    const double now = Audio::Now();
    if (main_.Sounding(now)) return true;
    return std::any_of(shots_.begin(), shots_.end(), [&](const Voice& v) { return v.Sounding(now); });
}

float AudioSource::Time() const {
    const double now = Audio::Now();
    if (!main_.Sounding(now)) return 0.f;
    const double t = main_.Elapsed(now);
    const double len = main_.clip->Length();
    // A 3-second loop that has run 7.5 seconds is at 1.5; a zero length would make fmod return
    // NaN.
    return float(main_.loop && len > 0 ? std::fmod(t, len) : t);
}

void AudioSource::SetVolume(float v) {
    volume_ = std::clamp(v, 0.f, 1.f);
    ApplyVolume(main_);
    for (auto& s : shots_) ApplyVolume(s);
}

// Muted voices keep running at volume 0, so unmuting brings them back at their current position.
void AudioSource::SetMute(bool m) {
    mute_ = m;
    ApplyVolume(main_);
    for (auto& s : shots_) ApplyVolume(s);
}

}  // namespace eng
