// App-wide holder of the VIP artwork: the constellation pictures (one per block of 50 VIP
// levels, in track order) and the home screen's VIP look. The pictures also exist as the
// resource "SpriteStarVipPuzzle", which the VIP level select reads.
#pragma once
#include <string>
#include <vector>

#include "engine/Math.h"
#include "engine/Node.h"

namespace eng {
class Slider;
}

// A resource that is just a list of sprites (sprite names, one a line).
struct AssetListSprite {
    std::vector<std::string> sprites;
    static AssetListSprite FromText(const std::string& text);
};

class VipPuzzleController : public eng::Component {
public:
    static inline VipPuzzleController* Instance = nullptr;
    static constexpr const char* SPRITE_STARS_RESOURCE = "SpriteStarVipPuzzle";

    std::vector<std::string> spriteStars;
    std::string vipRoundBg, vipPlayButton, vipSlider, vipRoundSlider, vipRoundPoint, vipHomeBG;
    std::string vipEffect;
    eng::Color vipShineHome = eng::Color::FromRGBA8(0xff, 0xe0, 0x8a);

    // The constellation pictures of the resource; empty when it is missing.
    static std::vector<std::string> GetSpriteStars();
    // The display name of a picture: the second "."-separated part, in the player's language
    // (assets/localisation/constellations.tsv), upper case.
    static std::string StarName(const std::string& picture);
    static constexpr const char* STAR_NAMES = "localisation/constellations.tsv";
    // Serves the built-in pictures as the resource and draws their sprites (idempotent).
    static void RegisterBuiltInStars();
    static const std::vector<std::string>& BuiltInStars();

    // The VIP day: whether the day stored under "DateTimeSaveNewWeek" has come (false, logged,
    // when the stored text is no date), and the new day's unlock of the weekly VIP count.
    static constexpr const char* kNewWeekKey = "DateTimeSaveNewWeek";
    static constexpr const char* kNumUnlockWeekKey = "NumUnlockVipWeek";
    static bool CheckForNewDayVip();
    static void SetNewDayUnlock();

    // View pieces both VIP scenes use: the main camera with a camera-mode root canvas on "UI",
    // and a read-only progress slider (a track with a fill).
    static eng::Node* SceneCanvas(const std::string& name, eng::Color backdrop);
    static eng::Slider* ProgressSlider(eng::Node* parent, eng::Vec2 size, eng::Vec2 pos);

    std::string TypeName() const override { return "VipPuzzleController"; }

protected:
    void Awake() override;
    void OnDestroy() override;
};
