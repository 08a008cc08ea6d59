#include "engine/audio/Audio.h"

#include <SDL.h>

#include <condition_variable>
#include <deque>
#include <map>
#include <memory>
#include <mutex>

#include "engine/Log.h"
#include "engine/MainThread.h"
#include "engine/Resources.h"
#include "engine/Time.h"
#include "engine/audio/AudioSource.h"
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

// Clips are decoded one after another on a worker while the game starts, not on the main thread;
// a clip played before its turn is decoded there and then.
struct Decoding {
    struct Job {
        std::weak_ptr<AudioClip> clip;
        int generation;
        std::function<std::shared_ptr<void>()> decode;
    };
    std::mutex mutex;
    std::condition_variable idle;
    std::deque<Job> queue;
    bool running = false;
};

Decoding& D() {
    static Decoding d;
    return d;
}

void DecodeLoop() {
    auto& d = D();
    for (;;) {
        Decoding::Job job;
        {
            std::lock_guard lock(d.mutex);
            if (d.queue.empty()) {
                d.running = false;
                d.idle.notify_all();
                return;
            }
            job = std::move(d.queue.front());
            d.queue.pop_front();
        }
        std::shared_ptr<void> samples = job.clip.expired() ? nullptr : job.decode();
        MainThread::Post([clip = job.clip, generation = job.generation, samples = std::move(samples)] {
            auto c = clip.lock();
            if (!c || generation != S().generation || c->decodedGeneration == generation) return;
            c->decoded = samples;
            c->decodedGeneration = generation;
            c->playable = samples != nullptr;
        });
    }
}

void DecodeLater(const AudioClipPtr& clip, std::function<std::shared_ptr<void>()> decode) {
    auto& d = D();
    std::lock_guard lock(d.mutex);
    d.queue.push_back({clip, S().generation, std::move(decode)});
    if (d.running) return;
    d.running = true;
    MainThread::RunTask(DecodeLoop);
}

// A backend is never swapped while a worker decodes for it. What is still queued is dropped:
// its samples would belong to the backend going away (they carry its generation), and decoding
// them would only hold up the swap (quitting during start-up waited for every clip).
void WaitForDecoding() {
    auto& d = D();
    std::unique_lock lock(d.mutex);
    d.queue.clear();
    d.idle.wait(lock, [&] { return !d.running; });
}

void Replace(std::unique_ptr<AudioBackend> next) {
    WaitForDecoding();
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
    WaitForDecoding();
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
    // The game may be under way (the device opens after the first frame): the clips it holds
    // are decoded for the device on the worker, and what plays moves onto it.
    for (auto& [path, held] : S().clips)
        if (auto clip = held.lock(); clip && clip->decodedGeneration != S().generation)
            if (auto job = S().backend->DecodeJob(*clip)) DecodeLater(clip, std::move(job));
    AudioSource::TakeOverVoices();
    return true;
}

void Shutdown() { Replace(std::make_unique<SilentAudio>()); }

void ShutdownForExit() {
    WaitForDecoding();
    if (!S().backend->IsSilent()) static_cast<MixerAudio&>(*S().backend).Leave();
    Replace(std::make_unique<SilentAudio>());
}

AudioBackend& Backend() { return *S().backend; }

SilentAudio* Silent() { return S().backend->IsSilent() ? static_cast<SilentAudio*>(S().backend.get()) : nullptr; }

int Generation() { return S().generation; }

bool Prepare(AudioClip& clip) {
    if (clip.decodedGeneration == S().generation) return clip.playable;
    {  // played before the worker came to it: decoded here instead
        auto& d = D();
        std::lock_guard lock(d.mutex);
        std::erase_if(d.queue, [&](const Decoding::Job& j) { return j.clip.lock().get() == &clip; });
    }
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
    auto format = ReadAudioFormatOf(*file);  // the backend reads the samples when it decodes them
    if (!format) {
        Log::Warning("[Audio] unreadable clip: " + file->string());
        return nullptr;
    }
    auto clip = std::make_shared<AudioClip>(path, *file, *format);
    if (auto job = S().backend->DecodeJob(*clip)) {
        DecodeLater(clip, std::move(job));
    } else if (!Prepare(*clip)) {
        return nullptr;
    }
    cached = clip;
    return clip;
}

double Now() { return S().clock ? S().clock() : Time::unscaledTime; }

void SetClock(std::function<double()> clock) { S().clock = std::move(clock); }

}  // namespace eng::Audio
