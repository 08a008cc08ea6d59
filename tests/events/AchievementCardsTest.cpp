// The lifetime achievement cards: what each shows, and that a claim pays once.
#include "EventScreensFixture.h"
#include "engine/ui/Selectable.h"
#include "events/AchievementController.h"
#include "events/AchievementItem.h"
#include "foundation/CUtilsPrefsEvents.h"
#include "foundation/UiKit.h"
#include "shop/PromotionController.h"
#include "shell/PlatformPrompts.h"

namespace {

// Builds cards one at a time and checks which of the two buttons shows and what a claim changes in
// the saved values.
class AchievementCardsTest : public EventScreensTest {
protected:
    void TearDown() override {
        // This is a static hook, and the install test sets it to a lambda over its own local.
        // Clearing it keeps it from being called once that local is gone.
        StorePlatform::installedPackages = nullptr;
        EventScreensTest::TearDown();
    }
    // Makes a fresh card of type T with the buttons, tick and text it works on. These are set
    // before the first frame runs; the two frames at the end then let the card set itself up from
    // the saved values. Calling it again gives a new card that starts from the values as they are
    // by then.
    template <class T>
    T* Card() {
        eng::Node* row = eng::Node::Create("Row");
        eng::Node* n = eng::Node::Create("Card", row);
        auto* c = n->AddComponent<T>();
        c->doButton = eng::HandleOf(UiKit::MakeButton("Do", n, "GO", {100, 50}, {}, UiKit::Palette::Green));
        c->claimButton = eng::HandleOf(UiKit::MakeButton("Claim", n, "CLAIM", {100, 50}, {}, UiKit::Palette::Green));
        c->tick = eng::Node::Create("Tick", n)->handle();
        c->rewardText = eng::HandleOf(n->AddComponent<eng::Text>());
        Frames(2);
        return c;
    }
    // Also false when the handle is empty or its button has been destroyed, so it can be asked at
    // any point of a test.
    static bool Shown(const eng::Handle<eng::Button>& b) { return b && b->node()->activeSelf(); }
};

TEST_F(AchievementCardsTest, FeedbackCardFollowsTheFormAndPaysOnce) {
    auto* c = Card<ItemFeedback>();
    EXPECT_TRUE(Shown(c->doButton));
    EXPECT_FALSE(Shown(c->claimButton));
    EXPECT_EQ(c->rewardText->text, "150");
    Prefs::numOpenedFeedBackForm(1);
    c = Card<ItemFeedback>();
    EXPECT_TRUE(Shown(c->claimButton));
    int coins = CurrencyController::GetBalance();
    c->Claim();
    // The second call comes in the same frame, before any effect of the first has played out. The
    // balance must still go up by 150 once and not by 300.
    c->Claim();
    Seconds(0.5f);
    EXPECT_EQ(CurrencyController::GetBalance(), coins + 150);
    EXPECT_TRUE(c->tick->activeSelf());
    EXPECT_FALSE(Shown(c->claimButton));
    EXPECT_EQ(AchievementController::GetAchievementString(), "feedback");
}

TEST_F(AchievementCardsTest, PurchaseCardOpensTheShopUntilAPurchase) {
    auto* c = Card<ItemPurchaseAchievement>();
    c->OpenShop();
    Frames(2);
    EXPECT_TRUE(Showing(DialogType::Shop));
    EXPECT_EQ(analytics->SalePlacementIAP, "other");
    Prefs::NumPurchaseAchievement(1);
    c = Card<ItemPurchaseAchievement>();
    EXPECT_TRUE(Shown(c->claimButton));
    int coins = CurrencyController::GetBalance();
    c->Claim();
    Seconds(0.5f);
    EXPECT_EQ(CurrencyController::GetBalance(), coins + 300);
    EXPECT_EQ(QueuedCount("unlock_achievement"), 1u);
}

TEST_F(AchievementCardsTest, InstallCardRefreshesWhenTheInstalledFlagsDo) {
    bool installed = false;
    // The lambda reads installed through a reference, so flipping the flag later changes what the
    // next query returns.
    StorePlatform::installedPackages = [&] {
        return installed ? std::vector<std::string>{"com.korvana.qlo"} : std::vector<std::string>{};
    };
    auto* promotion = eng::Node::Create("Promotion")->AddComponent<PromotionController>();
    auto* c = Card<ItemPromotionAchievement>();
    c->gameID = GameID::QLO;
    // gameID is set only after Card has run its frames, so InitUI is called by hand to draw the
    // card for this game.
    c->InitUI();
    EXPECT_TRUE(Shown(c->doButton));
    installed = true;
    promotion->InitInstallApp();  // the flags refreshed, as when the game resumes
    // Nothing was called on the card itself; the refresh has to reach it from the controller.
    EXPECT_TRUE(Shown(c->claimButton));
    EXPECT_EQ(AchievementController::LifetimeClaimable(), 1);
    c->Claim();
    Seconds(0.5f);
    EXPECT_TRUE(CUtils::GetIsClaimAchievementInstallQLO());
    // The app is still installed, but the saved claim takes the card out of the count.
    EXPECT_EQ(AchievementController::LifetimeClaimable(), 0);
}

}  // namespace
