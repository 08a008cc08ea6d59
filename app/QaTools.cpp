#include "app/QaTools.h"

#include <memory>

#include "shell/AutoPlayController.h"
#include "shell/AutoPlayRun.h"

namespace wv {

void AttachQaTools(eng::RunnerBackend& b, const eng::AppOptions& o) {
    b.wordPath = [](const std::string& word, std::string& why) { return AutoPlayController::ScreenPathOf(word, why); };
    if (o.autoplay <= 0) return;
    auto run = std::make_shared<AutoPlayRun>(o.autoplay, AutoPlayRun::Hooks{b.screenshot, eng::ActiveTreeJson});
    b.afterFrame = [run] { return run->AfterFrame(); };
}

}  // namespace wv
