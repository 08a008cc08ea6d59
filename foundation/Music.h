// Background music: one track, the default one or a VIP track chosen in the track picker; VIP
// tracks load on first use. The switch "music_enabled" (stored enciphered) decides whether it plays.
#pragma once
#include <array>
#include <memory>
#include <string>
#include <vector>

#include "engine/Node.h"
#include "engine/audio/AudioClip.h"
#include "engine/audio/AudioSource.h"

class Music : public eng::Component {
public:
    enum class Type { Default = 0, Default1, Default2, Vip1, Vip2, Vip3, Vip4, Vip5, Count };

    static inline Music* instance = nullptr;

    std::unique_ptr<eng::AudioSource> audioSource = std::make_unique<eng::AudioSource>("music");
    // The scene's own default track in slot 0 ("sounds/music_home" at home, "sounds/music_game" in
    // play); playing the default again from another scene switches to that scene's track.
    void SetSceneTrack(const std::string& path);
    std::array<eng::AudioClipPtr, size_t(Type::Count)> musicClips{};  // slot 0 comes with the scene
    Type currentType = Type::Default;
    // Track names of the picker, item 0 first.
    static const std::vector<std::string>& TrackNames();
    // What the player reads for track `index` named `name`: the shipped names in the player's
    // language, any other name as it stands.
    static std::string ShownName(size_t index, const std::string& name);
    std::vector<std::string> nameMusicVip = TrackNames();

    static bool IsEnabled();
    static bool IsMuted() { return !IsEnabled(); }
    void SetEnabled(bool enabled, bool updateMusic = false);
    void UpdateSetting();

    // The track of the picker's selected item.
    void Play();
    void PlayVipMussic();
    // Starts `type` anew unless it already plays.
    void Play(Type type);
    void Stop();
    void FadeMusic(float to, float duration = .2f);
    void SetMute(bool isMute);
    const std::vector<std::string>& NameMuicVip() const { return nameMusicVip; }
    void CleanMemoryAudioClip();
    void CheckPlayCurrentMusic();

    static Type TypeOfItem(int item);
    static const char* NameOf(Type type);
    // Resource path of a track loaded on demand ("" for the scene's default).
    static const char* PathOf(Type type);

    std::string TypeName() const override { return "Music"; }

protected:
    void Awake() override;
    void OnDestroy() override;
};
