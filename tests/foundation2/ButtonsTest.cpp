/*
 * Presses buttons and injects keys in a stepped world, then checks what was heard, felt, stored
 * and opened. SetUp supplies a Sound and a Music, Make builds a complete button node, and Click
 * presses it through its eng::Button as a player would. Clicks and Taps read the results back from
 * the silent audio log and the haptic counter. Both of these accumulate, so tests clear the log or
 * take a reading before the press that matters.
 */
#include <gtest/gtest.h>

#include "engine/audio/SilentAudio.h"
#include "engine/input/Input.h"
#include "engine/ui/Image.h"
#include "engine/ui/Selectable.h"
#include "foundation/CUtilsPrefs.h"
#include "foundation/DialogController.h"
#include "foundation/DialogViews.h"
#include "foundation/MyButton.h"
#include "platform/browser/Browser.h"
#include "foundation/Music.h"
#include "foundation/Prefs.h"
#include "foundation/Sound.h"
#include "online/FirebaseAnalyticsController.h"
#include "platform/analytics/AnalyticsRecord.h"
#include "shell/iOSHapticFeedback.h"
#include "tests/foundation2/Fixture.h"

class Buttons : public World {
protected:
    // World::SetUp goes first because it resets the world that the audio node is then created in.
    void SetUp() override {
        World::SetUp();
        eng::Node* audio = eng::Node::Create("Audio");
        sound = audio->AddComponent<Sound>();
        music = audio->AddComponent<Music>();
        music->musicClips[0] = eng::Audio::LoadClip("sounds/music_home");
        Frames(1);
    }
    // Adds T last, so its Image and Button siblings are already on the node, and steps one frame
    // so the returned component has started. The node owns the component; callers only borrow the
    // pointer.
    template <class T>
    T* Make(const char* name = "Button") {
        eng::Node* n = eng::Node::Create(name);
        n->AddComponent<eng::Image>();
        n->AddComponent<eng::Button>();
        T* t = n->AddComponent<T>();
        // Decided at compile time, since a T that is not a TButton need not have on and off
        // members. The sprites are set before the frame, so the first display can already use
        // them.
        if constexpr (std::is_base_of_v<TButton, T>) {
            t->on = "on";
            t->off = "off";
        }
        Frames(1);
        return t;
    }
    // The node must carry an eng::Button, which Make guarantees.
    void Click(MyButton* b) { b->node()->GetComponent<eng::Button>()->Press(); }
    // Clicks that reached a speaker: (played, muted) of the button clip.
    std::pair<int, int> Clicks() const {
        int played = 0, muted = 0;
        for (auto& e : eng::Audio::Silent()->PlaysOf("sounds/button")) {
            ++played;
            // The flag adds 0 or 1, so muted plays are counted inside played too: two plays with
            // the second muted give (2, 1).
            muted += e.muted;
        }
        return {played, muted};
    }
    int Taps() { return iOSHapticFeedback::Instance()->taps; }

    Sound* sound = nullptr;
    Music* music = nullptr;
};

// The click is played before the new state takes effect. Turning off is therefore still audible,
// while the click that turns sound back on starts muted.
TEST_F(Buttons, SoundToggleClicksWhenTurningOffButNotWhenTurningOn) {
    auto* t = Make<ButtonSoundToggle>();
    EXPECT_TRUE(t->IsOn());
    EXPECT_EQ(t->buttonImage->sprite, "on");
    eng::Audio::Silent()->Clear();
    Click(t);
    // The default passed is true, so only a stored false can satisfy this.
    EXPECT_FALSE(CPlayerPrefs::GetBool("sound_enabled", true));
    EXPECT_EQ(t->buttonImage->sprite, "off");
    EXPECT_EQ(Clicks(), std::make_pair(1, 0));  // audible
    Click(t);
    EXPECT_TRUE(sound->IsEnabled());
    EXPECT_EQ(Clicks(), std::make_pair(2, 1));  // the second one played muted
    EXPECT_EQ(Taps(), 2);
}

// Here the tap follows the new state: switching off gives none, switching on gives one.
TEST_F(Buttons, HapticsToggleTapsOnlyWhenSwitchingOn) {
    auto* t = Make<ButtonHapticFeedBackToggle>();
    EXPECT_TRUE(t->IsOn());
    int before = Taps();
    Click(t);  // off: no tap
    EXPECT_EQ(Taps(), before);
    EXPECT_FALSE(iOSHapticFeedback::Instance()->IsEnableHapticFeedBack());
    Click(t);  // on: one tap
    EXPECT_EQ(Taps(), before + 1);
}

TEST_F(Buttons, MusicToggleStopsAndRestartsTheTrack) {
    // The track has to be running before the toggle is pressed, or the stop would prove nothing.
    music->Play();
    auto* t = Make<ButtonMusicToggle>();
    Click(t);
    // The stop is given a tenth of a second to take effect; the restart below is expected within
    // the press itself.
    Seconds(.1f);
    EXPECT_FALSE(Music::IsEnabled());
    EXPECT_FALSE(music->audioSource->IsPlaying());
    Click(t);
    EXPECT_TRUE(music->audioSource->IsPlaying());
}

TEST_F(Buttons, NotificationToggleStoresNothingAndShowsTheStoredStateAgain) {
    Prefs::isShowNoti(false);
    auto* t = Make<ButtonNotificationToggle>();
    EXPECT_FALSE(t->IsOn());
    Click(t);
    EXPECT_TRUE(t->IsOn());
    EXPECT_FALSE(Prefs::isShowNoti());
    // A second toggle starts from the stored value, so it shows off although the first one still
    // shows on.
    auto* again = Make<ButtonNotificationToggle>();
    EXPECT_FALSE(again->IsOn());
}

TEST_F(Buttons, HardLevelToggleKeepsItsSwitch) {
    auto* t = Make<ButtonLevelHardToggle>();
    EXPECT_FALSE(t->IsOn());
    Click(t);
    EXPECT_TRUE(CUtils::IsModeLevelHard());
    // A new toggle has no memory of the press, so its on state must come from the saved mode.
    EXPECT_TRUE(Make<ButtonLevelHardToggle>()->IsOn());
}

TEST_F(Buttons, SceneButtonClicksTwiceAndHonoursItsKeyOnlyWithoutDialogs) {
    int loads = 0;
    eng::SceneManager::Register(7, "Target", [&] { ++loads; });
    auto* b = Make<ButtonGotoScene>();
    b->sceneIndex = 7;
    b->useKeyCode = true;
    b->keyCode = "escape";
    DialogViews::EnsureDialogLayer();
    auto* dc = DialogController::instance;
    eng::Node* d = eng::Node::Create("Open");
    // The dialog is made current by hand, without being shown through the controller; that is
    // enough to block the key.
    dc->current = eng::HandleOf(d->AddComponent<Dialog>());
    eng::Audio::Silent()->Clear();
    eng::Input::InjectKey("escape");
    Frames(1);
    EXPECT_EQ(Clicks().first, 0);
    // Only the current handle is cleared and the dialog's node stays, so it is the handle that
    // decides whether the key counts.
    dc->current.reset();
    int taps = Taps();
    eng::Input::InjectKey("escape");
    // Extra frames leave room for a scene load that does not happen in the key's own frame. The
    // two clicks are the total for both key presses, so the blocked one is not made up for later.
    Frames(3);
    EXPECT_EQ(Clicks().first, 2);
    EXPECT_EQ(Taps(), taps + 1);
    EXPECT_EQ(loads, 1);
}

TEST_F(Buttons, ShopButtonSetsThePlacementAndSendsTheShopEvent) {
    eng::Node* game = eng::Node::Create("Game");
    game->AddComponent<ConfigController>();
    auto* analytics = game->AddComponent<FirebaseAnalyticsController>();
    analytics->firebaseInitialized = true;  // as once the analytics SDK has started
    DialogViews::EnsureDialogLayer();
    // The Shop slot is filled with another dialog's path, so the type checked at the end is the
    // requested one and not something implied by the asset.
    DialogController::instance->baseDialogs[int(DialogType::Shop)] = "Dialog/OkDialog";
    auto* b = Make<ButtonOpenDialog>();
    b->dialogType = DialogType::Shop;
    b->isOnSceneDaily = true;
    int taps = Taps();
    Click(b);
    EXPECT_EQ(Taps(), taps);
    // The placement is "shop" even with the daily scene flag set.
    EXPECT_EQ(analytics->SalePlacementIAP, "shop");
    EXPECT_EQ(plat::AnalyticsRecord::Read("open_shop").size(), 1u);
    // Stops here if nothing opened, because the next line dereferences the handle.
    ASSERT_TRUE(DialogController::instance->current);
    EXPECT_EQ(DialogController::instance->current->dialogType, DialogType::Shop);
}

TEST_F(Buttons, RateAndMoreGames) {
    Click(Make<ButtonRate>());
    EXPECT_TRUE(CUtils::IsGameRated());
    Click(Make<ButtonMoreGames>());
    EXPECT_EQ(plat::Browser::LastRequest(), "https://play.google.com/store/apps/developer?id=Halvorex");
}

TEST_F(Buttons, QuickPressAndReleaseEndsAtScaleOne) {
    auto* r = Make<RoundButtonClick>("Round");
    eng::PointerEventData e;
    r->OnPointerDown(e);
    // The release comes after only three frames, so the press and release animations follow
    // closely on each other. The scale must stay above .9 shortly after and settle at exactly 1.
    Frames(3);
    r->OnPointerUp(e);
    Frames(2);
    EXPECT_GT(r->node()->localScale.x, .9f);
    Seconds(.5f);
    EXPECT_FLOAT_EQ(r->node()->localScale.x, 1.f);
}

TEST_F(Buttons, SceneButtonOnTheGameplaySceneOnlyClicks) {
    int loads = 0;
    eng::SceneManager::Register(2, "Main", [] {});
    eng::SceneManager::Register(8, "Elsewhere", [&] { ++loads; });
    eng::SceneManager::LoadSceneNow(2);
    ASSERT_EQ(eng::SceneManager::GetActiveSceneIndex(), 2);
    // A Sound is created again after the scene change, so the click has a speaker in the scene now
    // active.
    eng::Node* audio = eng::Node::Create("Audio");
    audio->AddComponent<Sound>();
    auto* b = Make<ButtonGotoScene>();
    b->sceneIndex = 8;
    eng::Audio::Silent()->Clear();
    Click(b);
    Frames(3);
    EXPECT_EQ(Clicks().first, 2);
    // The two clicks show that the press was handled; only the load is held back while scene 2 is
    // active.
    EXPECT_EQ(loads, 0);
}
