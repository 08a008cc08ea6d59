// The ad reports of the analytics catalogue and the user-value counters the ads raise, as the ads
// code sends and keeps them (the analytics and user-value layers call into these).
#pragma once
#include <string>

#include "foundation/ConfigController.h"
#include "platform/ads/AdNetwork.h"

enum class AdsFormat;

namespace AdsAnalytics {
// "app_initiate_interstitial"; not sent on a crash-listed device or while the ANR rule holds.
void AppInitiateInterstitial(const std::string& placement, const std::string& availability);
// "ad_close" and "ad_show_fail".
void AdClose(const std::string& placement, const std::string& format, const std::string& source);
void AdShowFail(const std::string& placement, const std::string& format, int errorCode, const std::string& source);
// A paid impression: "bn_impression" or "ad_expose", the revenue totals, then "ad_impression".
void AdImpressionFromMax(const plat::ads::AdInfo& info, AdsFormat format);
// "tap_rewarded_video" for a tapped rewarded button of this type (nothing for types without a row).
void PushEventTapReward(VideoRewardType type);
void PromotionImpE404();
// The ANR rule: remote detection on and at least one recorded ANR.
bool ApplyDetectAnr();
}  // namespace AdsAnalytics

// Stored view, click and revenue totals of the user-value layer.
namespace UserAdsCounters {
int TotalInterView();
void AddTotalInterView();
int TotalInterClick();
void AddTotalInterClick();
int TotalClickAdsReward();
void AddTotalClickAdsReward();
double TotalRevAds();
void TotalRevAds(double value);
double TotalRevAds24H();
int TotalAOAView();
}  // namespace UserAdsCounters
