// What the device tells about itself: model, operating-system text, memory and screen. The app
// fills it at start; tests set it. Desktop defaults: a modern API level, so a desktop never
// counts as an old phone by its system version alone.
#pragma once
#include <cstdint>
#include <optional>
#include <string>

struct DeviceInfo {
    std::string deviceModel = "Desktop";
    std::string operatingSystem = "Desktop API-34";
    int systemMemorySize = 8192;    // MiB
    int graphicsMemorySize = 1024;  // MiB
    int screenWidth = 720, screenHeight = 1280;
    float dpi = 160.f;
    // The system's memory information in bytes, when it can be obtained.
    std::optional<int64_t> totalMem, availMem;

    static DeviceInfo& Current();
    static void ResetForTests();
};

// Phone or tablet by screen size.
enum class DeviceType { TABLET = 0, PHONE = 1 };

namespace DeviceTypeChecker {
float DeviceDiagonalSizeInInches();
DeviceType GetDeviceType();
}  // namespace DeviceTypeChecker
