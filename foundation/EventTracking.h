// The milestone record kept under "event_tracking": every field a text, written in this field
// order, with fields never filled written as JSON nulls.
#pragma once
#include <array>
#include <optional>
#include <string>

struct EventTracking {
    using Field = std::optional<std::string>;

    Field userId, currentVersion, versionInstall, installTime, afMediaSource, afCampaign, levelMax, geo, interCount,
        rewardCount, iapRev, Reach_lv15_D0, Reach_lv21_D0, Reach_lv25_D0, Reach_lv35_D0, Reach_lv45_D0, Reach_lv75,
        Reach_lv100, Reach_lv150, SStime10m, Rw_count_3_D0, Rw_count_5_D0, Collect_Daily_Rw_1st,
        Open_Spindialog_2times_2days, ClickBuy_Cancel;

    // Field names in stored order, with their members.
    static const std::array<std::pair<const char*, Field EventTracking::*>, 25>& Fields();

    std::string ToJson() const;
    // Null when the text is not a JSON object. Missing or null fields read as null.
    static std::optional<EventTracking> FromJson(const std::string& text);
};
