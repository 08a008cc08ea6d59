// Records of crash-prone devices: one device, and the remote list with the per-user blocks.
#pragma once
#include <optional>
#include <string>
#include <vector>

struct DeviceCrash {
    std::string deviceModel;
    int apiLv = 0;
    int memory = 0;  // MiB

    DeviceCrash() = default;
    DeviceCrash(std::string model, int api, int mem) : deviceModel(std::move(model)), apiLv(api), memory(mem) {}
    // The given model (trimmed, lower case) contains this record's model, and the numbers match.
    bool Compare(const std::string& model, int api, int mem) const;
    bool Compare(const std::string& model, int api) const;
    std::string ToString() const;
};

struct DeviceCrashConfig {
    bool enable = false;
    std::vector<DeviceCrash> devices;
    std::vector<std::string> userBlockAds;
    std::vector<std::string> userBlockAll;

    std::string ToJson() const;
    // Nothing when the text is not a JSON object.
    static std::optional<DeviceCrashConfig> FromJson(const std::string& text);
};
