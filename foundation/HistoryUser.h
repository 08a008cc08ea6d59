// The play history kept under "HistoryUser": one entry per local day, oldest first.
#pragma once
#include <cstdint>
#include <optional>
#include <string>
#include <vector>

struct StatusDay {
    std::string dayActive;    // "MM/dd/yyyy"
    int64_t lastTimeAnr = 0;  // last counted abnormal exit of the day, 0 when none
    int status = 0;           // 0 no play; 1 played, plus one per counted abnormal exit
};

struct HistoryUser {
    std::vector<StatusDay> statusDays;

    std::string ToJson() const;
    // Null when the text is not a JSON object; missing fields read as their zero values.
    static std::optional<HistoryUser> FromJson(const std::string& text);
};
