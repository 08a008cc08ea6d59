/*
 * Passes exit-record queries to a bridge function that the platform side installs, and formats the
 * records it returns.
 */
#include "shell/ApplicationExitInfo.h"

#include <utility>


namespace {
// A function-local static is built on first use, so SetBridge works even during static
// initialisation.
ApplicationExitInfo::Bridge& TheBridge() {
    static ApplicationExitInfo::Bridge b;
    return b;
}
}  // namespace

void ApplicationExitInfo::SetBridge(Bridge bridge) { TheBridge() = std::move(bridge); }

bool ApplicationExitInfo::IsSupported() { return static_cast<bool>(TheBridge()); }

std::optional<std::vector<ApplicationExitInfo::ExitInfo>> ApplicationExitInfo::GetExitReasons(int maxNum) {
    if (!IsSupported()) return std::vector<ExitInfo>{{-1, -1, "Not support Android < 11"}};
    auto records = TheBridge()(maxNum);
    // A bridge that returns too many records is cut to the first maxNum; a negative maxNum skips
    // the cut.
    if (records && maxNum >= 0 && int(records->size()) > maxNum) records->resize(size_t(maxNum));
    return records;
}

eng::DateTime ApplicationExitInfo::ExitInfo::GetTime() const {
    return eng::DateTime::FromUnixSeconds(double(TimeStamp) / 1000.0).ToLocal();
}

std::string ApplicationExitInfo::ExitInfo::ToString() const {
    return "Reason: " + std::to_string(Reason) + ", TimeStamp: " + GetTime().ToString() + ", Description: " + Description;
}
