#include "app/PlayScene.h"

#include <nlohmann/json.hpp>

#include "app/AppObjects.h"
#include "engine/Engine.h"
#include "engine/Log.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/CanvasScaler.h"
#include "engine/ui/Image.h"
#include "engine/ui/Selectable.h"
#include "engine/world/Camera.h"
#include "foundation/CUtilsScene.h"
#include "foundation/ConfigController.h"
#include "foundation/Timer.h"
#include "foundation/UiKit.h"
#include "level/MainController.h"
#include "puzzle/GameLevel.h"
#include "puzzle/LineDrawer.h"
#include "puzzle/Pan.h"
#include "puzzle/WheelView.h"
#include "puzzle/WordRegion.h"

namespace wv {
namespace {
constexpr int kLevelsPerWorld = 150;

std::string LevelPath(int index) {
    return "English/World_" + std::to_string(index / kLevelsPerWorld) + "/SubWorld_" +
           std::to_string(index % kLevelsPerWorld / 10) + "/Level_" + std::to_string(index % 10);
}
}  // namespace

void PlayPreview::Start() {
    if (auto* main = MainController::instance) {
        main->onWordRegionLoadDone.Subscribe(lifetime(), [] {
            if (LineDrawer::instance) LineDrawer::instance->isTouch = true;
        });
        main->onComplete.Subscribe(lifetime(), [this] { OnLevelComplete(); });
    }
    StartLevel();
}

void PlayPreview::StartLevel() {
    int index = ConfigController::instance ? ConfigController::instance->GetLevelCurrent() : 0;
    if (auto* l = levelLabel.get()) l->text = "Level " + std::to_string(index + 1);
    auto level = GameLevel::Load(LevelPath(index));
    if (!level) {
        eng::Log::Error("[Play] level " + std::to_string(index + 1) + " cannot be loaded");
        return;
    }
    MainController::OnInitStart.Raise();
    if (Pan::instance) Pan::instance->Load(*level);
    if (WordRegion::instance) WordRegion::instance->Load(*level, false, false);
}

void PlayPreview::OnLevelComplete() {
    ++levelsDone;
    int next = (ConfigController::instance ? ConfigController::instance->GetLevelCurrent() : 0) + 1;
    ConfigController::CurrentWorld(next / kLevelsPerWorld);
    ConfigController::CurrentSubWorld(next % kLevelsPerWorld / 10);
    ConfigController::CurrentLevel(next % 10);
    if (ConfigController::instance && next > ConfigController::instance->GetLevelMaxReached())
        ConfigController::instance->SetLevelMaxReached(next);
    // Let the last answer land, then play the next level through the fader.
    Timer::Schedule(this, 1.5f, [] { CUtils::LoadScene(2, true); });
}

void PlayPreview::DumpInfo(nlohmann::json& out) const { out["levelsDone"] = levelsDone; }

void BuildPlayScene() {
    EnsureAppObjects();
    eng::Node* camNode = eng::Node::Create("Main Camera");
    camNode->tag = "MainCamera";
    auto* camera = camNode->AddComponent<eng::Camera>();
    camera->orthographicSize = 6.4f;
    camera->backgroundColor = eng::Color::FromRGBA8(28, 28, 34);

    eng::Node::Create("MainController")->AddComponent<MainController>();

    eng::Node* canvas = eng::Node::Create("GameCanvas");
    auto* c = canvas->AddComponent<eng::Canvas>();
    c->renderMode = eng::RenderMode::ScreenSpaceCamera;
    c->worldCamera = eng::HandleOf(camera);
    c->sortingLayerName = "UI";
    canvas->AddComponent<eng::CanvasScaler>()->matchWidthOrHeight = 1;
    c->UpdateRootTransform();
    WheelView::Build(canvas);
    eng::Node::Create("WordRegion", canvas)->AddComponent<WordRegion>();

    // Header: the level and the way back.
    eng::Node* header = eng::Node::Create("Header");
    UiKit::MakeCanvas(*header, "UI2", 0);
    eng::Text* label = UiKit::Label("Level", header, "", 40, {360, 70}, {0, 520}, eng::Color::White());
    UiKit::MakeButton("Back", header, "Back", {150, 64}, {-220, 520}, UiKit::Palette::Orange,
                      [] { CUtils::LoadScene(0, true); });
    auto* play = header->AddComponent<PlayPreview>();
    play->levelLabel = eng::HandleOf(label);
}

}  // namespace wv
