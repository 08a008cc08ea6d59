/*
 * Turns the picker's stored item index into a track type, finds or loads that type's clip, and
 * runs it through one looping audio source. Play(), PlayVipMussic() and UpdateSetting() all end in
 * Play(Type), which works on the shared musicClips cache and currentType. Slot 0 is filled by
 * SetSceneTrack, the other slots by Play(Type) on demand. The stored switch is read afresh each
 * time, so it still answers when no instance exists.
 */
#include "foundation/Music.h"

#include <iterator>

#include "engine/audio/Audio.h"
#include "engine/tween/NodeTweens.h"
#include "foundation/CPlayerPrefs.h"
#include "foundation/DialogController.h"
#include "foundation/MyLog.h"
#include "foundation/Prefs.h"
#include "foundation/Timer.h"
#include "foundation/UiKit.h"
#include "shop/VipMusicDialog.h"

namespace {
constexpr const char* kMusicKey = "music_enabled";
// Indexed by picker item, not by type: items 7, 8 and 9 all give Vip5.
constexpr Music::Type kItemTrack[] = {Music::Type::Default, Music::Type::Default1, Music::Type::Default2,
                                      Music::Type::Vip1,    Music::Type::Vip2,     Music::Type::Vip3,
                                      Music::Type::Vip4,    Music::Type::Vip5,     Music::Type::Vip5,
                                      Music::Type::Vip5};
// This table and kPaths are indexed by the enum's integer value, so a new or moved Type needs both
// changed in the same order.
constexpr const char* kNames[] = {"Default", "Default1", "Default2", "Vip1", "Vip2", "Vip3", "Vip4", "Vip5"};
constexpr const char* kPaths[] = {"",
                                  "MusicVip/Blue Gold",
                                  "MusicVip/Garden Rain",
                                  "MusicVip/Mountain Lake",
                                  "MusicVip/Mystic Fountain",
                                  "MusicVip/Thunderstorm",
                                  "MusicVip/Wind-in-the-Pines",
                                  "MusicVip/Rain On Leaves"};
}  // namespace

const std::vector<std::string>& Music::TrackNames() {
    static const std::vector<std::string> names = {"Velmora (Default)", "Blue Gold",       "Garden Rain",
                                                   "Mountain Lake",     "Mystic Fountain", "Thunderstorm",
                                                   "Wind -in-the - Pines"};
    return names;
}

std::string Music::ShownName(size_t index, const std::string& name) {
    static constexpr const char* kTitleKeys[] = {"music_track_0", "music_track_1", "music_track_2", "music_track_3",
                                                 "music_track_4", "music_track_5", "music_track_6"};
    const auto& shipped = TrackNames();
    // The name must match the shipped one at the same index before its key is used: index 1 with
    // "Blue Gold" gives music_track_1, while index 1 with another name returns that name
    // unchanged.
    if (index >= std::size(kTitleKeys) || index >= shipped.size() || shipped[index] != name) return name;
    return UiKit::Tr(kTitleKeys[index]);
}

void Music::Awake() {
    instance = this;
    audioSource->SetLoop(true);
}

void Music::OnDestroy() {
    // Clears the pointer only if it is still ours, so destroying an older Music leaves a newer one
    // registered.
    if (instance == this) instance = nullptr;
    // Fades hold a raw pointer to the source, so they end before it goes away.
    eng::Tweens::KillTweensOf(audioSource.get());
    audioSource->Stop();
}

Music::Type Music::TypeOfItem(int item) {
    // An index outside the table falls back to the default: item 8 gives Vip5, items -1 and 10
    // give Default.
    return item >= 0 && item < int(std::size(kItemTrack)) ? kItemTrack[item] : Type::Default;
}

const char* Music::NameOf(Type type) {
    int i = int(type);
    return i >= 0 && i < int(std::size(kNames)) ? kNames[i] : "Unknown";
}

const char* Music::PathOf(Type type) {
    int i = int(type);
    return i >= 0 && i < int(std::size(kPaths)) ? kPaths[i] : "";
}

bool Music::IsEnabled() { return CPlayerPrefs::GetBool(kMusicKey, true); }

void Music::SetEnabled(bool enabled, bool updateMusic) {
    CPlayerPrefs::SetBool(kMusicKey, enabled);
    // Without updateMusic only the stored value changes; what is playing now is left alone.
    if (updateMusic) UpdateSetting();
}

void Music::UpdateSetting() {
    if (!audioSource) return;
    if (!IsEnabled()) {
        Stop();
        return;
    }
    PlayVipMussic();
    CheckPlayCurrentMusic();
}

void Music::Play() { Play(TypeOfItem(Prefs::IndexMusicItemVipSelected())); }

void Music::PlayVipMussic() { Play(); }

void Music::SetSceneTrack(const std::string& path) {
    // Slot 0 is replaced only when the load succeeds, so a failed load keeps the earlier clip.
    // Playback does not change until the next Play.
    if (auto clip = eng::Audio::LoadClip(path)) musicClips[0] = std::move(clip);
}

void Music::Play(Type type) {
    int slot = int(type) >= 1 && int(type) <= 7 ? int(type) : 0;
    // The type alone cannot tell two scenes' default tracks apart. If slot 0 was replaced while
    // Default was playing, the source still holds the old clip, so this is false and the new one
    // starts.
    const bool sameClip = slot != 0 || audioSource->Clip() == musicClips[0];
    if (type == currentType && audioSource->IsPlaying() && sameClip) return;
    audioSource->Stop();
    audioSource->SetMute(false);
    currentType = type;
    // Taken by reference so that a clip loaded below stays in the cache for later calls.
    auto& clip = musicClips[size_t(slot)];
    if (!clip && slot != 0) clip = eng::Audio::LoadClip(PathOf(type));
    audioSource->SetClip(clip);
    if (!clip) {
        MyLog::LogError(std::string("Audio clip ") + NameOf(type) + " null");
        return;
    }
    // With music off the clip is still set and currentType updated, but nothing starts.
    if (IsEnabled()) audioSource->Play();
    // Needed after Stop(), which leaves the volume at 0.
    audioSource->SetVolume(.8f);
}

void Music::Stop() {
    // A running fade would go on writing the volume and undo the zero set next.
    eng::Tweens::KillTweensOf(audioSource.get());
    audioSource->SetVolume(0);
    Timer::Schedule(this, .05f, [this] { audioSource->Stop(); });
}

void Music::FadeMusic(float to, float duration) {
    eng::AudioSource* src = audioSource.get();
    // One fade at a time: two would both write the volume each step.
    eng::Tweens::KillTweensOf(src);
    eng::Tweens::Float(eng::TweenTarget{src, lifetime(), true}, [src] { return src->Volume(); },
                       [src](float v) { src->SetVolume(v); }, to, duration)
        .SetEase(eng::Ease::Linear);
}

// Pauses or resumes the source; the stored switch and the volume stay as they are.
void Music::SetMute(bool isMute) {
    if (isMute)
        audioSource->Pause();
    else
        audioSource->UnPause();
}

void Music::CleanMemoryAudioClip() {
    int selected = Prefs::IndexMusicItemVipSelected();
    // Starts at 1 because slot 0 belongs to the scene and is not reloaded by Play(Type).
    for (int i = 1; i < int(musicClips.size()); ++i)
        if (i != selected) musicClips[size_t(i)].reset();
}

// Marks the stored item's toggle in the picker, and does so only while that dialog is the current
// one.
void Music::CheckPlayCurrentMusic() {
    auto* picker = DialogController::instance ? DialogController::instance->GetCurrentAs<VipMusicDialog>() : nullptr;
    if (!picker) return;
    int item = Prefs::IndexMusicItemVipSelected();
    if (item < 0 || item >= int(picker->itemVipMusics.size())) {
        MyLog::LogError("[Music] no track item " + std::to_string(item) + " in the picker");
        return;
    }
    if (auto* t = picker->itemVipMusics[size_t(item)].toggleButtonSelect.get()) t->SetIsOn(true);
}
