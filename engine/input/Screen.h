// Size of the screen (window or headless surface) in pixels. Set by the backend at start-up and
// on resize; canvases and cameras follow it.
#pragma once
#include "engine/Math.h"

namespace eng {

struct Screen {
    static inline int width = 720;
    static inline int height = 1280;
    static void SetSize(int w, int h) {
        width = w > 0 ? w : 1;
        height = h > 0 ? h : 1;
    }
    static Vec2 size() { return {float(width), float(height)}; }
};

}  // namespace eng
