// What the end-of-level screens ask of the gameplay controller and of the event, background and
// online layers that are wired in elsewhere. Every hook is optional: unset reads as "absent",
// false or 0, and the screens fall back to what the level cursor tells.
#pragma once
#include <functional>
#include <string>
#include <vector>

#include "engine/Node.h"

namespace eng {
class CanvasGroup;
}

namespace WinVeskoLinks {

// Where the won level stood before the cursor moved on.
struct WonLevel {
    int level = 0;       // 0-based place in its sub-world
    int numLevels = 10;  // levels in a sub-world
    int subWorld = 0;
    bool isLastLevel = false;  // it was the newest unlocked level
};

// --- gameplay controller ---
inline std::function<bool()> gameplayExists;
inline std::function<WonLevel()> wonLevel;
inline std::function<int()> currentPlayingLevel;  // 1-based number of the level just played
inline std::function<int()> scoreStartLevel;
inline std::function<int()> scoreThisLevel;
inline std::function<bool()> isEarnedBeeEndLevel;
inline std::function<void()> clearEarnedBeeEndLevel;
inline std::function<void()> hideWhenWin;
inline std::function<void()> hideUIGamePlay;
inline std::function<void()> showHeaderUI;
inline std::function<void()> hideMiddleHeader;
inline std::function<void(bool)> showHideAll;
inline std::function<eng::CanvasGroup*()> headerBlock;
inline std::function<void()> hideDictionaryButton;
inline std::function<void()> closeDialogExtraWordOnFirstWord;
// MainController.InitStart: the next level, in the same scene.
inline std::function<void()> startNextLevel;
// The parent of the word preview: flying end-of-level items are made under it.
inline std::function<eng::Node*()> previewParent;

// The VIP puzzle's look of the dialog (VipPuzzleController's sprites and shine colour).
struct VipLook {
    std::string roundBg, roundSlider, roundPoint, slider;
    eng::Color shine = eng::Color::White();
};
inline std::function<VipLook()> vipLook;

// --- background ---
inline std::function<bool(const std::string&)> backgroundHasEffect;
// Runs the chapter change; calls back when the new background shows. Unset: calls back at once.
inline std::function<void(std::function<void()>)> fadeInBackground;
// The current chapter's title, "" when it has none.
inline std::function<std::string()> currentTitleChapter;
// The background's temporary sprite fades in over the chapter change (effect "2").
inline std::function<void()> fadeTemporaryBackground;

// --- online ---
inline std::function<void(bool start, bool end)> setListInforLevel;
inline std::function<void()> lookUpCloudSave;
inline std::function<void(int level)> sendLevelFinish;
inline std::function<void()> sendSegment;
inline std::function<void(const std::string& placement, const std::string& promotion)> viewItem;
inline std::function<bool()> isLowTierDevice;
inline std::function<void()> hapticTap;

// --- events ---
inline std::function<void(int amount)> questCollectCalmness;
inline std::function<void()> updateNumAchievement;
inline std::function<bool()> isPiggyBankOpen;
struct PiggyStage {
    int goldStart = 2400, goldAddd = 20, goldFull = 3000;
};
inline std::function<PiggyStage()> piggyBankStage;
inline std::function<void()> hidePiggyIcon;
inline std::function<void(std::function<void()>)> piggyIconShowByEndLevel;
inline std::function<bool()> canClaimDailyQuest;
inline std::function<std::string()> timeRefreshQuest;
inline std::function<void()> refreshAchievementDialog;  // the open achievements dialog's tasks
// Items collected for the running weekday event in this level (read, then set to 0).
inline std::function<int()> weekdayItemsThisLevel;
inline std::function<void()> clearWeekdayItemsThisLevel;
// The word-spelling button of the dialog.
inline std::function<void()> wordSpellingShowEndLevel;
inline std::function<void()> wordSpellingInitEndGame;
inline std::function<void()> wordSpellingHide;

// Drops every hook (tests, scene teardown of the app).
void Reset();

}  // namespace WinVeskoLinks
