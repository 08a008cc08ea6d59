// Coin flights as the app's scenes build them: home has a burst of its own that lands on home's
// coin count; in play a flight that starts on a dialog lands on the header's coin; the coins are
// stored before they fly, so leaving the scene mid-flight keeps them.
#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <vector>

#include "app/Scenes.h"
#include "common/AppScenes.h"
#include "common/TestWorld.h"
#include "engine/Clock.h"
#include "engine/Engine.h"
#include "engine/input/Screen.h"
#include "engine/ui/RectUtil.h"
#include "engine/ui/Text.h"
#include "foundation/ConfigController.h"
#include "foundation/CurrencyController.h"
#include "foundation/LateBinding.h"
#include "foundation/MonoUtils.h"
#include "puzzle/LevelPacks.h"
#include "shell/MoveAcornAnim.h"

namespace {

class RewardFlights : public testkit::AppScenes<::testing::Test> {
protected:
    void SetUp() override {
        StartApp("wv_flights");
        LoadScene(0, 0.1f);
    }
    static void Open(int scene) { LoadScene(scene, 0.5f); }
    // Where the coin items are on the screen, one point per item in flight.
    static std::vector<eng::Vec2> ItemsOnScreen(MoveAcornAnim* anim) {
        std::vector<eng::Vec2> out;
        for (int i = 0; i < anim->node()->childCount(); ++i) {
            eng::Node* c = anim->node()->GetChild(i);
            if (c->name == "CoinFly" && !c->destroyed()) out.push_back(eng::RectUtil::WorldToScreenPoint(c, c->position()));
        }
        return out;
    }
};

TEST_F(RewardFlights, HomeAndPlayFlyTheirCoinsToTheCountersOnScreen) {
    for (int scene : {1, 2}) {
        SCOPED_TRACE(scene);
        ConfigController::UnlockedLevel(3);
        Open(scene);
        MonoUtils* utils = MonoUtils::instance;
        ASSERT_NE(utils, nullptr);
        ASSERT_TRUE(utils->acornAnim) << "the scene has its burst";
        ASSERT_TRUE(utils->posTargetGoldFly);
        eng::Node* counter = utils->posTargetGoldFly.get();
        eng::Vec2 counterOnScreen = eng::RectUtil::WorldToScreenPoint(counter, counter->position());
        // A dialog in the middle of the screen pays: overlay pixels, y up.
        int before = CurrencyController::GetBalance();
        utils->MoveGolds({360, 640, 0}, 75, nullptr, false, VirtualCurrencyFrom::QUEST, VirtualCurrencyValueType::GAME);
        EXPECT_EQ(CurrencyController::GetBalance(), before + 75);
        eng::Engine::Instance().StepSeconds(0.15f);
        auto burst = ItemsOnScreen(utils->acornAnim.get());
        ASSERT_FALSE(burst.empty());
        for (eng::Vec2 p : burst) {
            // Around the dialog's point, within the ring's 220 px (canvas units; the screen is larger).
            EXPECT_LT((p - eng::Vec2{360, 640}).Length(), 300.f);
        }
        // Then one after another they reach the counter, and none leaves the screen on the way.
        float nearest = 1e9f;
        for (int f = 0; f < 120; ++f) {
            eng::Engine::Instance().Step(1.f / 60.f);
            for (eng::Vec2 p : ItemsOnScreen(utils->acornAnim.get())) {
                nearest = std::min(nearest, (p - counterOnScreen).Length());
                EXPECT_TRUE(p.x > -40 && p.x < 760 && p.y > -40 && p.y < 1320) << p.x << "," << p.y;
            }
        }
        EXPECT_LT(nearest, 4.f);
        EXPECT_EQ(utils->acornAnim->CoinsInFlight(), 0);
        EXPECT_LT((counterOnScreen - eng::RectUtil::WorldToScreenPoint(counter, counter->position())).Length(), 1.f);
    }
}

TEST_F(RewardFlights, LeavingPlayMidFlightKeepsTheCoins) {
    ConfigController::UnlockedLevel(3);
    Open(2);
    ASSERT_NE(MonoUtils::instance, nullptr);
    int before = CurrencyController::GetBalance();
    MonoUtils::instance->MoveGolds({360, 640, 0}, 40, nullptr, true, VirtualCurrencyFrom::QUEST,
                                   VirtualCurrencyValueType::GAME);
    eng::Engine::Instance().StepSeconds(0.1f);
    Open(1);
    eng::Engine::Instance().StepSeconds(1.f);
    EXPECT_EQ(CurrencyController::GetBalance(), before + 40);
}

}  // namespace
