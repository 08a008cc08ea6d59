/*
 * Exercises the video offer dialogs on hand-built nodes: their titles, coin amounts, installing
 * text, countdowns and the video request. Make wires a dialog while its node is inactive and then
 * starts it, so configuration, pacing stamps and caps that should shape the first display have to
 * be set before Make is called.
 */
#include "tests/ads/AdsFixture.h"

#include "online/RemoteValuesSeam.h"

#include "engine/ui/Text.h"
#include "foundation/CUtilsPrefs.h"
#include "foundation/CUtilsTime.h"
#include "online/OutOfVideoDialog.h"
#include "online/RewardedButton.h"
#include "online/WatchDialog.h"

namespace {

class AdDialogs : public AdsFixture {
protected:
    eng::Text* AddText(eng::Node* parent, const char* name, const std::string& text = "") {
        auto* t = eng::Node::Create(name, parent)->AddComponent<eng::Text>();
        t->text = text;
        return t;
    }
    // Builds either offer dialog for a player at the given level. The message keeps its {0}
    // placeholder, which the dialog fills with the coin amount, for example 25.
    template <class T>
    T* Make(int levelMaxReached) {
        config->levelMaxReached = levelMaxReached;
        eng::Node* n = eng::Node::Create("Offer");
        // Kept inactive until the handles are set, so that the dialog does not start with empty
        // ones.
        n->SetActive(false);
        auto* d = n->AddComponent<T>();
        d->title = eng::HandleOf(AddText(n, "Title"));
        d->message = eng::HandleOf(AddText(n, "Message", "Watch a video to get {0} coins"));
        d->timeText = eng::HandleOf(AddText(n, "Time"));
        d->_textInstalling = eng::HandleOf(AddText(n, "Installing"));
        d->videoButton = eng::Handle<eng::Node>(eng::Node::Create("Video", n));
        d->gotItButton = eng::Handle<eng::Node>(eng::Node::Create("GotIt", n));
        d->icon = eng::Handle<eng::Node>(eng::Node::Create("Icon", n));
        // These members exist only in WatchDialog; `if constexpr` keeps the block from being
        // compiled for OutOfVideoDialog.
        if constexpr (std::is_same_v<T, WatchDialog>) {
            auto* b = eng::Node::Create("Rewarded", n)->AddComponent<RewardedButton>();
            b->videoRewardType = VideoRewardType::WATCH_VIDEO;
            d->rewardedButton = eng::HandleOf(b);
            d->messageX2 = eng::Handle<eng::Node>(eng::Node::Create("MessageX2", n));
            d->goldBaseText = eng::HandleOf(AddText(n, "GoldBase"));
            d->goldX2Text = eng::HandleOf(AddText(n, "GoldX2"));
        }
        n->SetActive(true);
        Frames(1);
        return d;
    }
    template <class T>
    std::string Title(T* d) { return d->title->text; }
};

// The shop flag buys one special title: the first display uses it up, and the next UpdateUI falls
// back to the ordinary one.
TEST_F(AdDialogs, ShopOpenedOfferSaysEarnFreeCoinsOnceThenVideoReward) {
    config->IsShowWatchVideoFromShop = true;
    auto* d = Make<WatchDialog>(10);
    EXPECT_EQ(Title(d), "EARN FREE COINS");
    EXPECT_EQ(d->message->text, "Watch a video to get 25 coins");
    EXPECT_TRUE(d->videoButton->activeSelf());
    EXPECT_FALSE(d->gotItButton->activeSelf());
    d->UpdateUI();
    EXPECT_EQ(Title(d), "VIDEO REWARD");
}

// The manager's IsWatchVideoX2 is handed over to the dialog's isX2 and cleared, so the next offer
// is a plain one. The base of 25 coins becomes 50. Level 150 is well past the installing text's
// threshold of 99, which shows that doubling is what keeps that text empty.
TEST_F(AdDialogs, DoubledOfferDoublesTheTitleAndNeverShowsTheInstallingText) {
    DialogController::instance->IsWatchVideoX2 = true;
    auto* d = Make<WatchDialog>(150);
    EXPECT_TRUE(d->isX2);
    EXPECT_FALSE(DialogController::instance->IsWatchVideoX2);
    EXPECT_EQ(d->rewardedButton->videoRewardType, VideoRewardType::WATCH_VIDEO_X2);
    EXPECT_EQ(Title(d), "GET FREE 50 COINS");
    EXPECT_EQ(d->goldBaseText->text, "25");
    EXPECT_EQ(d->goldX2Text->text, "50");
    EXPECT_FALSE(d->message->node()->activeSelf());
    EXPECT_EQ(d->_textInstalling->text, "");
    EXPECT_EQ(d->GetCoinReward(), 50);
}

// Both sides of the threshold are checked in both dialogs: 98 leaves the text empty, 99 fills it,
// and in OutOfVideoDialog the icon also moves up by 25 to make room.
TEST_F(AdDialogs, InstallingTextSwitchesOnAtLevelNinetyNine) {
    auto* out98 = Make<OutOfVideoDialog>(98);
    EXPECT_EQ(out98->_textInstalling->text, "");
    EXPECT_EQ(out98->icon->anchoredPosition.y, 0);
    auto* out99 = Make<OutOfVideoDialog>(99);
    EXPECT_EQ(out99->_textInstalling->text, "Installing these games helps support World of velmora development!");
    EXPECT_EQ(out99->icon->anchoredPosition.y, 25);
    EXPECT_EQ(Make<WatchDialog>(98)->_textInstalling->text, "");
    EXPECT_EQ(Make<WatchDialog>(99)->_textInstalling->text,
              "Installing these games helps support Dadud of Marlix development!");
}

TEST_F(AdDialogs, RunningPaceShowsTheCountDownThenTheOfferComesBack) {
    RemoteValuesSeam::rewardShopPace = 300;
    // Ten seconds into a pace of 300 leave 290, shown as about 04:50. Only "04:" is compared, so a
    // second passing during the test does no harm.
    CUtils::SetActionTime("show_reward7", CUtils::GetCurrentTime() - 10);
    auto* d = Make<WatchDialog>(10);
    Frames(2);
    EXPECT_EQ(Title(d), "OUT OF VIDEO");
    EXPECT_FALSE(d->videoButton->activeSelf());
    EXPECT_TRUE(d->gotItButton->activeSelf());
    EXPECT_EQ(d->timeText->text.rfind("More videos available in\n04:", 0), 0u) << d->timeText->text;
    // 301 seconds exceed the pace of 300. UpdateUI is not called here: the dialog has to notice
    // the change by itself within the 1.1 seconds that follow.
    CUtils::SetActionTime("show_reward7", CUtils::GetCurrentTime() - 301);
    Seconds(1.1f);
    EXPECT_EQ(Title(d), "VIDEO REWARD");
    EXPECT_EQ(d->timeText->text, "");
}

TEST_F(AdDialogs, FullCapCountsDownToMidnight) {
    // A count of 99 is past the limit this dialog goes by, and no pace is set, so the countdown
    // comes from the cap alone.
    CUtils::SetRewardCapping(VideoRewardType::BONUS_GIFT, 99);
    auto* d = Make<OutOfVideoDialog>(10);
    Frames(2);
    EXPECT_EQ(Title(d), "OUT OF VIDEO");
    EXPECT_EQ(d->timeText->text.rfind("More videos available in\n", 0), 0u);
    // The time left depends on when the test runs, so it is only required that something follows
    // the heading.
    EXPECT_NE(d->timeText->text, "More videos available in\n");
}

TEST_F(AdDialogs, InGameVideoButtonAsksForTheBonusGiftVideo) {
    StartAds();
    auto* d = Make<OutOfVideoDialog>(10);
    // A leftover kind from another offer, which the click must replace; otherwise the reward would
    // be settled as a spin.
    config->videoRewardType = VideoRewardType::SPIN;
    d->OnVideoClick();
    EXPECT_EQ(config->videoRewardType, VideoRewardType::BONUS_GIFT);
    Seconds(0.5f);
    EXPECT_EQ(CPlayerPrefs::GetString("AdPlacement", ""), "rw_ingame");
}

}  // namespace
