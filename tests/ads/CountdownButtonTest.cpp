/*
 * Checks when the countdown reward button appears, how it counts down and when it stays away, by
 * advancing game time and reading the component's own fields. The tests start the ads first, then
 * build a button for a chosen highest level and let time pass up to and beyond a deadline.
 * Building the button also raises the static MainController::OnInitStart event, which is shared
 * state and is therefore cleared after every test.
 */
#include "tests/ads/AdsFixture.h"

#include "engine/ui/Selectable.h"
#include "foundation/Prefs.h"
#include "level/MainController.h"
#include "online/RewardedButtonCountdown.h"

namespace {

class CountdownButton : public AdsFixture {
protected:
    CountdownAdsRewardButton* Make(int levelMaxReached) {
        config->levelMaxReached = levelMaxReached;
        eng::Node* n = eng::Node::Create("CountdownAds");
        auto* b = n->AddComponent<CountdownAdsRewardButton>();
        b->button = eng::Handle<eng::Button>(n->AddComponent<eng::Button>());
        // One frame runs before the event is raised, so the new component has started up by the
        // time the level start is announced.
        Frames(1);
        MainController::OnInitStart.Raise();
        return b;
    }
    void TearDown() override {
        // The event is static, so handlers left by this test's button would otherwise still be
        // registered when the next test raises it.
        MainController::OnInitStart.Clear();
        AdsFixture::TearDown();
    }
};

TEST_F(CountdownButton, FirstTimeOnTheFourteenthLevelStartsAfterFiveSecondsWithTheGuide) {
    StartAds();
    auto* b = Make(13);
    EXPECT_TRUE(b->isGuide);
    EXPECT_TRUE(Prefs::IsShowGuideButtonWatchAds());
    // The two waits bracket the five-second delay: 4.8 s is just short of it, and 0.4 s more makes
    // 5.2 s.
    Seconds(4.8f);
    EXPECT_FALSE(b->isShowing);
    Seconds(0.4f);
    EXPECT_TRUE(b->isShowing);
}

TEST_F(CountdownButton, LaterLevelsStartAfterTenSecondsWithoutGuideAndLowLevelsNever) {
    StartAds();
    auto* later = Make(20);
    EXPECT_FALSE(later->isGuide);
    Seconds(9.8f);
    EXPECT_FALSE(later->isShowing);
    Seconds(0.4f);
    EXPECT_TRUE(later->isShowing);
    auto* low = Make(12);
    Seconds(20);
    EXPECT_FALSE(low->isShowing);
    EXPECT_FALSE(low->_registerEvent);
}

TEST_F(CountdownButton, PulsesNearTheEndAndComesBackFiveSecondsAfterHiding) {
    StartAds();
    auto* b = Make(20);
    // Ten seconds of delay plus the showing clip, with 0.2 s to spare, so the button is fully in
    // but the count has not yet lost a second.
    Seconds(10.2f + b->showingClip);
    EXPECT_EQ(b->timeLeft, CountdownAdsRewardButton::COUNTDOWN_SECONDS);
    EXPECT_TRUE(b->button->interactable);
    Seconds(10.05f);
    EXPECT_EQ(b->pulses, 1);  // at 35
    Seconds(35.f);
    EXPECT_EQ(b->timeLeft, 0);
    EXPECT_EQ(b->pulses, 9);  // 35, 25, 15, 5, 4, 3, 2, 1, 0
    EXPECT_FALSE(b->button->interactable);
    Seconds(5.1f);
    EXPECT_TRUE(b->isShowing);
}

TEST_F(CountdownButton, WaitsForAVideoWhenNoneIsLoaded) {
    net->settings.fill = {true, false, false};
    StartAds();
    auto* b = Make(20);
    Seconds(10.5f);
    EXPECT_TRUE(b->waitShowing);
    EXPECT_FALSE(b->isShowing);
    // The delay has already run out here, so the ready event alone must show the button, with no
    // further frame in between.
    AdsController::RewardedVideoAdsReady.Raise();
    EXPECT_TRUE(b->isShowing);
}

TEST_F(CountdownButton, LevelEndStopsEverything) {
    StartAds();
    auto* b = Make(20);
    b->EndGame();
    Seconds(20);
    EXPECT_FALSE(b->isShowing);
    EXPECT_FALSE(b->_registerEvent);
}

}  // namespace
