// Local stand-in for the ads mediation service: banner, interstitial and rewarded formats named by
// ad unit, with the service's callbacks. The default network is simulated: it fills requests after
// a short load, shows a full-screen placeholder for a few seconds and then reports reward, close or
// failure. Callbacks are delivered from Tick, on the caller's (main) thread.
#pragma once
#include <functional>
#include <memory>
#include <string>
#include <vector>

namespace plat::ads {

enum class Format { Banner = 0, Interstitial = 1, Rewarded = 2 };

struct AdInfo {
    std::string networkName;
    std::string placement;
    std::string adUnitIdentifier;
    std::string format;  // "BANNER", "INTER", "REWARDED"
    double revenue = 0;
};

struct AdError {
    int code = 0;
    std::string message;
};

// Callbacks of one format; unset ones are skipped.
struct AdCallbacks {
    std::function<void(const AdInfo&)> loaded;
    std::function<void(const AdError&)> loadFailed;
    std::function<void(const AdInfo&)> displayed;
    std::function<void(const AdError&, const AdInfo&)> displayFailed;
    std::function<void(const AdInfo&)> clicked;
    std::function<void(const AdInfo&)> hidden;
    std::function<void(const AdInfo&)> revenuePaid;
    std::function<void(const AdInfo&)> rewardReceived;  // rewarded only
    std::function<void(const AdInfo&)> expanded;        // banner only
    std::function<void(const AdInfo&)> collapsed;       // banner only
};

class AdNetwork {
public:
    virtual ~AdNetwork() = default;

    virtual void SetSdkKey(const std::string& key) = 0;
    virtual void SetUserId(const std::string& userId) = 0;
    virtual void SetTestDeviceAdvertisingIds(const std::vector<std::string>& ids) = 0;
    virtual std::string DeviceAdvertisingId() const = 0;
    virtual void Initialize(std::function<void()> onStarted) = 0;
    virtual bool IsInitialized() const = 0;

    // Replaces the callbacks of a format (empty callbacks unsubscribe).
    virtual void SetCallbacks(Format format, AdCallbacks callbacks) = 0;

    // Banner: creating it makes the network load it; it sits at the bottom centre.
    virtual void CreateBanner(const std::string& adUnit) = 0;
    virtual void ShowBanner(const std::string& adUnit) = 0;
    virtual void HideBanner(const std::string& adUnit) = 0;
    virtual void DestroyBanner(const std::string& adUnit) = 0;

    // Interstitials and rewarded videos.
    virtual void Load(Format format, const std::string& adUnit) = 0;
    virtual bool IsReady(Format format, const std::string& adUnit) const = 0;
    virtual void Show(Format format, const std::string& adUnit, const std::string& placement) = 0;

    // Advances the network by real seconds and delivers the callbacks that are due.
    virtual void Tick(float seconds) = 0;
};

// The process-wide network (simulated unless one was installed).
AdNetwork& Network();
// Installs a network (null puts a fresh simulated one back).
void SetNetwork(std::shared_ptr<AdNetwork> network);

}  // namespace plat::ads
