/*
 * Drives a Music component to pin down how a picked item becomes a playing clip. The fixture loads
 * one clip into slot 0; the cases then switch, mute, fade or clean that component and read back
 * its source, current type and clip slots. The picked item travels through Prefs, so a case stores
 * the index before it calls Play, the cleanup or the picker refresh.
 */
#include <gtest/gtest.h>

#include "engine/audio/Audio.h"
#include "foundation/DialogController.h"
#include "foundation/Music.h"
#include "foundation/MyLog.h"
#include "foundation/Prefs.h"
#include "shop/VipMusicDialog.h"
#include "tests/foundation2/Fixture.h"

class MusicTest : public World {
protected:
    void SetUp() override {
        World::SetUp();
        eng::Node* n = eng::Node::Create("Music");
        music = n->AddComponent<Music>();
        home = eng::Audio::LoadClip("sounds/music_home");
        ASSERT_TRUE(home);
        // Slot 0 belongs to Type::Default, so playing that type finds this clip.
        music->musicClips[0] = home;
    }
    Music* music = nullptr;
    eng::AudioClipPtr home;
};

TEST_F(MusicTest, SwitchStopsAndRestartsTheSelectedTrack) {
    music->Play();
    EXPECT_TRUE(music->audioSource->IsPlaying());
    EXPECT_FLOAT_EQ(music->audioSource->Volume(), .8f);
    music->SetEnabled(false, true);
    EXPECT_FALSE(CPlayerPrefs::GetBool("music_enabled", true));
    EXPECT_FLOAT_EQ(music->audioSource->Volume(), 0);
    // The volume drops to zero within the call, but the stop is checked a moment later, so it need
    // not be immediate.
    Seconds(.1f);
    EXPECT_FALSE(music->audioSource->IsPlaying());
    music->SetEnabled(true, true);
    EXPECT_TRUE(music->audioSource->IsPlaying());
    EXPECT_FLOAT_EQ(music->audioSource->Volume(), .8f);
    EXPECT_EQ(music->currentType, Music::Type::Default);
}

TEST_F(MusicTest, DisabledMusicKeepsTheTrackButStaysSilent) {
    music->SetEnabled(false);
    music->Play(Music::Type::Default);
    // The clip is assigned even while music is off; just the playback is held back.
    EXPECT_EQ(music->audioSource->Clip(), home);
    EXPECT_FALSE(music->audioSource->IsPlaying());
}

// Items 7 to 9 share Vip5, while 10 and -1, outside the list, fall back to Default.
TEST_F(MusicTest, PickerItemsMapToTracks) {
    struct Case {
        int item;
        Music::Type type;
    } cases[] = {{0, Music::Type::Default}, {1, Music::Type::Default1}, {3, Music::Type::Vip1},
                 {7, Music::Type::Vip5},    {8, Music::Type::Vip5},     {9, Music::Type::Vip5},
                 {10, Music::Type::Default}, {-1, Music::Type::Default}};
    for (auto& c : cases) EXPECT_EQ(Music::TypeOfItem(c.item), c.type) << c.item;
    EXPECT_EQ(music->NameMuicVip().size(), 7u);
    EXPECT_STREQ(Music::PathOf(Music::Type::Vip4), "MusicVip/Wind-in-the-Pines");
}

// Every VIP track ships with the game, so whatever the player picks plays.
TEST_F(MusicTest, EveryPickedTrackPlays) {
    for (int item = 1; item <= 9; ++item) {
        Prefs::IndexMusicItemVipSelected(item);
        music->Play();
        EXPECT_EQ(music->currentType, Music::TypeOfItem(item)) << item;
        EXPECT_TRUE(music->audioSource->Clip()) << item;
        EXPECT_TRUE(music->audioSource->IsPlaying()) << item;
    }
}

TEST_F(MusicTest, CleaningKeepsTheDefaultAndTheSelectedSlot) {
    // Each slot holds a clip first, so an empty one afterwards must come from the cleanup. With
    // item 3 stored, slots 0 and 3 remain.
    for (auto& c : music->musicClips) c = home;
    Prefs::IndexMusicItemVipSelected(3);
    music->CleanMemoryAudioClip();
    for (int i = 0; i < int(music->musicClips.size()); ++i)
        EXPECT_EQ(bool(music->musicClips[size_t(i)]), i == 0 || i == 3) << i;
    for (auto& c : music->musicClips) c = home;
    Prefs::IndexMusicItemVipSelected(8);  // plays Vip5, yet slot 7 is not kept
    music->CleanMemoryAudioClip();
    EXPECT_FALSE(music->musicClips[7]);
    EXPECT_TRUE(music->musicClips[0]);
}

TEST_F(MusicTest, SameTrackIsNotRestartedAndFadesAreLinear) {
    music->musicClips[1] = home;
    music->Play(Music::Type::Default1);
    Seconds(.5f);
    float at = music->audioSource->Time();
    // Asking for the track that is already playing must leave its position alone; a restart would
    // put the time back to zero.
    music->Play(Music::Type::Default1);
    EXPECT_FLOAT_EQ(music->audioSource->Time(), at);
    music->FadeMusic(.3f, .3f);
    Seconds(.15f);
    // The fade runs from .8 to .3 in .3 s, so halfway it stands at .8 - .5 * .5 = .55. The
    // tolerance absorbs the frame steps.
    EXPECT_NEAR(music->audioSource->Volume(), .55f, .03f);
    Seconds(.3f);
    EXPECT_FLOAT_EQ(music->audioSource->Volume(), .3f);
    music->SetMute(true);
    EXPECT_FALSE(music->audioSource->IsPlaying());
    music->SetMute(false);
    EXPECT_TRUE(music->audioSource->IsPlaying());
}

TEST_F(MusicTest, OpenPickerShowsTheSelectedTrack) {
    eng::Node* dcNode = eng::Node::Create("Dialogs");
    auto* dc = dcNode->AddComponent<DialogController>();
    eng::Node* pickerNode = eng::Node::Create("VipMusic");
    auto* picker = pickerNode->AddComponent<VipMusicDialog>();
    // Three toggles make 0 to 2 the valid indices, so 2 selects the last one and 5 further down
    // has no match.
    for (int i = 0; i < 3; ++i)
        picker->itemVipMusics.push_back({eng::HandleOf(eng::Node::Create("Item", pickerNode)->AddComponent<eng::Toggle>())});
    // The controller holds a handle to the base type, hence the cast. The picker becomes current
    // without going through ShowDialog.
    dc->current = eng::HandleOf(static_cast<Dialog*>(picker));
    Prefs::IndexMusicItemVipSelected(2);
    music->CheckPlayCurrentMusic();
    EXPECT_TRUE(picker->itemVipMusics[2].toggleButtonSelect->isOn());
    Prefs::IndexMusicItemVipSelected(5);  // no such item: logged, nothing else
    music->CheckPlayCurrentMusic();
}
