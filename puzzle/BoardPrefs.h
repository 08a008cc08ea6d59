// The stored values the board reads and writes, under the catalogue's keys, types and defaults.
// Kept in one place so that the board moves to the catalogue's accessors in one step.
#pragma once
#include <string>
#include <vector>

namespace BoardPrefs {

// The main cursor stands on the newest unlocked level.
bool IsLastLevel();

// Mid-level progress ("level_progress") and the easy-mode answer record ("answer_progress").
std::string GetDataLevelProgress();
void SetDataLevelProgress(const std::string& s);
void ClearDataLevelProgress();
std::vector<std::string> GetAnswerProgress();
// Written only while IsLastLevel().
void SetAnswerProgress(const std::string& s);

int GetInt(const char* key, int def = 0);
void SetInt(const char* key, int v);
bool GetBool(const char* key, bool def = false);
void SetBool(const char* key, bool v);

// Keys (all int unless noted).
inline constexpr const char* NumberAnswerShowed = "NumberAnswerShowed";
inline constexpr const char* IsShowBTFInLevel = "IsShowBTFInLevel";  // bool
inline constexpr const char* CountSwipeOnLevel = "count_swipe_on_level";
inline constexpr const char* CountSwipeOnLevelDaily = "CountSwipeOnLevelDaily";
inline constexpr const char* NumKeyRemain = "NumKeyRemain";    // default -1
inline constexpr const char* TypeKeyInCell = "TypeKeyInCell";  // default -1
inline constexpr const char* NumMakeCocoon = "NumMakeCocoon";
inline constexpr const char* NumUseHintAchievement = "numUseHintAchievement";
inline constexpr const char* NumHint = "num_hint";
inline constexpr const char* AcornNumHintEarn = "AcornNumHintEarn";
inline constexpr const char* ShowGuideLevelOne = "ShowGuideLevelOne";                      // bool
inline constexpr const char* IsDontShowAgainLetterInCell = "IsDontShowAgainLetterInCell";  // bool
inline constexpr const char* GuideSuggestVideo = "guide_suggest_video";                    // bool
inline constexpr const char* IsFirstShowInterstitial = "IsFirstShowInterstitial";          // bool
inline constexpr const char* PushStartMain = "PushStartMain";                              // bool
inline constexpr const char* PushStartDaily = "PushStartDaily";                            // bool
inline constexpr const char* AttemptsPlayMain = "AttemptsPlayMain";
inline constexpr const char* AttemptsPlayDaily = "AttemptsPlayDaily";
inline constexpr const char* LevelCurrentProcessMiniGame = "level_current_process_minigame";
inline constexpr const char* IsBackFromMiniGame = "back_minigame";  // bool
inline constexpr const char* FirstPlayDaily = "first_playDaily";    // bool
inline constexpr const char* TotalKeyGold = "TotalKeyGold";
inline constexpr const char* TotalKeySliver = "TotalKeySliver";
inline constexpr const char* TotalKeyBronze = "TotalKeyBronze";

}  // namespace BoardPrefs
