// The VIP win with the ads facade on the simulated network: a ready interstitial opens the quick
// break, the ad shows and closes, and the 5 coins are paid before the board hides and the win
// dialog comes.
#include "vip/VipFixture.h"

#include "engine/web/WebConfig.h"
#include "foundation/CUtilsTime.h"
#include "foundation/CurrencyController.h"
#include "online/AdsController.h"
#include "online/MaxAdsController.h"
#include "online/RemoteValuesSeam.h"
#include "platform/ads/SimulatedAdNetwork.h"

TEST_F(VipTest, ReadyInterstitialOpensTheQuickBreakAndItsCloseContinuesTheWin) {
    eng::Clock::Set(eng::DateTime(2026, 3, 10, 9, 0, 0));
    config->levelMaxReached = 40;
    ConfigController::CurrentWorld(0);
    ConfigController::CurrentSubWorld(4);
    ConfigController::CurrentLevel(0);
    // The ad time is stamped before the clock moves on, so it already lies in the past when the
    // win asks whether an ad may show.
    CUtils::SetActionTime("show_ads");
    eng::Clock::Move(eng::TimeSpan(0, 1, 0, 0, 0));
    eng::WebConfig::SetReachable(true);
    AdsRemote::Reset();
    RemoteValuesSeam::Reset();
    plat::ads::SetNetwork(nullptr);
    auto* net = plat::ads::Simulated();
    eng::Node* adsNode = eng::Node::Create("Ads");
    auto* max = adsNode->AddComponent<MaxAdsController>();
    auto* ads = adsNode->AddComponent<AdsController>();
    ads->maxAdsController = eng::Handle<MaxAdsController>(max);
    Frames(1);
    ads->InitAds();
    // Covers the network's start and one load, plus a small margin, so the interstitial is ready
    // before the level begins.
    Seconds(net->settings.startSeconds + net->settings.loadSeconds + 0.2f);
    ASSERT_TRUE(ads->IsInterstitialsReady());

    // The level is placed and served before Start, which builds the scene and loads the board at
    // the cursor.
    AtVipLevel(0);
    Serve(0, CatAct());
    // Starting from 0, the balance afterwards is exactly what the win paid.
    CurrencyController::SetBalance(0);
    Start();
    board->CheckAnswer("cat");
    Seconds(1.f);
    board->CheckAnswer("act");
    Seconds(1.2f);
    EXPECT_TRUE(mc->isShowQuickBreak);
    EXPECT_TRUE(mc->panelRewardInter->node()->activeSelf());
    // Long enough for the ad to run and close and for the coins, the hiding board and the dialog
    // to follow.
    Seconds(net->settings.showSeconds + 4.f);
    EXPECT_TRUE(mc->_onInterstitalShowed);
    EXPECT_EQ(config->LevelShowInterEndLevel, 1) << "the interstitial showed";
    EXPECT_EQ(CurrencyController::GetBalance(), 5);
    EXPECT_TRUE(mc->isGameComplete);
    EXPECT_TRUE(mc->winDialog->activeSelf());

    // VipTest::TearDown does not reset the ad network or this static event, so both are cleared
    // here to keep them from reaching the next test.
    plat::ads::SetNetwork(nullptr);
    AdsController::InterstitialAdsClosed.Clear();
}
