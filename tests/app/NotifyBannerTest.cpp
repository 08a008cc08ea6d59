// The notification banner the app builds for every scene: it draws on a canvas of its own, slides
// down inside the top of the screen at the banner's size, and leaves again, on a phone, a tall
// phone and a tablet.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>

#include "app/Scenes.h"
#include "common/AppScenes.h"
#include "common/TestWorld.h"
#include "engine/Clock.h"
#include "engine/Engine.h"
#include "engine/input/Screen.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/RectUtil.h"
#include "engine/ui/UiQuery.h"
#include "foundation/LateBinding.h"
#include "localisation/NotifyController.h"
#include "puzzle/LevelPacks.h"

namespace {

struct Size {
    int w, h;
};

class NotifyBanner : public testkit::AppScenes<::testing::TestWithParam<Size>> {
protected:
    void SetUp() override {
        StartApp("wv_notifybanner", GetParam().w, GetParam().h);
        LoadScene(1, 1.f);
    }
};

TEST_P(NotifyBanner, SlidesDownInsideTheTopOfTheScreenAndLeaves) {
    NotifyController* nc = NotifyController::Instance;
    ASSERT_TRUE(nc && nc->content);
    ASSERT_TRUE(nc->node()->GetComponentInParent<eng::Canvas>()) << "the banner has no canvas to draw on";
    eng::Node* banner = nc->content.get();

    nc->Show("Swipe the letters", 1.f);
    eng::Engine::Instance().StepSeconds(.5f);
    const float w = float(GetParam().w), h = float(GetParam().h);
    const eng::Vec2 c = eng::UiQuery::ScreenCentre(banner);
    EXPECT_TRUE(eng::UiQuery::TapReaches(banner)) << "the banner is not on top at " << c.x << "," << c.y;
    EXPECT_GT(c.y, 0.f);
    EXPECT_LT(c.y, .2f * h);
    EXPECT_NEAR(c.x, w / 2, 2.f);
    // Its corners on the screen: not cut, not blown up.
    auto onScreen = [banner](eng::Vec2 local) {
        eng::Vec2 world = banner->TransformPoint(local);
        return eng::RectUtil::WorldToScreenPoint(banner, {world.x, world.y, 0});
    };
    const eng::Vec2 half = banner->size() / 2.f;
    const eng::Vec2 lo = onScreen({-half.x, -half.y}), hi = onScreen(half);
    EXPECT_GE(std::min(lo.x, hi.x), 0.f);
    EXPECT_LE(std::max(lo.x, hi.x), w);
    EXPECT_GE(std::min(lo.y, hi.y), 0.f);
    EXPECT_GT(std::fabs(hi.x - lo.x), .5f * std::min(w, .75f * h));

    eng::Engine::Instance().StepSeconds(2.f);
    EXPECT_FALSE(nc->onShow);
    EXPECT_FALSE(eng::UiQuery::TapReaches(banner)) << "the banner stays on the screen";
}

INSTANTIATE_TEST_SUITE_P(Screens, NotifyBanner, ::testing::Values(Size{720, 1280}, Size{720, 1600}, Size{1536, 2048}),
                         [](const auto& i) { return std::to_string(i.param.w) + "x" + std::to_string(i.param.h); });

}  // namespace
