/*
 * Checks when a rewarded-video button is offered, greyed out or hidden, and what a tap on it does.
 * Buttons are built per reward type, and their visibility is judged by the content child, not by
 * the button node itself. Rules such as level, daily counts and pace are set up in preferences or
 * remote values before a button is built, and ad events are raised to make existing buttons look
 * again. Tap tests also start the ads, so that a video placeholder or its absence shows whether a
 * request was made.
 */
#include "tests/ads/AdsFixture.h"

#include "online/RemoteValuesSeam.h"

#include "engine/ui/Image.h"
#include "engine/ui/Selectable.h"
#include "foundation/CUtilsPrefs.h"
#include "foundation/CUtilsTime.h"
#include "online/RewardedButton.h"

namespace {

class RewardedButtons : public AdsFixture {
protected:
    // A button object with its visible content, under a live parent.
    RewardedButton* Make(VideoRewardType type) {
        eng::Node* n = eng::Node::Create("RewardButton");
        n->AddComponent<eng::Button>();
        eng::Node* c = eng::Node::Create("Content", n);
        // The content has an image and a button of its own, because greying out changes these and
        // not the button on the parent.
        c->AddComponent<eng::Image>();
        c->AddComponent<eng::Button>();
        // Type, content and image names are assigned while the node is inactive; activating it
        // then lets the component evaluate its rules with everything in place.
        n->SetActive(false);
        auto* b = n->AddComponent<RewardedButton>();
        b->videoRewardType = type;
        b->content = eng::Handle<eng::Node>(c);
        b->enableButtonImage = "btn_spin_on";
        b->disableButtonImage = "btn_spin_off";
        n->SetActive(true);
        return b;
    }
    bool Shown(RewardedButton* b) { return b->content->activeSelf(); }
};

TEST_F(RewardedButtons, OfferedTypesFollowTheirRules) {
    AdsRemote::enableRewardExtraWord = false;
    SetLevel(10);
    const std::pair<VideoRewardType, bool> cases[] = {
        {VideoRewardType::BONUS_GIFT, true},   {VideoRewardType::WATCH_VIDEO, true},
        {VideoRewardType::REPLAY_DAILY, true}, {VideoRewardType::END_CHAPTER, false},  // level 10 < 11
        {VideoRewardType::EXTRA_WORD, false},  {VideoRewardType::END_LEVEL, false},
        {VideoRewardType::QUEST, false},       {VideoRewardType::IN_GAME, false},
    };
    for (auto [type, offered] : cases) EXPECT_EQ(Shown(Make(type)), offered) << int(type);
    // The chapter offer opens at level 11, so the same type that was hidden at 10 must show on a
    // newly built button.
    SetLevel(11);
    EXPECT_TRUE(Shown(Make(VideoRewardType::END_CHAPTER)));
}

TEST_F(RewardedButtons, OneMorePaidVideoAtTheSharedCapRemovesAllFourButtons) {
    // The cap is shared across four types, so the counts add up: 99 videos on one type leave room
    // for one more, and a single video on another type brings the sum to 100.
    CUtils::SetRewardCapping(VideoRewardType::COME_BACK, 99);
    std::vector<RewardedButton*> shared;
    for (auto t : {VideoRewardType::BONUS_GIFT, VideoRewardType::DAILY_REWARD, VideoRewardType::COME_BACK,
                   VideoRewardType::CELL_HINT_REWARD})
        shared.push_back(Make(t));
    for (auto* b : shared) EXPECT_TRUE(Shown(b));
    CUtils::SetRewardCapping(VideoRewardType::CELL_HINT_REWARD, 1);
    // The counts alone change nothing on buttons already on screen; the closed event makes them
    // check the cap again.
    AdsController::RewardedVideoAdsClosed.Raise();
    for (auto* b : shared) EXPECT_FALSE(Shown(b));
}

TEST_F(RewardedButtons, SpinButtonIsGreyedOutNotHiddenAfterTheTenthVideo) {
    // Nine videos are one short of the limit, so the button starts enabled. Storing 10 and raising
    // the rewarded event then takes it over the edge.
    CUtils::SetRewardCapping(VideoRewardType::SPIN, 9);
    auto* b = Make(VideoRewardType::SPIN);
    auto* button = b->content->GetComponent<eng::Button>();
    EXPECT_TRUE(button->interactable);
    EXPECT_EQ(b->content->GetComponent<eng::Image>()->sprite, "btn_spin_on");
    CUtils::SetRewardCapping(VideoRewardType::SPIN, 10);
    AdsController::RewardedVideoAdsRewardedUser.Raise();
    EXPECT_TRUE(Shown(b));
    EXPECT_FALSE(button->interactable);
    EXPECT_EQ(b->content->GetComponent<eng::Image>()->sprite, "btn_spin_off");
}

TEST_F(RewardedButtons, ShopTapInsideThePaceToastsTheTimeLeftAndRequestsNothing) {
    StartAds();
    RemoteValuesSeam::rewardShopPace = 300;
    // The last video is placed 10 s in the past; with a pace of 300 s that leaves 290 s, shown as
    // 04:50.
    CUtils::SetActionTime("show_reward7", CUtils::GetCurrentTime() - 10);
    auto* b = Make(VideoRewardType::WATCH_VIDEO);
    b->OnClick();
    // 290 s left, give or take the wall clock's progress during the test.
    EXPECT_TRUE(LastToast() == "More videos available in 04:50" || LastToast() == "More videos available in 04:49")
        << LastToast();
    // A second is left for any request to reach the screen, so the missing placeholder means that
    // none was made.
    Seconds(1);
    EXPECT_EQ(net->Placeholder(), nullptr);
    EXPECT_TRUE(Shown(b));
}

TEST_F(RewardedButtons, TapWithoutNetworkToastsAndRequestsNothing) {
    StartAds();
    // The network is cut only after the ads have started, so the tap itself has to notice the
    // missing connection.
    eng::WebConfig::SetReachable(false);
    Make(VideoRewardType::DAILY_REWARD)->OnClick();
    EXPECT_EQ(LastToast(), "Check your internet connection");
    Seconds(1);
    EXPECT_EQ(net->Placeholder(), nullptr);
}

TEST_F(RewardedButtons, TapRecordsTheRewardAndAsksForTheTypesPlacement) {
    StartAds();
    int resets = 0;
    AdsController::OnResetCallBackReward = [&] { ++resets; };
    // A leftover value from an earlier reward is planted here; the tap must empty it, or it could
    // be paid out with the new one.
    config->videoRewardValue = {{"coin", 5}};
    auto* b = Make(VideoRewardType::COME_BACK);
    // Raising the click on the node's own button, instead of calling OnClick, also proves that the
    // component has subscribed to it.
    b->node()->GetComponent<eng::Button>()->onClick.Raise();
    // The static hook captures the local counter by reference, so it must be dropped before this
    // function returns.
    AdsController::OnResetCallBackReward = nullptr;
    EXPECT_EQ(resets, 1);
    EXPECT_EQ(config->videoRewardType, VideoRewardType::COME_BACK);
    EXPECT_TRUE(config->videoRewardValue.empty());
    EXPECT_FALSE(Shown(b));  // hidden once asked
    Seconds(0.5f);
    EXPECT_EQ(CPlayerPrefs::GetString("AdPlacement", ""), "rw_comeback");
}

// The second argument asks for the five-second mode. END_LEVEL and SPIN then use an is_rw_ name,
// WATCH_VIDEO_X2 keeps rw_daily because it has no such form, and CELL_HINT_REWARD gives is_rw_cell
// even without the mode.
TEST(RewardedPlacements, FiveSecondModeOnlyWhereTheTypeHasIt) {
    EXPECT_EQ(RewardedButton::PlacementOf(VideoRewardType::END_LEVEL, true), "is_rw_endlevel");
    EXPECT_EQ(RewardedButton::PlacementOf(VideoRewardType::END_LEVEL, false), "rw_endlevel");
    EXPECT_EQ(RewardedButton::PlacementOf(VideoRewardType::SPIN, true), "is_rw_spin");
    EXPECT_EQ(RewardedButton::PlacementOf(VideoRewardType::WATCH_VIDEO_X2, true), "rw_daily");
    EXPECT_EQ(RewardedButton::PlacementOf(VideoRewardType::CELL_HINT_REWARD, false), "is_rw_cell");
    EXPECT_EQ(RewardedButton::PlacementOf(VideoRewardType::DOUBLE_REWARD_STREAK, false), "rw_multi_win_streak");
}

}  // namespace
