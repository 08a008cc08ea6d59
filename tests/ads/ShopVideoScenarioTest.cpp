// The whole road of a shop video: the offer's button, the network's placeholder, the scene
// controller's settlement and the claim dialog that credits the coins.
#include "tests/ads/AdsFixture.h"

#include "engine/ui/Selectable.h"
#include "engine/ui/Text.h"
#include "foundation/BaseController.h"
#include "foundation/CUtilsPrefs.h"
#include "foundation/CurrencyController.h"
#include "online/AdDialogViews.h"
#include "online/RewardedButton.h"
#include "online/RewardedVideoDialog.h"
#include "online/WatchDialog.h"

namespace {

using ShopVideo = AdsFixture;

// Follows one video from tap to credited coins. Nothing is called directly between the tap and the
// claim, so the dialog, the ad network and the scene controller have to hand over to each other as
// time is stepped.
TEST_F(ShopVideo, WatchedVideoIsSettledClaimedAndCappedForTheDay) {
    // Templates and slots must be registered before ShowDialog, which needs them to build the
    // dialogs of this test.
    AdDialogViews::RegisterTemplates();
    auto* dc = DialogController::instance;
    AdDialogViews::AssignSlots(*dc);
    eng::Node* home = eng::Node::Create("HomeController");
    home->AddComponent<BaseController>()->sceneName = "Home";
    StartAds();
    int coins = CurrencyController::GetBalance();

    dc->ShowDialog(DialogType::watchVideoDialog);
    Frames(2);
    auto* watch = dc->GetCurrentAs<WatchDialog>();
    ASSERT_NE(watch, nullptr);
    watch->videoButton->GetComponent<eng::Button>()->onClick.Raise();
    Seconds(0.5f);
    ASSERT_NE(net->Placeholder(), nullptr);
    // The show's length plus half a second, so the video has closed and the settlement has opened
    // the claim dialog.
    Seconds(net->settings.showSeconds + 0.5f);
    EXPECT_EQ(net->Placeholder(), nullptr);
    // The video is counted towards the daily cap at settlement, before the player has claimed
    // anything.
    EXPECT_EQ(CUtils::GetRewardCapping(VideoRewardType::WATCH_VIDEO), 1);

    auto* claim = dc->GetCurrentAs<RewardedVideoDialog>();
    ASSERT_NE(claim, nullptr);
    EXPECT_EQ(claim->goldText->text, "25");
    claim->Claim();
    // The wait leaves time for the coins to be credited after the claim.
    Seconds(3.f);
    EXPECT_EQ(CurrencyController::GetBalance(), coins + 25);
}

}  // namespace
