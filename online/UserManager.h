// Seam of the user manager: the canvas factor of the current screen and its recomputation.
#pragma once
#include "engine/Node.h"

namespace eng {
class CanvasScaler;
}

class UserManager {
public:
    // The canvas factor last computed (0 before the first computation).
    static inline float RatioCanvas = 0;
    static inline eng::Handle<eng::CanvasScaler> canvasScaler;
    static void LoadRatioCanvas();
};
