// A 9-slice sprite at a fractional scale and position is drawn without gaps between its slices.
#include <gtest/gtest.h>

#include "engine/render/Renderer.h"
#include "engine/render/Window.h"

using namespace eng;

TEST(SlicedSprite, NoSeamsBetweenSlicesAtFractionalEdges) {
    auto window = Window::Offscreen(720, 1280);
    ASSERT_TRUE(window);
    Renderer renderer(window->Sdl());
    // A 320x100 button of a canvas scaled 720/640, its centre at a fraction of a pixel.
    for (float cy : {718.75f, 700.5f, 655.3f}) {
        DrawList list;
        list.SetTransform(Affine::TRS({360, cy}, 0, {1.125f, 1.125f}));
        list.AddImage(renderer.Sprites().Get("panel_small"), {-160, -50, 320, 100}, Color::White(), /*sliced*/ true);
        renderer.BeginFrame(Color::Black());
        renderer.Draw(list);
        int top = int(cy - 50 * 1.125f) + 2, bottom = int(cy + 50 * 1.125f) - 2;
        for (int x : {200, 360}) {
            for (int y = top; y <= bottom; ++y) {
                Color c = renderer.ReadPixel(x, y);
                ASSERT_GT(c.r, .9f) << "gap at x " << x << ", y " << y << " (centre " << cy << ")";
            }
        }
        for (int x = 182; x <= 538; ++x) ASSERT_GT(renderer.ReadPixel(x, int(cy)).r, .9f) << "gap at x " << x;
        renderer.EndFrame(false);
    }
}
