// The only code that talks to the ads network: starts it unless the device is troubled, creates
// the banner and keeps one interstitial and one rewarded video loaded, retries failed loads after
// growing delays, carries out shows behind the loading overlay and turns the network's callbacks
// into the facade's events, the user-value counters and the impression reports.
#pragma once
#include <string>

#include "engine/Node.h"
#include "online/AdsController.h"
#include "platform/ads/AdNetwork.h"

class MaxAdsController : public eng::Component {
public:
    AdsController* _adsController = nullptr;
    bool _isBannerLoaded = false;
    float _bannerReloadTimeOut = 0;
    float _rewardReloadTimeout = 0;
    float _intertitialsReloadTimeOut = 0;
    bool _rewardBackup = false;
    plat::ads::AdInfo _adInfoBanner, _adInfoInter, _adInfoReward;
    std::string latestRewardedVideoError;
    std::string _placementNameInster;
    bool _initDone = false;
    bool _addBannerEvent = false;
    bool _isCallHideBanner = false;
    int _timeOutRewardBackUp = 7;
    std::string _curPlacementNameReward;
    bool _isReward5s = false;
    bool _interClick = false, _rewardClick = false, _hasOpenInter = false, _hasOpenReward = false;
    AdsFormat _adsFormat = AdsFormat::NONE;

    bool IsBannerLoaded() const { return _isBannerLoaded; }

    void Init(AdsController* adsController);
    void StartInitBanner();
    void StartInitIntertitials();
    void StartInitReward();
    bool IsInterstitialAdReady() const;
    bool IsVideoRewaredReady() const;
    bool IsOnLyVideoRewaredReady() const;
    void ShowIntertitial(const std::string& placementName, bool isReward5s,
                         const std::string& placementRewardBackupForInter);
    void ShowRewardBaseVideo(const std::string& placementName, bool isReward5s);
    bool ShowBanner(const std::string& placementName);
    void HideBanner();
    void RequestBaner();
    void ReloadBanner();
    void ReloadIntertitials();
    void RequestRewardedVideo();
    // The stored format of the show in progress, -1 when none or unknown.
    int GetCurrentAdFormat() const;

    // The network this adapter talks to (the process-wide one unless a test sets another).
    plat::ads::AdNetwork& Network() const;
    void SetNetwork(std::shared_ptr<plat::ads::AdNetwork> network) { network_ = std::move(network); }

    std::string TypeName() const override { return "MaxAdsController"; }

protected:
    void Update() override;

private:
    // True (with a log line) when the device must not get ads in this run.
    bool DeviceGuarded(const char* operation, bool crashGuard = true) const;
    void InitBanner();
    void DestroyBanner();
    void OnBeginCheckAds(AdsFormat adsFormat, const std::string& adPlacement);
    void EndShowBookkeeping();
    void ShowRewardedNow();

    // Network callbacks.
    void OnBannerLoaded(const plat::ads::AdInfo& info);
    void OnBannerLoadFailed(const plat::ads::AdError& error);
    void OnInterLoaded(const plat::ads::AdInfo& info);
    void OnInterLoadFailed(const plat::ads::AdError& error);
    void OnInterDisplayed(const plat::ads::AdInfo& info);
    void OnInterDisplayFailed(const plat::ads::AdError& error, const plat::ads::AdInfo& info);
    void OnInterClicked(const plat::ads::AdInfo& info);
    void OnInterHidden(const plat::ads::AdInfo& info);
    void OnRewardLoaded(const plat::ads::AdInfo& info);
    void OnRewardLoadFailed(const plat::ads::AdError& error);
    void OnRewardDisplayed(const plat::ads::AdInfo& info);
    void OnRewardDisplayFailed(const plat::ads::AdError& error, const plat::ads::AdInfo& info);
    void OnRewardClicked(const plat::ads::AdInfo& info);
    void OnRewardReceived(const plat::ads::AdInfo& info);
    void OnRewardHidden(const plat::ads::AdInfo& info);

    std::shared_ptr<plat::ads::AdNetwork> network_;
};
