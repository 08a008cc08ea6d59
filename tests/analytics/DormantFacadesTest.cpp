// Facades without effect and the name tables nothing calls yet.
#include "online/AppMetricaController.h"
#include "online/GAController.h"
#include "tests/analytics/AnalyticsFixture.h"

namespace {

TEST_F(AnalyticsFixture, SecondGaControllerDestroysItselfAndTimersReadZero) {
    auto* first = eng::Node::Create("GA1")->AddComponent<GAController>();
    auto* second = eng::Node::Create("GA2");
    second->AddComponent<GAController>();
    // The duplicate is looked up only after a frame has run, by which time its node must have left
    // the scene; the first controller remains the instance.
    eng::Engine::Instance().Step(1.f / 60.f);
    EXPECT_EQ(GAController::Instance(), first);
    EXPECT_EQ(eng::Engine::Instance().Find("GA2"), nullptr);
    GAController::StartTimer("is_endlevel");
    // Zero is expected even though the timer was started just before, because these calls have no
    // effect.
    EXPECT_EQ(GAController::StopTimer("is_endlevel"), 0);
}

TEST_F(AnalyticsFixture, NameTablesOfTheUncalledSenders) {
    struct Case { int n; const char* name; };
    // Several numbers may share a name: 9 and 10 both give the win-streak placement, and 0 and 17
    // both give rw_ingame.
    for (Case c : {Case{0, "rw_ingame"}, Case{1, "rw_spin"}, Case{9, "rw_multi_win_streak"},
                   Case{10, "rw_multi_win_streak"}, Case{13, "rw_daily"}, Case{16, "rw_vip_reclaim"},
                   Case{17, "rw_ingame"}})
        EXPECT_EQ(FirebaseAnalyticsController::GetPlacementName(c.n), c.name) << c.n;
    // 19 and 36 have no shop entry and yield the bare x, the latter just past the last pack at 35.
    for (Case c : {Case{0, "x_lv1_shop"}, Case{5, "x_remove_ads_shop"}, Case{19, "x"}, Case{35, "x_pack5_shop"},
                   Case{36, "x"}})
        EXPECT_EQ(FirebaseAnalyticsController::FormatPlacementIAP(c.n), c.name) << c.n;
    for (auto [code, node] : {std::pair{508, 7}, std::pair{526, 12}, std::pair{1037, 16}, std::pair{404, 3}})
        EXPECT_EQ(GameAnalyticsController::ConvertErrorCodeToAdsLCNodeName(code), node) << code;
    // The first name is replaced by a different one, while the second is merely lower-cased.
    EXPECT_EQ(FirebaseAnalyticsController::GetEventName("COLLECT_LEAF"), "monday");
    EXPECT_EQ(FirebaseAnalyticsController::GetEventName("VIP_PUZZLE"), "vip_puzzle");
}

}  // namespace
