/*
 * Runs the ad adapter against the local ad network and checks banner and rewarded retries, banner
 * visibility, start-up settings and the stored view counters. A test sets the network's fill and
 * the player's state first and then starts the ads, because the first load requests go out at the
 * start. Time is then stepped so that loads, shows and retries take place, and results are read
 * from the adapter's fields, the network's counters and the stored preferences.
 */
#include "tests/ads/AdsFixture.h"

#include "foundation/CUtilsPrefs.h"
#include "shop/ShopDialog.h"

namespace {

using AdsAdapter = AdsFixture;

TEST_F(AdsAdapter, BannerRetryDelaysGrowByFiveUpToThirtyAndResetOnLoad) {
    net->settings.fill[0] = false;
    net->settings.loadSeconds = 0.f;
    StartAds();
    std::vector<int> delays;
    // The delay is sampled rather than observed on each retry, so a value is stored only when it
    // changes. At the ceiling of 30 nothing changes any more, and a repeated 30 is accepted only
    // once the network has counted eight banner requests, which shows that retrying goes on at
    // that delay.
    for (int i = 0; i < 400 && delays.size() < 8; ++i) {
        Frames(30);
        int d = int(max->_bannerReloadTimeOut);
        if (delays.empty() || d != delays.back() || d == 30) {
            if (delays.empty() || d != delays.back()) delays.push_back(d);
            else if (net->LoadRequests(plat::ads::Format::Banner) >= 8) delays.push_back(d);
        }
    }
    ASSERT_GE(delays.size(), 7u);
    EXPECT_EQ(std::vector<int>(delays.begin(), delays.begin() + 7), (std::vector<int>{5, 10, 15, 20, 25, 30, 30}));
    net->settings.fill[0] = true;
    // 31 s outlasts the longest delay of 30 s, so a retry is certain to fall in this span and find
    // a banner.
    Seconds(31);
    EXPECT_TRUE(max->IsBannerLoaded());
    EXPECT_EQ(max->_bannerReloadTimeOut, 0);
}

TEST_F(AdsAdapter, RewardedRetryDelayIsNotResetByALoad) {
    net->settings.fill[2] = false;
    StartAds();
    EXPECT_EQ(max->_rewardReloadTimeout, 20);
    net->settings.fill[2] = true;
    Seconds(21);
    ASSERT_TRUE(max->IsOnLyVideoRewaredReady());
    EXPECT_EQ(max->_rewardReloadTimeout, 20);
    // Fill is switched off again after one video is loaded, so that video can still be shown while
    // the load that follows it fails. The delay then grows from the kept 20 to 40; a reset on load
    // would have given 20 again.
    net->settings.fill[2] = false;
    ads->ShowRewardBasedVideo("rw_shop", false);
    Seconds(5);  // shown, hidden, the next load fails
    EXPECT_EQ(max->_rewardReloadTimeout, 40);
}

TEST_F(AdsAdapter, BannerHiddenThenAskedForAgainIsRecreated) {
    SetLevel(5);
    StartAds();
    ASSERT_TRUE(ads->isBannerShowing);
    EXPECT_TRUE(net->IsBannerVisible());
    ads->HideBanner();
    EXPECT_FALSE(net->IsBannerVisible());
    int created = net->BannerCreations();
    max->ReloadBanner();
    EXPECT_EQ(net->BannerCreations(), created + 2);  // re-initialised, then requested
    Seconds(2);
    EXPECT_TRUE(net->IsBannerVisible());
}

TEST_F(AdsAdapter, BannerThatLoadsWhileTheShopIsOpenIsHiddenAtOnce) {
    SetLevel(5);
    auto* shop = eng::Node::Create("Shop")->AddComponent<ShopDialog>();
    // The shop has to be the current dialog before the ads start, because the banner loads during
    // the start and its visibility is decided then.
    DialogController::instance->current = eng::Handle<Dialog>(shop);
    StartAds();
    EXPECT_TRUE(max->IsBannerLoaded());
    EXPECT_FALSE(net->IsBannerVisible());
}

TEST_F(AdsAdapter, BannerFollowsTheLevelGateAndRemovedAds) {
    SetLevel(0);  // level 1 is below the gate of 2
    StartAds();
    EXPECT_FALSE(ads->isBannerShowing);
    SetLevel(1);
    EXPECT_TRUE(ads->ShowBanner());
    CPlayerPrefs::SetBool("remove_ads", true);
    EXPECT_FALSE(ads->ShowBanner());
    EXPECT_FALSE(net->IsBannerVisible());
    int created = net->BannerCreations();
    // With ads removed, neither initialising nor reloading may create a banner, so the creation
    // count must stay where it was.
    max->StartInitBanner();
    max->ReloadBanner();
    EXPECT_EQ(net->BannerCreations(), created);
    EXPECT_FALSE(max->IsBannerLoaded());
}

TEST_F(AdsAdapter, AnrRuleKeepsTheNetworkUnstarted) {
    // Both the remote switch and the stored count are set before the start, since they decide
    // whether the network is initialised at all.
    AdsRemote::applyDetectAnr = true;
    CPlayerPrefs::SetInt("AnrCountUser", 1);
    StartAds();
    EXPECT_FALSE(net->IsInitialized());
}

TEST_F(AdsAdapter, StartSetsKeyUserAndTestDeviceInFinalTestMode) {
    config->FinalTestMode = true;
    StartAds();
    EXPECT_TRUE(net->IsInitialized());
    EXPECT_EQ(net->SdkKey(), ConstMax::SdkKey());
    EXPECT_FALSE(net->UserId().empty());
    EXPECT_EQ(net->TestDevices(), std::vector<std::string>{net->DeviceAdvertisingId()});
}

TEST_F(AdsAdapter, ViewAndClickCountersFollowTheShows) {
    SetLevel(30);
    StartAds();
    ASSERT_TRUE(CUtils::ShowInterstitialAd("is_minigame"));
    // Half a second for the show to begin plus its full length, so the closing callback has run
    // before the counters are read.
    Seconds(0.5f + net->settings.showSeconds);
    EXPECT_EQ(CPlayerPrefs::GetInt("total_inter_view", 0), 1);
    EXPECT_TRUE(CPlayerPrefs::GetBool("IsShowInterNewDay", false));
    EXPECT_TRUE(CPlayerPrefs::GetBool("IsShowFirstInter", false));
    // The default is true, so a key that was never written would fail here; the flag must have
    // been stored as false.
    EXPECT_FALSE(CPlayerPrefs::GetBool("OnProcessShowAds", true));
}

TEST_F(AdsAdapter, DestroyedAdapterIsNeverCalledBack) {
    StartAds();
    ads->ShowRewardBasedVideo("rw_shop", false);
    Seconds(0.5f);
    // The object is destroyed while the video is still on screen. The network is then ticked by
    // hand past the end of the show, and the test passes if the late callback touches nothing that
    // is gone.
    game->DestroyImmediate();
    net->Tick(5.f);  // hidden callback fires into the void
    SUCCEED();
}

}  // namespace
