/*
 * Checks the camera's mapping between screen pixels and world units, the choice of the main
 * camera, and the screen rectangle a world sprite reports. The fixture's camera has size 6.4 on a
 * 1280 px high screen, which makes one unit 100 px, and screen y runs down while world y runs up.
 */
#include <nlohmann/json.hpp>

#include "WorldFixture.h"
#include "engine/world/SpriteRenderer.h"

using eng::Vec3;

TEST_F(WorldTest, ScreenAndWorldPointsRoundTrip) {
    struct Case {
        Vec3 camPos;
        float rotation;
        Vec3 screen;
        Vec3 world;
    };
    // The fourth case by hand: (460 - 360) / 100 = 1 unit right of a camera at x 2 gives 3. The
    // screen z is the distance from the camera, so 10 from z -10 lands on world z 0.
    const Case cases[] = {
        {{0, 0, -10}, 0, {360, 640, 10}, {0, 0, 0}},
        {{0, 0, -10}, 0, {0, 0, 10}, {-3.6f, 6.4f, 0}},       // top-left corner
        {{0, 0, -10}, 0, {720, 1280, 10}, {3.6f, -6.4f, 0}},  // bottom-right corner
        {{2, -1, -10}, 0, {460, 640, 10}, {3, -1, 0}},
        {{0, 0, -10}, 90, {360, 540, 10}, {-1, 0, 0}},  // camera turned: screen up is world -x
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << c.screen.x << "," << c.screen.y << " rot " << c.rotation);
        camera->node()->SetPosition(c.camPos);
        camera->node()->localRotation = c.rotation;
        Vec3 w = camera->ScreenToWorldPoint(c.screen);
        EXPECT_NEAR(w.x, c.world.x, 1e-4f);
        EXPECT_NEAR(w.y, c.world.y, 1e-4f);
        EXPECT_NEAR(w.z, c.world.z, 1e-4f);
        Vec3 s = camera->WorldToScreenPoint(w);
        EXPECT_NEAR(s.x, c.screen.x, 1e-3f);
        EXPECT_NEAR(s.y, c.screen.y, 1e-3f);
        EXPECT_NEAR(s.z, c.screen.z, 1e-4f);
    }
}

TEST_F(WorldTest, MainCameraPrefersTheTaggedOneAndFollowsTheScreenAspect) {
    eng::Node* other = eng::Node::Create("Other");
    other->AddComponent<eng::Camera>();
    EXPECT_EQ(eng::Camera::main(), camera);
    // The tag only counts while the camera is active, so the untagged one takes over.
    camera->node()->SetActive(false);
    EXPECT_EQ(eng::Camera::main(), other->GetComponent<eng::Camera>());
    eng::Screen::SetSize(1080, 2400);
    // 1080 / 2400 = 0.45. The view height stays 2 * 6.4 = 12.8 units, and only the width follows
    // the aspect.
    EXPECT_FLOAT_EQ(camera->aspect(), .45f);
    EXPECT_FLOAT_EQ(camera->WorldViewRect().w, 12.8f * .45f);
}

TEST_F(WorldTest, TreeDumpGivesWorldSpritesTheirScreenRect) {
    eng::Node* coin = eng::Node::Create("Coin");
    coin->SetPosition({1, -2, 0});
    auto* sr = coin->AddComponent<eng::SpriteRenderer>();
    sr->drawMode = eng::SpriteRenderer::DrawMode::Sliced;
    sr->size = {.5f, .5f};
    nlohmann::json j;
    coin->Dump(j, false);
    // The rect starts at the top left: one unit right is 360 + 100, two units down is 640 + 200,
    // and half of the 50 px sprite is taken off each.
    EXPECT_NEAR(j["rect"][0].get<float>(), 360 + 100 - 25, 1e-3f);
    EXPECT_NEAR(j["rect"][1].get<float>(), 640 + 200 - 25, 1e-3f);
    EXPECT_NEAR(j["rect"][2].get<float>(), 50, 1e-3f);
}
