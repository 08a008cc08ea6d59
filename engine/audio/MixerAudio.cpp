#include "engine/audio/MixerAudio.h"

#include <SDL.h>
#include <SDL_mixer.h>

#include <algorithm>
#include <cmath>

#include "engine/Log.h"

namespace eng {
namespace {
constexpr int FIRST_CHANNELS = 32;
constexpr int MAX_CHANNELS = 256;

int MixVolume(float v) { return int(std::lround(std::clamp(v, 0.f, 1.f) * MIX_MAX_VOLUME)); }
}  // namespace

bool MixerAudio::Open(std::string& error) {
    if (open_) return true;
    if (SDL_InitSubSystem(SDL_INIT_AUDIO) != 0) {
        error = SDL_GetError();
        return false;
    }
    if (Mix_OpenAudio(44100, MIX_DEFAULT_FORMAT, 2, 1024) != 0) {
        error = Mix_GetError();
        SDL_QuitSubSystem(SDL_INIT_AUDIO);
        return false;
    }
    Mix_Init(MIX_INIT_OGG);  // WAV needs no decoder library; a missing OGG one shows up per clip
    voiceOnChannel_.assign(size_t(Mix_AllocateChannels(FIRST_CHANNELS)), 0);
    channelOfVoice_.clear();
    open_ = true;
    return true;
}

void MixerAudio::Close() {
    if (!open_) return;
    Mix_HaltChannel(-1);
    Mix_CloseAudio();
    Mix_Quit();
    SDL_QuitSubSystem(SDL_INIT_AUDIO);
    open_ = false;
}

namespace {
// Reads only the file and the open device's format, so it may run on a worker thread.
std::shared_ptr<void> DecodeFile(const std::string& file) {
    Mix_Chunk* chunk = Mix_LoadWAV(file.c_str());
    if (!chunk) {
        Log::Warning("[Audio] cannot decode " + file + ": " + Mix_GetError());
        return nullptr;
    }
    // Freeing a chunk after the device closed is fine: SDL_mixer then only releases memory.
    return std::shared_ptr<void>(chunk, [](void* c) { Mix_FreeChunk(static_cast<Mix_Chunk*>(c)); });
}
}  // namespace

bool MixerAudio::Decode(AudioClip& clip) {
    if (!open_) return false;
    clip.decoded = DecodeFile(clip.File().string());
    return clip.decoded != nullptr;
}

std::function<std::shared_ptr<void>()> MixerAudio::DecodeJob(const AudioClip& clip) const {
    if (!open_) return {};
    return [file = clip.File().string()] { return DecodeFile(file); };
}

int MixerAudio::FreeChannel() {
    for (size_t ch = 0; ch < voiceOnChannel_.size(); ++ch)
        if (!Mix_Playing(int(ch))) return int(ch);
    if (voiceOnChannel_.size() >= MAX_CHANNELS) return -1;
    const size_t first = voiceOnChannel_.size();
    voiceOnChannel_.resize(size_t(Mix_AllocateChannels(int(first * 2))), 0);
    return voiceOnChannel_.size() > first ? int(first) : -1;
}

int MixerAudio::Start(const AudioClip& clip, float volume, bool loop) {
    auto* chunk = static_cast<Mix_Chunk*>(clip.decoded.get());
    if (!open_ || !chunk) return 0;
    const int ch = FreeChannel();
    if (ch < 0) {
        Log::Warning("[Audio] every mixer channel is busy; dropped " + clip.Name());
        return 0;
    }
    Mix_Volume(ch, MixVolume(volume));  // before it starts, so it never clicks in loud
    if (Mix_PlayChannel(ch, chunk, loop ? -1 : 0) < 0) {
        Log::Warning("[Audio] cannot play " + clip.Name() + ": " + Mix_GetError());
        return 0;
    }
    channelOfVoice_.erase(voiceOnChannel_[size_t(ch)]);
    const int voice = ++lastVoice_;
    voiceOnChannel_[size_t(ch)] = voice;
    channelOfVoice_[voice] = ch;
    return voice;
}

int MixerAudio::ChannelOf(int voice) const {
    auto it = channelOfVoice_.find(voice);
    if (it == channelOfVoice_.end() || voiceOnChannel_[size_t(it->second)] != voice) return -1;
    return Mix_Playing(it->second) ? it->second : -1;
}

void MixerAudio::SetVolume(int voice, float volume) {
    if (int ch = ChannelOf(voice); ch >= 0) Mix_Volume(ch, MixVolume(volume));
}

void MixerAudio::SetPaused(int voice, bool paused) {
    if (int ch = ChannelOf(voice); ch >= 0) paused ? Mix_Pause(ch) : Mix_Resume(ch);
}

void MixerAudio::Stop(int voice) {
    if (int ch = ChannelOf(voice); ch >= 0) Mix_HaltChannel(ch);
}

}  // namespace eng
