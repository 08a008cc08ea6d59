#include "shell/ApplicationExitInfo.h"

#include "foundation/MyLog.h"

namespace {
constexpr int kFirstSupportedApi = 30;
}

eng::DateTime ApplicationExitInfo::ExitInfo::GetTime() const {
    return eng::DateTime::FromUnixSeconds(double(TimeStamp) / 1000.0).ToLocal();
}

std::string ApplicationExitInfo::ExitInfo::ToString() const {
    return "Reason: " + std::to_string(Reason) + ", TimeStamp: " + GetTime().ToString() + ", Description: " + Description;
}

bool ApplicationExitInfo::IsSupported() {
    std::optional<int> api = sdkInt ? sdkInt() : std::nullopt;
    return api && *api >= kFirstSupportedApi;
}

std::vector<ApplicationExitInfo::ExitInfo> ApplicationExitInfo::GetExitReasons(int maxNum, bool* bridgeFailed) {
    if (bridgeFailed) *bridgeFailed = false;
    if (!IsSupported()) return {ExitInfo{-1, -1, "Not support Android < 11"}};
    std::optional<std::vector<ExitInfo>> records =
        historicalExitReasons ? historicalExitReasons(maxNum) : std::optional<std::vector<ExitInfo>>(std::vector<ExitInfo>{});
    if (!records) {
        MyLog::LogError("[ExitInfo] the system's exit records cannot be read");
        if (bridgeFailed) *bridgeFailed = true;
        return {};
    }
    if (maxNum >= 0 && int(records->size()) > maxNum) records->resize(size_t(maxNum));
    return *records;
}
