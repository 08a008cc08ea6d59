// Sources on the silent backend with a hand-moved audio clock, the record tests read, and clip
// loading from the generated sounds.
#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>

#include "engine/Engine.h"
#include "engine/Log.h"
#include "engine/Resources.h"
#include "engine/audio/Audio.h"
#include "engine/audio/AudioSource.h"
#include "engine/audio/SilentAudio.h"

using namespace eng;

namespace {

// Checks clip loading, source state and the record of plays on the silent backend. The fixture
// hands Audio a clock that reads a plain number, so a test moves time by adding to it and then
// asks the source whether it still plays and where it stands. Sources write to the record through
// the backend, and Record() reads it back. Audio must be initialised before a source is used and
// shut down after, which SetUp and TearDown do. The last test stands outside the fixture and takes
// its time from engine frames.
class AudioTest : public ::testing::Test {
protected:
    void SetUp() override {
        Log::SetEcho(false);
        Audio::Init(AudioMode::Silent);
        // The lambda keeps a pointer to this fixture and reads the field at each call, so a change
        // to it takes effect at once.
        Audio::SetClock([this] { return now; });
    }
    void TearDown() override {
        // Drop the clock before the fixture goes away, since the lambda would otherwise read a
        // destroyed object.
        Audio::SetClock(nullptr);
        Audio::Shutdown();
        Log::SetEcho(true);
    }
    // Dereferences without a check, so call it between SetUp and TearDown, while the silent
    // backend exists.
    SilentAudio& Record() { return *Audio::Silent(); }

    // A start other than zero tells absolute record times from positions: one second on, the
    // record says 101 while a source started at 100 says 1.
    double now = 100;
};

}  // namespace

TEST_F(AudioTest, GeneratedSoundsLoadWithTheirLengths) {
    auto button = Audio::LoadClip("sounds/button");
    ASSERT_TRUE(button);
    // 0.07 s at 44100 Hz is 3087 samples; the tolerance is about four samples.
    EXPECT_NEAR(button->Length(), 0.07f, 1e-4);
    EXPECT_EQ(button->Frequency(), 44100);
    EXPECT_EQ(button->File().extension(), ".wav");

    // The music, rendered by the build from our scores: every track a minute or more of
    // 44.1 kHz stereo Ogg Vorbis (the seven VIP tracks under the names the picker loads).
    for (const char* track : {"sounds/music_home", "sounds/music_game", "MusicVip/Blue Gold", "MusicVip/Garden Rain",
                              "MusicVip/Mountain Lake", "MusicVip/Mystic Fountain", "MusicVip/Thunderstorm",
                              "MusicVip/Wind-in-the-Pines", "MusicVip/Rain On Leaves"}) {
        auto clip = Audio::LoadClip(track);
        // Must be an ASSERT, because the lines below dereference the clip.
        ASSERT_TRUE(clip) << track;
        EXPECT_GE(clip->Length(), 60.f) << track;
        EXPECT_EQ(clip->Frequency(), 44100) << track;
        EXPECT_EQ(clip->Channels(), 2) << track;
        EXPECT_EQ(clip->File().extension(), ".ogg") << track;
    }
    for (const char* name : {"word_correct", "word_wrong", "extra_word", "coin", "level_win", "hint", "pop",
                             "whoosh", "star", "letter_1", "letter_6"}) {
        auto clip = Audio::LoadClip(std::string("sounds/") + name);
        ASSERT_TRUE(clip) << name;
        EXPECT_GT(clip->Length(), 0.05f) << name;
        EXPECT_LT(clip->Length(), 2.f) << name;
    }
}

TEST_F(AudioTest, ClipsAreSharedWhileHeld) {
    auto a = Audio::LoadClip("sounds/pop");
    auto b = Audio::LoadClip("sounds/pop.wav");  // an explicit extension is another name for the same file
    EXPECT_EQ(a, Audio::LoadClip("sounds/pop"));
    ASSERT_TRUE(b);
    // Compares the files alone, so the two spellings need not give one shared clip object.
    EXPECT_EQ(a->File(), b->File());
}

TEST_F(AudioTest, MissingOrBrokenClipIsNullWithALogLine) {
    // The process id keeps test runs going on at the same time out of each other's folder.
    const auto dir = std::filesystem::temp_directory_path() / ("wv_audio_" + std::to_string(::getpid()));
    std::filesystem::create_directories(dir / "sounds");
    // The temporary stream closes at the end of this statement, so the bytes are on disk before
    // the clip is loaded.
    std::ofstream(dir / "sounds" / "broken.wav") << "RIFF but nothing a player could use";
    // Roots() is a shared list that outlives the test, so the folder pushed here has to come off
    // again below.
    Resources::Roots().push_back(dir);

    LogCapture log;
    EXPECT_EQ(Audio::LoadClip("sounds/no_such_sound"), nullptr);
    EXPECT_TRUE(log.Contains("missing clip: sounds/no_such_sound"));
    EXPECT_EQ(Audio::LoadClip("sounds/broken"), nullptr);
    EXPECT_TRUE(log.Contains("unreadable clip"));

    // A source given nothing to play stays quiet instead of failing.
    AudioSource src;
    src.SetClip(nullptr);
    src.Play();
    src.PlayOneShot(nullptr);
    EXPECT_FALSE(src.IsPlaying());

    // Takes off the folder pushed above. The test uses EXPECT throughout, so a failed check still
    // gets here.
    Resources::Roots().pop_back();
    std::filesystem::remove_all(dir);
}

TEST_F(AudioTest, PlayRunsForTheClipLengthThenStops) {
    AudioSource src("music");
    src.SetClip(Audio::LoadClip("sounds/level_win"));
    const float len = src.Clip()->Length();
    src.Play();
    EXPECT_TRUE(src.IsPlaying());
    now += 0.5;
    EXPECT_NEAR(src.Time(), 0.5f, 1e-4);

    src.Pause();
    EXPECT_FALSE(src.IsPlaying());
    now += 10;  // paused time does not count
    EXPECT_NEAR(src.Time(), 0.5f, 1e-4);
    src.UnPause();
    EXPECT_TRUE(src.IsPlaying());
    now += 0.25;
    EXPECT_NEAR(src.Time(), 0.75f, 1e-4);

    // Adding the whole length to the 0.75 s already played lands past the end whatever the length
    // is.
    now += len;  // past the end
    EXPECT_FALSE(src.IsPlaying());
    // A finished source reports position 0, not the clip length.
    EXPECT_EQ(src.Time(), 0.f);

    src.Play();  // starts again from the beginning
    EXPECT_TRUE(src.IsPlaying());
    EXPECT_EQ(src.Time(), 0.f);
    src.Stop();
    EXPECT_FALSE(src.IsPlaying());
}

TEST_F(AudioTest, LoopKeepsPlayingAndWrapsItsTime) {
    AudioSource src;
    auto clip = Audio::LoadClip("sounds/music_home");
    ASSERT_TRUE(clip);
    src.SetClip(clip);
    src.SetLoop(true);
    src.Play();
    // Two full rounds plus 3 s leave a remainder of 3 s, which is the position expected below.
    now += double(clip->Length()) * 2 + 3.0;
    EXPECT_TRUE(src.IsPlaying());
    EXPECT_NEAR(src.Time(), 3.f, 1e-3);
    src.Stop();
    EXPECT_FALSE(src.IsPlaying());
}

TEST_F(AudioTest, OneShotsOverlapAndStopWithTheSource) {
    AudioSource src("effects");
    auto pop = Audio::LoadClip("sounds/pop");
    auto star = Audio::LoadClip("sounds/star");
    src.PlayOneShot(star);
    src.PlayOneShot(pop);
    EXPECT_TRUE(src.IsPlaying());
    // Works because star lasts longer than pop; a shorter star would end the source here too.
    now += pop->Length() + 0.01;  // pop is over, star still sounds
    EXPECT_TRUE(src.IsPlaying());
    EXPECT_EQ(src.Time(), 0.f);  // one-shots have no position of their own
    src.Stop();
    EXPECT_FALSE(src.IsPlaying());

    src.PlayOneShot(pop);
    now += pop->Length() + 0.01;
    // The source falls silent by itself once its last one-shot is over, with no Stop.
    EXPECT_FALSE(src.IsPlaying());
}

TEST_F(AudioTest, RecordKeepsWhatWhenAndHowLoud) {
    AudioSource effects("effects");
    auto win = Audio::LoadClip("sounds/level_win");
    auto button = Audio::LoadClip("sounds/button");

    // The effects volume stays with the source: a click after a half-volume effect is half loud.
    effects.SetVolume(0.5f);
    effects.PlayOneShot(win);
    now += 1;
    effects.PlayOneShot(button);
    effects.PlayOneShot(button, 0.5f);
    // Muting does not drop plays: the next click is still recorded, marked as muted.
    effects.SetMute(true);
    now += 1;
    effects.PlayOneShot(button);
    effects.SetVolume(3.f);  // clamped

    // Picks by clip, so the level_win effect is left out and the three clicks remain.
    auto clicks = Record().PlaysOf("sounds/button");
    ASSERT_EQ(clicks.size(), 3u);
    EXPECT_FLOAT_EQ(clicks[0].volume, 0.5f);
    EXPECT_DOUBLE_EQ(clicks[0].at, 101.0);
    EXPECT_EQ(clicks[0].source, "effects");
    EXPECT_EQ(clicks[0].event, AudioEvent::OneShot);
    // Source volume 0.5 times the one-shot's own 0.5 gives 0.25.
    EXPECT_FLOAT_EQ(clicks[1].volume, 0.25f);
    EXPECT_FALSE(clicks[1].muted);
    EXPECT_TRUE(clicks[2].muted);
    EXPECT_DOUBLE_EQ(clicks[2].at, 102.0);
    EXPECT_EQ(effects.Volume(), 1.f);

    AudioSource music("music");
    music.SetClip(Audio::LoadClip("sounds/music_game"));
    music.SetLoop(true);
    music.Play();
    music.Pause();
    music.UnPause();
    music.Stop();
    std::vector<AudioEvent> events;
    // The record is shared by the sources, so the effects entries have to be filtered out.
    for (auto& e : Record().Entries())
        if (e.source == "music") events.push_back(e.event);
    EXPECT_EQ(events, (std::vector{AudioEvent::Play, AudioEvent::Pause, AudioEvent::UnPause, AudioEvent::Stop}));
    EXPECT_TRUE(Record().PlaysOf("sounds/music_game").at(0).loop);
}

TEST_F(AudioTest, RecordKeepsOnlyTheNewestEntries) {
    AudioSource src;
    auto pop = Audio::LoadClip("sounds/pop");
    // Ten plays more than the record holds, so the oldest must give way while the size stays at
    // the limit.
    for (size_t i = 0; i < SilentAudio::MAX_ENTRIES + 10; ++i) {
        now += 1;
        src.PlayOneShot(pop);
    }
    EXPECT_EQ(Record().Entries().size(), SilentAudio::MAX_ENTRIES);
    EXPECT_DOUBLE_EQ(Record().Entries().back().at, now);
}

TEST(AudioClock, FollowsEngineFrames) {
    Engine::Reset();
    Audio::Init(AudioMode::Silent);
    // With no clock set, audio time follows the engine's frames.
    Audio::SetClock(nullptr);
    AudioSource src;
    src.PlayOneShot(Audio::LoadClip("sounds/pop"));  // 0.1 s
    // Three steps of 0.02 s make 0.06 s, still inside the 0.1 s clip; three more make 0.12 s, past
    // its end.
    Engine::Instance().StepFrames(3, 0.02f);
    EXPECT_TRUE(src.IsPlaying());
    Engine::Instance().StepFrames(3, 0.02f);
    EXPECT_FALSE(src.IsPlaying());
    // The play came before the first step after the reset, so it is stamped 0.
    EXPECT_DOUBLE_EQ(Audio::Silent()->Entries().back().at, 0.0);
    Audio::Shutdown();
}
