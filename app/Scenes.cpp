/*
 * Ties scene numbers 0 to 6 to the functions that build them. Registering builds nothing by
 * itself: each builder is handed to the scene manager under its number and name.
 */
#include "app/Scenes.h"

#include "app/AppObjects.h"
#include "app/PlayScene.h"
#include "engine/Engine.h"
#include "modes/MainVipPuzzleController.h"
#include "modes/SelectLevelVipPuzzleController.h"
#include "shell/HomeView.h"
#include "shell/LoadingView.h"
#include "shell/SelectLevelView.h"

namespace wv {

void RegisterScenes() {
    eng::SceneManager::Register(0, "Loading", [] {
        EnsureAppObjects(/*startedByLoading*/ true);
        LoadingView::Build();
    });
    eng::SceneManager::Register(1, "Home", [] {
        EnsureAppObjects();
        HomeView::Build();
    });
    // This builder and scene 4's are passed bare, so EnsureAppObjects is not called here on their
    // behalf.
    eng::SceneManager::Register(2, "Gameplay", BuildPlayScene);
    eng::SceneManager::Register(3, "LevelSelect", [] {
        EnsureAppObjects();
        SelectLevelView::Build();
    });
    eng::SceneManager::Register(4, "Trivia", BuildTriviaScene);
    eng::SceneManager::Register(5, "VipPlay", [] { EnsureAppObjects(); BuildVipPlayScene(); });
    eng::SceneManager::Register(6, "VipSelectLevel", [] { EnsureAppObjects(); BuildVipSelectScene(); });
}

}  // namespace wv
