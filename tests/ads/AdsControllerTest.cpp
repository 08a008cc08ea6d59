/*
 * Drives the ads facade over the simulated network: parsing of the pacing setting, the gates
 * before an interstitial, rewarded videos with their fallbacks, and what is stored and reported.
 * Most tests call StartAds so that ads are loaded, put the player on a level, request a placement
 * and step the engine's time until the ad has run. Results are read from the recorded events, the
 * preferences, the last toast and the analytics record. The network's `fill` and `displayFails`
 * entries 1 and 2 stand for interstitial and rewarded.
 */
#include "tests/ads/AdsFixture.h"

#include "foundation/CUtilsPrefs.h"
#include "foundation/CUtilsTime.h"
#include "foundation/MyLog.h"
#include "foundation/ScreenFader.h"
#include "foundation/Sound.h"
#include "online/FirstShowInterDialog.h"
#include "shop/ShopDialog.h"

namespace {

// One setting text, the seven numbers expected from it and whether a complaint must be logged. The
// first three numbers are level limits, the other four the periods for the ranges between them.
struct PeriodCase {
    const char* text;
    std::array<int, 7> expected;
    bool logs;
};

// Parsing stops at the first bad piece and keeps what came before it. "10-20-30|5" replaces four
// values and leaves 60, 60, 60; "10-x-30|1-2-3-4" replaces only the first, and the valid numbers
// after the x are ignored too.
TEST(PeriodInterstitial, ParsesWhatItCanAndKeepsBuiltInValuesForTheRest) {
    const PeriodCase cases[] = {
        {"25-50-75|90-60-60-60", {25, 50, 75, 90, 60, 60, 60}, false},
        {" 1-2-3|4-5-6-7 ", {1, 2, 3, 4, 5, 6, 7}, false},
        {"", {25, 50, 75, 90, 60, 60, 60}, true},
        {"10-20-30|5", {10, 20, 30, 5, 60, 60, 60}, true},
        {"10-20-30", {10, 20, 30, 90, 60, 60, 60}, true},
        {"10-x-30|1-2-3-4", {10, 50, 75, 90, 60, 60, 60}, true},
    };
    eng::Log::SetEcho(false);
    // The log switch is static and outlives the test, so its old value is kept and put back at the
    // end. It has to be on here, or the capture would stay empty.
    bool wasOn = MyLog::EnableLog();
    MyLog::EnableLog(true);
    for (const auto& c : cases) {
        eng::LogCapture log;
        EXPECT_EQ(AdsController::ParsePeriodInterstitial(c.text), c.expected) << c.text;
        EXPECT_EQ(log.Contains(std::string("PeriodInterstitial invalid: ") + c.text + " error: "), c.logs) << c.text;
    }
    MyLog::EnableLog(wasOn);
    eng::Log::SetEcho(true);
}

using AdsFacade = AdsFixture;

// With the built-in 25-50-75|90-60-60-60, level 24 is below the first limit and gives 90, while
// level 25 already belongs to the next range and gives 60. With the remote value, level 80 is past
// the last limit of 30 and gets the fourth period, 8.
TEST_F(AdsFacade, PeriodFollowsTheLevelAndAMissingStampAllowsTheFirstInterstitial) {
    SetLevel(24);
    EXPECT_EQ(ads->GetIntertitialPeriod(), 90);
    SetLevel(25);
    EXPECT_EQ(ads->GetIntertitialPeriod(), 60);
    SetLevel(80);
    AdsRemote::periodInterstitial = "10-20-30|5-6-7-8";
    EXPECT_EQ(ads->GetIntertitialPeriod(), 8);
    EXPECT_TRUE(ads->IsActionAvaiable());
    CUtils::SetActionTime("show_ads");
    EXPECT_FALSE(ads->IsActionAvaiable());
}

// 40 + 30 + 20 + 9 = 99 keeps the shared cap open, and the 50 spins are not added. Raising
// BONUS_GIFT to 10 makes it 100, which closes it.
TEST_F(AdsFacade, SharedDailyCapStopsAtOneHundred) {
    CUtils::SetRewardCapping(VideoRewardType::COME_BACK, 40);
    CUtils::SetRewardCapping(VideoRewardType::DAILY_REWARD, 30);
    CUtils::SetRewardCapping(VideoRewardType::CELL_HINT_REWARD, 20);
    CUtils::SetRewardCapping(VideoRewardType::BONUS_GIFT, 9);
    CUtils::SetRewardCapping(VideoRewardType::SPIN, 50);  // has its own cap
    EXPECT_TRUE(ads->CheckCappingDailyBonusComeback());
    CUtils::SetRewardCapping(VideoRewardType::BONUS_GIFT, 10);
    EXPECT_FALSE(ads->CheckCappingDailyBonusComeback());
}

TEST_F(AdsFacade, EndLevelGateComparesTheAdvancedCursorWithoutPlusOne) {
    StartAds();
    SetLevel(10);  // the 11th level: unlocked for ordinary placements, not yet after a win
    EXPECT_TRUE(ads->CheckUnlockInterstital());
    EXPECT_FALSE(ads->CheckUnlockInterstitalAfterWin());
    // The two placements go through different level gates, so the same level index refuses one and
    // shows the other.
    EXPECT_FALSE(CUtils::ShowInterstitialAd("is_endlevel"));
    EXPECT_TRUE(CUtils::ShowInterstitialAd("is_minigame"));
}

TEST_F(AdsFacade, BackupPlacementSkipsRemovedAdsAndLevelGateButObeysPacingOncePastTheGate) {
    StartAds();
    CPlayerPrefs::SetBool("remove_ads", true);
    SetLevel(0);
    CUtils::SetActionTime("show_ads");  // pacing would refuse
    EXPECT_FALSE(CUtils::ShowInterstitialAd("is_endlevel"));
    EXPECT_TRUE(CUtils::ShowInterstitialAd("is_rwbackup"));
    // Lets the first ad finish and the next one load. The assertion that follows makes sure that
    // the last refusal is due to pacing and not to an empty slot.
    Seconds(5);
    ASSERT_TRUE(ads->IsIntertitialsLoaded());
    SetLevel(30);
    CUtils::SetActionTime("show_ads");
    EXPECT_FALSE(CUtils::ShowInterstitialAd("is_rwbackup"));
}

TEST_F(AdsFacade, NoInterstitialWhileABlockingDialogIsCurrent) {
    StartAds();
    SetLevel(30);
    auto* dc = DialogController::instance;
    ASSERT_NE(dc, nullptr);
    auto* notice = eng::Node::Create("Notice")->AddComponent<FirstShowInterDialog>();
    // Set directly, without ShowDialog, since the gate looks only at which dialog is current.
    dc->current = eng::Handle<Dialog>(notice);
    EXPECT_FALSE(CUtils::ShowInterstitialAd("is_minigame"));
    auto* shop = eng::Node::Create("Shop")->AddComponent<ShopDialog>();
    dc->current = eng::Handle<Dialog>(shop);
    EXPECT_FALSE(CUtils::ShowInterstitialAd("is_minigame"));
    dc->current.reset();
    // The same request passes once no dialog is current, so nothing but the dialogs caused the two
    // refusals.
    EXPECT_TRUE(CUtils::ShowInterstitialAd("is_minigame"));
}

TEST_F(AdsFacade, InterstitialRunsClosesStampsAndCountsTheDay) {
    RecordEvents();
    StartAds();
    SetLevel(30);
    CUtils::SetCountInterShowInDay(2);
    ASSERT_TRUE(CUtils::ShowInterstitialAd("is_minigame"));
    EXPECT_TRUE(ads->resumeFromAds);
    EXPECT_EQ(CUtils::GetCountInterShowInDay(), 3);
    EXPECT_FALSE(ads->IsActionAvaiable());  // stamped at the request
    Seconds(0.5f);
    EXPECT_NE(net->Placeholder(), nullptr);
    // The half second before covers the delay until the ad appears; a full showSeconds from there
    // takes it past its end.
    Seconds(net->settings.showSeconds);
    EXPECT_EQ(net->Placeholder(), nullptr);
    EXPECT_EQ(events, std::vector<std::string>{"inter_closed"});
    EXPECT_FALSE(ads->resumeFromAds);
    EXPECT_TRUE(config->HasInterShowed);
    // Analytics are read a little after the close, which gives the event time to be recorded.
    Seconds(0.5f);
    auto closes = plat::AnalyticsRecord::Read("ad_close");
    ASSERT_EQ(closes.size(), 1u);
    EXPECT_EQ(closes[0]["params"]["ad_placement"], "is_minigame");
    EXPECT_EQ(closes[0]["params"]["ad_format"], "interstitial");
    EXPECT_GT(ads->totalRevAds, 0);
    EXPECT_DOUBLE_EQ(CPlayerPrefs::GetDouble("total_rev_Ads", 0), ads->totalRevAds);
}

// An ordinary count goes up by one for each interstitial, as from 2 to 3 in the test above; -1 is
// a special value which must not turn into 0.
TEST_F(AdsFacade, DailyCountOfMinusOneStaysMinusOne) {
    StartAds();
    SetLevel(30);
    CUtils::SetCountInterShowInDay(-1);
    ASSERT_TRUE(CUtils::ShowInterstitialAd("is_minigame"));
    EXPECT_EQ(CUtils::GetCountInterShowInDay(), -1);
}

TEST_F(AdsFacade, NoLoadedInterstitialReportsNoAdOrNoInternet) {
    // Interstitials never load here. Availability is then reported by the connection: no_ad while
    // online, no_internet when the network cannot be reached.
    net->settings.fill[1] = false;
    StartAds();
    SetLevel(30);
    EXPECT_FALSE(CUtils::ShowInterstitialAd("is_minigame"));
    eng::WebConfig::SetReachable(false);
    EXPECT_FALSE(CUtils::ShowInterstitialAd("is_minigame"));
    auto sent = plat::AnalyticsRecord::Read("app_initiate_interstitial");
    ASSERT_EQ(sent.size(), 2u);
    EXPECT_EQ(sent[0]["params"]["ad_availability"], "no_ad");
    EXPECT_EQ(sent[1]["params"]["ad_availability"], "no_internet");
}

TEST_F(AdsFacade, RewardedVideoPaysAndClosesBehindThePlaceholderWithSoundOff) {
    RecordEvents();
    // The facade can only mute a Sound that exists, and the fixture does not create one.
    auto* sound = game->AddComponent<Sound>();
    StartAds();
    ads->ShowRewardBasedVideo("rw_shop", false);
    Seconds(0.5f);
    ASSERT_NE(net->Placeholder(), nullptr);
    EXPECT_TRUE(sound->audioSource->Mute());
    EXPECT_EQ(events, std::vector<std::string>{"opened"});
    EXPECT_EQ(CPlayerPrefs::GetString("AdPlacement", ""), "rw_shop");
    Seconds(net->settings.showSeconds);
    EXPECT_EQ(events, (std::vector<std::string>{"opened", "rewarded", "closed"}));
    EXPECT_EQ(net->Placeholder(), nullptr);
    EXPECT_FALSE(sound->audioSource->Mute());
    EXPECT_FALSE(ads->IsActionAvaiable());  // a rewarded video postpones the next interstitial
    Seconds(0.5f);
    auto closes = plat::AnalyticsRecord::Read("ad_close");
    ASSERT_EQ(closes.size(), 1u);
    EXPECT_EQ(closes[0]["params"]["ad_format"], "rewarded_video");
    EXPECT_EQ(plat::AnalyticsRecord::Read("ad_expose").size(), 1u);
}

TEST_F(AdsFacade, RewardedClosedEarlyReportsCloseWithoutReward) {
    RecordEvents();
    StartAds();
    ads->ShowRewardBasedVideo("rw_daily", false);
    Seconds(0.5f);
    // Ends the ad before its showSeconds are over, so the reward is never earned but the close
    // still has to be announced.
    net->CloseShowing();
    EXPECT_EQ(events, (std::vector<std::string>{"opened", "closed"}));
}

TEST_F(AdsFacade, RewardedRequestWaitsForALateLoadAndShowsNoToast) {
    RecordEvents();
    net->settings.loadSeconds = 3.f;
    ads->InitAds();
    // The network has started but its loads need 3 seconds, so the request finds nothing ready and
    // has to wait. The ad arrives inside the seven-second limit, and the 8 seconds further down
    // let it play to its end.
    Seconds(net->settings.startSeconds + 0.1f);
    ads->ShowRewardBasedVideo("rw_spin", false);
    EXPECT_TRUE(ads->onWaitVideoReward);
    Seconds(3.5f);
    EXPECT_FALSE(ads->onWaitVideoReward);
    Seconds(8.f);
    EXPECT_EQ(events, (std::vector<std::string>{"opened", "rewarded", "closed"}));
    EXPECT_EQ(LastToast(), "");
}

// The request is still waiting at 6.5 seconds, under the loading overlay and without a toast. At
// 7.5 seconds it has been given up: the toast is out, and both the waiting flag and the overlay
// are off.
TEST_F(AdsFacade, RewardedRequestWithNothingLoadedToastsOnceAfterSevenSeconds) {
    net->settings.fill = {true, false, false};
    StartAds();
    ads->ShowRewardBasedVideo("rw_shop", false);
    Seconds(6.5f);
    EXPECT_EQ(LastToast(), "");
    EXPECT_TRUE(ScreenFader::instance->loadingOverlay->activeSelf());
    Seconds(1.f);
    EXPECT_EQ(LastToast(), "Ad unavailable");
    EXPECT_FALSE(ads->onWaitVideoReward);
    EXPECT_FALSE(ScreenFader::instance->loadingOverlay->activeSelf());
}

TEST_F(AdsFacade, FiveSecondModeWithoutInterstitialToastsAtOnce) {
    // A rewarded video is available, yet the five-second mode wants an interstitial and neither
    // uses the video nor waits.
    net->settings.fill = {true, false, true};
    StartAds();
    ads->ShowRewardBasedVideo("is_rw_endlevel", true);
    EXPECT_EQ(LastToast(), "Ad unavailable");
    EXPECT_FALSE(ads->onWaitVideoReward);
}

TEST_F(AdsFacade, FiveSecondModeInterstitialPaysWhenDisplayedAndClosesAsAReward) {
    RecordEvents();
    StartAds();
    SetLevel(0);  // no level or pacing gate in this mode
    CPlayerPrefs::SetBool("no_ads", true);
    ads->ShowRewardBasedVideo("is_rw_endlevel", true);
    Seconds(0.5f);
    // The reward comes on display, not at the end, and no "opened" is raised. The close is
    // announced as a rewarded one: "inter_closed" is recorded as well and must not appear.
    EXPECT_EQ(events, std::vector<std::string>{"rewarded"});
    Seconds(net->settings.showSeconds);
    EXPECT_EQ(events, (std::vector<std::string>{"rewarded", "closed"}));
}

TEST_F(AdsFacade, RewardedDisplayFailureFallsBackToABackupInterstitial) {
    RecordEvents();
    StartAds();
    // The video is loaded and fails only when it is to be shown. The backup interstitial then
    // takes over the current placement, while the one first asked for is kept under its own key
    // and named in the failure report.
    net->settings.displayFails[2] = true;
    ads->ShowRewardBasedVideo("rw_quest", false);
    Seconds(0.6f);
    EXPECT_EQ(CPlayerPrefs::GetString("AdPlacement", ""), "is_rwbackup");
    EXPECT_EQ(CPlayerPrefs::GetString("AdPlacementRewardBackupForInter", ""), "rw_quest");
    EXPECT_EQ(events, std::vector<std::string>{"backup"});
    Seconds(net->settings.showSeconds);
    EXPECT_EQ(events, (std::vector<std::string>{"backup", "closed"}));
    auto fails = plat::AnalyticsRecord::Read("ad_show_fail");
    ASSERT_EQ(fails.size(), 1u);
    EXPECT_EQ(fails[0]["params"]["ad_placement"], "rw_quest");
}

TEST_F(AdsFacade, OnlyAnInterstitialLoadedServesAsBackupRightAway) {
    RecordEvents();
    net->settings.fill = {true, true, false};
    StartAds();
    // An interstitial alone is enough to count as ready, because it can stand in for the video.
    EXPECT_TRUE(ads->IsVideoRewaredReady());
    ads->ShowRewardBasedVideo("rw_comeback", false);
    Seconds(0.5f + net->settings.showSeconds);
    EXPECT_EQ(events, (std::vector<std::string>{"backup", "closed"}));
}

TEST_F(AdsFacade, CrashListedDeviceGetsNoAdsAndTheOutdatedText) {
    // Both flags are set before ads start, so the network is never initialized. The request still
    // waits out its seven seconds, and only the toast's text differs.
    AdsDevice::isDeviceCash = AdsDevice::activeRemoteDeviceCrash = true;
    StartAds();
    EXPECT_FALSE(net->IsInitialized());
    EXPECT_FALSE(ads->IsVideoRewaredReady());
    ads->ShowRewardBasedVideo("rw_shop", false);
    Seconds(7.5f);
    EXPECT_EQ(LastToast(), "Your Android version is outdated. Please upgrade for ad loading and better performance");
}

TEST_F(AdsFacade, InitAdsRunsOnceAndLoadsTheRevenueTotals) {
    CPlayerPrefs::SetDouble("total_rev_Ads", 1.25);
    ads->InitAds();
    ads->InitAds();
    EXPECT_DOUBLE_EQ(ads->totalRevAds, 1.25);
    Seconds(3);
    // A second InitAds that did its work again would show up as another rewarded load or another
    // banner.
    EXPECT_EQ(net->LoadRequests(plat::ads::Format::Rewarded), 1);
    EXPECT_EQ(net->BannerCreations(), 1);
}

}  // namespace

#include "engine/render/Renderer.h"
#include "engine/ui/UiRenderer.h"

namespace {
// Draws the running ad's frame into a PNG of 720 by 1280 in the build directory. The test requires
// that the file can be written; it does not compare the pixels.
TEST_F(AdsFacade, PlaceholderCoversTheScreenWhileTheAdRuns) {
    StartAds();
    ads->ShowRewardBasedVideo("rw_shop", false);
    Seconds(1.f);
    ASSERT_NE(net->Placeholder(), nullptr);
    eng::DrawList list;
    eng::UiRenderer::BuildFrame(list);
    std::string path = std::string(WV_BINARY_DIR) + "/ad_placeholder.png";
    EXPECT_TRUE(eng::RenderToPng(list, 720, 1280, path, eng::UiRenderer::ClearColor()));
}
}  // namespace
