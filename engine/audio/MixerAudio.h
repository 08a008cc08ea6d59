// Real sound through SDL_mixer: every voice plays on a mixer channel of its own, but a long clip
// (the music) streams: SDL_mixer's music player decodes it as it plays, so nobody waits for a
// whole track to be decoded, neither the first play nor a quit. One stream plays at a time; a
// second long clip started over it is decoded whole and plays on a channel.
#pragma once
#include <memory>
#include <string>
#include <unordered_map>
#include <vector>

#include "engine/audio/AudioBackend.h"

namespace eng {

class MixerAudio final : public AudioBackend {
public:
    // Opens the sound device; false with the reason in `error` when there is none.
    bool Open(std::string& error);
    void Close();
    // Stops every sound and lets go of the device without closing it, for a process about to
    // end: closing waits for the sound thread to finish the buffer it plays (tens of
    // milliseconds), and the process's end closes it at once. Nothing of ours is mixed after.
    void Leave();
    ~MixerAudio() override { Close(); }

    std::string_view Name() const override { return "sdl_mixer"; }
    bool IsSilent() const override { return false; }
    bool Decode(AudioClip& clip) override;
    std::function<std::shared_ptr<void>()> DecodeJob(const AudioClip& clip) const override;
    int Start(const AudioClip& clip, float volume, bool loop) override;
    void SetVolume(int voice, float volume) override;
    void SetPaused(int voice, bool paused) override;
    void Stop(int voice) override;

    // Clips at least this long stream.
    static constexpr float STREAM_SECONDS = 10.f;
    struct Sound;

private:
    int ChannelOf(int voice) const;
    bool Streaming(int voice) const;
    int FreeChannel();

    bool open_ = false;
    int lastVoice_ = 0;
    std::vector<int> voiceOnChannel_;           // channel -> voice started there last
    std::unordered_map<int, int> channelOfVoice_;
    int streamVoice_ = 0;                       // the voice on the music player, 0 when none
    std::vector<std::weak_ptr<Sound>> streams_;  // opened streams, closed with the device
};

}  // namespace eng
