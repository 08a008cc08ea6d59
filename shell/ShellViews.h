// The common start of the shell's scene views: the main camera and a canvas root on the "UI"
// layer with a full-screen background, built detached so that the scene's controller wakes
// with its references wired once the view hands the root to the engine.
#pragma once
#include <memory>
#include <string>

#include "engine/Math.h"
#include "engine/Node.h"

namespace eng {
class Image;
}

namespace ShellViews {
// The shell screens' colours over the shared palette.
inline constexpr eng::Color Gold{1.f, 0.84f, 0.40f, 1};
inline constexpr eng::Color Soft{0.78f, 0.82f, 0.96f, 1};

struct SceneRoot {
    std::shared_ptr<eng::Node> holder;  // give it to the engine (AddRoot) when the view is done
    eng::Node* root = nullptr;
    eng::Image* background = nullptr;
};
SceneRoot BeginScene(const std::string& rootName, eng::Color background);
// The frame counter in the top-left corner above everything, shown while the developer
// panel's switch is on; a persistent root of its own.
void BuildFpsCounter();
}  // namespace ShellViews
