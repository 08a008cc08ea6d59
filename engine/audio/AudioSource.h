// A place sound plays from: one clip of its own (Play, loop, pause) plus any number of
// one-shots over it. Volume and mute apply to everything it plays. Main thread only.
#pragma once
#include <string>
#include <vector>

#include "engine/audio/AudioBackend.h"
#include "engine/audio/AudioClip.h"

namespace eng {

class AudioSource {
public:
    AudioSource();
    explicit AudioSource(std::string name);
    ~AudioSource();
    AudioSource(const AudioSource&) = delete;
    AudioSource& operator=(const AudioSource&) = delete;

    const AudioClipPtr& Clip() const { return clip_; }
    void SetClip(AudioClipPtr clip) { clip_ = std::move(clip); }

    // Starts the source's clip from the beginning (also from pause). No clip: nothing.
    void Play();
    // Plays `clip` once over whatever plays, at volume() * volumeScale.
    void PlayOneShot(const AudioClipPtr& clip, float volumeScale = 1.f);
    // Stops the clip and every one-shot.
    void Stop();
    void Pause();
    void UnPause();

    // True while the clip or a one-shot is sounding; false when paused.
    bool IsPlaying() const;
    bool IsPaused() const { return paused_; }
    // Position of the source's clip in seconds (0 when it is not playing).
    float Time() const;

    float Volume() const { return volume_; }
    void SetVolume(float v);
    bool Mute() const { return mute_; }
    void SetMute(bool m);
    bool Loop() const { return loop_; }
    void SetLoop(bool l) { loop_ = l; }
    // Kept for callers; SDL_mixer plays at the clip's own pitch.
    float Pitch() const { return pitch_; }
    void SetPitch(float p) { pitch_ = p; }

    const std::string& Name() const { return name_; }
    void SetName(std::string n) { name_ = std::move(n); }

    // Starts again, on the backend now active, every voice of every source that an earlier one
    // started and that still sounds: a device that opens once play is under way plays what the
    // silent backend stood in for. Each is heard from its start, nothing of it having been heard.
    static void TakeOverVoices();

private:
    struct Voice {
        int id = 0;
        int generation = -1;
        AudioClipPtr clip;
        float scale = 1;
        bool loop = false;
        double startedAt = 0;  // shifted forward by pauses, so Now() - startedAt is the position
        bool paused = false;
        double pausedAt = 0;
        double Elapsed(double now) const;
        bool Sounding(double now) const;
    };

    bool StartVoice(Voice& v, const AudioClipPtr& clip, float scale, bool loop);
    void StopVoice(Voice& v);
    void TakeOver(Voice& v, double now);
    void ApplyVolume(const Voice& v) const;
    void Prune();
    void Note(AudioEvent event, const AudioClip* clip, float scale, bool loop) const;

    std::string name_;
    AudioClipPtr clip_;
    float volume_ = 1, pitch_ = 1;
    bool mute_ = false, loop_ = false, paused_ = false;
    Voice main_;
    std::vector<Voice> shots_;
};

}  // namespace eng
