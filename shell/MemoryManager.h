// The device's memory tier, the crash-prone flag with its remote list and user blocks, and the
// low-memory warning (one handling per minute).
#pragma once
#include <optional>
#include <string>

#include "engine/Event.h"
#include "engine/Node.h"
#include "shell/DeviceCrash.h"

class MemoryManager : public eng::Component {
public:
    static inline MemoryManager* Instance = nullptr;
    static constexpr int TIME_OUT = 60;
    static constexpr unsigned kMegabyte = 1048576;

    // The engine's low-memory warning (raised by the platform layer or a test).
    static inline eng::Event<> lowMemory;

    std::string TypeName() const override { return "MemoryManager"; }

    void Init();
    bool IsDeviceCrash();
    bool IsDeviceCrashIgnoreRemote();
    bool ActiveRemoteDeviceCrash();
    bool IsUserBlockAll(const std::string& userId);
    void FetchDeviceCrash();
    void ChecklSendEventIsDeviceCrash();
    bool IsDeviceLevelLow();
    bool IsDeviceLevelMedium();
    int GetTotalMemory() const;
    int GetAvailMemory() const;
    static int GetAPILevel();
    bool IsTablet() const;
    void LowMemMory() { ExcuteLowMem(true); }
    void ExcuteLowMem(bool triggerByApplication);
    void ResetLowMem();
    void LogTestMemory() const;

    bool OnLowMemory() const { return _onLowMemory; }
    void OnLowMemory(bool v) { _onLowMemory = v; }
    bool IsDeviceCash() const { return _isDeviceCash; }
    const DeviceCrashConfig& CurrentConfig() const { return _deviceCrashConfig; }

    // Asks the engine to free assets nothing references; unset: nothing to free.
    static inline std::function<void()> unloadUnusedAssets;
    // The level shown to analytics is the current index alone while the end-of-level dialog is up.
    static inline std::function<bool()> endOfLevelDialogOpen;

protected:
    void Awake() override { Instance = this; }
    void OnDestroy() override;

private:
    DeviceCrash ThisDevice() const;
    void ReadCachedConfig();

    bool _onLowMemory = false;
    bool _isDeviceCash = false;
    std::optional<DeviceCrash> _deviceMine;
    DeviceCrashConfig _deviceCrashConfig;
    std::optional<bool> _isDeviceLevelLow, _isDeviceLevelMedium;
    int lowMemoryToken = 0;
};
