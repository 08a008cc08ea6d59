#include "app/Scenes.h"

#include "app/DemoScene.h"
#include "engine/Engine.h"

namespace wv {

void RegisterScenes() { eng::SceneManager::Register(0, "Demo", BuildDemoScene); }

}  // namespace wv
