// The game's SDL2 backend: a window with its renderer (or nothing at all when headless), window
// events into eng::Input, the object tree drawn every windowed frame, and PNG screenshots, which
// headless runs render on an offscreen surface only for the frames that are shot.
#pragma once
#include "engine/app/Runner.h"

namespace wv {
eng::RunnerBackend MakeBackend(const eng::AppOptions& options);
}  // namespace wv
