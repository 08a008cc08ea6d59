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

// SDL's sound system as a try that opened no device left it: still up.
bool g_leftUp = false;
}  // namespace

bool MixerAudio::Open(std::string& error) {
    if (open_) return true;
    if (g_leftUp) {  // a try before opened nothing: the next one starts afresh (drivers probed again)
        SDL_QuitSubSystem(SDL_INIT_AUDIO);
        g_leftUp = false;
    }
    if (SDL_InitSubSystem(SDL_INIT_AUDIO) != 0) {
        error = SDL_GetError();
        return false;
    }
    if (Mix_OpenAudio(44100, MIX_DEFAULT_FORMAT, 2, 1024) != 0) {
        error = Mix_GetError();
        // Stopping the sound system waits for its device watcher's next wake, up to a tenth of a
        // second, which the game would spend looking at a still screen: it stays up, idle, until
        // the next try or the process's end.
        g_leftUp = true;
        return false;
    }
    Mix_Init(MIX_INIT_OGG);  // WAV needs no decoder library; a missing OGG one shows up per clip
    voiceOnChannel_.assign(size_t(Mix_AllocateChannels(FIRST_CHANNELS)), 0);
    channelOfVoice_.clear();
    open_ = true;
    return true;
}

// What a clip holds for this backend: its samples decoded whole, or the stream it plays from.
// Freeing a chunk after the device closed is fine: SDL_mixer then only releases memory. Streams
// are closed with the device (Close), so one outliving it holds nothing.
struct MixerAudio::Sound {
    Mix_Chunk* chunk = nullptr;
    Mix_Music* music = nullptr;
    std::string file;
    ~Sound() {
        if (music) Mix_FreeMusic(music);
        if (chunk) Mix_FreeChunk(chunk);
    }
};

void MixerAudio::Close() {
    if (!open_) return;
    Leave();
    Mix_CloseAudio();
    Mix_Quit();
    SDL_QuitSubSystem(SDL_INIT_AUDIO);
}

void MixerAudio::Leave() {
    if (!open_) return;
    Mix_HaltChannel(-1);
    Mix_HaltMusic();
    for (auto& weak : streams_)
        if (auto sound = weak.lock(); sound && sound->music) {
            Mix_FreeMusic(sound->music);
            sound->music = nullptr;
        }
    streams_.clear();
    streamVoice_ = 0;
    open_ = false;
}

namespace {
// Reads only the file and the open device's format, so it may run on a worker thread.
Mix_Chunk* DecodeWhole(const std::string& file) {
    Mix_Chunk* chunk = Mix_LoadWAV(file.c_str());
    if (!chunk) Log::Warning("[Audio] cannot decode " + file + ": " + Mix_GetError());
    return chunk;
}

std::shared_ptr<MixerAudio::Sound> DecodedSound(const std::string& file) {
    Mix_Chunk* chunk = DecodeWhole(file);
    if (!chunk) return nullptr;
    auto sound = std::make_shared<MixerAudio::Sound>();
    sound->chunk = chunk;
    sound->file = file;
    return sound;
}

bool Streams(const AudioClip& clip) { return clip.Length() >= MixerAudio::STREAM_SECONDS; }
}  // namespace

bool MixerAudio::Decode(AudioClip& clip) {
    if (!open_) return false;
    const std::string file = clip.File().string();
    if (!Streams(clip)) {
        clip.decoded = DecodedSound(file);
        return clip.decoded != nullptr;
    }
    // Opening a stream reads only the file's headers.
    Mix_Music* music = Mix_LoadMUS(file.c_str());
    if (!music) {
        Log::Warning("[Audio] cannot decode " + file + ": " + Mix_GetError());
        clip.decoded.reset();
        return false;
    }
    auto sound = std::make_shared<Sound>();
    sound->music = music;
    sound->file = file;
    std::erase_if(streams_, [](const std::weak_ptr<Sound>& s) { return s.expired(); });
    streams_.push_back(sound);
    clip.decoded = std::move(sound);
    return true;
}

std::function<std::shared_ptr<void>()> MixerAudio::DecodeJob(const AudioClip& clip) const {
    if (!open_ || Streams(clip)) return {};  // a stream opens at once and decodes as it plays
    return [file = clip.File().string()]() -> std::shared_ptr<void> { return DecodedSound(file); };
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
    auto* sound = static_cast<Sound*>(clip.decoded.get());
    if (!open_ || !sound) return 0;
    if (sound->music && !(streamVoice_ && Mix_PlayingMusic())) {
        Mix_VolumeMusic(MixVolume(volume));
        if (Mix_PlayMusic(sound->music, loop ? -1 : 1) < 0) {
            Log::Warning("[Audio] cannot play " + clip.Name() + ": " + Mix_GetError());
            return 0;
        }
        streamVoice_ = ++lastVoice_;
        return streamVoice_;
    }
    if (!sound->chunk && !(sound->chunk = DecodeWhole(sound->file))) return 0;  // the stream is taken
    const int ch = FreeChannel();
    if (ch < 0) {
        Log::Warning("[Audio] every mixer channel is busy; dropped " + clip.Name());
        return 0;
    }
    Mix_Volume(ch, MixVolume(volume));  // before it starts, so it never clicks in loud
    if (Mix_PlayChannel(ch, sound->chunk, loop ? -1 : 0) < 0) {
        Log::Warning("[Audio] cannot play " + clip.Name() + ": " + Mix_GetError());
        return 0;
    }
    channelOfVoice_.erase(voiceOnChannel_[size_t(ch)]);
    const int voice = ++lastVoice_;
    voiceOnChannel_[size_t(ch)] = voice;
    channelOfVoice_[voice] = ch;
    return voice;
}

bool MixerAudio::Streaming(int voice) const { return voice && voice == streamVoice_ && Mix_PlayingMusic(); }

int MixerAudio::ChannelOf(int voice) const {
    auto it = channelOfVoice_.find(voice);
    if (it == channelOfVoice_.end() || voiceOnChannel_[size_t(it->second)] != voice) return -1;
    return Mix_Playing(it->second) ? it->second : -1;
}

void MixerAudio::SetVolume(int voice, float volume) {
    if (Streaming(voice)) Mix_VolumeMusic(MixVolume(volume));
    if (int ch = ChannelOf(voice); ch >= 0) Mix_Volume(ch, MixVolume(volume));
}

void MixerAudio::SetPaused(int voice, bool paused) {
    if (Streaming(voice)) paused ? Mix_PauseMusic() : Mix_ResumeMusic();
    if (int ch = ChannelOf(voice); ch >= 0) paused ? Mix_Pause(ch) : Mix_Resume(ch);
}

void MixerAudio::Stop(int voice) {
    if (Streaming(voice)) {
        Mix_HaltMusic();
        streamVoice_ = 0;
    }
    if (int ch = ChannelOf(voice); ch >= 0) Mix_HaltChannel(ch);
}

}  // namespace eng
