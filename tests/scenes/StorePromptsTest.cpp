// The star-rating dialog, the in-app review fallback, the update check and the installed-app
// check.
#include <gtest/gtest.h>

#include "engine/ui/Selectable.h"
#include "engine/ui/Text.h"
#include "foundation/CUtilsPrefs.h"
#include "scenes/ScenesFixture.h"
#include "shell/FeedbackForm.h"
#include "shell/RateDialog.h"

class StorePromptsTest : public ScenesTest {
protected:
    void SetUp() override {
        // The base goes first: it resets the web configuration and the store hooks, and would wipe
        // what is set below.
        ScenesTest::SetUp();
        MakeGameManager();
        rateApi = eng::Node::Create("RateRequestAPI")->AddComponent<RateRequestAPI>();
        eng::WebConfig::Set("store", "https://store.test");
        eng::WebConfig::SetReachable(true);
        StorePlatform::requestReviewFlow = [this](auto done) {
            ++reviewRequests;
            done(reviewOk, reviewOk ? "" : "PlayStoreNotFound");
        };
        StorePlatform::launchReviewFlow = [this](auto done) {
            ++reviewFlows;
            done();
        };
        eng::Node* fb = eng::Node::Create("Feedback");
        fb->tag = "Feedback";
        form = fb->AddComponent<FeedbackForm>();
    }
    // The view is registered and its path put in the Rate slot before ShowDialog, which finds the
    // dialog by type. Two frames pass before the dialog is handed out.
    RateDialog* OpenRate() {
        RateDialogView::Register();
        dc->baseDialogs[int(DialogType::Rate)] = RateDialogView::PATH;
        dc->ShowDialog(DialogType::Rate, DialogShow::REPLACE_CURRENT);
        eng::Engine::Instance().StepFrames(2);
        return dc->GetCurrentAs<RateDialog>();
    }
    RateRequestAPI* rateApi = nullptr;
    FeedbackForm* form = nullptr;
    bool reviewOk = true;
    int reviewRequests = 0, reviewFlows = 0;
};

TEST_F(StorePromptsTest, TheLastStarChosenCountsAndFiveStarsRunTheReviewFlow) {
    RateDialog* d = OpenRate();
    ASSERT_NE(d, nullptr);
    // -1 means no star chosen yet, and the rate button stays hidden until there is one.
    EXPECT_EQ(d->_idStar, -1);
    EXPECT_FALSE(d->rateButton->node()->activeSelf());
    EXPECT_EQ(d->message->text, "Spread the word by rating\nWords of Marlix");
    d->starButton[2]->Press();
    EXPECT_TRUE(d->rateButton->node()->activeSelf());
    EXPECT_TRUE(d->rateButton->interactable);
    // Stars are counted from zero: button 4 is the fifth star, and it replaces the earlier choice
    // of 2.
    d->starButton[4]->Press();
    EXPECT_EQ(d->_idStar, 4);
    d->Rate();
    EXPECT_EQ(reviewRequests, 1);
    EXPECT_EQ(reviewFlows, 1);
    EXPECT_TRUE(CUtils::IsGameRated());
    EXPECT_EQ(form->shown, 0);
}

TEST_F(StorePromptsTest, APlayerWhoRatedBeforeGetsTheStorePage) {
    CUtils::SetRateGame(true);
    RateDialog* d = OpenRate();
    d->StarClick(4);
    d->Rate();
    // The stored rated flag sends five stars directly to the store page, without a review request.
    EXPECT_EQ(reviewRequests, 0);
    EXPECT_EQ(ExternalLinks::lastOpened, "https://store.test/store/apps/details?id=com.korvana.quillfen");
}

TEST_F(StorePromptsTest, FourStarsOpenTheFeedbackFormWithTheCount) {
    RateDialog* d = OpenRate();
    // Index 3 is four stars. Anything stored for the form is the count, 3 + 1 = 4, and the game is
    // not marked as rated.
    d->StarClick(3);
    d->Rate();
    EXPECT_EQ(reviewRequests, 0);
    EXPECT_EQ(form->shown, 1);
    EXPECT_EQ(config->NumberStarRate, 4);
    EXPECT_TRUE(config->IsFeedBackByRate);
    EXPECT_TRUE(DialogControllerNew::instance->IsShowFeedBackRate);
    EXPECT_FALSE(CUtils::IsGameRated());
}

TEST_F(StorePromptsTest, WithoutAConnectionTheDialogStaysOpen) {
    eng::WebConfig::SetReachable(false);
    RateDialog* d = OpenRate();
    d->StarClick(4);
    d->Rate();
    EXPECT_EQ(reviewRequests, 0);
    // The same dialog object must still be current, not a new one opened in its place.
    EXPECT_EQ(dc->GetCurrentAs<RateDialog>(), d);
    EXPECT_TRUE(d->IsShowing());
}

TEST_F(StorePromptsTest, AFailedReviewRequestFallsBackToTheStorePage) {
    reviewOk = false;
    // Called without the dialog: the failed request must skip the launch step and open the store
    // page.
    rateApi->ShowRequestReviewAndroid();
    EXPECT_EQ(reviewFlows, 0);
    EXPECT_EQ(ExternalLinks::lastOpened, ExternalLinks::StorePage());
}

TEST_F(StorePromptsTest, OnlyAnUpdateEightDaysStaleOrMoreShowsTheDialog) {
    struct Case {
        bool ok;
        bool available;
        // No value means that the store did not say how old the update is, which counts as not
        // stale enough.
        std::optional<int> stale;
        bool dialog;
    } cases[] = {{true, true, 7, false}, {true, true, 8, true}, {true, true, std::nullopt, false},
                 {true, false, 30, false}, {false, true, 30, false}};
    for (auto c : cases) {
        // Each row needs a fresh world, or a dialog shown by an earlier row would still count. The
        // hook is set after SetUp, which clears it, and before UpdateManager exists, since that
        // component makes the request.
        SetUp();
        StorePlatform::requestAppUpdateInfo = [c](auto done) {
            done(c.ok, c.ok ? "" : "ERROR_API_NOT_AVAILABLE", StorePlatform::AppUpdateInfo{c.available, c.stale});
        };
        eng::Node::Create("UpdateManager")->AddComponent<UpdateManager>();
        eng::Engine::Instance().StepFrames(1);
        EXPECT_EQ(DialogControllerNew::instance->UpdateDialogShow(), c.dialog) << c.stale.value_or(-1);
        // The framework calls TearDown once more after the last row; the folder path is empty by
        // then, so removing it again does nothing.
        TearDown();
    }
}

TEST_F(StorePromptsTest, APartnerAppCountsAsInstalledOnlyOnAnExactName) {
    EXPECT_FALSE(DetectAppInstall::HasInstallQAB()) << "no package list";
    StorePlatform::installedPackages = [] { return std::vector<std::string>{}; };
    EXPECT_FALSE(DetectAppInstall::HasInstallQAB());
    StorePlatform::installedPackages = [] { return std::vector<std::string>{"com.korvana.qa", "com.korvana.qab"}; };
    // Both names are in the list and one is the beginning of the other, so each lookup has a near
    // match beside its own entry.
    EXPECT_TRUE(DetectAppInstall::HasInstallQAB());
    EXPECT_FALSE(DetectAppInstall::HasInstallQEJ());
    EXPECT_TRUE(DetectAppInstall::HasInstall("com.korvana.qa"));
}

TEST_F(StorePromptsTest, TrackingIsAllowedOnlyInTheTrackingSettings) {
    auto* att = RequestATTracking::Instance;
    ASSERT_NE(att, nullptr);
    bool called = false;
    att->ShowATT([&](bool) { called = true; });  // the system never asks here
    // The callback is not run at all, not even with a refusal, so a caller must not wait for it.
    EXPECT_FALSE(called);
    EXPECT_FALSE(att->IsAllowed());
    att->OpenSettingsIOS();
    EXPECT_TRUE(att->IsAllowed());
    EXPECT_TRUE(plat::TrackingConsent::Allowed()) << "kept in the data folder";
}
