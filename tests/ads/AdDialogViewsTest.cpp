/*
 * Checks that the registered ad dialog templates come up with their labels and buttons wired. One
 * test goes through the dialog manager, which needs the templates registered and its slots
 * assigned before ShowDialog; the other instantiates a template by its path, without the manager.
 */
#include "tests/ads/AdsFixture.h"

#include "engine/Engine.h"
#include "engine/ui/Text.h"
#include "online/AdDialogViews.h"
#include "online/BonusGiftDialog.h"
#include "online/FirstShowInterDialog.h"
#include "online/OutOfVideoDialog.h"
#include "online/RewardedVideoDialog.h"
#include "online/WatchDialog.h"

namespace {

using AdDialogTemplates = AdsFixture;

TEST_F(AdDialogTemplates, ManagerOpensEachAdDialogFromItsSlot) {
    AdDialogViews::RegisterTemplates();
    auto* dc = DialogController::instance;
    AdDialogViews::AssignSlots(*dc);
    dc->ShowDialog(DialogType::watchVideoDialog);
    // The dialog is read only after two frames, so that it has been created and has filled its
    // texts.
    Frames(2);
    auto* watch = dc->GetCurrentAs<WatchDialog>();
    ASSERT_NE(watch, nullptr);
    EXPECT_EQ(watch->title->text, "VIDEO REWARD");
    EXPECT_EQ(watch->message->text, "Watch a video to get 25 coins");
    EXPECT_TRUE(watch->videoButton->activeSelf());

    // Set before the dialog opens, because its amount belongs to the kind of video just watched:
    // 25 coins for WATCH_VIDEO.
    config->videoRewardType = VideoRewardType::WATCH_VIDEO;
    dc->ShowDialog(DialogType::RewardedVideo);
    Frames(2);
    auto* claim = dc->GetCurrentAs<RewardedVideoDialog>();
    ASSERT_NE(claim, nullptr);
    EXPECT_EQ(claim->goldText->text, "25");

    dc->ShowDialog(DialogType::GiftBonus);
    Frames(2);
    EXPECT_NE(dc->GetCurrentAs<BonusGiftDialog>(), nullptr);

    dc->ShowDialog(DialogType::FirstShowInter);
    Frames(2);
    EXPECT_NE(dc->GetCurrentAs<FirstShowInterDialog>(), nullptr);
}

TEST_F(AdDialogTemplates, InGameOfferTemplateOffersTheBonusVideo) {
    AdDialogViews::RegisterTemplates();
    eng::Node* n = eng::Templates::Instantiate("Dialog/OutOfVideoDialog", nullptr);
    ASSERT_NE(n, nullptr);
    Frames(2);
    auto* d = n->GetComponent<OutOfVideoDialog>();
    EXPECT_EQ(d->title->text, "VIDEO REWARD");
    // With a video on offer only the video button is wanted; the got-it button belongs to the
    // state without one.
    EXPECT_FALSE(d->gotItButton->activeSelf());
}

}  // namespace
