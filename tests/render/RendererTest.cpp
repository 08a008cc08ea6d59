// Offscreen rendering: pixels of shapes and text, clipping, sort order on screen, screenshots.
#include <SDL.h>
#include <SDL_image.h>
#include <gtest/gtest.h>

#include <unistd.h>

#include <filesystem>
#include <fstream>

#include "engine/Log.h"
#include "engine/Resources.h"
#include "engine/render/ProceduralSprites.h"
#include "engine/render/Renderer.h"
#include "engine/render/Window.h"
#include "render/SampleScene.h"

using namespace eng;

namespace {

// Base for the pixel tests. GoogleTest builds a new fixture object for each test, so sprites,
// fonts and caches filled by one test cannot leak into the next.
class Offscreen : public ::testing::Test {
protected:
    // A fatal assertion here also keeps the test body from running, so the bodies can use renderer
    // without a null check.
    void SetUp() override {
        window = Window::Offscreen(200, 120);
        ASSERT_TRUE(window);
        renderer = std::make_unique<Renderer>(window->Sdl(), sprites, fonts);
    }
    // Leaves the frame open: BeginFrame and Draw only, no EndFrame. Tests read pixels next, and
    // those that depend on work being carried over between frames call EndFrame(false) themselves,
    // after which the next Render counts as a new frame.
    void Render(const DrawList& list, Color clear = Color::Black()) {
        renderer->BeginFrame(clear);
        renderer->Draw(list);
    }
    // Compares red, green and blue but not alpha, which is why expected colours can be written
    // with three values. The default tolerance of 4/255 allows for rounding in blending; call
    // sites widen it for half-transparent or softened pixels.
    static bool Near(Color a, Color b, float tol = 4 / 255.f) {
        return std::abs(a.r - b.r) <= tol && std::abs(a.g - b.g) <= tol && std::abs(a.b - b.b) <= tol;
    }
    // Members are destroyed in reverse order, so the renderer goes first, while the window, fonts
    // and sprites it was built with still exist. Keep it declared last.
    SpriteRegistry sprites;
    FontLibrary fonts;
    std::unique_ptr<Window> window;
    std::unique_ptr<Renderer> renderer;
};

// One folder per test process: tests run in parallel, and several checkouts share the machine.
std::filesystem::path TempDir() {
    // The process id makes the path the same on each call within one run. create_directories
    // accepts an existing folder, so repeated calls are fine, and a call after the clean-up simply
    // makes the folder again.
    auto dir = std::filesystem::temp_directory_path() / ("wv_render_tests_" + std::to_string(getpid()));
    std::filesystem::create_directories(dir);
    return dir;
}

std::filesystem::path TempPng(const char* name) { return TempDir() / name; }

}  // namespace

TEST_F(Offscreen, ShapesLandWhereTheyAreDrawn) {
    DrawList list;
    list.AddRect({10, 10, 40, 30}, {1, 0, 0, 1});
    list.AddCircle({100, 40}, 20, {0, 1, 0, 1});
    // Rotates the square about its own middle: the rectangle is centred on the origin, so the
    // translation puts that centre at (160, 40).
    list.SetTransform(Affine::TRS({160, 40}, 45, {1, 1}));
    list.AddRounded({-20, -20, 40, 40}, 8, {0, 0, 1, 1});
    // The transform sticks to the commands added after it, so it is reset before the gradient.
    list.SetTransform({});
    list.Add(Gradient{{0, 80, 200, 40}, {1, 1, 1, 1}, {0, 0, 0, 1}, false});
    Render(list);

    EXPECT_TRUE(Near(renderer->ReadPixel(30, 25), {1, 0, 0}));
    EXPECT_TRUE(Near(renderer->ReadPixel(5, 5), {0, 0, 0}));
    EXPECT_TRUE(Near(renderer->ReadPixel(100, 40), {0, 1, 0}));
    // The offset (18, 10) is about 20.6 from the centre, just beyond the radius of 20, yet within
    // the 20-pixel half width of the bounding box. A circle drawn as a plain square would fail
    // here.
    EXPECT_TRUE(Near(renderer->ReadPixel(100 + 18, 40 + 10), {0, 0, 0}));  // outside the circle, inside its box
    EXPECT_TRUE(Near(renderer->ReadPixel(160, 40), {0, 0, 1}));
    // Unrotated, the square would reach only 20 above its centre. At 45 degrees the corner arc's
    // centre lies 12 * 1.414 = 17 up and its radius adds 8, so the tip reaches about 25.
    EXPECT_TRUE(Near(renderer->ReadPixel(160, 40 - 25), {0, 0, 1}));  // a rotated corner reaches up
    // A circle under a rotating, scaling transform keeps its centre and scaled radius.
    DrawList turned;
    turned.SetTransform(Affine::TRS({100, 60}, 33, {2, 2}));
    turned.AddCircle({10, 0}, 8, {1, 1, 0, 1});
    Render(turned);
    // The expected centre comes from the same transform: (10, 0) is scaled to 20 from the origin
    // and then rotated. The radius becomes 8 * 2 = 16, so 14 to the right is still inside and 18
    // is outside.
    Vec2 c = Affine::TRS({100, 60}, 33, {2, 2}).Apply({10, 0});
    EXPECT_TRUE(Near(renderer->ReadPixel(static_cast<int>(c.x), static_cast<int>(c.y)), {1, 1, 0}));
    EXPECT_TRUE(Near(renderer->ReadPixel(static_cast<int>(c.x + 14), static_cast<int>(c.y)), {1, 1, 0}));
    EXPECT_TRUE(Near(renderer->ReadPixel(static_cast<int>(c.x + 18), static_cast<int>(c.y)), {0, 0, 0}));
    // Drawing turned cleared the earlier picture, so the first list is drawn again before its
    // gradient is sampled.
    Render(list);
    Color left = renderer->ReadPixel(5, 100), right = renderer->ReadPixel(195, 100);
    EXPECT_GT(left.r, .9f);
    EXPECT_LT(right.r, .1f);
}

TEST_F(Offscreen, RoundedRectsHaveClearCornersAndNoSeams) {
    // Translucent, so an overlap of the pieces it is made of would show as a darker band.
    const Color c{1, 1, 1, .5f};
    DrawList list;
    // Fractional edges put the inner seams between whole pixels: the corner pieces end at x = 50.3
    // and y = 40.6. The samples at x 49 and 51 and at y 39 and 41 lie on either side of them.
    list.AddRounded({20.3f, 10.6f, 160, 100}, 30, c);
    // The requested radius of 30 is more than half the width of 17, so it has to be limited to 8.5
    // for the two ends to fit.
    list.AddRounded({182, 40, 17, 41}, 30, c);  // a pill of odd width: the ends meet without overlap
    list.SetTransform(Affine::TRS({0, 0}, 0, {.5f, .5f}));  // scaled: radius scales too
    // At half scale this is a 20 by 20 square with radius 10, in effect a disc centred on (10,
    // 10). Pixel (1, 1) is about 12 from that centre and must stay nearly black.
    list.AddRounded({0, 0, 40, 40}, 20, {1, 0, 0, 1});
    Render(list);
    const Color half{.5f, .5f, .5f};
    for (auto [x, y] : {std::pair{100, 60}, {51, 60}, {49, 60}, {100, 41}, {100, 39}, {22, 60}, {100, 12}, {45, 38}})
        EXPECT_TRUE(Near(renderer->ReadPixel(x, y), half, 6 / 255.f)) << x << "," << y;
    // The arc's centre is (50.3, 40.6), so this pixel is about 40 away from it, well past the
    // radius of 30.
    EXPECT_TRUE(Near(renderer->ReadPixel(22, 12), {0, 0, 0}));  // outside the corner arc
    // Walks down the pill's middle column. One layer of half-transparent white over black gives
    // .5, while two overlapping layers would give .75, so a limit of .51 catches a single doubled
    // row.
    for (int y = 40; y < 81; ++y) EXPECT_LE(renderer->ReadPixel(190, y).r, .51f) << y;
    EXPECT_TRUE(Near(renderer->ReadPixel(190, 60), half, 6 / 255.f));
    EXPECT_TRUE(Near(renderer->ReadPixel(10, 10), {1, 0, 0}));
    EXPECT_TRUE(Near(renderer->ReadPixel(1, 1), {0, 0, 0}, .2f));
}

TEST_F(Offscreen, ResizedSpritesLookTheSameOnEveryFrame) {
    // The first frame scales on the fly; from the second the resampled copy is used.
    SpriteImage img;
    img.width = img.height = 8;
    img.rgba.assign(8 * 8 * 4, 255);
    for (int i = 0; i < 64; ++i) img.rgba[i * 4 + 1] = (i % 8) < 4 ? 0 : 255;  // left half magenta, right half white
    SpriteId id = sprites.Add("halves", img);
    DrawList list;
    // Scaled five times, the sprite covers x 10 to 50 and its colours meet at x = 30. The samples
    // at 20, 45 and 55 fall in the magenta half, the white half and outside.
    list.AddImage(id, {10, 10, 40, 40}, {1, 1, 1, 1});
    std::vector<Color> seen;
    for (int frame = 0; frame < 3; ++frame) {
        Render(list);
        seen.push_back(renderer->ReadPixel(20, 30));
        EXPECT_TRUE(Near(renderer->ReadPixel(45, 30), {1, 1, 1})) << frame;
        EXPECT_TRUE(Near(renderer->ReadPixel(55, 30), {0, 0, 0})) << frame;
        renderer->EndFrame(false);
    }
    for (auto& c : seen) EXPECT_TRUE(Near(c, {1, 0, 1})) << c.r << " " << c.g << " " << c.b;
    // Replacing the sprite's pixels reaches the screen (no stale copy).
    for (int i = 0; i < 64; ++i) img.rgba[i * 4 + 2] = 0;
    // Adding under an existing name replaces the image, and the list still holds the old id, so
    // that id has to keep working. With blue set to 0, the magenta half turns red.
    sprites.Add("halves", img);
    Render(list);
    EXPECT_TRUE(Near(renderer->ReadPixel(20, 30), {1, 0, 0}));
}

// Steady panels are put together once at their drawn size, plain-colour sprites are fills, and
// big pictures are resampled once: none of it may change what the frame shows.
TEST_F(Offscreen, CachedPanelsPlainSpritesAndBigPicturesLookTheSameOnEveryFrame) {
    // Draws one whole frame and returns its bytes, read before the frame is ended. The check
    // inside is EXPECT because ASSERT cannot be used in a function that returns a value.
    auto frame = [&](const DrawList& list, Color clear) {
        Render(list, clear);
        std::vector<uint8_t> px(200 * 120 * 4);
        EXPECT_TRUE(renderer->ReadPixels(0, 0, 200, 120, px.data()));
        renderer->EndFrame(false);
        return px;
    };
    // Mean absolute difference over all bytes, scaled to 0..1. The limit of .004 used below is
    // about one step of 255 on average, so a few edge pixels may differ more while a shifted or
    // wrongly coloured panel would not pass.
    auto meanDiff = [](const std::vector<uint8_t>& a, const std::vector<uint8_t>& b) {
        double sum = 0;
        for (size_t i = 0; i < a.size(); ++i) sum += std::abs(int(a[i]) - int(b[i]));
        return sum / a.size() / 255.0;
    };
    const Color grey = Color::FromRGBA8(90, 90, 90);
    DrawList panel;
    Sprite sp{sprites.Get("panel_small"), {20.3f, 10.6f, 150, 90}, {.2f, .6f, .9f, 1}, /*sliced*/ true};
    panel.Add(sp);
    auto first = frame(panel, grey);  // nine copies
    for (int i = 0; i < 3; ++i) {
        auto later = frame(panel, grey);  // one cached copy from the second frame on
        EXPECT_LT(meanDiff(first, later), .004) << "frame " << i + 1;
    }
    // Read after EndFrame(false), so this relies on the offscreen target keeping its picture until
    // the next BeginFrame.
    EXPECT_TRUE(Near(renderer->ReadPixel(95, 55), {.2f, .6f, .9f}));
    // Another tint or size is seen at once, not a stale copy.
    std::get<Sprite>(panel.Commands()[0].payload).tint = {.9f, .3f, .1f, 1};
    Render(panel, grey);
    EXPECT_TRUE(Near(renderer->ReadPixel(95, 55), {.9f, .3f, .1f}));
    renderer->EndFrame(false);
    // The right edge moves from 170.3 to 80.3, so x = 120 must now show the clear colour. Two
    // frames are drawn to cover both the first one at the new size and the one after it.
    std::get<Sprite>(panel.Commands()[0].payload).rect.w = 60;
    for (int i = 0; i < 2; ++i) {
        Render(panel, grey);
        EXPECT_TRUE(Near(renderer->ReadPixel(120, 55), {90 / 255.f, 90 / 255.f, 90 / 255.f})) << i;
        renderer->EndFrame(false);
    }

    // "white" tinted, and a plain red picture greyed: fills, as translucent or grey as said.
    DrawList plain;
    plain.Add(Sprite{sprites.Get("white"), {0, 0, 100, 120}, {1, 0, 0, .5f}});
    SpriteImage red{4, 4, {}};
    for (int i = 0; i < 16; ++i) red.rgba.insert(red.rgba.end(), {255, 0, 0, 255});
    Sprite greyed{sprites.Add("red", red), {100, 0, 100, 120}};
    // Full greyscale turns pure red into its luminance, .299 in each channel, which is the value
    // expected below.
    greyed.greyscale = 1;
    plain.Add(greyed);
    for (int i = 0; i < 2; ++i) {
        Render(plain, {0, 0, 1});
        EXPECT_TRUE(Near(renderer->ReadPixel(50, 60), {.5f, 0, .5f}, 6 / 255.f)) << i;
        EXPECT_TRUE(Near(renderer->ReadPixel(150, 60), {.299f, .299f, .299f}, 6 / 255.f)) << i;
        // Zero copies shows that both sprites were drawn as fills; the colour checks alone could
        // not tell the two ways apart.
        EXPECT_EQ(renderer->FrameStats().copies, 0);
        renderer->EndFrame(false);
    }

    // An opaque picture drawn taller than 1024 pixels (a full-screen background): resampled once,
    // copied without blending under an opaque tint, blended under a translucent one.
    auto tall = Window::Offscreen(720, 1280);
    ASSERT_TRUE(tall);
    // A second renderer that shares the fixture's sprites and fonts but draws to its own window.
    // It is declared after tall, so it is destroyed before that window.
    Renderer big(tall->Sdl(), sprites, fonts);
    SpriteImage img;
    img.width = 16;
    img.height = 32;
    // Filling with 255 first makes the picture opaque. The loop then overwrites red alone, running
    // from 0 in the top row to 31 * 8 = 248 in the bottom row.
    img.rgba.assign(size_t(16 * 32 * 4), 255);
    for (int y = 0; y < 32; ++y)
        for (int x = 0; x < 16; ++x) img.rgba[size_t((y * 16 + x) * 4)] = uint8_t(y * 8);
    DrawList back;
    back.AddImage(sprites.Add("backdrop", img), {0, 0, 720, 1280});
    std::vector<Color> seen;
    for (int i = 0; i < 3; ++i) {
        big.BeginFrame({0, 0, 1});
        big.Draw(back);
        // Each source row is stretched over 40 pixels, so y = 900 lies deep in the red ramp, where
        // a shift in the resampled copy would change the colour. The sample at y = 20 sits in the
        // top row, with red close to 0.
        seen.push_back(big.ReadPixel(360, 900));
        EXPECT_TRUE(Near(big.ReadPixel(360, 20), {0, 1, 1}, 12 / 255.f)) << i;
        big.EndFrame(false);
    }
    for (auto& c : seen) EXPECT_TRUE(Near(c, seen[0], 3 / 255.f));
    std::get<Sprite>(back.Commands()[0].payload).tint = {1, 1, 1, .5f};
    big.BeginFrame({0, 0, 1});
    big.Draw(back);
    // Half of (0, 1, 1) over the blue clear colour gives (0, .5, 1). Green would stay at 1 if the
    // copy were still made without blending.
    EXPECT_TRUE(Near(big.ReadPixel(360, 20), {0, .5f, 1}, 12 / 255.f));
    big.EndFrame(false);
}

TEST_F(Offscreen, PolylinesRunTheirColourAndWidthAlongTheLength) {
    DrawList list;
    list.Add(Polyline{{{10, 20}, {100, 20}, {190, 20}}, 10, {1, 0, 0, 1}, {0, 0, 1, 1}});
    Polyline trail{{{10, 80}, {190, 80}}, 20, {1, 1, 1, 1}, {1, 1, 1, 1}};
    // The half width shrinks from 10 at the left end to 1 at the right. At x = 15 it is still
    // about 9.7, so y = 88 is covered; at x = 185 it is about 1.3, so the same row is empty.
    trail.endWidth = 2;
    list.Add(trail);
    list.Add(Polyline{{{50, 50}}, 10, {1, 1, 1, 1}, {1, 1, 1, 1}});  // one point: nothing, no crash
    Render(list);
    Color start = renderer->ReadPixel(12, 20), end = renderer->ReadPixel(188, 20), mid = renderer->ReadPixel(100, 20);
    EXPECT_GT(start.r, .9f);
    EXPECT_LT(start.b, .1f);
    EXPECT_GT(end.b, .9f);
    EXPECT_NEAR(mid.r, .5f, .05f);
    EXPECT_TRUE(Near(renderer->ReadPixel(100, 27), {0, 0, 0}));  // beyond the half width
    EXPECT_TRUE(Near(renderer->ReadPixel(15, 88), {1, 1, 1}));  // wide at the start
    EXPECT_TRUE(Near(renderer->ReadPixel(185, 88), {0, 0, 0}));  // narrow at the end
    // The line is only about 2.5 pixels wide here, hence the loose tolerance for softened edges.
    EXPECT_TRUE(Near(renderer->ReadPixel(185, 80), {1, 1, 1}, .35f));
}

TEST_F(Offscreen, TranslucentCirclesLookTheSameBeforeAndAfterTheirColourIsBaked) {
    DrawList list;
    list.AddCircle({50, 50}, 30, {1, 1, 1, .5f});
    list.AddRounded({100, 20, 80, 60}, 20, {1, 1, 0, .5f});
    // Repeats the same list over three frames, so a change in how the circles are drawn between
    // frames would show up as a different colour.
    for (int frame = 0; frame < 3; ++frame) {
        Render(list);
        EXPECT_TRUE(Near(renderer->ReadPixel(50, 50), {.5f, .5f, .5f}, 6 / 255.f)) << frame;
        EXPECT_TRUE(Near(renderer->ReadPixel(50, 22), {.5f, .5f, .5f}, 6 / 255.f)) << frame;  // inside, near the rim
        // The corner's centre is (120, 40), which puts this pixel at a distance of 17, inside the
        // radius of 20. The next sample, (101, 21), is about 27 away and stays black.
        EXPECT_TRUE(Near(renderer->ReadPixel(108, 28), {.5f, .5f, 0}, 6 / 255.f)) << frame;  // inside a corner arc
        EXPECT_TRUE(Near(renderer->ReadPixel(101, 21), {0, 0, 0}, 6 / 255.f)) << frame;
        renderer->EndFrame(false);
    }
}

TEST_F(Offscreen, AlphaBlendsAndLaterCommandsOfTheSameKeyDrawOnTop) {
    DrawList list;
    list.SetSort(1, 0);
    list.AddRect({0, 0, 100, 100}, {0, 0, 1, 1});  // submitted first, but above: higher layer
    // The first sort value outweighs the second: (0, 5) still goes below (1, 0), although its
    // second value is larger and it was added later.
    list.SetSort(0, 5);
    list.AddRect({0, 0, 200, 120}, {1, 0, 0, 1});
    list.SetSort(2, 0);
    list.AddRect({50, 50, 100, 50}, {1, 1, 1, .5f});
    Render(list);
    EXPECT_TRUE(Near(renderer->ReadPixel(20, 20), {0, 0, 1}));
    EXPECT_TRUE(Near(renderer->ReadPixel(150, 20), {1, 0, 0}));
    // The same half-transparent white is sampled over blue here and over red at x = 125, where the
    // blue rectangle has ended. Both mixes are right only if it is blended last.
    EXPECT_TRUE(Near(renderer->ReadPixel(75, 75), {.5f, .5f, 1}, 6 / 255.f));
    EXPECT_TRUE(Near(renderer->ReadPixel(125, 75), {1, .5f, .5f}, 6 / 255.f));
}

TEST_F(Offscreen, ClipRectMasksAndAnEmptyClipHidesAll) {
    DrawList list;
    list.SetClip(Rect{0, 0, 100, 120});
    list.AddRect({0, 0, 200, 120}, {1, 1, 0, 1});
    // A clip without area must hide what follows, not count as having no clip. The pixel at x =
    // 150 checks both clips at once: yellow there means the first was ignored, red means the
    // second was.
    list.SetClip(Rect{150, 0, 0, 0});
    list.AddRect({0, 0, 200, 120}, {1, 0, 0, 1});
    Render(list);
    EXPECT_TRUE(Near(renderer->ReadPixel(50, 60), {1, 1, 0}));
    EXPECT_TRUE(Near(renderer->ReadPixel(150, 60), {0, 0, 0}));
}

TEST_F(Offscreen, SpritesTintSliceFillAndFallBackToAPlaceholder) {
    DrawList list;
    list.AddImage(sprites.Get("white"), {0, 0, 50, 50}, {0, 1, 1, 1});
    list.Add(Sprite{sprites.Get("panel"), {60, 10, 130, 40}, {1, 1, 1, 1}, true});
    // A quarter of 100 pixels fills x 0 to 25, so x = 10 is red and x = 40 is not.
    list.Add(FilledImage{sprites.Get("white"), {0, 60, 100, 20}, {1, 0, 0, 1}, .25f, FillMethod::Horizontal});
    list.Add(FilledImage{kNoSprite, {100, 60, 100, 60}, {0, 1, 0, 1}, .25f, FillMethod::Radial});
    // Capturing begins after the lookups of existing sprites. The missing name is asked for twice,
    // yet one warning is expected: a name is reported the first time only.
    LogCapture log;
    SpriteId missing = sprites.Get("nothing_here");
    sprites.Get("nothing_here");
    EXPECT_EQ(log.Count(LogLevel::Warning), 1);
    EXPECT_EQ(missing, sprites.Placeholder());
    list.AddImage(missing, {0, 90, 30, 30});
    list.AddImage(12345, {40, 90, 30, 30});  // an id nobody registered
    Render(list);

    EXPECT_TRUE(Near(renderer->ReadPixel(25, 25), {0, 1, 1}));
    // 9-slice: the long thin panel keeps square-ish corners of its border size, the middle is filled.
    EXPECT_TRUE(Near(renderer->ReadPixel(125, 30), {1, 1, 1}));
    EXPECT_TRUE(Near(renderer->ReadPixel(61, 11), {0, 0, 0}, .2f));  // rounded corner stays clear
    EXPECT_TRUE(Near(renderer->ReadPixel(10, 70), {1, 0, 0}));
    EXPECT_TRUE(Near(renderer->ReadPixel(40, 70), {0, 0, 0}));
    // Radial quarter: the top-right quadrant only.
    EXPECT_TRUE(Near(renderer->ReadPixel(180, 70), {0, 1, 0}));
    EXPECT_TRUE(Near(renderer->ReadPixel(120, 70), {0, 0, 0}));
    EXPECT_TRUE(Near(renderer->ReadPixel(180, 110), {0, 0, 0}));
    // Placeholder: neutral grey, never magenta.
    for (int x : {15, 55}) {
        Color p = renderer->ReadPixel(x, 105);
        EXPECT_GT(p.r, .3f);
        EXPECT_NEAR(p.r, p.g, .1f);
        EXPECT_NEAR(p.g, p.b, .1f);
    }
    // Started at 3 o'clock, counter-clockwise: the quarter is the top-right again; at 6 o'clock clockwise: bottom-left.
    DrawList turned;
    // Start angles run clockwise from 12 o'clock, so 90 is 3 o'clock and 180 is 6 o'clock; the
    // last argument chooses the direction, true being clockwise.
    turned.Add(FilledImage{kNoSprite, {100, 0, 100, 120}, {0, 0, 1, 1}, .25f, FillMethod::Radial, 90, false});
    turned.Add(FilledImage{kNoSprite, {0, 0, 100, 120}, {1, 1, 0, 1}, .25f, FillMethod::Radial, 180, true});
    Render(turned);
    EXPECT_TRUE(Near(renderer->ReadPixel(180, 20), {0, 0, 1}));
    EXPECT_TRUE(Near(renderer->ReadPixel(180, 100), {0, 0, 0}));
    EXPECT_TRUE(Near(renderer->ReadPixel(20, 100), {1, 1, 0}));
    EXPECT_TRUE(Near(renderer->ReadPixel(80, 100), {0, 0, 0}));
    EXPECT_TRUE(Near(renderer->ReadPixel(20, 20), {0, 0, 0}));
}

TEST_F(Offscreen, GreyscaleTurnsSpritesAndFillsToGreyTones) {
    SpriteImage img{2, 2, {}};
    for (int i = 0; i < 4; ++i) img.rgba.insert(img.rgba.end(), {255, 0, 0, 255});
    SpriteId red = sprites.Add("red", img);
    DrawList list;
    for (float g : {0.f, .5f, 1.f}) {
        // The grey amount also sets the position: 0, .5 and 1 place the 40-pixel squares at x 0,
        // 50 and 100, and the samples at 20, 70 and 120 are their middles.
        Sprite s{red, {g * 100, 0, 40, 40}};
        s.greyscale = g;
        list.Add(s);
        FilledImage f{kNoSprite, {g * 100, 60, 40, 40}, {1, 0, 0, 1}, 1, FillMethod::Horizontal};
        f.greyscale = g;
        list.Add(f);
    }
    Render(list);
    const float l = 77 / 256.f;  // luminance of pure red
    for (int y : {20, 80}) {
        EXPECT_TRUE(Near(renderer->ReadPixel(20, y), {1, 0, 0})) << y;
        // Halfway between red (1, 0, 0) and its grey (.3, .3, .3) is about (.65, .15, .15).
        EXPECT_TRUE(Near(renderer->ReadPixel(70, y), {(1 + l) / 2, l / 2, l / 2}, 8 / 255.f)) << y;
        EXPECT_TRUE(Near(renderer->ReadPixel(120, y), {l, l, l}, 6 / 255.f)) << y;
    }
}

TEST_F(Offscreen, TextDrawsGlyphsAndIsCachedAcrossFrames) {
    ASSERT_TRUE(fonts.Available()) << "The game font is expected at " << fonts.Settings().regularPath;
    DrawList list;
    TextStyle st;
    st.fontSize = 28;
    st.color = {1, 1, 1, 1};
    list.AddText("Größe é ß «»", {0, 0, 200, 60}, st);
    for (int frame = 0; frame < 3; ++frame) {
        Render(list);
        if (frame == 0) {
            // Checked before EndFrame because the counters belong to the current frame. The first
            // frame has to render the text once; later ones must find it in the cache.
            EXPECT_EQ(renderer->Texts().RendersThisFrame(), 1);
            int lit = 0;
            for (int y = 0; y < 40; ++y)
                for (int x = 0; x < 200; ++x)
                    if (renderer->ReadPixel(x, y).r > .5f) ++lit;
            // A low bar on purpose: it proves that glyphs appeared without tying the test to exact
            // font shapes.
            EXPECT_GT(lit, 100);
            EXPECT_TRUE(Near(renderer->ReadPixel(100, 100), {0, 0, 0}));
        } else {
            EXPECT_EQ(renderer->Texts().RendersThisFrame(), 0);
            EXPECT_EQ(renderer->Texts().HitsThisFrame(), 1);
        }
        renderer->EndFrame(false);
    }
    // Broken UTF-8 and unknown glyphs draw something sensible, never a crash.
    DrawList odd;
    // In order: a two-byte lead without its continuation byte, two bytes that never occur in
    // UTF-8, a valid four-byte emoji and a colour tag that is never closed.
    odd.AddText("\xC3\x28 ok \xFF\xFE \xF0\x9F\x98\x80 <color=red", {0, 0, 200, 60}, st);
    odd.AddText("   ", {0, 0, 200, 60}, st);
    odd.AddText(std::string(3000, 'W'), {0, 0, 200, 60}, st);  // one long word, cut into lines
    Render(odd);
    renderer->EndFrame(false);
    // Italic is its own face.
    std::get<TextRun>(list.Commands()[0].payload).style.italic = true;
    Render(list);
    // The style is part of what identifies a cached text, so the same string in italics has to be
    // rendered anew.
    EXPECT_EQ(renderer->Texts().RendersThisFrame(), 1);
    renderer->EndFrame(false);
    EXPECT_NE(fonts.Get(28, false, true), fonts.Get(28, false, false));
    // An alpha change is applied on draw: no new texture.
    std::get<TextRun>(list.Commands()[0].payload).style.color.a = .5f;
    Render(list);
    EXPECT_EQ(renderer->Texts().RendersThisFrame(), 0);
    renderer->EndFrame(false);
    // Texts no longer drawn are evicted after the keep time.
    renderer->Texts().keepFrames = 2;
    for (int i = 0; i < 4; ++i) {
        Render(DrawList{});
        renderer->EndFrame(false);
    }
    EXPECT_EQ(renderer->Texts().Size(), 0u);
    EXPECT_EQ(renderer->Texts().Bytes(), 0u);
}

TEST_F(Offscreen, ScreenshotIsAReloadablePngOfTheOutputSize) {
    DrawList list;
    list.AddRect({0, 0, 200, 120}, {0, 0, 1, 1});
    list.AddRect({0, 0, 10, 10}, {1, 0, 0, 1});
    Render(list);
    auto path = TempPng("shot.png");
    // Removes any earlier file, so that the load below can succeed only with a newly written one.
    std::filesystem::remove(path);
    ASSERT_TRUE(renderer->SaveScreenshot(path.string()));
    SDL_Surface* s = IMG_Load(path.string().c_str());
    ASSERT_NE(s, nullptr);
    EXPECT_EQ(s->w, 200);
    EXPECT_EQ(s->h, 120);
    // Brings the loaded image to a known byte order, R, G, B, A, whatever pixel format the PNG
    // loader chose; the index checks below depend on it.
    SDL_Surface* rgba = SDL_ConvertSurfaceFormat(s, SDL_PIXELFORMAT_RGBA32, 0);
    auto* px = static_cast<uint8_t*>(rgba->pixels);
    EXPECT_EQ(px[0], 255);  // top-left red
    EXPECT_EQ(px[2], 0);
    // Steps down 60 rows by pitch, not width * 4, because a surface may pad its rows. This is
    // pixel (100, 60).
    auto* mid = px + 60 * rgba->pitch + 100 * 4;
    EXPECT_EQ(mid[2], 255);  // blue elsewhere
    SDL_FreeSurface(rgba);
    SDL_FreeSurface(s);

    LogCapture log;
    EXPECT_FALSE(renderer->SaveScreenshot("/nonexistent_dir_wv/shot.png"));
    EXPECT_TRUE(log.Contains("screenshot"));
    // With an error_code, a failed clean-up is ignored and does not throw out of the test.
    std::error_code ec;
    std::filesystem::remove_all(TempDir(), ec);
}

TEST(SpriteRegistry, LoadsPngFilesByPathAndFallsBackOnBadOnes) {
    SpriteRegistry sprites;
    auto dir = TempDir() / "assets";
    std::filesystem::create_directories(dir / "Sprites");
    SDL_Surface* s = SDL_CreateRGBSurfaceWithFormat(0, 12, 7, 32, SDL_PIXELFORMAT_RGBA32);
    SDL_FillRect(s, nullptr, SDL_MapRGBA(s->format, 10, 200, 30, 255));
    ASSERT_EQ(IMG_SavePNG(s, (dir / "Sprites" / "Leaf.png").string().c_str()), 0);
    SDL_FreeSurface(s);
    {
        // The inner scope closes the stream, so the text is on disk before LoadPng opens the file.
        std::ofstream bad(dir / "Sprites" / "Broken.png");
        bad << "not a png";
    }
    // A copy, not a reference: the roots are global to the process and are put back below. Keep
    // fatal assertions out of the lines between, since an early return would leave the test folder
    // in the list.
    auto roots = Resources::Roots();
    Resources::Roots().insert(Resources::Roots().begin(), dir);
    SpriteId leaf = sprites.LoadPng("Sprites/Leaf.png", "leaf");
    LogCapture log;
    SpriteId broken = sprites.LoadPng("Sprites/Broken.png");
    SpriteId missing = sprites.LoadPng("Sprites/Nothing.png");
    SpriteId escape = sprites.LoadPng("../outside.png");
    Resources::Roots() = roots;

    EXPECT_EQ(sprites.Find("leaf"), leaf);
    EXPECT_EQ(sprites.NativeSize(leaf), (Vec2{12, 7}));
    EXPECT_EQ(sprites.Info(leaf)->image.rgba[1], 200);
    std::string absolute = (dir / "Sprites" / "Leaf.png").string();
    SpriteId byFile = sprites.LoadPng(absolute);  // absolute paths work too, named by the path
    EXPECT_EQ(byFile, sprites.Find(absolute));
    EXPECT_NE(byFile, sprites.Placeholder());
    for (SpriteId id : {broken, missing, escape}) EXPECT_EQ(id, sprites.Placeholder());
    // One warning for each of the three bad loads. The count is taken after the absolute path was
    // loaded, so it also shows that this load gave no warning.
    EXPECT_EQ(log.Count(LogLevel::Warning), 3);
    // The procedural set is there from the start, each at a sensible native size.
    for (const char* n : {"circle", "ring", "panel", "star", "coin", "heart", "gift", "lock", "check", "arrow", "cross",
                          "bulb", "gear", "play", "pause", "plus", "home", "speaker"}) {
        // Find, unlike Get, does not hand back the placeholder for an unknown name, so a missing
        // procedural sprite is noticed here.
        SpriteId id = sprites.Find(n);
        ASSERT_NE(id, kNoSprite) << n;
        EXPECT_GE(sprites.NativeSize(id).x, 32) << n;
    }
    EXPECT_FALSE(sprites.Info(sprites.Find("panel"))->border.Empty());
    std::error_code ec;
    std::filesystem::remove_all(TempDir(), ec);
}

TEST(SpriteRegistry, GeneratedSpritesAreDrawnOnFirstUseOnly) {
    SpriteRegistry sprites;
    int calls = 0;
    // The size is given up front, so NativeSize can answer without running the generator. Asking
    // for Info runs it, and the second Info call must reuse the result.
    SpriteId id = sprites.AddGenerated("lazy", 8, 4, [&] {
        ++calls;
        SpriteCanvas c(8, 4);
        c.Fill([](Vec2) { return -1.f; }, Color::White());
        return c.Take();
    });
    EXPECT_EQ(sprites.NativeSize(id), (Vec2{8, 4}));
    EXPECT_EQ(calls, 0);
    ASSERT_TRUE(sprites.Info(id)->image.Valid());
    sprites.Info(id);
    EXPECT_EQ(calls, 1);
    LogCapture log;
    // The generator returns an empty image. Info must still give pixels in the declared 6 by 6
    // size and log one warning.
    SpriteId bad = sprites.AddGenerated("bad", 6, 6, [] { return SpriteImage{}; });
    const SpriteInfo* info = sprites.Info(bad);
    ASSERT_TRUE(info->image.Valid());  // a grey plate of the promised size
    EXPECT_EQ(info->image.width, 6);
    EXPECT_EQ(log.Count(LogLevel::Warning), 1);
}

TEST(RenderToPng, WritesTheSampleSceneForAVisualCheck) {
    SpriteRegistry sprites;
    FontLibrary fonts;
    DrawList list;
    // The scene is built with the same registry that is later used for drawing, because the list
    // refers to sprites by the ids this registry gave out.
    rendertest::BuildSampleScene(list, sprites, 720, 1280);
    // Written to the build folder and left there, so that a person can look at it. The checks
    // below cover only that the file loads and has the right size.
    auto path = std::filesystem::path(WV_BINARY_DIR) / "render_sample.png";
    ASSERT_TRUE(RenderToPng(list, 720, 1280, path.string(), Color::Black(), sprites, fonts));
    SDL_Surface* s = IMG_Load(path.string().c_str());
    ASSERT_NE(s, nullptr);
    EXPECT_EQ(s->w, 720);
    EXPECT_EQ(s->h, 1280);
    SDL_FreeSurface(s);
}
