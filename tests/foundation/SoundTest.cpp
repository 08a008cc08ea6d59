/*
 * Checks Sound through the silent audio backend, whose recorded entries show the clip, volume and
 * mute state of what was played. The tests cover volume, the stored on/off switch and the
 * temporary mute.
 */
#include "PrefsFixture.h"
#include "engine/audio/Audio.h"
#include "engine/audio/SilentAudio.h"
#include "foundation/Sound.h"

class SoundTest : public PrefsFixture {
protected:
    void SetUp() override {
        PrefsFixture::SetUp();
        eng::Audio::Init(eng::AudioMode::Silent);
        sound = eng::Node::Create("Sound")->AddComponent<Sound>();
        eng::Engine::Instance().Step(1.f / 60);
    }
    // Call it after something has been played: back() on an empty list is undefined.
    const eng::AudioRecordEntry& Last() { return eng::Audio::Silent()->Entries().back(); }
    Sound* sound = nullptr;
};

TEST_F(SoundTest, WinPlaysAtHalfVolumeAndTheClickAfterItToo) {
    sound->Play(Sound::Others::Win, 1.f);
    EXPECT_EQ(Last().clip, "sounds/level_win");
    EXPECT_FLOAT_EQ(Last().volume, 0.5f);
    // PlayButton is given no volume, so the click goes out at the 0.5 left by the win sound.
    sound->PlayButton();
    EXPECT_EQ(Last().clip, "sounds/button");
    EXPECT_FLOAT_EQ(Last().volume, 0.5f);
    sound->Play(Sound::Others::Match, 0.8f);
    EXPECT_FLOAT_EQ(Last().volume, 0.8f);
}

TEST_F(SoundTest, SwitchIsStoredAndMutesBothSources) {
    EXPECT_TRUE(sound->IsEnabled());
    sound->SetEnabled(false);
    EXPECT_TRUE(CPlayerPrefs::HasKey("sound_enabled"));
    EXPECT_FALSE(CPlayerPrefs::GetBool("sound_enabled", true));
    EXPECT_TRUE(sound->audioSource->Mute());
    EXPECT_TRUE(sound->loopAudioSource->Mute());
    sound->PlayButton();
    EXPECT_TRUE(Last().muted);
    sound->SetEnabled(true);
    EXPECT_FALSE(sound->audioSource->Mute());
}

TEST_F(SoundTest, AdMuteRestoresTheRememberedState) {
    sound->SetEnabled(false);
    sound->SetMute(false);  // without an earlier SetMute(true): unmutes whatever the switch says
    EXPECT_FALSE(sound->audioSource->Mute());
    sound->SetEnabled(false);
    // SetMute(true) remembers that the source was already muted, and SetMute(false) puts that back
    // instead of unmuting.
    sound->SetMute(true);
    sound->SetMute(false);
    EXPECT_TRUE(sound->audioSource->Mute()) << "the muted state from the switch comes back";
}
