/*
 * Matches a device against crash records, converts the remote list to and from JSON, and classes
 * the screen as phone or tablet. FromJson tolerates partial data: missing fields take defaults,
 * and devices that are not objects are dropped. The size functions read the shared
 * DeviceInfo::Current(), so its screen values must be filled in first.
 */
#include "shell/DeviceCrash.h"

#include <algorithm>
#include <cctype>
#include <cmath>

#include "engine/Json.h"
#include "shell/DeviceInfo.h"

namespace {
std::string TrimLower(const std::string& s) {
    size_t b = s.find_first_not_of(" \t\r\n"), e = s.find_last_not_of(" \t\r\n");
    // Blank text has no first character to keep; substr(npos) would throw.
    std::string out = b == std::string::npos ? "" : s.substr(b, e - b + 1);
    // Taking unsigned char matters: std::tolower is undefined for negative values.
    std::transform(out.begin(), out.end(), out.begin(), [](unsigned char c) { return char(std::tolower(c)); });
    return out;
}

std::vector<std::string> Texts(const eng::Json& j, const char* key) {
    std::vector<std::string> out;
    auto it = j.find(key);
    if (it != j.end() && it->is_array())
        for (auto& v : *it)
            if (v.is_string()) out.push_back(v.get<std::string>());
    return out;
}
}  // namespace

bool DeviceCrash::Compare(const std::string& model, int api, int mem) const {
    return Compare(model, api) && memory == mem;
}

bool DeviceCrash::Compare(const std::string& model, int api) const {
    // The record's model may be a fragment: "sm-a10" matches " SM-A105F ", but the API level must
    // be equal.
    return TrimLower(model).find(TrimLower(deviceModel)) != std::string::npos && apiLv == api;
}

std::string DeviceCrash::ToString() const {
    return "deviceModel=" + deviceModel + " apiLv=" + std::to_string(apiLv) + " memory=" + std::to_string(memory);
}

std::string DeviceCrashConfig::ToJson() const {
    eng::Json list = eng::Json::array();
    for (auto& d : devices) list.push_back({{"deviceModel", d.deviceModel}, {"apiLv", d.apiLv}, {"memory", d.memory}});
    eng::Json j = {{"enable", enable}, {"devices", list}, {"userBlockAds", userBlockAds}, {"userBlockAll", userBlockAll}};
    return eng::JsonDump(j);
}

std::optional<DeviceCrashConfig> DeviceCrashConfig::FromJson(const std::string& text) {
    auto j = eng::JsonParse(text, "DataRemoteDeviceCrash");
    if (!j || !j->is_object()) return std::nullopt;
    DeviceCrashConfig c;
    c.enable = eng::JsonGet(*j, "enable", false);
    auto it = j->find("devices");
    if (it != j->end() && it->is_array())
        for (auto& d : *it)
            if (d.is_object())
                c.devices.emplace_back(eng::JsonGet(d, "deviceModel", ""), eng::JsonGet(d, "apiLv", 0),
                                       eng::JsonGet(d, "memory", 0));
    c.userBlockAds = Texts(*j, "userBlockAds");
    c.userBlockAll = Texts(*j, "userBlockAll");
    return c;
}

DeviceInfo& DeviceInfo::Current() {
    static DeviceInfo info;
    return info;
}

void DeviceInfo::ResetForTests() { Current() = DeviceInfo{}; }

namespace DeviceTypeChecker {
float DeviceDiagonalSizeInInches() {
    const DeviceInfo& d = DeviceInfo::Current();
    // A zero size makes GetDeviceType answer PHONE.
    if (d.dpi <= 0) return 0;
    float w = d.screenWidth / d.dpi, h = d.screenHeight / d.dpi;
    return std::sqrt(w * w + h * h);
}

DeviceType GetDeviceType() {
    const DeviceInfo& d = DeviceInfo::Current();
    int longer = std::max(d.screenWidth, d.screenHeight), shorter = std::min(d.screenWidth, d.screenHeight);
    // Whole-number division suffices for this test: 2400x1080 gives 2, a phone at any size. The
    // defaults, 1280x720 at 160 dpi, give 1 and about 9.2 inches, so TABLET.
    bool tall = shorter > 0 && longer / shorter >= 2;
    return DeviceDiagonalSizeInInches() <= 6.5f || tall ? DeviceType::PHONE : DeviceType::TABLET;
}
}  // namespace DeviceTypeChecker
