/*
 * Draws the constellation pictures, publishes their names as a sprite list loaded by resource
 * path, and turns a picture name into its display text. RegisterBuiltInStars has to run before
 * GetSpriteStars can find the built-in list, and the text it serves has the one-name-a-line form
 * that AssetListSprite::FromText reads back. A picture's position in the list seeds its drawing
 * and also ties it to a block of levels. The remaining functions build a scene's camera, canvas
 * and slider, and keep the stored VIP day and unlock count.
 */
#include "modes/VipPuzzleController.h"

#include <algorithm>
#include <cctype>
#include <cmath>

#include "engine/Random.h"
#include "engine/Resources.h"
#include "engine/input/Screen.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/CanvasScaler.h"
#include "engine/ui/Slider.h"
#include "engine/world/Camera.h"
#include "foundation/ResolutionFixed3D.h"
#include "foundation/UiKit.h"
#include "engine/render/ProceduralSprites.h"
#include "engine/render/SpriteRegistry.h"
#include "engine/Clock.h"
#include "engine/Strings.h"
#include "foundation/CPlayerPrefs.h"
#include "foundation/CUtilsTime.h"
#include "foundation/MyLog.h"
#include "localisation/LanguageControl.h"
#include "localisation/LanguageTable.h"
#include "puzzle/LevelGrid.h"

namespace {
// One picture per block of 50 VIP levels, in track order: the 4,650 levels make 93 blocks, one
// for each of the 88 constellations and five well-known star patterns. The first ten keep the
// order the track always had.
const std::vector<std::string> kStars = [] {
    const char* names[] = {
        "Orion", "Lyra", "Cygnus", "Cassiopeia", "Draco", "Pegasus", "Andromeda", "Perseus", "Aquila", "Phoenix",
        "Big Dipper", "Ursa Major", "Ursa Minor", "Leo", "Taurus", "Gemini", "Scorpius", "Sagittarius", "Virgo",
        "Aries", "Cancer", "Libra", "Capricornus", "Aquarius", "Pisces", "Summer Triangle", "Hercules", "Bootes",
        "Auriga", "Centaurus", "Crux", "Canis Major", "Canis Minor", "Pleiades", "Cepheus", "Cetus", "Hydra",
        "Eridanus", "Ophiuchus", "Corona Borealis", "Delphinus", "Vulpecula", "Sagitta", "Winter Hexagon", "Lepus",
        "Monoceros", "Lynx", "Camelopardalis", "Carina", "Vela", "Puppis", "Pyxis", "Columba", "Great Square",
        "Corvus", "Crater", "Sextans", "Leo Minor", "Canes Venatici", "Coma Berenices", "Serpens", "Scutum",
        "Lacerta", "Triangulum", "Equuleus", "Piscis Austrinus", "Grus", "Tucana", "Pavo", "Indus", "Ara",
        "Corona Australis", "Lupus", "Norma", "Circinus", "Triangulum Australe", "Apus", "Musca", "Chamaeleon",
        "Volans", "Dorado", "Pictor", "Reticulum", "Horologium", "Caelum", "Fornax", "Sculptor", "Microscopium",
        "Telescopium", "Octans", "Mensa", "Hydrus", "Antlia"};
    std::vector<std::string> out;
    // The dot matters: StarName splits at it and takes what follows, so "vipstar.Ursa Major"
    // becomes "Ursa Major" before translation.
    for (const char* n : names) out.push_back(std::string("vipstar.") + n);
    return out;
}();

// Side in pixels. The distances in DrawStar (star centres 14 to 62 from the middle, stars up to 6
// in radius) are literals that fit this size: 62 + 6 = 68 stays inside the disc's radius of 80 - 2
// = 78.
constexpr int kStarSize = 160;

// Its own pattern for each picture: bright stars on a night disc, joined into a figure (each
// star to its nearest star already in the figure), drawn from the picture's index.
eng::SpriteImage DrawStar(int index) {
    // The seed depends on the index alone, so a picture looks the same on every run. Moving a name
    // in kStars, or adding another draw from rng near the top of this function, changes the
    // figures.
    eng::Rng rng(0x57A25ull + uint64_t(index) * 0x9E3779B97F4A7C15ull);
    const eng::Vec2 mid{kStarSize / 2.f, kStarSize / 2.f};
    std::vector<eng::Vec2> stars;
    int want = 5 + int(rng.Below(5));
    // The cap of 200 tries ends the loop when no free place turns up, and the figure then has
    // fewer stars. The first try is accepted in any case, as there is nothing to be too close to,
    // so stars[0] exists below.
    for (int tries = 0; int(stars.size()) < want && tries < 200; ++tries) {
        float a = rng.Value() * 6.2831853f, r = 14.f + rng.Value() * 48.f;
        eng::Vec2 at{mid.x + r * std::cos(a), mid.y + r * std::sin(a)};
        // More than 20 pixels apart keeps the star discs from touching, and it also keeps the
        // segment length used as a divisor below from being zero.
        bool apart = std::all_of(stars.begin(), stars.end(), [&](eng::Vec2 s) { return eng::Vec2::Distance(s, at) > 20.f; });
        if (apart) stars.push_back(at);
    }
    eng::SpriteCanvas c(kStarSize, kStarSize);
    c.Fill([&](eng::Vec2 p) { return eng::Vec2::Distance(p, mid) - (kStarSize / 2.f - 2); }, eng::Color(0.10f, 0.08f, 0.22f, 1));
    for (size_t k = 1; k < stars.size(); ++k) {
        size_t near = 0;
        for (size_t j = 1; j < k; ++j)
            if (eng::Vec2::Distance(stars[j], stars[k]) < eng::Vec2::Distance(stars[near], stars[k])) near = j;
        eng::Vec2 a = stars[near], b = stars[k];
        c.Fill(
            [a, b](eng::Vec2 p) {
                eng::Vec2 ab = b - a, ap = p - a;
                // t is the point's projection on the segment, 0 at a and 1 at b. The clamp ends
                // the line at its two stars, and the 1.2 subtracted afterwards is its half-width.
                float t = std::clamp((ap.x * ab.x + ap.y * ab.y) / (ab.x * ab.x + ab.y * ab.y), 0.f, 1.f);
                return eng::Vec2::Distance(p, a + ab * t) - 1.2f;
            },
            eng::Color(0.62f, 0.66f, 1, 0.55f));
    }
    // Stars go on after the lines so that they cover the line ends; the first one, where the
    // figure starts, is the largest.
    for (size_t k = 0; k < stars.size(); ++k) {
        eng::Vec2 at = stars[k];
        float r = k == 0 ? 6.f : 3.5f + float(rng.Below(3));
        c.Fill([at, r](eng::Vec2 p) { return eng::Vec2::Distance(p, at) - r; }, eng::Color(1, 0.93f, 0.6f, 1));
    }
    return c.Take();
}
}  // namespace

AssetListSprite AssetListSprite::FromText(const std::string& text) {
    AssetListSprite out;
    for (auto& line : LevelGrid::Split(text, '\n')) {
        std::string s(LevelGrid::Trim(line, " \t\r"));
        if (!s.empty()) out.sprites.push_back(s);
    }
    return out;
}

const std::vector<std::string>& VipPuzzleController::BuiltInStars() { return kStars; }

void VipPuzzleController::RegisterBuiltInStars() {
    // Drawn on first use: a scene shows a few of the 93, and registering costs nothing per start.
    auto& reg = eng::SpriteRegistry::Default();
    // The Find check leaves a sprite already registered under the name in place, so a second call
    // adds no duplicate.
    for (int i = 0; i < int(kStars.size()); ++i)
        if (reg.Find(kStars[size_t(i)]) == eng::kNoSprite)
            reg.AddGenerated(kStars[size_t(i)], kStarSize, kStarSize, [i] { return DrawStar(i); });
    eng::Resources::RegisterProvider(SPRITE_STARS_RESOURCE, [](const std::string& path) -> std::optional<std::string> {
        if (path != SPRITE_STARS_RESOURCE) return std::nullopt;
        std::string text;
        for (auto& s : kStars) text += s + "\n";
        return text;
    });
}

std::vector<std::string> VipPuzzleController::GetSpriteStars() {
    auto text = eng::Resources::TryLoad(SPRITE_STARS_RESOURCE);
    if (!text) {
        MyLog::LogWarning("[Vip] no constellation pictures (SpriteStarVipPuzzle)");
        return {};
    }
    return AssetListSprite::FromText(*text).sprites;
}

std::string VipPuzzleController::StarName(const std::string& picture) {
    auto parts = LevelGrid::Split(picture, '.');
    std::string name = parts.size() > 1 ? parts[1] : std::string();
    // The star patterns go by their names in the player's language, in capitals.
    name = l10n::LanguageTable::Shipped(STAR_NAMES).Get(name, LanguageControl::CurrentId(), name);
    std::string upper;
    // Goes by code points, not bytes, so letters of several bytes stay whole; the sharp s turns
    // into two letters.
    for (auto& cp : LevelGrid::CodePoints(name)) upper += cp == "\u00df" ? "SS" : LevelGrid::ToUpper(cp);
    return upper;
}

void VipPuzzleController::Awake() { Instance = this; }

void VipPuzzleController::OnDestroy() {
    // A newer instance may have taken over already, so only the current one clears the pointer.
    if (Instance == this) Instance = nullptr;
}

eng::Node* VipPuzzleController::SceneCanvas(const std::string& name, eng::Color backdrop) {
    eng::Node* camNode = eng::Node::Create("Main Camera");
    camNode->tag = "MainCamera";
    auto* camera = camNode->AddComponent<eng::Camera>();
    camera->orthographicSize = 6.4f;
    camera->backgroundColor = backdrop;
    eng::Node* canvas = eng::Node::Create(name);
    auto* c = canvas->AddComponent<eng::Canvas>();
    c->renderMode = eng::RenderMode::ScreenSpaceCamera;
    c->worldCamera = eng::HandleOf(camera);
    c->sortingLayerName = "UI";
    // Screens narrower than the reference keep its width, so nothing is cut at the sides; the
    // camera widens with it, so that world sizes (the wheel's hit radius) keep their share of the UI.
    auto* scaler = canvas->AddComponent<eng::CanvasScaler>();
    float refAspect = scaler->referenceResolution.x / scaler->referenceResolution.y;
    // A height of 0 falls back to the reference aspect, which avoids the division and counts as
    // not tall.
    float aspect = eng::Screen::height > 0 ? float(eng::Screen::width) / float(eng::Screen::height) : refAspect;
    bool tall = aspect < refAspect;
    scaler->matchWidthOrHeight = tall ? 0.f : 1.f;
    // On a screen half as wide in proportion as the reference, the size doubles from 6.4 to 12.8.
    if (tall) camera->orthographicSize *= refAspect / aspect;
    scaler->maxAspect = ResolutionFixed3D::MAX_CANVAS_ASPECT;
    c->UpdateRootTransform();
    return canvas;
}

eng::Slider* VipPuzzleController::ProgressSlider(eng::Node* parent, eng::Vec2 size, eng::Vec2 pos) {
    eng::Node* track = UiKit::Box("Slider", parent, size, pos);
    // A shaded capsule: a pale track over the night ground, the gold-orange fill of the VIP track.
    UiKit::AddImage(track, "bar", eng::Color(1, 1, 1, 0.25f));
    eng::Node* fill = UiKit::Stretch("Fill", UiKit::Stretch("Fill Area", track));
    UiKit::AddImage(fill, "bar", UiKit::Palette::Orange);
    auto* slider = track->AddComponent<eng::Slider>();
    slider->fillRect = fill->handle();
    slider->interactable = false;
    return slider;
}

bool VipPuzzleController::CheckForNewDayVip() {
    std::string stored = CPlayerPrefs::GetString(kNewWeekKey, "");
    auto parts = eng::Strings::Split(stored, '|');
    // Exactly three parts made of digits must be there before the text goes to the converter:
    // "7|8|9" passes, while "7||9" and a missing key do not.
    bool numeric = parts.size() == 3;
    for (const auto& p : parts)
        numeric = numeric && !p.empty() && std::all_of(p.begin(), p.end(), [](unsigned char c) { return std::isdigit(c); });
    if (!numeric) {
        MyLog::Log("[VIP] no new VIP day: \"" + stored + "\" is not a date");
        return false;
    }
    return eng::Clock::Now() >= CUtils::ConvertStringToDate(stored);
}

// A count never stored starts at 5, one at 0 or below is lifted to 1, and a positive one stays: 3
// remains 3, so repeated calls add nothing.
void VipPuzzleController::SetNewDayUnlock() {
    if (!CPlayerPrefs::HasKey(kNumUnlockWeekKey))
        CPlayerPrefs::SetInt(kNumUnlockWeekKey, 5);
    else if (CPlayerPrefs::GetInt(kNumUnlockWeekKey) <= 0)
        CPlayerPrefs::SetInt(kNumUnlockWeekKey, 1);
}
