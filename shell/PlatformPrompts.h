// The thin components through which the game talks to the phone's store and system: the in-app
// review flow, the newer-version check, the tracking-consent prompt (the tracking settings'
// switch on this platform) and the installed-partner-app check. The store services sit behind
// `StorePlatform`; with nothing wired, review requests fail (so the store page opens), update
// queries fail, and an app counts as installed when the platform's check finds it.
#pragma once
#include <functional>
#include <optional>
#include <string>
#include <vector>

#include "engine/Node.h"
#include "platform/tracking/TrackingConsent.h"

namespace StorePlatform {
// The store's in-app review service: the request answers (ok, error code name); the launch
// answers when the flow is over.
inline std::function<void(std::function<void(bool, const std::string&)>)> requestReviewFlow;
inline std::function<void(std::function<void()>)> launchReviewFlow;

struct AppUpdateInfo {
    bool updateAvailable = false;
    std::optional<int> clientVersionStalenessDays;
    std::string ToString() const;
};
// The store's update service: (ok, error code name, information).
inline std::function<void(std::function<void(bool, const std::string&, std::optional<AppUpdateInfo>)>)>
    requestAppUpdateInfo;
// The package manager's installed packages; unset: the platform's own check.
inline std::function<std::vector<std::string>()> installedPackages;

void Reset();
}  // namespace StorePlatform

namespace GameVersion {
inline constexpr const char* ANDROID = "1.0.0";
inline constexpr const char* IOS = "1.0";
inline constexpr const char* WP = "1.0.0.0";
}  // namespace GameVersion

// Starts the store's in-app review; a failed request sends the player to the store page.
class RateRequestAPI : public eng::Component {
public:
    static inline RateRequestAPI* Instance = nullptr;
    void ShowRequestReviewAndroid();
    bool flowRunning() const { return flowRunning_; }
    std::string TypeName() const override { return "RateRequestAPI"; }

protected:
    void Awake() override;
    void OnDestroy() override;

private:
    bool flowRunning_ = false;
};

// Asks the store once, at start, whether a newer version is out; 8 days stale or more shows the
// update dialog.
class UpdateManager : public eng::Component {
public:
    void CheckForUpdate();
    std::string TypeName() const override { return "UpdateManager"; }

protected:
    void Start() override { CheckForUpdate(); }
};

namespace iOSReviewRequest {
inline void Request() {}  // nothing on this platform
}

// The tracking-consent prompt. On this platform the system never asks: the permission is
// the one the player gives in the tracking settings (the platform's stand-in).
class RequestATTracking : public eng::Component {
public:
    static inline RequestATTracking* Instance = nullptr;
    void ShowATT(std::function<void(bool)> callBack) { (void)callBack; }
    void OpenSettingsIOS() { plat::TrackingConsent::OpenSettings(); }
    bool IsAllowed() const { return plat::TrackingConsent::Allowed(); }
    bool IsAvailableIOS14() const { return false; }
    bool CheckShowATTIntro() const { return false; }
    bool CheckShowATTToOpenSetting() const { return false; }
    std::string GetStatus() const { return "Not support"; }
    std::string TypeName() const override { return "RequestATTracking"; }

protected:
    void Awake() override {
        if (!Instance) Instance = this;
    }
    void OnDestroy() override {
        if (Instance == this) Instance = nullptr;
    }
};

// Whether partner apps are installed, by exact package name.
namespace DetectAppInstall {
bool CheckPackageAppIsPresent(const std::string& package);
inline bool HasInstall(const std::string& bundleId) { return CheckPackageAppIsPresent(bundleId); }
bool HasInstallQAB();
bool HasInstallQEJ();
bool HasInstallQAY();
bool HasInstallQOB();
bool HasInstallQIR();
bool HasInstallQVE();
bool HasInstallQUN();
bool HasInstallQLO();
bool HasInstallQEK();
bool HasInstallQYA();
bool HasInstallQNU();
}  // namespace DetectAppInstall
