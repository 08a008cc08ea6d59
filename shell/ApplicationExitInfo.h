// Why earlier runs of the app ended, as the system records it. Only Android 11 and later keep
// such records; everywhere else the answer is the single "unsupported" record. The class reads
// and keeps no state.
#pragma once
#include <cstdint>
#include <functional>
#include <optional>
#include <string>
#include <vector>

#include "engine/Clock.h"

class ApplicationExitInfo {
public:
    struct ExitInfo {
        int Reason = -1;          // the system's reason code; 6 = killed for not responding
        int64_t TimeStamp = -1;   // Unix milliseconds
        std::string Description;  // may be empty

        // TimeStamp as the device's local time.
        eng::DateTime GetTime() const;
        std::string ToString() const;
    };
    static constexpr int REASON_ANR = 6;

    // The system side: the package's exit records, newest first, at most maxNum; nullopt when the
    // system call failed. Unset on platforms without such records.
    using Bridge = std::function<std::optional<std::vector<ExitInfo>>(int maxNum)>;
    static void SetBridge(Bridge bridge);

    static bool IsSupported();
    // The records in the order the system gives them; nullopt when the system call failed.
    static std::optional<std::vector<ExitInfo>> GetExitReasons(int maxNum);
};
