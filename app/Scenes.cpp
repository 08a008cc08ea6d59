#include "app/Scenes.h"

#include "app/DemoScene.h"
#include "app/PlayScene.h"
#include "engine/Engine.h"

namespace wv {

void RegisterScenes() {
    eng::SceneManager::Register(0, "Demo", BuildDemoScene);
    eng::SceneManager::Register(2, "Gameplay", BuildPlayScene);
}

}  // namespace wv
