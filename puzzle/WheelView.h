// The views of the wheel, the drag line and the word preview: templates for the letters, the
// preview tiles, the selection rings and the combo badge, and the three gameplay parts built
// under the gameplay canvas and linked to each other. Views only; the components run them.
#pragma once
#include "engine/Node.h"

class Pan;
class LineDrawer;
class TextPreview;

namespace WheelView {

// Registers the templates (idempotent): "Game/Letter", "Game/PreviewLetter", "Game/CycleLetter",
// "Game/CycleLetterIdle", "Game/ComboFx", "Game/Wheel", "Game/WordPreview", "Game/LineDrawer",
// and the dish sprites.
void RegisterTemplates();

struct Parts {
    Pan* pan = nullptr;
    LineDrawer* drawer = nullptr;
    TextPreview* preview = nullptr;
};

// The preview and the wheel under `canvas` (a camera-mode root canvas of the gameplay scene),
// the drag line as a world object; each knows the preview, and the drag input's board hooks call
// the board (WordRegion).
Parts Build(eng::Node* canvas);

}  // namespace WheelView
