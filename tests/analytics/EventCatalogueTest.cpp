// Event catalogue and paid impressions: parameter order in the record, the level-end forms,
// level names, purchase failures, rewarded taps, and the revenue window.
#include <fstream>

#include "foundation/CUtilsPrefs.h"
#include "foundation/CUtilsPrefsEvents.h"
#include "foundation/Prefs.h"
#include "level/WinVeskoDialog.h"
#include "tests/analytics/AnalyticsFixture.h"

namespace {

// Starts the online objects and marks the analytics SDK as ready, so that events are written
// straight to the record instead of being queued.
class CatalogueTest : public AnalyticsFixture {
protected:
    void SetUp() override {
        AnalyticsFixture::SetUp();
        StartOnline();
        analytics->firebaseInitialized = true;
    }
    // The raw record line of the last event of that name, parameters in written order.
    static std::vector<std::string> KeysInOrder(std::string_view name) {
        // The file is read directly because plain nlohmann::json sorts object keys by name.
        // Parsing into ordered_json keeps the order in which the parameters were written, which is
        // what these tests compare.
        std::ifstream in(plat::AnalyticsRecord::File());
        std::vector<std::string> keys;
        for (std::string line; std::getline(in, line);) {
            // Exceptions are turned off, so a line that does not parse comes back as discarded and
            // is skipped below.
            auto j = nlohmann::ordered_json::parse(line, nullptr, false);
            if (j.is_discarded() || j.value("event", "") != name) continue;
            // Keys of an earlier match are dropped, so after the loop the list belongs to the last
            // event of that name, or is empty if there was none.
            keys.clear();
            for (auto& [k, v] : j["params"].items()) keys.push_back(k);
        }
        return keys;
    }
};

TEST_F(CatalogueTest, FullLevelEndFoldsPlayTimeReportsCountersAndClearsThem) {
    config->playMode = PlayMode::MAIN;
    // These stored counters stand for play from before this session; the level end must add to the
    // time, report the rest and then clear them.
    Prefs::TimePlayLevelMain(20);
    Prefs::AttemptsPlayMain(3);
    Prefs::PushStartMain(true);
    Prefs::CoinEarnInLevel(15);
    Prefs::SetCurrencyUsedThisLevel(VirtualCurrencyNameType::HINT, 2);
    analytics->SetOnPlay();
    // Fractions are cut off, so 12.6 s counts as 12, and with the stored 20 the event reports 32.
    eng::Clock::Move(eng::TimeSpan::FromSeconds(12.6));
    analytics->LevelEnd("main", 5, true, 3, 9, 4);

    auto p = Last("level_end");
    EXPECT_EQ(p["timing"], 32);
    EXPECT_EQ(p["attempt"], 3);
    EXPECT_EQ(p["swipe"], 9);
    EXPECT_EQ(p["puzzle_word"], 4);
    EXPECT_EQ(p["hint_used"], 2);
    EXPECT_EQ(p["coin_earn"], 15);
    EXPECT_EQ(KeysInOrder("level_end"),
              (std::vector<std::string>{"puzzle_name", "level_name", "timing", "attempt", "puzzle_word", "swipe",
                                        "coin_used", "hint_used", "pickup_used", "flash_used", "coin", "hint",
                                        "pickup", "flash", "coin_earn", "hint_earn", "pickup_earn", "flash_earn"}));
    // Counters left standing would be reported again with the next level, so each one seeded above
    // must be back to zero or false.
    EXPECT_EQ(Prefs::TimePlayLevelMain(), 0);
    EXPECT_EQ(Prefs::AttemptsPlayMain(), 0);
    EXPECT_FALSE(Prefs::PushStartMain());
    EXPECT_EQ(Prefs::CoinEarnInLevel(), 0);
    EXPECT_EQ(Prefs::GetCurrencyUsedThisLevel(VirtualCurrencyNameType::HINT), 0);
    EXPECT_FALSE(analytics->OnPlay());
}

TEST_F(CatalogueTest, UntimedLevelEndIsTheShortForm) {
    config->playMode = PlayMode::MINIGAME;
    Prefs::AttemptsPlayTrivia(4);
    // SetOnPlay was not called, so there is no running time and the event carries only three
    // parameters. The attempts counter is still cleared.
    analytics->LevelEnd("trivia", 7, false, 0);
    EXPECT_EQ(KeysInOrder("level_end"), (std::vector<std::string>{"puzzle_name", "level_name", "attempt"}));
    EXPECT_EQ(Prefs::AttemptsPlayTrivia(), 0);

    config->playMode = PlayMode::MAIN;
    analytics->LevelEnd("main", 3, true, 1);  // a replay nobody timed
    EXPECT_EQ(KeysInOrder("level_end").size(), 3u);
}

TEST_F(CatalogueTest, SaveDurationAddsOnlyPositiveSecondsToTheModesPlayTime) {
    config->playMode = PlayMode::VIP_PUZZLE;
    // Without a started timer this call must add nothing, not the time since some default date.
    analytics->SaveDurationPlayLevel();
    EXPECT_EQ(Prefs::TimePlayLevelVip(), 0) << "nothing timed";
    analytics->SetOnPlay();
    eng::Clock::Move(eng::TimeSpan::FromSeconds(8.9));
    analytics->SaveDurationPlayLevel();
    // The second save comes with the clock unmoved. The first one added 8 of the 8.9 s and
    // restarted the measurement, so the total stays 8 instead of becoming 16.
    analytics->SaveDurationPlayLevel();
    EXPECT_EQ(Prefs::TimePlayLevelVip(), 8);
    // Saving is not stopping: the level still counts as being played.
    EXPECT_TRUE(analytics->OnPlay());
}

TEST_F(CatalogueTest, PurchaseFailureLogSkipsTheUserCancelling) {
    analytics->PurchaseFail("pack1", "Pack 1", "shop", "regular", "UserCancelled");
    // Cancelling still sends the event; only the stored failure log leaves it out.
    EXPECT_EQ(Count("purchase_fail"), 1u);
    EXPECT_EQ(CUtils::GetIapFail(), "");
    analytics->PurchaseFail("pack1", "Pack 1", "shop", "regular", "PaymentDeclined");
    std::string log = CUtils::GetIapFail();
    // Searching backwards from position 0 is a starts-with test: each log entry begins with its
    // own separator and time.
    EXPECT_EQ(log.rfind(",\nTime:", 0), 0u);
    EXPECT_NE(log.find("~Item:pack1~Error reason:PaymentDeclined"), std::string::npos);
    EXPECT_FALSE(Prefs::OnCheckOutIAP());
}

TEST_F(CatalogueTest, RewardedTapsByType) {
    struct Case { VideoRewardType type; const char* placement; const char* item; int value; };
    for (Case c : {Case{VideoRewardType::SPIN, "rw_spin", "spin", 1},
                   Case{VideoRewardType::LOSE_MINI_GAME, "rw_minigame", "extra_life", 1},
                   Case{VideoRewardType::CELL_HINT_REWARD, "is_rw_cell", "reveal_letter", 1},
                   Case{VideoRewardType::REWARD_VIP_RECLAIM, "rw_vip_reclaim", "coin", 500},
                   Case{VideoRewardType::IN_GAME, "rw_ingame", "coin", 40}}) {
        analytics->PushEventTapReward(c.type);
        auto p = Last("tap_rewarded_video");
        EXPECT_EQ(p["ad_placement"], c.placement);
        EXPECT_EQ(p["reward_item"], c.item);
        EXPECT_EQ(p["reward_value"], c.value);
        EXPECT_EQ(p["ad_availability"], "no_internet");
    }
    size_t before = Count("tap_rewarded_video");
    // Neither tap may send anything: the first type has no event, and the second needs its dialog
    // on screen.
    analytics->PushEventTapReward(VideoRewardType::EXTRA_WORD);
    analytics->PushEventTapReward(VideoRewardType::DAILY_REWARD);  // its dialog is not showing
    EXPECT_EQ(Count("tap_rewarded_video"), before);
    analytics->PushEventTapReward(VideoRewardType::REPLAY_DAILY);
    // This type does send the event but has no fixed amount, so the parameter is left out rather
    // than sent as 0.
    EXPECT_FALSE(Last("tap_rewarded_video").contains("reward_value"));
}

TEST_F(CatalogueTest, LevelNameOfTheMainModeDropsTheOneWhileTheWinDialogExists) {
    config->playMode = PlayMode::MAIN;
    // The level is read before and after the dialog is created with nothing else changed, so the
    // difference of one comes from the dialog's existence alone.
    int playing = FirebaseAnalyticsController::GetCurrentLevelName();
    auto* dialogNode = eng::Node::Create("WinVeskoDialog");
    dialogNode->AddComponent<WinVeskoDialog>();
    EXPECT_EQ(FirebaseAnalyticsController::GetCurrentLevelName(), playing - 1);
}

TEST_F(CatalogueTest, SendersWriteTheirParametersInCatalogueOrder) {
    using Keys = std::vector<std::string>;
    // Each case pairs a sender with the exact key order expected in the record. The cases run in
    // sequence on one controller, so state left by one sender is visible to the next.
    struct Case { const char* event; std::function<void()> send; Keys keys; };
    Case cases[] = {
        {"view_game_event", [&] { analytics->OpenTrivia(); }, Keys{"puzzle_name", "level_name", "game_event_name"}},
        {"unlock_event_prize", [&] { analytics->UnlockTriviaPrize(2); },
         Keys{"puzzle_name", "level_name", "game_event_name", "game_event_progress"}},
        {"view_item_list", [&] { analytics->ViewItemList("out_of_hint", "regular"); },
         Keys{"sale_placement", "promotion", "puzzle_name", "level_name"}},
        {"purchase_success", [&] { analytics->InAppPurchase("pack1", "Pack 1", "shop", "regular", 2, "o-1", 1.99f, "USD"); },
         Keys{"product_id", "promotion", "purchase_no", "sale_placement", "order_id", "product_name", "puzzle_name",
              "level_name", "price", "currency"}},
        {"event_spend", [&] { analytics->BuyItemDiscount(VirtualCurrencyNameType::PICK_UP, 3, 90); },
         Keys{"puzzle_name", "level_name", "event_name", "sale_placement", "item_name", "value",
              "virtual_currency_name", "virtual_currency_value"}},
        {"user_limit_ads", [&] { analytics->UserLimitAds(2, 1, 0); }, Keys{"user_id", "group", "anr", "anr_d14"}},
    };
    for (auto& c : cases) {
        c.send();
        EXPECT_EQ(KeysInOrder(c.event), c.keys) << c.event;
    }
    // Set by the item list view and still there at the end, although the later purchase was sent
    // with the placement shop.
    EXPECT_EQ(analytics->SalePlacementIAP, "out_of_hint");
    EXPECT_EQ(Last("event_spend")["item_name"], "pick_up");
    // The group number 2 is sent as text with a G in front.
    EXPECT_EQ(Last("user_limit_ads")["group"], "G2");
    EXPECT_EQ(Last("unlock_event_prize")["game_event_name"], "marlix");
}

class ImpressionTest : public CatalogueTest {};

TEST_F(ImpressionTest, ImpressionsLeaveBeforeTheSdkIsReadyAndInTestMode) {
    // The SDK is marked as not ready and test mode is on, the two conditions that could hold an
    // event back. Impressions must be recorded all the same.
    analytics->firebaseInitialized = false;
    config->FinalTestMode = true;
    AdImpressionInfo info{"admob", "unit-1", "is_endlevel", "INTER", 0.02};
    analytics->AppInitiateInterstitial("is_endlevel", "ad_available");  // queued, remembers the context
    analytics->AdImpressionFromMax(&info, AdsFormat::INTERSTITIAL);
    auto expose = Last("ad_expose");
    // The network's short name is translated for the report: admob becomes Google Admob.
    EXPECT_EQ(expose["ad_source"], "Google Admob");
    // The impression info holds no puzzle name; it comes from the interstitial call above, which
    // stored its context although its own event is still queued.
    EXPECT_EQ(expose["puzzle_name"], "main");
    auto imp = Last("ad_impression");
    EXPECT_EQ(imp["ad_platform"], "AppLovin");
    EXPECT_EQ(imp["currency"], "USD");
    EXPECT_DOUBLE_EQ(imp["value"].get<double>(), 0.02);
    EXPECT_EQ(Count("app_initiate_interstitial"), 0u);
    analytics->AdImpressionFromMax(nullptr, AdsFormat::BANNER);
    // The null info was ignored, so the count is still the one from the interstitial.
    EXPECT_EQ(Count("ad_impression"), 1u);
}

TEST_F(ImpressionTest, BannerWithoutNetworkSendsOnlyTheImpression) {
    // An empty network name suppresses the banner's own event, while the general impression is
    // still sent with an empty source.
    AdImpressionInfo info{"", "unit-2", "banner", "BANNER", 0.001};
    analytics->AdImpressionFromMax(&info, AdsFormat::BANNER);
    EXPECT_EQ(Count("bn_impression"), 0u);
    EXPECT_EQ(Last("ad_impression")["ad_source"], "");
}

TEST_F(ImpressionTest, RevenueCountsTowardsTheDayTotalUpToExactly24Hours) {
    std::vector<std::pair<double, bool>> added;
    // The hook captures a local vector by reference; tear-down replaces the services, so it does
    // not outlive the test in use.
    FirebaseAnalyticsController::services.addAdRevenue = [&](double r, bool in24) {
        added.push_back({r, in24});
        return true;
    };
    // The install time is set to the current clock, so the moves below measure the age of the
    // install directly.
    CUtils::SetDateInstallApp(eng::Clock::UtcNow().Ticks());
    AdImpressionInfo info{"applovin", "u", "p", "REWARDED", 0.5};
    // Exactly 86400 s still lies within the first day and passes true; one second more passes
    // false.
    eng::Clock::Move(eng::TimeSpan::FromSeconds(86400));
    analytics->AdImpressionFromMax(&info, AdsFormat::REWARDED_VIDEO);
    eng::Clock::Move(eng::TimeSpan::FromSeconds(1));
    analytics->AdImpressionFromMax(&info, AdsFormat::REWARDED_VIDEO);
    info.revenue = 0;
    analytics->AdImpressionFromMax(&info, AdsFormat::REWARDED_VIDEO);
    ASSERT_EQ(added.size(), 2u) << "revenue 0 adds nothing";
    EXPECT_TRUE(added[0].second);
    EXPECT_FALSE(added[1].second);
    // The impression without revenue is still reported, so there are three events but only two
    // additions to the total.
    EXPECT_EQ(Count("ad_impression"), 3u);
    EXPECT_EQ(Last("ad_expose")["ad_source"], "AppLovin");
}

}  // namespace
