// Hooks to a device-level backup store. This platform has none: setters do nothing, getters give
// fixed values and no backup ever exists; the game calls them all the same.
#pragma once
#include <array>
#include <functional>
#include <string>

class DataBackupIOS {
public:
    static bool HasRestoreData() { return false; }
    static void RestoreData(const std::function<void(bool)>&) {}
    static void SetData(int, const std::string&, int, bool, bool, int, int, int, int, int, const std::string&,
                        const std::string&, int, int) {}
    static void SetLevel(int) {}
    static int GetLevel() { return 0; }
    static void SetLevelVip(int) {}
    static int GetLevelVip() { return 0; }
    static void SetLevelDaily(int) {}
    static int GetLevelDaily() { return 0; }
    static void SetGold(int) {}
    static int GetGold() { return 0; }
    static void SetDailyData(const std::string&) {}
    static std::string GetDailyData() { return ""; }
    static void SetRemoveAds(bool) {}
    static void SetFirstExtraword(bool) {}
    static bool GetFirstExtraword() { return true; }
    static void SetSpin(int) {}
    static int GetSpin() { return 0; }
    static void SetHint(int) {}
    static int GetHint() { return 0; }
    static void SetPickUp(int) {}
    static int GetPickUp() { return 0; }
    static void SetFlash(int) {}
    static int GetFlash() { return 0; }
    static void SetRocket(int) {}
    static int GetRocket() { return 0; }
    static void SetScore(int) {}
    static int GetScore() { return 0; }
    static void ClearAllData() {}

    // Level index <-> world, sub-world, level.
    static std::array<int, 3> ConvertLevel(int level) { return {level / 150, (level % 150) / 10, level % 10}; }
    static int ConvertLevel(const std::array<int, 3>& d) { return d[0] * 150 + d[1] * 10 + d[2]; }
};
