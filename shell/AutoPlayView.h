// The QA bot's objects on the gameplay scene: the bot and its finger, a dot that shows where the
// simulated finger is while the bot plays.
#pragma once
#include "engine/Node.h"

class AutoPlayController;

namespace AutoPlayView {
// Under `canvas`, the gameplay scene's camera-mode canvas.
AutoPlayController* Build(eng::Node* canvas);
}  // namespace AutoPlayView
