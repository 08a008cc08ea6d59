// Remote configuration: local defaults, the segment chosen at fetch, the clamps and
// truncation of fetched numbers, the values never fetched, and the install-version event.
#include "engine/Files.h"
#include "foundation/CPlayerPrefs.h"
#include "foundation/CUtilsPrefs.h"
#include "foundation/CUtilsPrefsEvents.h"
#include "foundation/Prefs.h"
#include "tests/analytics/AnalyticsFixture.h"

namespace {

class RemoteConfigTest : public AnalyticsFixture {
protected:
    // Has to be called before StartAndFetch, since the fetch reads this file.
    void Document(const nlohmann::json& doc) { eng::Files::WriteFile(eng::Files::DataDir() / "remote_config.json", doc.dump()); }
    // Starts the game and waits for the fetch to be applied. The condition is checked again after
    // the wait, so a fetch that never finished is reported here. A fatal assert in a helper leaves
    // only the helper, and the calling test goes on.
    void StartAndFetch() {
        StartOnline();
        gameAnalytics->Init();
        StepUntil([&] { return analytics->InitRemoteConfigDone(); });
        ASSERT_TRUE(analytics->InitRemoteConfigDone());
    }
};

TEST_F(RemoteConfigTest, LocalDefaultsHoldFromTheStartUntilTheFetch) {
    StartOnline();
    // Init is not called in this test, so no fetch starts and the values read below are the local
    // ones.
    analytics->InitDefaultConfigAds();
    EXPECT_EQ(analytics->PeriodIntertitialsActive(), 5);
    EXPECT_EQ(analytics->LevelStartShowAds(), 11);
    EXPECT_EQ(analytics->LevelStartShowBannerAds(), 2);
    EXPECT_EQ(analytics->RewardShopCap(), 5);
    EXPECT_EQ(analytics->RewardSpinCap(), 3);
    EXPECT_EQ(analytics->RewardSpinDailyFree(), 1);
    EXPECT_EQ(analytics->TimeBackHome(), 10);
    EXPECT_EQ(analytics->PeriodInterstitial(), "25-50-75|90-60-60-60");
    EXPECT_EQ(analytics->PromotionStr(), "qab_0|qjo_0");
    EXPECT_TRUE(analytics->PromotioneEnable());
    EXPECT_FALSE(analytics->ApplyDetectAnr());
    EXPECT_EQ(analytics->NumWordExtraCollect(), 10);
    EXPECT_TRUE(analytics->EnableRewardIngame());
}

TEST_F(RemoteConfigTest, FetchedNumbersAreClampedOrTruncatedByKey) {
    // Covers each way a number is treated: 0 is raised to 1, 75 is cut to 50, 12.9 loses its
    // fraction and becomes 12, and the text "45" is read as the number 45. The two cap keys are
    // present only to show that they have no effect.
    Document({{"and_level_start_show_ads", 0},
              {"and_level_start_show_banner", 75},
              {"and_dr_ads_inters_active", 500},
              {"and_rw_shop_gold", 12.9},
              {"and_time_back_home", "45"},
              {"and_rw_shop_cap", 1},
              {"and_rw_spin_cap", 1},
              {"and_period_interstital", "1-2|3-4"},
              {"and_apply_detect_anr", true}});
    StartAndFetch();
    EXPECT_EQ(analytics->LevelStartShowAds(), 1);
    EXPECT_EQ(analytics->LevelStartShowBannerAds(), 50);
    EXPECT_EQ(analytics->PeriodIntertitialsActive(), 500) << "no upper clamp";
    EXPECT_EQ(analytics->RewardShopGold(), 12);
    EXPECT_EQ(analytics->TimeBackHome(), 45);
    EXPECT_EQ(analytics->RewardShopCap(), 5) << "never fetched";
    EXPECT_EQ(analytics->RewardSpinCap(), 3) << "never fetched";
    // This key is not in the document. After the fetch the registered default 3 replaces the local
    // 1, so a missing key does not keep its local value.
    EXPECT_EQ(analytics->RewardSpinDailyFree(), 3) << "the registered default";
    EXPECT_EQ(analytics->PeriodInterstitial(), "1-2|3-4");
    EXPECT_FALSE(analytics->ApplyDetectAnr()) << "the rule needs an app-not-responding count too";
    // The fetched flag alone left the rule off; one recorded count turns it on without another
    // fetch.
    Prefs::AnrCountUser(1);
    EXPECT_TRUE(analytics->ApplyDetectAnr());
}

TEST_F(RemoteConfigTest, SegmentIsPayingBeforeWhaleAndMissingKeysGiveTheSegmentDefault) {
    // Type 2 takes the paying gold 40 even with 11 views, so paying is decided first. Type 1 is
    // not paying, and its 11 views make it a whale with 30. Ten views are too few, which gives the
    // plain 20. The banner keys are missing from the document, so `banner` is the segment's own
    // default: 13 for paying and whale, 2 otherwise.
    struct Case { int paying; int views; int banner; int gold; };
    // "and_p_rw_shop_gold" 40, "and_w_rw_shop_gold" 30, "and_rw_shop_gold" 20 in the document.
    for (Case c : {Case{2, 11, 13, 40}, Case{1, 11, 13, 30}, Case{0, 10, 2, 20}, Case{4, 0, 13, 40}}) {
        SCOPED_TRACE(std::to_string(c.paying) + " / " + std::to_string(c.views));
        TearDown();  // a fresh install per case
        SetUp();
        Document({{"and_p_rw_shop_gold", 40}, {"and_w_rw_shop_gold", 30}, {"and_rw_shop_gold", 20}});
        // Both records must be stored before the start, because the segment is chosen when the
        // fetch runs.
        CPlayerPrefs::SetInt("paying_user_type", c.paying);
        CPlayerPrefs::SetInt("total_view_reward", c.views);
        StartAndFetch();
        EXPECT_EQ(analytics->LevelStartShowBannerAds(), c.banner);
        EXPECT_EQ(analytics->RewardShopGold(), c.gold);
    }
}

TEST_F(RemoteConfigTest, ActivatedValuesOutliveTheDocumentAndABrokenDocumentChangesNothing) {
    Document({{"and_time_back_home", 7}});
    StartAndFetch();
    EXPECT_EQ(analytics->TimeBackHome(), 7);
    QuitGame();
    eng::Files::WriteFile(eng::Files::DataDir() / "remote_config.json", "{not json");
    // Makes the service begin again as it would in a new run. The document is now unreadable, so
    // the 7 expected below has to come from the values activated earlier.
    plat::RemoteConfig::ResetForTests();
    StartAndFetch();
    EXPECT_EQ(analytics->TimeBackHome(), 7) << "the service keeps what it activated";
}

TEST_F(RemoteConfigTest, InstallVersionEventGoesOutOnceWithoutDots) {
    // Stored before the start, so that the event name is built from this version and not from the
    // running one: "1.2.3" without its dots gives "123".
    CUtils::SetVerInstallApp("1.2.3");
    CUtils::SetFirstPlay(true);  // a returning player keeps the stored install version
    StartAndFetch();
    EXPECT_EQ(Count("install_version_123"), 1u);
    EXPECT_TRUE(Prefs::IsPushEventFirstInstallApp());
    // Completes the fetch a second time. The flag checked above is already set, so the event is
    // not sent again.
    analytics->FetchComplete();
    EXPECT_EQ(Count("install_version_123"), 1u);
}

}  // namespace
