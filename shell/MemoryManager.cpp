/*
 * Decides whether a device counts as prone to crashes and reacts to low-memory signals. Init
 * subscribes to the signal and computes _isDeviceCash from local limits and the device list cached
 * in Prefs; FetchDeviceCrash replaces that list and reports the device, but leaves the flag as
 * Init set it. The two meet in ReadCachedConfig, through which IsDeviceCrash and IsUserBlockAll
 * reload the list from Prefs. ExcuteLowMem reports a shortage and then only logs further signals
 * until ResetLowMem runs.
 */
#include "shell/MemoryManager.h"

#include <algorithm>
#include <charconv>
#include <sstream>

#include "engine/Log.h"
#include "foundation/ConfigController.h"
#include "foundation/MyLog.h"
#include "foundation/Prefs.h"
#include "online/FirebaseAnalyticsController.h"
#include "online/GameAnalyticsController.h"
#include "online/RealtimeDBController.h"
#include "shell/DeviceInfo.h"
#include "shell/ShellAnalytics.h"

namespace {
bool Contains(const std::vector<std::string>& list, const std::string& id) {
    return std::find(list.begin(), list.end(), id) != list.end();
}
}  // namespace

void MemoryManager::OnDestroy() {
    CancelInvoke("ResetLowMem");
    if (lowMemoryToken) lowMemory.Unsubscribe(lowMemoryToken);
    // A second instance being destroyed must not clear the pointer to the live one.
    if (Instance == this) Instance = nullptr;
}

DeviceCrash MemoryManager::ThisDevice() const {
    const DeviceInfo& d = DeviceInfo::Current();
    return DeviceCrash(d.deviceModel, GetAPILevel(), d.systemMemorySize);
}

void MemoryManager::Init() {
    _isDeviceCash = false;
    // The token test keeps a repeated Init from subscribing twice.
    if (!lowMemoryToken) lowMemoryToken = lowMemory.Subscribe(lifetime(), [this] { LowMemMory(); });
    _isDeviceCash = IsDeviceCrash();
    MyLog::Log("[DeviceCrash] _isDeviceCash = " + std::string(_isDeviceCash ? "True" : "False") +
               " Deviceinfor: " + (_deviceMine ? _deviceMine->ToString() : ""));
}

// Takes the first word containing "API-" and reads the rest of it as a whole number: "Android OS
// 13 / API-33 (X)" gives 33, while "API-33x" gives 0. The result is also 0 when there is no such
// word, and 0 falls under the limit of 28 in IsDeviceCrashIgnoreRemote.
int MemoryManager::GetAPILevel() {
    std::istringstream parts(DeviceInfo::Current().operatingSystem);
    std::string part;
    while (parts >> part) {
        if (part.find("API-") == std::string::npos) continue;
        std::string num = part.substr(part.find("API-") + 4);
        int v = 0;
        auto r = std::from_chars(num.data(), num.data() + num.size(), v);
        return r.ec == std::errc() && r.ptr == num.data() + num.size() ? v : 0;
    }
    return 0;
}

bool MemoryManager::IsTablet() const { return DeviceTypeChecker::GetDeviceType() == DeviceType::TABLET; }

// An API level below 28 is enough by itself. Otherwise the memory limit depends on the device type
// and is inclusive: with 1536 a phone matches and a tablet does not.
bool MemoryManager::IsDeviceCrashIgnoreRemote() {
    if (!_deviceMine) _deviceMine = ThisDevice();
    int memory = DeviceInfo::Current().systemMemorySize;
    if (GetAPILevel() < 28) return true;
    return IsTablet() ? memory <= 1024 : memory <= 1536;
}

void MemoryManager::ReadCachedConfig() {
    std::string cached = Prefs::DataRemoteDeviceCrash();
    // With nothing cached the config in memory stays; an unreadable text, in contrast, replaces it
    // with a default one.
    if (cached.empty()) return;
    auto parsed = DeviceCrashConfig::FromJson(cached);
    if (!parsed) eng::Log::Warning("[DeviceCrash] cached device list is not readable; guard off");
    _deviceCrashConfig = parsed ? *parsed : DeviceCrashConfig{};
}

bool MemoryManager::IsDeviceCrash() {
    ReadCachedConfig();
    _deviceMine = ThisDevice();
    if (IsDeviceCrashIgnoreRemote()) return true;
    for (auto& d : _deviceCrashConfig.devices)
        if (d.Compare(_deviceMine->deviceModel, _deviceMine->apiLv, _deviceMine->memory)) return true;
    if (FirebaseAnalyticsController::instance &&
        Contains(_deviceCrashConfig.userBlockAds, GameAnalyticsController::GetAfUserId()))
        return true;
    return false;
}

bool MemoryManager::ActiveRemoteDeviceCrash() { return IsDeviceCrashIgnoreRemote() || _deviceCrashConfig.enable; }

bool MemoryManager::IsUserBlockAll(const std::string& userId) {
    ReadCachedConfig();
    return Contains(_deviceCrashConfig.userBlockAll, userId);
}

void MemoryManager::FetchDeviceCrash() {
    // The answer may come after this object is destroyed, so the callback checks the weak pointer
    // before it touches a member.
    std::weak_ptr<const void> alive = lifetime();
    auto* db = BI::RealtimeDBController::Instance;
    auto handle = [this, alive](std::optional<std::string> record) {
        if (alive.expired()) return;
        std::optional<DeviceCrashConfig> config = record ? DeviceCrashConfig::FromJson(*record) : std::nullopt;
        if (config) {
            std::string text = config->ToJson();
            MyLog::Log("FetchDeviceCrash OK :" + text);
            // Has to be stored before ChecklSendEventIsDeviceCrash, whose IsUserBlockAll reloads
            // the config from Prefs and would otherwise judge by the previous list.
            Prefs::DataRemoteDeviceCrash(text);
            _deviceCrashConfig = *config;
        } else {
            MyLog::Log("FetchDeviceCrash null");
            _deviceCrashConfig = DeviceCrashConfig{};
        }
        ChecklSendEventIsDeviceCrash();
    };
    if (db)
        db->GetListDeviceCrash(handle);
    else
        handle(std::nullopt);
}

// A full block of the user outranks the device flag, so a user to whom both apply is reported as
// "block_all"; with neither, nothing is sent.
void MemoryManager::ChecklSendEventIsDeviceCrash() {
    MyLog::Log("[DeviceCrash] SendEventIsDeviceCrash _isDeviceCash = " + std::string(_isDeviceCash ? "True" : "False"));
    std::string userId = GameAnalyticsController::GetAfUserId();
    bool blockAll = IsUserBlockAll(userId);
    if ((!blockAll && !_isDeviceCash) || !_deviceMine) return;
    std::string type = blockAll ? "block_all" : "block_ads";
    MyLog::Log("[Event FB] device_crash : deviceModel = " + _deviceMine->deviceModel + " apiLv = " +
               std::to_string(_deviceMine->apiLv) + " Memory = " + std::to_string(_deviceMine->memory) +
               " type=" + type);
    ShellAnalytics::SendEvent("device_crash", {{"device_model", _deviceMine->deviceModel},
                                               {"api_lv", _deviceMine->apiLv},
                                               {"memory", _deviceMine->memory},
                                               {"userId", userId},
                                               {"type", type}});
}

int MemoryManager::GetTotalMemory() const {
    const DeviceInfo& d = DeviceInfo::Current();
    return d.totalMem ? int(*d.totalMem / kMegabyte) : d.systemMemorySize;
}

int MemoryManager::GetAvailMemory() const {
    const DeviceInfo& d = DeviceInfo::Current();
    // A result of 0 also stands for an unknown amount.
    return d.availMem ? int(*d.availMem / kMegabyte) : 0;
}

bool MemoryManager::IsDeviceLevelLow() {
    if (!_isDeviceLevelLow) _isDeviceLevelLow = GetTotalMemory() <= 2048;
    return *_isDeviceLevelLow;
}

// Includes the low class: a total of 2048 satisfies both tests, 3000 only this one, so a caller
// that tells the classes apart must ask IsDeviceLevelLow first. The answer is kept after the first
// call.
bool MemoryManager::IsDeviceLevelMedium() {
    if (!_isDeviceLevelMedium) _isDeviceLevelMedium = GetTotalMemory() <= 3072;
    return *_isDeviceLevelMedium;
}

void MemoryManager::ExcuteLowMem(bool triggerByApplication) {
    MyLog::Log("[Memory] LowMemMory TriggerByApplication = " + std::string(triggerByApplication ? "True" : "False") +
               " ");
    if (_onLowMemory) return;
    // Set before the reporting, so that repeated signals stop at the test above until the timer
    // clears it. The timer is started ahead of the early return below, so the flag is released on
    // that path too.
    _onLowMemory = true;
    CancelInvoke("ResetLowMem");
    Invoke("ResetLowMem", float(TIME_OUT), [this] { ResetLowMem(); });
    auto* config = ConfigController::instance;
    if (!config || !FirebaseAnalyticsController::instance) return;
    bool endOfLevel = endOfLevelDialogOpen && endOfLevelDialogOpen();
    // With GetLevelCurrent at 7 the event carries 8, or 7 while the end-of-level dialog is open.
    int level = config->GetLevelCurrent() + (endOfLevel ? 0 : 1);
    const DeviceInfo& d = DeviceInfo::Current();
    MyLog::Log("[Event FB] low_memory : systemMemorySize = " + std::to_string(d.systemMemorySize) +
               " graphicsMemorySize = " + std::to_string(d.graphicsMemorySize) + " level = " + std::to_string(level) +
               " memory_state = Low");
    ShellAnalytics::SendEvent("low_memory", {{"system_memory_size", d.systemMemorySize},
                                             {"graphics_memory_size", d.graphicsMemorySize},
                                             {"level", level},
                                             {"memory_state", "Low"}});
    if (unloadUnusedAssets) unloadUnusedAssets();
}

void MemoryManager::ResetLowMem() {
    MyLog::Log("[Memory] LowMemMory ResetLowMem");
    _onLowMemory = false;
}

void MemoryManager::LogTestMemory() const {
    eng::Log::Info("Log Memory: " + std::to_string(GetAvailMemory()) + "/" + std::to_string(GetTotalMemory()) +
                   " SystemInfo.systemMemorySize=" + std::to_string(DeviceInfo::Current().systemMemorySize));
}
