#include "app/Scenes.h"

#include "app/AppObjects.h"
#include "app/DemoScene.h"
#include "app/PlayScene.h"
#include "engine/Engine.h"
#include "modes/MainVipPuzzleController.h"
#include "modes/SelectLevelVipPuzzleController.h"

namespace wv {

void RegisterScenes() {
    eng::SceneManager::Register(0, "Demo", BuildDemoScene);
    eng::SceneManager::Register(2, "Gameplay", BuildPlayScene);
    eng::SceneManager::Register(5, "VipPlay", [] { EnsureAppObjects(); BuildVipPlayScene(); });
    eng::SceneManager::Register(6, "VipSelectLevel", [] { EnsureAppObjects(); BuildVipSelectScene(); });
}

}  // namespace wv
