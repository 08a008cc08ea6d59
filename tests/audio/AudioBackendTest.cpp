// Choosing the backend: real sound through SDL_mixer (the test runs with SDL's dummy audio
// driver), the fall-back to silent when no device opens, and the generated sounds' bytes.
#include <gtest/gtest.h>

#include <SDL.h>
#include <SDL_mixer.h>

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>

#include "engine/Files.h"
#include "engine/Log.h"
#include "engine/MainThread.h"
#include "engine/Resources.h"
#include "engine/audio/Audio.h"
#include "engine/audio/AudioSource.h"
#include "engine/audio/SilentAudio.h"

using namespace eng;

namespace {

// Sets an environment variable for one test and puts the old value back.
class ScopedEnv {
public:
    ScopedEnv(const char* name, const char* value) : name_(name) {
        if (const char* old = std::getenv(name)) old_ = old;
        ::setenv(name, value, 1);
    }
    ~ScopedEnv() { old_ ? (void)::setenv(name_, old_->c_str(), 1) : (void)::unsetenv(name_); }

private:
    const char* name_;
    std::optional<std::string> old_;
};

// A steady 440 Hz tone at 80% of full scale, mono 16-bit (or in a format code no decoder knows).
void WriteTone(const std::filesystem::path& file, double seconds, uint16_t formatCode = 1) {
    const int rate = 22050, frames = int(seconds * rate);
    std::string pcm;
    for (int i = 0; i < frames; ++i) {
        const auto v = int16_t(std::lround(0.8 * 32767 * std::sin(2 * M_PI * 440 * i / rate)));
        pcm.push_back(char(v & 0xff));
        pcm.push_back(char((v >> 8) & 0xff));
    }
    std::string h = "RIFF";
    auto u32 = [&](uint32_t v) { for (int i = 0; i < 4; ++i) h.push_back(char(v >> (8 * i))); };
    auto u16 = [&](uint16_t v) { h.push_back(char(v)); h.push_back(char(v >> 8)); };
    u32(uint32_t(36 + pcm.size()));
    h += "WAVEfmt ";
    u32(16), u16(formatCode), u16(1), u32(rate), u32(rate * 2), u16(2), u16(16);
    h += "data";
    u32(uint32_t(pcm.size()));
    std::ofstream(file, std::ios::binary) << h << pcm;
}

// Plays `clip` through SDL's disk driver (the mix lands in a file) and returns the peak level.
double PeakOfMix(const std::filesystem::path& out, const std::string& clip, float volume, bool mute) {
    ScopedEnv driver("SDL_AUDIODRIVER", "disk");
    ScopedEnv file("SDL_DISKAUDIOFILE", out.c_str());
    if (!Audio::Init(AudioMode::Sound)) return -1;
    {
        AudioSource src;
        src.SetVolume(volume);
        src.SetMute(mute);
        src.SetClip(Audio::LoadClip(clip));
        src.SetLoop(true);
        src.Play();
        SDL_Delay(300);
    }
    Audio::Shutdown();
    auto bytes = Files::ReadFile(out).value_or("");
    double peak = 0;
    for (size_t i = 0; i + 1 < bytes.size(); i += 2)
        peak = std::max(peak, std::fabs(double(int16_t(uint8_t(bytes[i]) | uint8_t(bytes[i + 1]) << 8)) / 32767));
    return peak;
}

}  // namespace

// A short clip plays on a channel, a long one streams: both follow volume and mute.
TEST(AudioBackend, MixerOutputFollowsVolumeAndMute) {
    const auto dir = std::filesystem::temp_directory_path() / ("wv_mix_" + std::to_string(::getpid()));
    std::filesystem::create_directories(dir / "sounds");
    WriteTone(dir / "sounds" / "tone.wav", 1.0);
    WriteTone(dir / "sounds" / "long.wav", 12.0);
    Resources::Roots().push_back(dir);
    Log::SetEcho(false);

    for (const char* clip : {"sounds/tone", "sounds/long"}) {
        const double full = PeakOfMix(dir / "full.raw", clip, 1.f, false);
        if (full < 0) GTEST_SKIP() << "SDL has no disk audio driver here";
        const double half = PeakOfMix(dir / "half.raw", clip, 0.5f, false);
        const double muted = PeakOfMix(dir / "muted.raw", clip, 1.f, true);
        EXPECT_NEAR(full, 0.8, 0.05) << clip;
        EXPECT_NEAR(half, 0.4, 0.05) << clip;
        EXPECT_EQ(muted, 0.0) << clip;
    }
    Log::SetEcho(true);
    Resources::Roots().pop_back();
    std::filesystem::remove_all(dir);
}

// Plays a short clip and the music through SDL's disk driver, shuts the sound down for the exit
// and listens on: 0 when the device, still running, has played only silence since.
int SilenceAfterShutdownForExit(const std::filesystem::path& dir) {
    const auto out = dir / "mix.raw";
    ScopedEnv driver("SDL_AUDIODRIVER", "disk");
    ScopedEnv file("SDL_DISKAUDIOFILE", out.c_str());
    Resources::Roots().push_back(dir);
    Log::SetEcho(false);
    if (!Audio::Init(AudioMode::Sound)) return 2;
    AudioSource tone, music;
    tone.SetClip(Audio::LoadClip("sounds/tone"));
    music.SetClip(Audio::LoadClip("sounds/long"));
    for (AudioSource* src : {&tone, &music}) {
        src->SetLoop(true);
        src->Play();
    }
    SDL_Delay(300);
    Audio::ShutdownForExit();
    SDL_Delay(100);  // a buffer mixed before the stop may still be on its way to the file
    const auto mark = std::filesystem::file_size(out);
    SDL_Delay(300);
    const std::string bytes = Files::ReadFile(out).value_or("");
    bool silent = bytes.size() > mark + 4096;  // still playing, and only silence since the mark
    for (size_t i = mark; i < bytes.size(); ++i) silent = silent && bytes[i] == 0;
    return SDL_WasInit(SDL_INIT_AUDIO) && Audio::Backend().IsSilent() && silent ? 0 : 1;
}

// Quitting stops every sound at once but leaves the device for the process's end to close
// (closing waits out the buffer it plays). In a child process, which ends with the device open.
TEST(AudioBackendDeathTest, AtExitEverySoundStopsAndTheDeviceIsLeftRunning) {
    GTEST_FLAG_SET(death_test_style, "threadsafe");
    bool disk = false;
    for (int i = 0; i < SDL_GetNumAudioDrivers(); ++i) disk = disk || std::string(SDL_GetAudioDriver(i)) == "disk";
    if (!disk) GTEST_SKIP() << "SDL has no disk audio driver here";
    const auto dir = std::filesystem::temp_directory_path() / ("wv_exit_" + std::to_string(::getpid()));
    std::filesystem::create_directories(dir / "sounds");
    WriteTone(dir / "sounds" / "tone.wav", 1.0);
    WriteTone(dir / "sounds" / "long.wav", 12.0);
    EXPECT_EXIT(std::_Exit(SilenceAfterShutdownForExit(dir)), testing::ExitedWithCode(0), "");
    std::filesystem::remove_all(dir);
}

// The music is not decoded ahead: it is ready to play as soon as it loads and streams as it
// plays. Only one stream plays at a time, so a second long clip over it plays decoded whole.
TEST(AudioBackend, LongClipsStreamAndASecondOneStillPlays) {
    ScopedEnv driver("SDL_AUDIODRIVER", "dummy");
    if (!Audio::Init(AudioMode::Sound)) GTEST_SKIP() << "SDL could not open even its dummy audio driver";
    auto home = Audio::LoadClip("sounds/music_home");
    auto game = Audio::LoadClip("sounds/music_game");
    ASSERT_TRUE(home && game);
    EXPECT_EQ(home->decodedGeneration, Audio::Generation()) << "ready at once, no decode queued";
    EXPECT_TRUE(home->playable);

    AudioSource music("music"), other("other");
    music.SetClip(home);
    music.SetLoop(true);
    music.Play();
    EXPECT_TRUE(Mix_PlayingMusic());
    music.SetVolume(0.5f);
    EXPECT_EQ(Mix_VolumeMusic(-1), MIX_MAX_VOLUME / 2);
    music.Pause();
    EXPECT_TRUE(Mix_PausedMusic());
    music.UnPause();
    EXPECT_FALSE(Mix_PausedMusic());

    other.SetClip(game);
    other.Play();
    EXPECT_EQ(Mix_Playing(-1), 1) << "the second long clip on a channel";
    other.SetVolume(0.25f);
    EXPECT_EQ(Mix_VolumeMusic(-1), MIX_MAX_VOLUME / 2) << "the stream keeps its own volume";
    music.Stop();
    EXPECT_FALSE(Mix_PlayingMusic());
    EXPECT_EQ(Mix_Playing(-1), 1);
    music.Play();  // from the start, on the stream again
    EXPECT_TRUE(Mix_PlayingMusic());

    // Closing the device while the stream plays, then letting go of the clips, is harmless.
    Audio::Shutdown();
    music.Stop();
    home.reset();
    music.SetClip(nullptr);
}

TEST(AudioBackend, MixerPlaysThroughTheDummyDevice) {
    ScopedEnv driver("SDL_AUDIODRIVER", "dummy");
    if (!Audio::Init(AudioMode::Sound)) GTEST_SKIP() << "SDL could not open even its dummy audio driver";
    EXPECT_EQ(Audio::Backend().Name(), "sdl_mixer");
    EXPECT_EQ(Audio::Silent(), nullptr);

    auto clip = Audio::LoadClip("sounds/music_home");
    ASSERT_TRUE(clip);
    EXPECT_GE(clip->Length(), 60.f);
    AudioSource music("music");
    music.SetClip(clip);
    music.SetLoop(true);
    music.Play();
    music.PlayOneShot(Audio::LoadClip("sounds/pop"), 0.5f);
    music.SetVolume(0.3f);
    music.SetMute(true);
    music.Pause();
    EXPECT_FALSE(music.IsPlaying());
    music.UnPause();
    EXPECT_TRUE(music.IsPlaying());

    // Many overlapping one-shots: channels grow, none is refused while the pool has room.
    AudioSource effects;
    auto button = Audio::LoadClip("sounds/button");
    for (int i = 0; i < 60; ++i) effects.PlayOneShot(button);
    EXPECT_TRUE(effects.IsPlaying());

    // Switching back to silent while sources hold voices of the closed device is harmless.
    Audio::Shutdown();
    EXPECT_NE(Audio::Silent(), nullptr);
    music.Stop();
    music.Play();  // decoded again for the silent backend
    EXPECT_TRUE(music.IsPlaying());
    EXPECT_EQ(Audio::Silent()->PlaysOf("sounds/music_home").size(), 1u);
}

// Loading does not decode on the main thread: a worker does, and a clip played before the worker
// reaches it is decoded there and then. A clip no decoder reads plays nothing, with a log line.
TEST(AudioBackend, ClipsAreDecodedOnAWorkerOrAtTheirFirstPlay) {
    ScopedEnv driver("SDL_AUDIODRIVER", "dummy");
    if (!Audio::Init(AudioMode::Sound)) GTEST_SKIP() << "SDL could not open even its dummy audio driver";
    const auto dir = std::filesystem::temp_directory_path() / ("wv_decode_" + std::to_string(::getpid()));
    std::filesystem::create_directories(dir / "sounds");
    WriteTone(dir / "sounds" / "tone.wav", 2.0);
    WriteTone(dir / "sounds" / "odd.wav", 1.0, 0x1234);
    Resources::Roots().push_back(dir);
    Log::SetEcho(false);
    LogCapture log;
    {
        auto soon = Audio::LoadClip("sounds/tone");
        auto odd = Audio::LoadClip("sounds/odd");
        auto later = Audio::LoadClip("sounds/level_win");
        ASSERT_TRUE(soon && odd && later);
        EXPECT_NEAR(soon->Length(), 2.f, 1e-3);
        EXPECT_NE(later->decodedGeneration, Audio::Generation()) << "not decoded while loading";
        AudioSource src;
        src.PlayOneShot(soon);  // at once: decoded here
        EXPECT_TRUE(src.IsPlaying());
        MainThread::WaitForTasks();
        MainThread::Drain();
        EXPECT_EQ(later->decodedGeneration, Audio::Generation()) << "decoded by the worker";
        EXPECT_TRUE(later->playable);
        EXPECT_FALSE(odd->playable);
        AudioSource other;
        other.PlayOneShot(odd);
        EXPECT_FALSE(other.IsPlaying());
        EXPECT_TRUE(log.Contains("cannot decode"));
    }
    Audio::Shutdown();
    Log::SetEcho(true);
    Resources::Roots().pop_back();
    std::filesystem::remove_all(dir);
}

// The game opens the device once play is under way (after its first frame): what the silent
// backend stood in for moves onto it, heard from its start; what has ended is not played again,
// what is paused stays paused, and the clips already loaded are decoded for it on the worker.
TEST(AudioBackend, ADeviceThatOpensLateTakesOverWhatPlays) {
    ScopedEnv driver("SDL_AUDIODRIVER", "dummy");
    double now = 10;
    Audio::SetClock([&] { return now; });
    Audio::Init(AudioMode::Silent);
    auto pop = Audio::LoadClip("sounds/pop"), win = Audio::LoadClip("sounds/level_win");
    auto later = Audio::LoadClip("sounds/coin");
    ASSERT_TRUE(pop && win && later);
    {
        AudioSource music("music"), effects("effects"), held("held");
        music.SetClip(Audio::LoadClip("sounds/music_home"));
        music.SetLoop(true);
        music.Play();
        held.SetClip(Audio::LoadClip("sounds/button"));
        held.SetLoop(true);
        held.Play();
        held.Pause();
        effects.PlayOneShot(pop);
        now += pop->Length() + 0.5;  // the pop is over; the win has just begun
        effects.PlayOneShot(win);
        now += 0.05;

        if (!Audio::Init(AudioMode::Sound)) GTEST_SKIP() << "SDL could not open even its dummy audio driver";
        EXPECT_TRUE(Mix_PlayingMusic()) << "the music streams on the device";
        EXPECT_FALSE(Mix_PausedMusic());
        EXPECT_NEAR(music.Time(), 0.f, 1e-6) << "heard from its start";
        EXPECT_EQ(Mix_Playing(-1), 2) << "the win and the paused loop; not the pop, which is over";
        EXPECT_EQ(Mix_Paused(-1), 1);
        EXPECT_TRUE(held.IsPaused());
        EXPECT_TRUE(effects.IsPlaying());

        held.UnPause();
        EXPECT_EQ(Mix_Paused(-1), 0) << "the moved voice is the source's own";
        music.Stop();
        EXPECT_FALSE(Mix_PlayingMusic());
        MainThread::WaitForTasks();
        MainThread::Drain();
        EXPECT_EQ(later->decodedGeneration, Audio::Generation()) << "decoded for the device by the worker";
        EXPECT_TRUE(later->playable);
    }
    Audio::Shutdown();
    Audio::SetClock(nullptr);
}

TEST(AudioBackend, NoDeviceFallsBackToSilentWithOneLogLine) {
    ScopedEnv driver("SDL_AUDIODRIVER", "no_such_driver");
    Log::SetEcho(false);
    LogCapture log;
    EXPECT_FALSE(Audio::Init(AudioMode::Sound));
    Log::SetEcho(true);
    ASSERT_NE(Audio::Silent(), nullptr);
    EXPECT_TRUE(log.Contains("no sound device"));
    EXPECT_EQ(log.Entries().size(), 1u);

    AudioSource src;
    src.PlayOneShot(Audio::LoadClip("sounds/coin"));
    EXPECT_EQ(Audio::Silent()->PlaysOf("sounds/coin").size(), 1u);
    Audio::Shutdown();
}

// A driver that starts but opens no device: the game goes silent at once, leaving SDL's sound
// system up (stopping it waits for its device watcher's next wake); the next try probes the
// drivers afresh, and closing leaves SDL's sound system as it was before the first.
TEST(AudioBackend, ATryThatOpensNoDeviceLeavesTheNextOneAFreshStart) {
    bool disk = false;
    for (int i = 0; i < SDL_GetNumAudioDrivers(); ++i) disk = disk || std::string(SDL_GetAudioDriver(i)) == "disk";
    if (!disk) GTEST_SKIP() << "SDL has no disk audio driver here";
    Log::SetEcho(false);
    {
        ScopedEnv driver("SDL_AUDIODRIVER", "disk");
        ScopedEnv file("SDL_DISKAUDIOFILE", "/no-such-folder/mix.raw");
        EXPECT_FALSE(Audio::Init(AudioMode::Sound));
        EXPECT_NE(Audio::Silent(), nullptr);
        EXPECT_TRUE(SDL_WasInit(SDL_INIT_AUDIO)) << "left up, not waited for";
    }
    {
        ScopedEnv driver("SDL_AUDIODRIVER", "dummy");
        EXPECT_TRUE(Audio::Init(AudioMode::Sound));
        EXPECT_STREQ(SDL_GetCurrentAudioDriver(), "dummy");
        Audio::Shutdown();
    }
    EXPECT_FALSE(SDL_WasInit(SDL_INIT_AUDIO));
    Log::SetEcho(true);
}

TEST(AudioBackend, HeadlessIsSilent) {
    EXPECT_EQ(Audio::ModeFor(true), AudioMode::Silent);
    EXPECT_EQ(Audio::ModeFor(false), AudioMode::Sound);
    EXPECT_FALSE(Audio::Init(Audio::ModeFor(true)));
    EXPECT_EQ(Audio::Backend().Name(), "silent");
    Audio::Shutdown();
}

// The committed sounds are exactly what the generator writes, so they can be remade any time.
TEST(SoundGen, CommittedSoundsMatchTheGenerator) {
    const std::filesystem::path tool = std::filesystem::path(WV_BINARY_DIR) / "tools/soundgen/soundgen";
    if (!std::filesystem::exists(tool)) GTEST_SKIP() << "soundgen not built";
    const auto out = std::filesystem::temp_directory_path() / ("wv_soundgen_" + std::to_string(::getpid()));
    ASSERT_EQ(std::system((tool.string() + " " + out.string()).c_str()), 0);

    // Every file the generator writes is committed as it is; returns the files' count and size.
    auto compare = [](const std::filesystem::path& fresh, const std::filesystem::path& committed) {
        std::pair<int, uintmax_t> seen{0, 0};
        for (auto& entry : std::filesystem::directory_iterator(fresh)) {
            if (!entry.is_regular_file()) continue;
            const auto name = entry.path().filename();
            auto made = Files::ReadFile(entry.path());
            auto kept = Files::ReadFile(committed / name);
            EXPECT_TRUE(kept) << name << " is not committed";
            if (kept) {
                EXPECT_TRUE(*made == *kept) << name << " differs from the generator's output";
            }
            ++seen.first;
            seen.second += kept ? kept->size() : 0;
        }
        return seen;
    };
    const std::filesystem::path assets = std::filesystem::path(WV_SOURCE_DIR) / "assets";
    auto [count, total] = compare(out, assets / "sounds");
    EXPECT_EQ(count, 21);
    EXPECT_LT(total, 2u << 20);  // the sounds stay small
    std::filesystem::remove_all(out);
}

// The cues are mixed to one loudness: the RMS of each one's loudest 50 ms lies within 1.5 dB of
// the others' (a cue held back by its peak is quieter, never louder), and the letter steps climb.
TEST(SoundGen, CuesShareOneLoudnessAndTheLettersClimb) {
    const std::filesystem::path dir = std::filesystem::path(WV_SOURCE_DIR) / "assets/sounds";
    auto samples = [](const std::filesystem::path& file) {
        std::vector<double> out;
        auto bytes = Files::ReadFile(file);
        if (!bytes || bytes->size() < 44) return out;
        const auto* b = reinterpret_cast<const unsigned char*>(bytes->data());
        EXPECT_EQ(b[24] | b[25] << 8 | b[26] << 16, 44100) << file.filename();
        for (size_t i = 44; i + 1 < bytes->size(); i += 2) out.push_back(int16_t(b[i] | b[i + 1] << 8) / 32768.0);
        return out;
    };
    auto loudest = [](const std::vector<double>& s) {
        const size_t window = 44100 / 20;
        double sum = 0, best = 0;
        for (size_t i = 0; i < s.size(); ++i) {
            sum += s[i] * s[i];
            if (i >= window) sum -= s[i - window] * s[i - window];
            best = std::max(best, sum);
        }
        return 20 * std::log10(std::sqrt(best / double(std::min(window, s.size()))));
    };
    double top = -100;
    std::vector<std::pair<std::string, double>> levels;
    for (auto& e : std::filesystem::directory_iterator(dir)) {
        if (e.path().extension() != ".wav") continue;
        auto s = samples(e.path());
        ASSERT_FALSE(s.empty()) << e.path().filename();
        double peak = 0;
        for (double v : s) peak = std::max(peak, std::abs(v));
        double db = loudest(s);
        if (peak < 0.88) levels.push_back({e.path().filename().string(), db});  // not held back by its peak
        top = std::max(top, db);
    }
    ASSERT_GE(levels.size(), 10u);
    for (auto& [name, db] : levels) EXPECT_NEAR(db, top, 1.5) << name;

    // Zero crossings a second: each letter step is higher than the one before.
    double last = 0;
    for (int i = 1; i <= 6; ++i) {
        auto s = samples(dir / ("letter_" + std::to_string(i) + ".wav"));
        int crossings = 0;
        for (size_t k = 1; k < s.size() / 2; ++k) crossings += (s[k - 1] < 0) != (s[k] < 0);
        EXPECT_GT(crossings, last) << "letter_" << i;
        last = crossings;
    }
}

// Every music track joins its end to its start without a click: decoded as the game plays it,
// the step from the last sample to the first is no larger than the steps the music makes anyway.
TEST(AudioBackend, MusicLoopsWithoutAClick) {
    ScopedEnv driver("SDL_AUDIODRIVER", "dummy");
    if (!Audio::Init(AudioMode::Sound)) GTEST_SKIP() << "SDL could not open even its dummy audio driver";
    int rate = 0, channels = 0;
    Uint16 format = 0;
    ASSERT_TRUE(Mix_QuerySpec(&rate, &format, &channels));
    ASSERT_EQ(format, AUDIO_S16SYS);
    for (const char* track : {"sounds/music_home", "sounds/music_game", "MusicVip/Blue Gold", "MusicVip/Garden Rain",
                              "MusicVip/Mountain Lake", "MusicVip/Mystic Fountain", "MusicVip/Thunderstorm",
                              "MusicVip/Wind-in-the-Pines", "MusicVip/Rain On Leaves"}) {
        auto file = Resources::FindFile(std::string(track) + ".ogg");
        ASSERT_TRUE(file) << track;
        Mix_Chunk* chunk = Mix_LoadWAV(file->c_str());
        ASSERT_NE(chunk, nullptr) << track << ": " << Mix_GetError();
        const auto* s = reinterpret_cast<const int16_t*>(chunk->abuf);
        const size_t frames = chunk->alen / (2 * size_t(channels));
        ASSERT_GT(frames, size_t(60 * rate)) << track;
        for (int c = 0; c < channels; ++c) {
            std::vector<int> steps;
            for (size_t i = 1; i < frames; i += 7) steps.push_back(std::abs(s[i * channels + c] - s[(i - 1) * channels + c]));
            std::sort(steps.begin(), steps.end());
            const int usual = steps[steps.size() * 99 / 100];
            const int seam = std::abs(s[c] - s[(frames - 1) * channels + c]);
            EXPECT_LE(seam, usual) << track << " channel " << c;
        }
        Mix_FreeChunk(chunk);
    }
    Audio::Shutdown();
}
