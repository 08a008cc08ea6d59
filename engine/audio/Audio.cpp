#include "engine/audio/Audio.h"

#include <SDL.h>

#include <map>
#include <memory>

#include "engine/Files.h"
#include "engine/Log.h"
#include "engine/Resources.h"
#include "engine/Time.h"
#include "engine/audio/MixerAudio.h"
#include "engine/audio/SilentAudio.h"

namespace eng::Audio {
namespace {

struct State {
    std::unique_ptr<AudioBackend> backend = std::make_unique<SilentAudio>();
    int generation = 0;
    std::function<double()> clock;
    std::map<std::string, std::weak_ptr<AudioClip>> clips;
};

State& S() {
    static State s;
    return s;
}

void Replace(std::unique_ptr<AudioBackend> next) {
    S().backend = std::move(next);  // the old one's destructor closes its device
    ++S().generation;
}

}  // namespace

bool Init(AudioMode mode) {
    if (mode == AudioMode::Silent) {
        Replace(std::make_unique<SilentAudio>());
        Log::Info("[Audio] silent backend (no sound device)");
        return false;
    }
    S().backend.reset();  // a previous device closes before the next one opens
    auto mixer = std::make_unique<MixerAudio>();
    std::string error;
    if (!mixer->Open(error)) {
        Replace(std::make_unique<SilentAudio>());
        Log::Warning("[Audio] no sound device (" + error + "); using the silent backend");
        return false;
    }
    Replace(std::move(mixer));
    const char* driver = SDL_GetCurrentAudioDriver();
    Log::Info(std::string("[Audio] sound through SDL_mixer (") + (driver ? driver : "?") + ")");
    return true;
}

void Shutdown() { Replace(std::make_unique<SilentAudio>()); }

AudioBackend& Backend() { return *S().backend; }

SilentAudio* Silent() { return S().backend->IsSilent() ? static_cast<SilentAudio*>(S().backend.get()) : nullptr; }

int Generation() { return S().generation; }

bool Prepare(AudioClip& clip) {
    if (clip.decodedGeneration == S().generation) return clip.playable;
    clip.decoded.reset();
    clip.decodedGeneration = S().generation;
    clip.playable = S().backend->Decode(clip);
    return clip.playable;
}

AudioClipPtr LoadClip(const std::string& path) {
    auto& cached = S().clips[path];
    if (auto clip = cached.lock()) return clip;

    std::optional<std::filesystem::path> file;
    for (const char* ext : {"", ".wav", ".ogg"})
        if ((file = Resources::FindFile(path + ext))) break;
    if (!file) {
        Log::Warning("[Audio] missing clip: " + path);
        return nullptr;
    }
    auto bytes = Files::ReadFile(*file);
    auto format = bytes ? ReadAudioFormat(*bytes) : std::nullopt;
    if (!format) {
        Log::Warning("[Audio] unreadable clip: " + file->string());
        return nullptr;
    }
    auto clip = std::make_shared<AudioClip>(path, *file, *format);
    if (!Prepare(*clip)) return nullptr;
    cached = clip;
    return clip;
}

double Now() { return S().clock ? S().clock() : Time::unscaledTime; }

void SetClock(std::function<double()> clock) { S().clock = std::move(clock); }

}  // namespace eng::Audio
