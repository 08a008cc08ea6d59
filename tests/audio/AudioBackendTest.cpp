// Choosing the backend: real sound through SDL_mixer (the test runs with SDL's dummy audio
// driver), the fall-back to silent when no device opens, and the generated sounds' bytes.
#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>

#include "engine/Files.h"
#include "engine/Log.h"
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

}  // namespace

TEST(AudioBackend, MixerPlaysThroughTheDummyDevice) {
    ScopedEnv driver("SDL_AUDIODRIVER", "dummy");
    if (!Audio::Init(AudioMode::Sound)) GTEST_SKIP() << "SDL could not open even its dummy audio driver";
    EXPECT_EQ(Audio::Backend().Name(), "sdl_mixer");
    EXPECT_EQ(Audio::Silent(), nullptr);

    auto clip = Audio::LoadClip("sounds/music_home");
    ASSERT_TRUE(clip);
    EXPECT_NEAR(clip->Length(), 8.f, 1e-3);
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

    const std::filesystem::path committed = std::filesystem::path(WV_SOURCE_DIR) / "assets/sounds";
    uintmax_t total = 0;
    int count = 0;
    for (auto& entry : std::filesystem::directory_iterator(out)) {
        const auto name = entry.path().filename();
        auto fresh = Files::ReadFile(entry.path());
        auto kept = Files::ReadFile(committed / name);
        ASSERT_TRUE(kept) << name << " is not committed";
        EXPECT_TRUE(*fresh == *kept) << name << " differs from the generator's output";
        total += kept->size();
        ++count;
    }
    EXPECT_EQ(count, 18);
    EXPECT_LT(total, 2u << 20);  // the sounds stay small
    std::filesystem::remove_all(out);
}
