// The game's sound effects: button clicks, dialog slides, letter clicks while dragging, rewards
// and boosters. The switch "sound_enabled" (stored enciphered) mutes both effect sources.
#pragma once
#include <memory>
#include <vector>

#include "engine/Node.h"
#include "engine/audio/AudioClip.h"
#include "engine/audio/AudioSource.h"

// Owns both sources and the clip tables, and is reached through the static instance. The enum
// values double as indexes into those tables, and a value without a loaded clip plays nothing.
class Sound : public eng::Component {
public:
    enum class Button { Default = 0 };
    // The order must match the clip name table in the source file. Count has to stay last, since
    // its value is the number of effects and is compared with the table's size.
    enum class Others {
        Match = 0, Win, MatchFail, TouchAdd, TouchSub, CoinMove, Hint, Spin, SpinFinish, ExtraWord, SrceenShot,
        shuffle, ClaimExtraWord, IntroLevel, HintGlass, ScoreCount, OpenGift, OpenSpinDialog, NextChapter,
        IntroChapter, HintNoti, HintHit, Confetti, CountDownReward, Compliment, Count
    };

    // Null before a Sound wakes and after the current one is destroyed, so callers have to test
    // it.
    static inline Sound* instance = nullptr;

    std::unique_ptr<eng::AudioSource> audioSource = std::make_unique<eng::AudioSource>("effects");
    std::unique_ptr<eng::AudioSource> loopAudioSource = std::make_unique<eng::AudioSource>("effects-loop");
    std::vector<eng::AudioClipPtr> leterSelect, leterDeselect, ambienceBirds;
    eng::AudioClipPtr magicWandStart, rocketStart, rocketDone, targetEnd, ui_slider_show, ui_slider_hide;
    std::vector<eng::AudioClipPtr> buttonClips, otherClips;
    // Mute state found by SetMute(true), put back on both sources by SetMute(false).
    bool tempMute = false;

    void PlayButton(Button type = Button::Default);
    void Play(Others type, float volume = 1.f);
    void Play(const eng::AudioClipPtr& clip);
    void Play(eng::AudioSource& source);
    void StopSound();
    void PlayLooping(Others type, float volume = 1.f);
    void PlaySoundLooping(const eng::AudioClipPtr& clip, float volume = 1.f);
    void StopLooping();

    bool IsEnabled() const;
    bool IsMuted() const { return !IsEnabled(); }
    void SetEnabled(bool enabled);
    // Has to follow a change of the stored switch; SetEnabled does so itself.
    void UpdateSetting();
    void SetMute(bool isMute);

    // Loads the game's clips from the sounds folder (done at creation).
    void LoadDefaultClips();

protected:
    void Awake() override;
    void Start() override;
    void OnDestroy() override;
};
