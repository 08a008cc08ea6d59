// The third analytics facade (resource, ad, progression and business events). Its senders do
// nothing on this platform; callers keep handing them their records so a real facade needs
// no other change.
#pragma once
#include <string>

#include "engine/Node.h"
#include "foundation/ConfigController.h"
#include "foundation/CurrencyTypes.h"

// The senders are static and empty, so callers can use them without checking that an instance
// exists. The instance itself only takes part in the component life cycle: Awake claims the single
// slot and OnDestroy gives it back.
class GAController : public eng::Component {
public:
    // Null until the first Awake and again after that component is destroyed.
    static GAController* Instance() { return instance_; }
    std::string TypeName() const override { return "GAController"; }

    void Init() {}
    static void SendEventSpendResources(VirtualCurrencyNameType, int, const std::string&, bool = false) {}
    static void SendEventEarnResources(VirtualCurrencyNameType, int, VirtualCurrencyValueType, const std::string&) {}
    static void SendEventBannerAdClicked(const std::string&, const std::string&) {}
    static void SendEventBannerAdsLoaded(const std::string&, const std::string&) {}
    static void SendEventBannerAdsShow(const std::string&, const std::string&) {}
    static void SendEventInterstitialAdsClicked(const std::string&, const std::string&) {}
    static void SendEventInterstitialAdsShow(const std::string&, const std::string&) {}
    static void SendEventInterClose(const std::string&, const std::string&, long long) {}
    static void SendEventRewardedAdsClicked(const std::string&, const std::string&) {}
    static void SendEventRewardedAdsShow(const std::string&, const std::string&) {}
    static void SendEventRewardedReceived(const std::string&, const std::string&, long long) {}
    static void SendEventBannerAdsFailedShow(const std::string&, const std::string&) {}
    static void SendEventInterstitialAdsFailedShow(const std::string&, const std::string&) {}
    static void SendEventRewardedAdsFailedShow(const std::string&, const std::string&) {}
    static void SendEventInterstitialRequest(const std::string&) {}
    static void SendEventInterstitialLoaded(const std::string&) {}
    static void StartTimer(const std::string&) {}
    // StartTimer records nothing, so the elapsed time is 0 for every name, including one that was
    // never started.
    static long long StopTimer(const std::string&) { return 0; }
    static void SendEventProgressionStart(PlayMode, const std::string&, const std::string&) {}
    static void SendEventProgressionComplete(PlayMode, const std::string&, const std::string&) {}
    static void SendEventBusinessEvent(const std::string&, int, int, const std::string&, const std::string&) {}

protected:
    // The first component to wake keeps the slot. A later one destroys its whole node, so other
    // components placed on that node go with it.
    void Awake() override {
        if (instance_ && instance_ != this) {
            node()->Destroy();
            return;
        }
        instance_ = this;
    }
    void OnDestroy() override {
        // A rejected duplicate is destroyed too; without this test it would clear the pointer to
        // the surviving instance.
        if (instance_ == this) instance_ = nullptr;
    }

private:
    // Declared inline so that the header alone defines the storage, with no source file needed.
    static inline GAController* instance_ = nullptr;
};
