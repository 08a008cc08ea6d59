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

// The VIP puzzle's look of the dialog (VipPuzzleController's sprites and shine colour).
struct VipLook {
    std::string roundBg, roundSlider, roundPoint, slider;
    eng::Color shine = eng::Color::White();
};
struct PiggyStage {
    int goldStart = 2400, goldAddd = 20, goldFull = 3000;
};

struct Hooks {
    // --- gameplay controller ---
    std::function<bool()> gameplayExists;
    std::function<WonLevel()> wonLevel;
    std::function<int()> currentPlayingLevel;  // 1-based number of the level just played
    std::function<int()> scoreStartLevel;
    std::function<int()> scoreThisLevel;
    std::function<bool()> isEarnedBeeEndLevel;
    std::function<void()> clearEarnedBeeEndLevel;
    std::function<void()> hideWhenWin;
    std::function<void()> hideUIGamePlay;
    std::function<void()> showHeaderUI;
    std::function<void()> hideMiddleHeader;
    std::function<void(bool)> showHideAll;
    std::function<eng::CanvasGroup*()> headerBlock;
    std::function<void()> hideDictionaryButton;
    std::function<void()> closeDialogExtraWordOnFirstWord;
    // MainController.InitStart: the next level, in the same scene.
    std::function<void()> startNextLevel;
    // The parent of the word preview: flying end-of-level items are made under it.
    std::function<eng::Node*()> previewParent;
    // The VIP puzzle controller's look for the dialog.
    std::function<VipLook()> vipLook;

    // --- background ---
    std::function<bool(const std::string&)> backgroundHasEffect;
    // Runs the chapter change; calls back when the new background shows. Unset: calls back at once.
    std::function<void(std::function<void()>)> fadeInBackground;
    // The current chapter's title, "" when it has none.
    std::function<std::string()> currentTitleChapter;
    // The background's temporary sprite fades in over the chapter change (effect "2").
    std::function<void()> fadeTemporaryBackground;

    // --- online ---
    std::function<void(bool start, bool end)> setListInforLevel;
    std::function<void()> lookUpCloudSave;
    std::function<void(int level)> sendLevelFinish;
    std::function<void()> sendSegment;
    std::function<void(const std::string& placement, const std::string& promotion)> viewItem;
    std::function<bool()> isLowTierDevice;
    std::function<void()> hapticTap;

    // --- events ---
    std::function<void(int amount)> questCollectCalmness;
    std::function<void()> updateNumAchievement;
    std::function<bool()> isPiggyBankOpen;
    std::function<PiggyStage()> piggyBankStage;
    std::function<void()> hidePiggyIcon;
    std::function<void(std::function<void()>)> piggyIconShowByEndLevel;
    std::function<bool()> canClaimDailyQuest;
    std::function<std::string()> timeRefreshQuest;
    std::function<void()> refreshAchievementDialog;  // the open achievements dialog's tasks
    // Items collected for the running weekday event in this level (read, then set to 0).
    std::function<int()> weekdayItemsThisLevel;
    std::function<void()> clearWeekdayItemsThisLevel;
    // The word-spelling button of the dialog.
    std::function<void()> wordSpellingShowEndLevel;
    std::function<void()> wordSpellingInitEndGame;
    std::function<void()> wordSpellingHide;
};
inline Hooks hooks;

// Drops every hook (tests, scene teardown of the app).
inline void Reset() { hooks = {}; }

}  // namespace WinVeskoLinks
