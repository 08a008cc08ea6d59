// The embedded ads network: loads fill after `loadSeconds` when the format's fill is on (else fail
// with "No Fill"), a show raises a full-screen placeholder for `showSeconds` and then reports the
// set outcome. Everything is settable so tests can script fill, display failure and rewards.
#pragma once
#include <array>
#include <memory>
#include <string>
#include <vector>

#include "platform/ads/AdNetwork.h"

#include "engine/Node.h"

namespace plat::ads {

// How a displayed rewarded video ends.
enum class RewardOutcome { Rewarded, ClosedEarly };

class SimulatedAdNetwork : public AdNetwork {
public:
    struct Settings {
        std::array<bool, 3> fill{true, true, true};          // by Format
        std::array<bool, 3> displayFails{false, false, false};
        RewardOutcome rewardOutcome = RewardOutcome::Rewarded;
        float startSeconds = 0.5f;
        float loadSeconds = 1.f;
        float showSeconds = 3.f;
        double revenue = 0.002;  // per impression, in dollars
        bool showPlaceholder = true;
    };
    Settings settings;

    SimulatedAdNetwork();
    ~SimulatedAdNetwork() override;

    void SetSdkKey(const std::string& key) override { sdkKey_ = key; }
    void SetUserId(const std::string& userId) override { userId_ = userId; }
    void SetTestDeviceAdvertisingIds(const std::vector<std::string>& ids) override { testDevices_ = ids; }
    std::string DeviceAdvertisingId() const override { return deviceId_; }
    void Initialize(std::function<void()> onStarted) override;
    bool IsInitialized() const override { return initialized_; }
    void SetCallbacks(Format format, AdCallbacks callbacks) override;

    void CreateBanner(const std::string& adUnit) override;
    void ShowBanner(const std::string& adUnit) override;
    void HideBanner(const std::string& adUnit) override;
    void DestroyBanner(const std::string& adUnit) override;

    void Load(Format format, const std::string& adUnit) override;
    bool IsReady(Format format, const std::string& adUnit) const override;
    void Show(Format format, const std::string& adUnit, const std::string& placement) override;
    void Tick(float seconds) override;

    // Ends the full-screen ad on screen now (the player's close button); a rewarded video closed
    // before its time pays nothing.
    void CloseShowing();
    bool IsShowing() const { return showing_ >= 0; }
    bool IsBannerVisible() const { return bannerVisible_; }
    bool BannerExists() const { return bannerExists_; }
    int LoadRequests(Format f) const { return loadRequests_[size_t(f)]; }
    int BannerCreations() const { return bannerCreations_; }
    const std::string& SdkKey() const { return sdkKey_; }
    const std::string& UserId() const { return userId_; }
    const std::vector<std::string>& TestDevices() const { return testDevices_; }
    eng::Node* Placeholder() const;

private:
    struct Pending {
        double due;
        std::function<void()> fn;
        int generation;  // per-format load generation, -1 for none
        Format format;
    };
    void At(float delay, std::function<void()> fn, Format f = Format::Banner, int generation = -1);
    AdInfo Info(Format f, const std::string& placement) const;
    void EndShow(bool early);

    std::string sdkKey_, userId_, deviceId_;
    std::vector<std::string> testDevices_;
    bool initialized_ = false, initializing_ = false;
    std::array<AdCallbacks, 3> callbacks_{};
    std::array<bool, 3> loaded_{false, false, false};
    std::array<bool, 3> loading_{false, false, false};
    std::array<std::string, 3> units_{};
    std::array<int, 3> generation_{0, 0, 0};
    std::array<int, 3> loadRequests_{0, 0, 0};
    bool bannerExists_ = false, bannerVisible_ = false;
    int bannerCreations_ = 0;
    int showing_ = -1;  // Format of the full-screen ad on screen
    std::string showingPlacement_;
    double showEnds_ = 0;
    double now_ = 0;
    std::vector<Pending> pending_;
    eng::Handle<eng::Node> view_;  // the placeholder on screen
};

// The process-wide network when it is the simulated one, else null.
SimulatedAdNetwork* Simulated();

}  // namespace plat::ads
