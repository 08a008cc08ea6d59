// The sale-banner record the background downloader fetches.
#pragma once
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

