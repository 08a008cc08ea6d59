// The QA tools of the game binary: drag-word for scripts, and unattended play (--autoplay).
#pragma once
#include "engine/app/Runner.h"

namespace wv {
void AttachQaTools(eng::RunnerBackend& backend, const eng::AppOptions& options);
}  // namespace wv
