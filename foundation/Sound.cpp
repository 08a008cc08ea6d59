/*
 * Loads the effect clips and plays them through two sources, one for ordinary effects and one for
 * those started by the looping calls. Awake publishes the instance and fills the clip tables;
 * Start then applies the stored switch to both sources. The play calls mostly do not look at the
 * switch, because the muted sources already silence them.
 */
#include "foundation/Sound.h"

#include "engine/audio/Audio.h"
#include "foundation/CPlayerPrefs.h"

namespace {
constexpr const char* kSoundKey = "sound_enabled";

// Clip file of each named effect, in `Sound::Others` order.
constexpr const char* kOtherClips[] = {
    "word_correct", "level_win", "word_wrong", "letter_1", "pop", "coin", "hint", "spin", "star",
    "extra_word", "pop", "shuffle", "coin", "whoosh", "hint", "tick", "pop", "slide_in", "level_win",
    "whoosh", "tick", "star", "star", "tick", "word_correct"};
// Checks the count, not the order: an effect inserted in the enum needs its clip at the same place
// here. CoinMove, value 5, picks the sixth name, "coin".
static_assert(std::size(kOtherClips) == size_t(Sound::Others::Count));

eng::AudioClipPtr Clip(const std::string& name) { return eng::Audio::LoadClip("sounds/" + name); }
}  // namespace

void Sound::LoadDefaultClips() {
    buttonClips = {Clip("button")};
    // Cleared first so that loading again does not append a second set and shift the indexes.
    otherClips.clear();
    for (const char* name : kOtherClips) otherClips.push_back(Clip(name));
    leterSelect.clear();
    for (int i = 1; i <= 6; ++i) leterSelect.push_back(Clip("letter_" + std::to_string(i)));
    ui_slider_show = Clip("slide_in");
    ui_slider_hide = Clip("slide_out");
    magicWandStart = Clip("hint");
    rocketStart = Clip("whoosh");
    rocketDone = Clip("pop");
    targetEnd = Clip("star");
}

void Sound::Awake() {
    instance = this;
    LoadDefaultClips();
}

void Sound::Start() { UpdateSetting(); }

void Sound::OnDestroy() {
    // A newer Sound may have taken over the pointer, which must then stay.
    if (instance == this) instance = nullptr;
}

void Sound::PlayButton(Button type) {
    size_t i = size_t(type);
    if (i < buttonClips.size() && buttonClips[i]) audioSource->PlayOneShot(buttonClips[i]);
}

void Sound::Play(Others type, float volume) {
    // Win and coin flights are loud clips: they always play at half volume.
    if (type == Others::Win || type == Others::CoinMove) volume = 0.5f;
    // The volume belongs to the shared source, so it also holds for later clips whose play call
    // sets none.
    audioSource->SetVolume(volume);
    size_t i = size_t(type);
    if (i < otherClips.size() && otherClips[i]) audioSource->PlayOneShot(otherClips[i]);
}

void Sound::Play(const eng::AudioClipPtr& clip) {
    if (clip) audioSource->PlayOneShot(clip);
}

void Sound::Play(eng::AudioSource& source) {
    // A source passed in from outside is not muted by UpdateSetting, so the switch is checked
    // here.
    if (IsEnabled()) source.Play();
}

void Sound::StopSound() { audioSource->Stop(); }

void Sound::PlayLooping(Others type, float volume) {
    loopAudioSource->SetVolume(volume);
    size_t i = size_t(type);
    if (i < otherClips.size() && otherClips[i]) loopAudioSource->PlayOneShot(otherClips[i]);
}

void Sound::PlaySoundLooping(const eng::AudioClipPtr& clip, float volume) {
    loopAudioSource->SetVolume(volume);
    loopAudioSource->SetClip(clip);
    if (clip) loopAudioSource->PlayOneShot(clip);
}

void Sound::StopLooping() { loopAudioSource->Stop(); }

// Without a stored value, sound is on.
bool Sound::IsEnabled() const { return CPlayerPrefs::GetBool(kSoundKey, true); }

void Sound::SetEnabled(bool enabled) {
    CPlayerPrefs::SetBool(kSoundKey, enabled);
    UpdateSetting();
}

void Sound::UpdateSetting() {
    bool mute = !IsEnabled();
    audioSource->SetMute(mute);
    loopAudioSource->SetMute(mute);
}

// Temporary mute that leaves the stored switch alone. Calls should alternate: there is one saved
// state, and a second mute in a row would save the muted state as the one to return to.
void Sound::SetMute(bool isMute) {
    if (isMute) {
        tempMute = audioSource->Mute();
        audioSource->SetMute(true);
        loopAudioSource->SetMute(true);
    } else {
        audioSource->SetMute(tempMute);
        loopAudioSource->SetMute(tempMute);
    }
}
