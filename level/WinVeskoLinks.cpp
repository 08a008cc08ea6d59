/*
 * Puts every end-of-level hook back to unset, the state in which the screens treat it as absent.
 * An emptied std::function throws std::bad_function_call when called, so callers test a hook
 * before they use it.
 */
#include "level/WinVeskoLinks.h"

namespace WinVeskoLinks {

// The chained lines group hooks of one signature: each name copies the emptied one to its right,
// and a copy of an empty std::function is empty too.
void Reset() {
    gameplayExists = nullptr;
    wonLevel = nullptr;
    currentPlayingLevel = scoreStartLevel = scoreThisLevel = nullptr;
    isEarnedBeeEndLevel = nullptr;
    clearEarnedBeeEndLevel = hideWhenWin = hideUIGamePlay = showHeaderUI = hideMiddleHeader = nullptr;
    showHideAll = nullptr;
    headerBlock = nullptr;
    hideDictionaryButton = closeDialogExtraWordOnFirstWord = startNextLevel = nullptr;
    previewParent = nullptr;
    vipLook = nullptr;
    backgroundHasEffect = nullptr;
    fadeInBackground = nullptr;
    currentTitleChapter = nullptr;
    fadeTemporaryBackground = nullptr;
    setListInforLevel = nullptr;
    lookUpCloudSave = sendSegment = nullptr;
    sendLevelFinish = nullptr;
    viewItem = nullptr;
    isLowTierDevice = nullptr;
    hapticTap = nullptr;
    questCollectCalmness = nullptr;
    updateNumAchievement = nullptr;
    isPiggyBankOpen = canClaimDailyQuest = nullptr;
    piggyBankStage = nullptr;
    hidePiggyIcon = refreshAchievementDialog = nullptr;
    piggyIconShowByEndLevel = nullptr;
    timeRefreshQuest = nullptr;
    weekdayItemsThisLevel = nullptr;
    clearWeekdayItemsThisLevel = wordSpellingShowEndLevel = wordSpellingInitEndGame = wordSpellingHide = nullptr;
}

}  // namespace WinVeskoLinks
