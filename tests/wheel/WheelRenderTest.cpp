// Renders the wheel mid-drag to a PNG in the build folder (for a look) and checks that the
// selection discs and the line are drawn where the letters are.
#include "WheelFixture.h"
#include "engine/render/Renderer.h"
#include "engine/render/Window.h"
#include "engine/ui/Image.h"
#include "engine/ui/UiRenderer.h"
#include "foundation/UiKit.h"

// Draws the same frame twice: once into a PNG for people, and once into an offscreen window whose
// pixels the test can read. The letters of "planet" are all different, so PlaceOf finds exactly
// one place for each.
TEST_F(WheelTest, WheelMidDragRenders) {
    eng::Node* backdrop = eng::Node::Create("Backdrop");
    auto* sky = UiKit::MakeCanvas(*backdrop, "Background", 0);
    sky->renderMode = eng::RenderMode::ScreenSpaceCamera;
    sky->worldCamera = eng::HandleOf(camera);
    UiKit::AddImage(UiKit::Stretch("Sky", backdrop), "", eng::Color(0.33f, 0.52f, 0.80f, 1));
    eng::Node* hills = UiKit::Box("Hills", backdrop, {1400, 900}, {0, -760});
    UiKit::AddImage(hills, "circle", eng::Color(0.27f, 0.58f, 0.42f, 1));
    // Set before LoadWord starts the parts. The blue sky and green hills differ clearly from this
    // orange, so a match means a disc or the line.
    main->FilledCell = eng::Color::FromRGBA8(0xf3, 0x8b, 0x2e);
    config->levelMaxReached = 12;
    LoadWord("planet");

    DragOver("pla");
    eng::Vec2 a = ScreenOfPlace(PlaceOf('a')), n = ScreenOfPlace(PlaceOf('n'));
    // The finger stops 55% of the way from A to N, so the line has a loose end but N is not
    // selected and the word stays PLA.
    MoveTo(a + (n - a) * 0.55f);
    Seconds(0.3f);
    ASSERT_EQ(preview->GetText(), "PLA");

    eng::DrawList list;
    eng::UiRenderer::BuildFrame(list);
    std::string path = std::string(WV_BINARY_DIR) + "/wheel_drag.png";
    ASSERT_TRUE(eng::RenderToPng(list, 720, 1280, path, eng::UiRenderer::ClearColor()));

    auto window = eng::Window::Offscreen(720, 1280);
    eng::Renderer r(window->Sdl());
    r.BeginFrame(eng::UiRenderer::ClearColor());
    r.Draw(list);
    // Allows 0.08 per channel, about 20 of 255 steps, for blending and rounding.
    auto near = [](eng::Color c, eng::Color want) {
        return std::abs(c.r - want.r) < 0.08f && std::abs(c.g - want.g) < 0.08f && std::abs(c.b - want.b) < 0.08f;
    };
    eng::Vec2 p = ScreenOfPlace(PlaceOf('p')), l = ScreenOfPlace(PlaceOf('l'));
    // Screen y grows downwards, so adding 40 moves the sample below the letter's centre.
    eng::Vec2 disc = p + eng::Vec2{0, 40};  // inside the ring, below the letter's strokes
    EXPECT_TRUE(near(r.ReadPixel(int(disc.x), int(disc.y)), main->FilledCell)) << "a selected letter sits on a disc";
    eng::Vec2 mid = (p + l) * 0.5f;
    EXPECT_TRUE(near(r.ReadPixel(int(mid.x), int(mid.y)), main->FilledCell)) << "the line joins P and L";
    // Sampled at the same offset as P, so the two checks differ only in the selection.
    eng::Vec2 e = ScreenOfPlace(PlaceOf('e')) + eng::Vec2{0, 40};
    EXPECT_FALSE(near(r.ReadPixel(int(e.x), int(e.y)), main->FilledCell)) << "an unselected letter has no disc";
}
