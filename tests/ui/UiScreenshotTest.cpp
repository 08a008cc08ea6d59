/*
 * Builds a world sprite and a canvas with two images and a label, draws them as one frame into an
 * offscreen window and reads single pixels back. The sampled points are worked out by hand from
 * the node positions, so a mistake in layout, scaling or drawing shows up as a wrong colour.
 */
#include "UiFixture.h"
#include "engine/render/Renderer.h"
#include "engine/render/Window.h"
#include "engine/ui/Text.h"
#include "engine/ui/UiRenderer.h"
#include "engine/world/Camera.h"
#include "engine/world/SpriteRenderer.h"

using eng::Node;

// The whole path from the tree to pixels, on the software renderer.
TEST_F(UiTest, TreeRendersToPixelsWhereItWasPlaced) {
    Node* camNode = Node::Create("Main Camera");
    auto* cam = camNode->AddComponent<eng::Camera>();
    // Half the view height in world units: 12.8 units over 1280 pixels make 100 pixels per unit.
    cam->orthographicSize = 6.4f;
    cam->backgroundColor = eng::Color::Black();
    Node* world = Node::Create("Coin");
    world->SetPosition({-2, 4, 0});
    auto* sr = world->AddComponent<eng::SpriteRenderer>();
    sr->sprite = "circle";
    sr->color = {0, 0, 1, 1};
    sr->drawMode = eng::SpriteRenderer::DrawMode::Sliced;
    sr->size = {1, 1};
    Node* root = MakeCanvas("Canvas");
    Node* red = MakeImage(root, "Red", {0, 0}, {200, 200});
    red->GetComponent<eng::Image>()->color = {1, 0, 0, 1};
    Node* green = MakeImage(root, "Green", {0, -300}, {100, 100});
    green->GetComponent<eng::Image>()->color = {0, 1, 0, 1};
    Node* label = Node::Create("Label", root);
    label->anchoredPosition = {0, 300};
    label->sizeDelta = {600, 100};
    auto* t = label->AddComponent<eng::Text>();
    t->text = "Grüße, très <color=yellow>bien</color> !";
    t->fontSize = 48;
    t->alignment = eng::TextAnchor::MiddleCenter;
    Frames();

    auto window = eng::Window::Offscreen(720, 1280);
    ASSERT_NE(window, nullptr);
    eng::Renderer renderer(window->Sdl());
    eng::DrawList list;
    eng::UiRenderer::DrawFrame(renderer, list);
    // Allows .05 per channel for rounding and blending; alpha is not compared.
    auto near = [](eng::Color c, eng::Color want) {
        return std::abs(c.r - want.r) < .05f && std::abs(c.g - want.g) < .05f && std::abs(c.b - want.b) < .05f;
    };
    EXPECT_TRUE(near(renderer.ReadPixel(360, 640), {1, 0, 0}));
    // The canvas draws at 9/8 pixel per unit and its y points up, so -300 lands 337 pixels below
    // the centre, at row 977.
    EXPECT_TRUE(near(renderer.ReadPixel(360, 640 + 300 * 9 / 8), {0, 1, 0}));
    // x is 360 - 2 * 100 = 160 and y is 640 - 4 * 100 = 240, just above the label's box.
    EXPECT_TRUE(near(renderer.ReadPixel(160, 240), {0, 0, 1}));  // world (-2, 4) through the camera
    EXPECT_TRUE(near(renderer.ReadPixel(20, 20), {0, 0, 0}));
    if (const char* out = std::getenv("WV_UI_SHOT")) renderer.SaveScreenshot(out);
    renderer.EndFrame(false);
}
