// Real sound through SDL_mixer: every voice plays on a mixer channel of its own.
#pragma once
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
    ~MixerAudio() override { Close(); }

    std::string_view Name() const override { return "sdl_mixer"; }
    bool IsSilent() const override { return false; }
    bool Decode(AudioClip& clip) override;
    std::function<std::shared_ptr<void>()> DecodeJob(const AudioClip& clip) const override;
    int Start(const AudioClip& clip, float volume, bool loop) override;
    void SetVolume(int voice, float volume) override;
    void SetPaused(int voice, bool paused) override;
    void Stop(int voice) override;

private:
    int ChannelOf(int voice) const;
    int FreeChannel();

    bool open_ = false;
    int lastVoice_ = 0;
    std::vector<int> voiceOnChannel_;           // channel -> voice started there last
    std::unordered_map<int, int> channelOfVoice_;
};

}  // namespace eng
