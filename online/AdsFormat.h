// The ad formats the ads layer shows and the analytics layer reports.
#pragma once

enum class AdsFormat { NONE = -1, BANNER = 0, INTERSTITIAL = 1, REWARDED_VIDEO = 2, AOA = 3 };
