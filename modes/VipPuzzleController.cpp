#include "modes/VipPuzzleController.h"

#include <cctype>
#include <cmath>

#include "engine/Resources.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/CanvasScaler.h"
#include "engine/ui/Slider.h"
#include "engine/world/Camera.h"
#include "foundation/UiKit.h"
#include "engine/render/ProceduralSprites.h"
#include "engine/render/SpriteRegistry.h"
#include "foundation/MyLog.h"
#include "puzzle/LevelGrid.h"

namespace {
// One picture per block of 50 VIP levels; the last repeats for every later block.
const std::vector<std::string> kStars = {
    "vipstar.Orion",   "vipstar.Lyra",     "vipstar.Cygnus",   "vipstar.Cassiopeia", "vipstar.Draco",
    "vipstar.Pegasus", "vipstar.Andromeda", "vipstar.Perseus", "vipstar.Aquila",     "vipstar.Phoenix"};

// A few bright dots joined on a dark disc: a constellation's look, drawn from its index.
void DrawStar(const std::string& name, int index) {
    auto& reg = eng::SpriteRegistry::Default();
    if (reg.Find(name) != eng::kNoSprite) return;
    eng::SpriteCanvas c(160, 160);
    const eng::Vec2 mid{80, 80};
    c.Fill([&](eng::Vec2 p) { return eng::Vec2::Distance(p, mid) - 78; }, eng::Color(0.10f, 0.08f, 0.22f, 1));
    for (int k = 0; k < 5 + index % 3; ++k) {
        float a = float(k * 73 + index * 37) * 0.0174533f;
        float r = 22.f + float((k * 29 + index * 11) % 45);
        eng::Vec2 at{80 + r * std::cos(a), 80 + r * std::sin(a)};
        c.Fill([at](eng::Vec2 p) { return eng::Vec2::Distance(p, at) - 5; }, eng::Color(1, 0.93f, 0.6f, 1));
    }
    reg.Add(name, c.Take());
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
    for (int i = 0; i < int(kStars.size()); ++i) DrawStar(kStars[size_t(i)], i);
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
    for (char& ch : name) ch = char(std::toupper(static_cast<unsigned char>(ch)));
    return name;
}

void VipPuzzleController::Awake() { Instance = this; }

void VipPuzzleController::OnDestroy() {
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
    canvas->AddComponent<eng::CanvasScaler>()->matchWidthOrHeight = 1;
    c->UpdateRootTransform();
    return canvas;
}

eng::Slider* VipPuzzleController::ProgressSlider(eng::Node* parent, eng::Vec2 size, eng::Vec2 pos) {
    eng::Node* track = UiKit::Box("Slider", parent, size, pos);
    UiKit::AddImage(track, "panel_small", eng::Color(1, 1, 1, 0.25f));
    eng::Node* fill = UiKit::Stretch("Fill", UiKit::Stretch("Fill Area", track));
    UiKit::AddImage(fill, "panel_small", UiKit::Palette::Orange);
    auto* slider = track->AddComponent<eng::Slider>();
    slider->fillRect = fill->handle();
    slider->interactable = false;
    return slider;
}
