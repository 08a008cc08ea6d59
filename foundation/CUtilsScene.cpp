/*
 * Changes scenes by one of three routes, the fader first, and shows a dialog once a given scene is
 * up. ReloadScene goes through LoadScene, while ShowDialogAfterSceneLoad starts no load itself and
 * only waits.
 */
#include "foundation/CUtilsScene.h"

#include "engine/Engine.h"
#include "foundation/DialogController.h"
#include "foundation/ScreenFader.h"

namespace CUtils {

// When a fader takes the change, loadSync has no effect, and forceChange matters only there.
void LoadScene(int sceneIndex, bool useScreenFader, bool loadSync, bool forceChange) {
    if (DialogController::instance) DialogController::instance->CleanUpDialog();
    if (useScreenFader && ScreenFader::instance) {
        ScreenFader::instance->GotoScene(sceneIndex, forceChange);
        return;
    }
    if (loadSync) {
        eng::SceneManager::LoadSceneAsync(sceneIndex);  // the name says the opposite of what it does
        return;
    }
    eng::SceneManager::LoadScene(sceneIndex);
}

void ReloadScene(bool useScreenFader) {
    LoadScene(eng::SceneManager::GetActiveSceneIndex(), useScreenFader, false, false);
}

eng::Routine ShowDialogAfterSceneLoad(int sceneIndex, DialogType dialogType) {
    // Both tests are needed: when the active scene is reloaded, its index matches before the load
    // has finished.
    eng::WaitUntil loaded{[sceneIndex] {
        return eng::SceneManager::GetActiveSceneIndex() == sceneIndex && !eng::SceneManager::IsLoading();
    }};
    co_await loaded;
    if (DialogController::instance) DialogController::instance->ShowDialog(dialogType, DialogShow::REPLACE_CURRENT);
}

}  // namespace CUtils
