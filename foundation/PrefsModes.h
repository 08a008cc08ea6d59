// Stored values of the VIP track, the daily challenge and gifts, the lucky wheel, the mini
// games, the daily quests and the achievements. Every row only stores.
#pragma once

// Lists the stored values of the game's side modes as rows of accessor name, stored key, type and
// default, expanded by passing row macros for P and H. The accessor name may change, but a changed
// key loses saved values: NextLevelShowVipDialog lives under "LevelStartVipPuzzle" and reads 81
// until something is stored. Rows carry no separators, because the row macro supplies them.
// Defaults go through the Num and Txt overloads, so a Long row takes a plain int literal such as
// -1. Keep block comments in here: the backslashes join the lines, so a line comment would swallow
// the rows after it.
#define WV_PREFS_MODES(P, H)                                                                  \
    /* VIP puzzle track */                                                                    \
    P(IsShowIntrolVipPuzzle, "IsShowIntrolVipPuzzle", Bool, false)                            \
    P(IsShowIntrolVipPuzzleInSelectLevel, "IsShowIntrolVipPuzzleInSelectLevel", Bool, false)  \
    P(isShowGuildeVipPuzzle, "isShowGuildeVipPuzzle", Bool, false)                            \
    P(landmarkChapterVipPuzzle, "landmarkChapterVipPuzzle", Int, 0)                           \
    P(NextLevelShowVipDialog, "LevelStartVipPuzzle", Int, 81)                                 \
    P(FirstSubVip, "FirstSubVip", Bool, true)                                                 \
    P(NumSpinVip, "NumSpinVip", Int, 0)                                                       \
    P(IsResetSpinVip, "IsResetSpinVip", Bool, false)                                          \
    /* daily challenge and daily gifts */                                                     \
    P(isShowGuideDaily, "isShowGuideDaily", Bool, false)                                      \
    P(DailyChallengeData, "DailyChallengeData", Text, "")                                     \
    P(CountDailyStreak, "CountDailyStreak", Int, 0)                                           \
    P(MaxDailyStreak, "MaxDailyStreak", Int, 0)                                               \
    P(butterflyProcess, "butterfly_progress", Int, 0)                                         \
    P(isClaimDailyReward, "isClaimDailyReward", Bool, false)                                  \
    P(IsCollectDailyReward, "IsCollectDailyReward", Bool, false)                              \
    P(IsClaimWelcomebackGift, "IsClaimWelcomebackGift", Bool, true)                           \
    P(numDailyRewardInArrow, "numDailyRewardInArrow", Int, 0)                                 \
    /* lucky wheel */                                                                         \
    P(NumSpinSpecial, "NumSpinSpecial", Int, -5)                                              \
    P(DataWheelSpin, "DataWheelSpin", Text, "0-0-0-0-0-0-0-0")                                \
    P(DayGetFreeSpin, "dayGetFreeSpin", Long, 0)                                              \
    P(usedSpin, "used_spin", Int, 0)                                                          \
    P(NumBuyedSpin, "num_buyed_spin", Int, 0)                                                 \
    P(isBuySpin, "isBuySpin", Bool, false)                                                    \
    P(TimeOpenSpinDialog, "TimeOpenSpinDialog", Long, -1)                                     \
    /* mini games */                                                                          \
    P(IsBackFromMiniGame, "back_minigame", Bool, false)                                       \
    P(IsShowGuideMinigame, "is_show_guide_minigame", Bool, false)                             \
    P(IsPushEndTrivia, "IsPushEndTrivia", Bool, false)                                        \
    P(CurrentWordSpellingLevel, "current_word_spelling_level", Int, 0)                        \
    P(NumBerPassNotCollectMiniGame, "NumBerPassNotCollectMiniGame", Int, 0)                   \
    P(NumWordSpellingEventsPlayed, "num_word_spelling_events_played", Int, 0)                 \
    P(WordSpellingEventsIsLock, "WordSpellingEventsIsLock", Bool, false)                      \
    P(CountPlayLevelMainToOpenMiniGame, "CountPlayLevelMainToOpenMiniGame", Int, 0)           \
    P(NextLevelToPlayWordSpelling, "next_level_to_play_word_spelling", Int, -1)               \
    P(ViewBtnWordSpelling, "ViewBtnWordSpelling", Bool, true)                                 \
    /* daily quests */                                                                        \
    P(QuestClaimInDay, "QuestClaimInDay", Int, 0)                                             \
    P(CountUnlockDailyQuest, "CountUnlockDailyQuest", Int, 0)                                 \
    P(CountResetDailyQuest, "CountResetDailyQuest", Int, 1)                                   \
    P(TimeNextDailyQuest, "TimeNextDailyQuest", Long, 0)                                      \
    P(TimeLimitedFirefly, "TimeLimitedFirefly", Long, 0)                                      \
    P(CanMoveItemQuest, "CanMoveItemQuest", Bool, false)                                      \
    P(FirstDoneQuest, "FirstDoneQuest", Int, 0)                                               \
    P(FirstShowGuideOpenQuest, "FirstShowGuideOpenQuest", Bool, true)                         \
    P(IsFirstTimeOpenQuest, "IsFirstTimeOpenQuest", Bool, true)                               \
    P(IsAutoOpenQuest, "IsAutoOpenQuest", Bool, false)                                        \
    P(IsCompleteGuideAchievement, "isCompleteGuideAchievement", Bool, false)                  \
    P(IsOpenQuest, "is_open_quest", Bool, false)                                              \
    P(HasClaimedQuestSpinInDay, "has_claimed_spin", Bool, false)                              \
    P(HasClaimedQuestVideoRewardInDay, "has_claimed_reward", Bool, false)                     \
    P(FirstCloseQuestInDay, "FirstCloseQuestInDay", Bool, true)                               \
    P(IsEarnRewardQuest, "IsEarnRewardQuest", Bool, false)                                    \
    /* lifetime and daily achievement counters */                                             \
    P(numDailyInGameAchivement, "numDailyInGameAchivement", Int, 0)                           \
    P(numDailyActiveAchivement, "numDailyActiveAchivement", Int, 0)                           \
    P(numLevelInDayAchivement, "numLevelInDayAchivement", Int, 0)                             \
    P(numOpenedFeedBackForm, "numOpenedFeedBackFormxxx", Int, 0)                              \
    P(numShareTheGameAchivement, "numShareTheGameAchivementSSS", Int, 0)                      \
    P(numExtraWordEarnGoldAchivement, "numExtraWordEarnGoldAchivement", Int, 0)               \
    P(NumWatchVideoAchievement, "numWatchVideoAchievement", Int, 0)                           \
    P(NumSpinAchievement, "numSpinAchievement", Int, 0)                                       \
    P(NumUseHintAchievement, "numUseHintAchievement", Int, 0)                                 \
    P(NumPurchaseAchievement, "numPurchaseAchievement", Int, 0)                               \
    P(TotalTournamentTop1, "TotalTournamentTop1", Int, 0)                                     \
    P(TotalTournamentTop2, "TotalTournamentTop2", Int, 0)                                     \
    P(TotalTournamentTop3, "TotalTournamentTop3", Int, 0)                                     \
    /* kept for the stored format; nothing calls them */                                      \
    P(isShowVipDialog, "isShowVipDialogZZ", Bool, false)                                      \
    P(preUsedSpin, "pre_used_spin", Int, 0)                                                   \
    P(IsHasSpinForNewDay, "isHasSpinForNewDay", Bool, false)                                  \
    P(isFirstPlayed, "is_first_played", Bool, false)                                          \
    P(Score, "Score", Text, "0")                                                              \
    P(listWordSeeker, "listWordSeeker", Text, "")                                             \
    P(lettersSeeker, "lettersSeeker", Text, "")                                               \
    P(IsClaimQuest, "is_open_quest", Bool, false)                                             \
    P(CurrentQuestHintIndex, "current_quest_hint", Int, 0)                                    \
    P(HasFirstQuest, "has_first_quest", Bool, false)                                          \
    P(PushNotifyLevelInDayAchivement, "pushNotifyLevelInDayAchivement", Bool, false)          \
    P(PushNotifyDailyInGameAchivement, "pushNotifyDailyInGameAchivement", Bool, false)        \
    P(PushNotifyDailyActiveAchivement, "pushNotifyDailyActiveAchivement", Bool, false)        \
    P(PushNotifyOpenedFeedBackForm, "pushNotifyNotifyOpenedFeedBackForm", Bool, false)        \
    P(PushNotifyShareTheGameAchivement, "pushNotifyShareTheGameAchivement", Bool, false)      \
    P(PushNotifyCountPointAchivement, "pushNotifyCountPointAchivement", Int, 0)               \
    P(PushNotifyWatchVideoAchievement, "pushNotifyWatchVideoAchievement", Bool, false)        \
    P(PushNotifySpinAchievement, "pushNotifySpinAchievement", Bool, false)                    \
    P(PushNotifyUseHintAchievement, "pushNotifyUseHintAchievement", Bool, false)              \
    P(PushNotifyPurchaseAchievement, "pushNotifyPurchaseAchievement", Bool, false)            \
    P(PushNotifyNotificationAchievement, "pushNotifyNotificationAchievement", Bool, false)    \
    P(PushNotifyAllowTrackingAchievement, "pushNotifyAllowTrackingAchievement", Bool, false)  \
    P(PushNotifyInstallQABAchievement, "pushNotifyInstallQABAchievement", Bool, false)        \
    P(PushNotifyInstallQEJchievement, "PushNotifyInstallQEJchievement", Bool, false)          \
    P(PushNotifyInstallQLOchievement, "PushNotifyInstallQLOchievement", Bool, false)          \
    P(PushNotifyInstallQUNchievement, "PushNotifyInstallQUNchievement", Bool, false)          \
    P(PushNotifyInstallQOBchievement, "PushNotifyInstallQOBchievement", Bool, false)          \
    P(PushNotifyInstallQEKchievement, "PushNotifyInstallQEKchievement", Bool, false)          \
    P(PushNotifyInstallQVEAchievement, "pushNotifyInstallQVEAchievement", Bool, false)
