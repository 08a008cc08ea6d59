// The scene registry and the backend the game binary runs on.
#pragma once
#include "engine/app/Runner.h"

namespace wv {
void RegisterScenes();
eng::RunnerBackend MakeBackend(const eng::AppOptions& options);
}  // namespace wv
