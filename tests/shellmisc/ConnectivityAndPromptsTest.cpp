/*
 * Reachability reports, haptic taps, platform prompts and installed-app detection are exercised in
 * small worlds reset for each fixture test. Prompt tests go through the real dialog controller: a
 * dialog is opened by type, time is stepped so that it can appear, and its buttons are pressed
 * directly. Closing takes time too, so a test steps the engine before it opens the next dialog.
 * The app detection test needs no engine and works on a temporary folder and environment
 * variables.
 */
#include <gtest/gtest.h>
#include <unistd.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>

#include "common/TestWorld.h"
#include "engine/Clock.h"
#include "engine/ui/Selectable.h"
#include "engine/ui/Text.h"
#include "engine/web/WebConfig.h"
#include "foundation/CPlayerPrefs.h"
#include "foundation/CUtilsPrefsEvents.h"
#include "foundation/ConfigController.h"
#include "foundation/CurrencyController.h"
#include "foundation/DialogController.h"
#include "foundation/DialogViews.h"
#include "shell/InternetConnectionManager.h"
#include "platform/apps/InstalledApps.h"
#include "shell/PlatformPromptDialogs.h"
#include "shell/PlatformPrompts.h"
#include "shell/iOSHapticFeedback.h"

namespace {

class ShellMiscTest : public ::testing::Test {
protected:
    void SetUp() override {
        testkit::ResetWorld();
        dir = testkit::FreshDataDir("wv_shellmisc");
        eng::WebConfig::Reset();
    }
    void TearDown() override {
        // The event is static and a test's handler refers to a local, so the subscribers are
        // dropped before another test can raise it.
        InternetConnectionManager::OnInternetConnectionChanged.Clear();
        eng::Engine::Reset();
        eng::PrefStore::ResetForTests();
        eng::WebConfig::Reset();
        std::error_code ec;
        std::filesystem::remove_all(dir, ec);
        eng::Log::SetEcho(true);
    }
    void Seconds(float s) { eng::Engine::Instance().StepSeconds(s); }
    std::filesystem::path dir;
};

TEST_F(ShellMiscTest, ReachabilityChangesAreReportedWithinTwoSeconds) {
    // Collects the reports in order, so a repeated or missing one shows up as well as a wrong
    // value.
    std::vector<bool> seen;
    InternetConnectionManager::OnInternetConnectionChanged.Subscribe([&seen](bool on) { seen.push_back(on); });
    eng::Node::Create("Watcher")->AddComponent<InternetConnectionManager>();
    Seconds(0.1f);
    EXPECT_EQ(seen, std::vector<bool>{true});  // online at start: reported once
    Seconds(3);
    EXPECT_EQ(seen.size(), 1u);  // no change, no report
    eng::WebConfig::SetReachable(false);
    // Slightly more than two seconds, so one full check interval is sure to have passed after the
    // change.
    Seconds(2.1f);
    EXPECT_EQ(seen, (std::vector<bool>{true, false}));
    eng::WebConfig::SetReachable(true);
    Seconds(2.1f);
    EXPECT_EQ(seen, (std::vector<bool>{true, false, true}));
}

TEST_F(ShellMiscTest, HapticTapsFollowTheStoredSwitch) {
    auto* h = iOSHapticFeedback::Instance();
    ASSERT_TRUE(h);
    EXPECT_TRUE(h->IsEnableHapticFeedBack());  // never written: on
    h->UseHaptic();
    EXPECT_EQ(h->taps, 1);
    h->SetEnabledHapticFeedback(false);
    // The fallback of -1 tells a stored "off" from a value that was never written.
    EXPECT_EQ(CPlayerPrefs::GetInt("hapticFeedback_enabled", -1), 0);
    h->UseHaptic();
    // The tap while switched off leaves the counter at 1.
    EXPECT_EQ(h->taps, 1);
    EXPECT_EQ(iOSHapticFeedback::Instance(), h);  // one for the whole run
    // A second component must not take over. A frame is stepped so that its start code has run
    // before the instance is compared.
    auto* second = eng::Node::Create("Another")->AddComponent<iOSHapticFeedback>();
    (void)second;
    eng::Engine::Instance().StepFrames(1);
    EXPECT_EQ(iOSHapticFeedback::Instance(), h);
}

// Adds the game state, the dialog layer and the prompt templates to the plain world.
class PromptsTest : public ShellMiscTest {
protected:
    void SetUp() override {
        ShellMiscTest::SetUp();
        eng::Node::Create("GameManager")->AddComponent<ConfigController>();
        // The layer comes before AssignSlots, which dereferences the controller instance. The
        // closing frame lets the new components start.
        DialogViews::EnsureDialogLayer();
        PlatformPromptViews::RegisterTemplates();
        PlatformPromptViews::AssignSlots(*DialogController::instance);
        eng::Engine::Instance().StepFrames(1);
    }
    // Shows a dialog, gives it half a second to appear and returns the current one as `T`. The
    // result is null if another kind of dialog is up, so callers assert it before use.
    template <class T>
    T* Open(DialogType type) {
        DialogController::instance->ShowDialog(type);
        Seconds(0.5f);
        return dynamic_cast<T*>(DialogController::instance->current.get());
    }
};

TEST_F(PromptsTest, TrackingPromptShowsTheRewardOnlyWhenDueAndPaysOnce) {
    auto* d = Open<AllowTrackingDialog>(DialogType::AllowTracking);
    ASSERT_TRUE(d);
    EXPECT_TRUE(d->mainBlock->activeSelf());
    EXPECT_FALSE(d->rewardBlock->activeSelf());
    EXPECT_EQ(d->numRewardText->text, "+100");
    // Allowing is remembered in the preferences, which is what the next line reads.
    d->allowButton->Press();
    EXPECT_TRUE(CUtils::GetToSettingATT());
    d->Close();
    // Lets the first dialog finish closing before the same type is opened again.
    Seconds(1);

    ConfigController::instance->HasRewardATT = true;
    d = Open<AllowTrackingDialog>(DialogType::AllowTracking);
    ASSERT_TRUE(d);
    EXPECT_TRUE(d->rewardBlock->activeSelf());
    // The balance is taken before two presses in a row. The first disables the button, so only one
    // reward of 100 arrives, and the balance is read after a second to give the payment time to
    // land.
    int before = CurrencyController::GetBalance();
    d->claimBtn->Press();
    d->claimBtn->Press();
    EXPECT_FALSE(d->claimBtn->interactable);
    Seconds(1);
    EXPECT_EQ(CurrencyController::GetBalance(), before + 100);
}

TEST_F(PromptsTest, NotificationAndFeedbackTexts) {
    auto* n = Open<NotificationDialog>(DialogType::Notification);
    ASSERT_TRUE(n);
    EXPECT_EQ(n->title->text, "NEVER MISS OUT!");
    EXPECT_FALSE(n->claimButton->node()->activeSelf());
    // Only the amount is searched for, so the rest of the wording may change freely.
    EXPECT_NE(n->message->text.find("100"), std::string::npos);
    n->Close();
    Seconds(1);
    auto* done = Open<FeedbackRateDoneDialog>(DialogType::FeedBackRateDoneDialog);
    ASSERT_TRUE(done);
    EXPECT_EQ(done->message->text, "Your feedback helps make Dadud of Marlix the best game possible!");
    done->Close();
    Seconds(1);
    auto* ask = Open<FeedbackRateDialog>(DialogType::FeedbackRateDialog);
    ASSERT_TRUE(ask);
    ask->ShowFeedBackRate();  // no feedback form in the scene: it just closes
    Seconds(1);
    EXPECT_FALSE(DialogController::instance->IsDialogShowing());
}

}  // namespace

TEST(InstalledApps, AnAppIsInstalledByItsDesktopEntryOrTheSetting) {
    // The process id keeps parallel runs out of each other's folder.
    auto dir = std::filesystem::temp_directory_path() / ("wv-apps-" + std::to_string(::getpid()));
    std::filesystem::create_directories(dir / "applications");
    // An entry named after the app id is what marks that app as installed; it has to lie in the
    // "applications" folder under the data home.
    std::ofstream(dir / "applications" / "com.korvana.qlo.desktop") << "[Desktop Entry]\n";
    const char* oldHome = std::getenv("XDG_DATA_HOME");
    // The old value is copied at once, because the pointer from getenv may no longer be valid
    // after setenv.
    std::string saved = oldHome ? oldHome : "";
    ::setenv("XDG_DATA_HOME", dir.c_str(), 1);
    ::setenv("WV_INSTALLED_APPS", " com.korvana.qun , other", 1);
    // Clears the override, so the answers come from the folder and the variable set above.
    StorePlatform::installedPackages = nullptr;
    // The first app is found by its desktop entry, the second by the list despite the spaces
    // around its name, and the third is in neither.
    EXPECT_TRUE(DetectAppInstall::HasInstallQLO());
    EXPECT_TRUE(DetectAppInstall::HasInstallQUN());
    EXPECT_FALSE(DetectAppInstall::HasInstallQAB());
    // Joined to the folder, this name would lead back to the entry that exists. It is refused
    // because of its form, not because the file is absent.
    EXPECT_FALSE(plat::InstalledApps::IsInstalled("../applications/com.korvana.qlo")) << "a name is no path";
    ::unsetenv("WV_INSTALLED_APPS");
    // A variable that was unset before is unset again rather than left empty, since programs may
    // treat the two differently.
    if (oldHome) ::setenv("XDG_DATA_HOME", saved.c_str(), 1);
    else ::unsetenv("XDG_DATA_HOME");
    std::error_code ec;
    std::filesystem::remove_all(dir, ec);
}
