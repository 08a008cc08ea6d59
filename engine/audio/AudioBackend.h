// What a sound backend does: decode clips and run voices (one playing clip each). Sources do
// the bookkeeping (time, pause, mute); a backend only makes or withholds the sound.
#pragma once
#include <functional>
#include <memory>
#include <string>
#include <string_view>

#include "engine/audio/AudioClip.h"

namespace eng {

enum class AudioEvent { Play, OneShot, Stop, Pause, UnPause };

// One thing a source did, as the silent backend records it.
struct AudioRecordEntry {
    AudioEvent event;
    std::string clip;    // resource path of the clip ("" for Stop/Pause/UnPause without a clip)
    std::string source;  // the source's name
    double at = 0;       // audio clock, seconds
    float volume = 0;    // source volume times the one-shot scale, before mute
    bool muted = false;
    bool loop = false;
};

class AudioBackend {
public:
    virtual ~AudioBackend() = default;
    virtual std::string_view Name() const = 0;
    virtual bool IsSilent() const = 0;

    // Fills clip.decoded for this backend; false (and a log line) when it cannot be played.
    virtual bool Decode(AudioClip& clip) = 0;
    // The same decoding as a job any thread may run (it holds no reference to the backend); the
    // decoded samples, or null when the clip cannot be played. Empty: decoding needs no thread.
    virtual std::function<std::shared_ptr<void>()> DecodeJob(const AudioClip&) const { return {}; }
    // Starts a voice at `volume` (0..1, mute already applied); returns its id, 0 when none.
    virtual int Start(const AudioClip& clip, float volume, bool loop) = 0;
    virtual void SetVolume(int voice, float volume) = 0;
    virtual void SetPaused(int voice, bool paused) = 0;
    virtual void Stop(int voice) = 0;
    // Every source action passes through here; only the silent backend keeps it.
    virtual void Record(AudioRecordEntry) {}
};

}  // namespace eng
