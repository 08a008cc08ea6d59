// CUtils: scene changes. Every change empties the dialog stack first, then fades through the
// screen fader or loads at once.
#pragma once
#include "engine/Routine.h"
#include "foundation/DialogTypes.h"

namespace CUtils {
void LoadScene(int sceneIndex, bool useScreenFader = false, bool loadSync = false, bool forceChange = false);
void ReloadScene(bool useScreenFader = false);
// Waits until the scene is loaded, then shows the dialog (REPLACE_CURRENT). Start it on an
// object that outlives the scene change (the dialog manager's).
eng::Routine ShowDialogAfterSceneLoad(int sceneIndex, DialogType dialogType);
}  // namespace CUtils
