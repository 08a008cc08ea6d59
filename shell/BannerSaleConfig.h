// The sale-banner record the background downloader fetches, and what the session keeper asks
// of that downloader until it lands: the loaded record and whether its images are in.
#pragma once
#include <functional>
#include <optional>
#include <string>

struct BannerSaleConfig {
    int id = 0;
    std::string timeStart;  // "y-M-d-H-m-s"
    std::string timeEnd;
    std::string typeEvent;
    std::string eventName;
    std::string option;  // index of the reward option, as text
    std::string color;
};

namespace AssetBundleSeam {
inline std::optional<BannerSaleConfig> bannerSaleConfig;
inline std::function<bool()> bannerSaleIsReady;
inline bool BannerSaleIsReady() { return bannerSaleIsReady && bannerSaleIsReady(); }
inline void Reset() {
    bannerSaleConfig.reset();
    bannerSaleIsReady = nullptr;
}
}  // namespace AssetBundleSeam
