// Why earlier runs of the app ended, as the system records it (crashes, kills for not
// responding, user exits). Read only; the system bridge is a hook, and without one (every
// platform but a recent Android) the answer is the single "not supported" record.
#pragma once
#include <cstdint>
#include <functional>
#include <optional>
#include <string>
#include <vector>

#include "engine/Clock.h"

class ApplicationExitInfo {
public:
    static constexpr int REASON_ANR = 6;  // killed for not responding

    struct ExitInfo {
        int Reason = -1;
        int64_t TimeStamp = -1;  // Unix milliseconds
        std::string Description;
        eng::DateTime GetTime() const;  // local time
        std::string ToString() const;
    };

    // The system bridge: the API level, and the package's historical exit records (at most n);
    // nothing when the bridge fails.
    static inline std::function<std::optional<int>()> sdkInt;
    static inline std::function<std::optional<std::vector<ExitInfo>>(int maxNum)> historicalExitReasons;

    static bool IsSupported();
    // At most maxNum records in the system's order. A failing bridge gives no records and sets
    // `bridgeFailed` (when given), with one log line.
    static std::vector<ExitInfo> GetExitReasons(int maxNum, bool* bridgeFailed = nullptr);

    static void ResetForTests() {
        sdkInt = nullptr;
        historicalExitReasons = nullptr;
    }
};
