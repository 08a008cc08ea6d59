/*
 * Carries the game's requests to the store and handles the answers: in-app review, update check
 * and installed-app lookup. Each request goes through a replaceable hook in StorePlatform, and an
 * unset hook leads into a fallback, for review and update the same handler a real failure would
 * reach. Answers may come later, so the handlers hold a weak lifetime token and drop out when
 * their component has gone.
 */
#include "shell/PlatformPrompts.h"

#include "foundation/MyLog.h"
#include "platform/apps/InstalledApps.h"
#include "shell/DialogControllerNew.h"
#include "shell/ExternalLinks.h"

namespace {
constexpr int kStaleDaysForDialog = 8;
}

// Returns every hook to unset, which brings the fallbacks back. A hook added to the namespace
// needs its line here too.
void StorePlatform::Reset() {
    requestReviewFlow = nullptr;
    launchReviewFlow = nullptr;
    requestAppUpdateInfo = nullptr;
    installedPackages = nullptr;
}

std::string StorePlatform::AppUpdateInfo::ToString() const {
    return std::string("available=") + (updateAvailable ? "true" : "false") + " staleness=" +
           (clientVersionStalenessDays ? std::to_string(*clientVersionStalenessDays) : "null");
}

// The first component keeps the slot; a later one leaves it alone, and OnDestroy clears it only
// for its owner.
void RateRequestAPI::Awake() {
    if (!Instance) Instance = this;
}

void RateRequestAPI::OnDestroy() {
    if (Instance == this) Instance = nullptr;
}

void RateRequestAPI::ShowRequestReviewAndroid() {
    MyLog::Log("RequestReviews click");
    std::weak_ptr<const void> alive = lifetime();
    auto onRequest = [this, alive](bool ok, const std::string& error) {
        if (alive.expired()) return;
        if (!ok) {
            // A failed request still gets the player somewhere to leave a rating. A missing review
            // service ends up here as well, through the direct call at the bottom.
            ExternalLinks::Open(ExternalLinks::StorePage());
            MyLog::LogError("Show Rate API FALSE : " + error);
            return;
        }
        // Raised before the launch, because the service may call done immediately; raised
        // afterwards, it would then stay true.
        flowRunning_ = true;
        auto done = [this, alive] {
            if (!alive.expired()) flowRunning_ = false;
        };
        if (StorePlatform::launchReviewFlow) StorePlatform::launchReviewFlow(done);
        else done();
    };
    if (StorePlatform::requestReviewFlow) StorePlatform::requestReviewFlow(onRequest);
    else onRequest(false, "PlayStoreNotFound");
}

// The dialog needs an available update with a known age of at least 8 days: 7 days or an unknown
// age only leaves a log line.
void UpdateManager::CheckForUpdate() {
    MyLog::Log("AND APP UPDATE: Getting App Update Info");
    std::weak_ptr<const void> alive = lifetime();
    auto onInfo = [alive](bool ok, const std::string& error, std::optional<StorePlatform::AppUpdateInfo> info) {
        if (alive.expired()) return;
        if (!ok) {
            MyLog::LogError("AND APP UPDATE: Update Manager Error: " + error);
            return;
        }
        if (!info) return;
        MyLog::Log("AND APP UPDATE: App Update Info: " + info->ToString());
        if (!info->updateAvailable) return;
        if (!info->clientVersionStalenessDays) {
            MyLog::Log("AND APP UPDATE: App Update Info: appUpdateInfo.ClientVersionStalenessDays=null");
            return;
        }
        int days = *info->clientVersionStalenessDays;
        MyLog::Log("AND APP UPDATE: App Update Info: appUpdateInfo.ClientVersionStalenessDays: " + std::to_string(days));
        if (days >= kStaleDaysForDialog && DialogControllerNew::instance) DialogControllerNew::instance->ShowDialogUpdateGame();
    };
    if (StorePlatform::requestAppUpdateInfo) StorePlatform::requestAppUpdateInfo(onInfo);
    else onInfo(false, "API_NOT_AVAILABLE", std::nullopt);
}

// A set hook replaces the platform's check completely, so an empty list means nothing is
// installed. Names are compared whole and by case; a shared beginning is not a match.
bool DetectAppInstall::CheckPackageAppIsPresent(const std::string& package) {
    if (!StorePlatform::installedPackages) return plat::InstalledApps::IsInstalled(package);
    for (const std::string& name : StorePlatform::installedPackages())
        if (name == package) return true;
    return false;
}

// Partner apps of the cross-promotion.
bool DetectAppInstall::HasInstallQAB() { return CheckPackageAppIsPresent("com.korvana.qab"); }
// Nothing is cached in these checks: with the hook set, each call fetches the whole package list
// again.
bool DetectAppInstall::HasInstallQEJ() { return CheckPackageAppIsPresent("com.korvana.qej"); }
bool DetectAppInstall::HasInstallQAY() { return CheckPackageAppIsPresent("com.korvana.qay"); }
bool DetectAppInstall::HasInstallQOB() { return CheckPackageAppIsPresent("com.korvana.qob"); }
bool DetectAppInstall::HasInstallQIR() { return CheckPackageAppIsPresent("com.korvana.qir"); }
bool DetectAppInstall::HasInstallQVE() { return CheckPackageAppIsPresent("com.korvana.qve"); }
bool DetectAppInstall::HasInstallQUN() { return CheckPackageAppIsPresent("com.korvana.qun"); }
bool DetectAppInstall::HasInstallQLO() { return CheckPackageAppIsPresent("com.korvana.qlo"); }
bool DetectAppInstall::HasInstallQEK() { return CheckPackageAppIsPresent("com.korvana.qek"); }
bool DetectAppInstall::HasInstallQYA() { return CheckPackageAppIsPresent("com.korvana.qya"); }
bool DetectAppInstall::HasInstallQNU() { return CheckPackageAppIsPresent("com.korvana.qnu"); }
