// Stored values of the level cursors, per-level progress, boosters and spins, level-screen
// first-time flags, settings and badges, and the per-level analytics counters.
// P(...) rows only store; H(...) rows have a hand-written setter with side effects.
#pragma once

// Lists the stored values of level progress, boosters, settings and per-level counters, expanded
// once per use with a macro for P and one for H. Both kinds read alike, straight from storage with
// the row's default, so NumLuckySpin gives 3 until a value is written. They differ in the setter:
// a P row gets a generated one that only writes, while WV_PREF_ROW_HOOKED merely declares it.
// Turning a P row into an H row therefore needs a setter body written by hand, and the reverse
// needs that body removed. A booster or cursor written directly by key skips its side effects.
#define WV_PREFS_PROGRESS(P, H)                                                       \
    /* main cursor: ConfigController caches these */                                  \
    H(currentWorld, "current_world", Int, 0)                                          \
    H(currentSubWorld, "current_sub_world", Int, 0)                                   \
    H(currentLevel, "current_level", Int, 0)                                          \
    H(unlockedWorld, "unlocked_world", Int, 0)                                        \
    H(unlockedSubWorld, "unlocked_sub_world", Int, 0)                                 \
    H(unlockedLevel, "unlocked_level", Int, 0)                                        \
    /* VIP and daily cursors */                                                       \
    P(currentWorldVipPuzzle, "current_worldVipPuzzle", Int, 0)                        \
    P(currentSubWorldVipPuzzle, "current_sub_worldVipPuzzle", Int, 0)                 \
    P(currentLevelVipPuzzle, "current_levelVipPuzzle", Int, 0)                        \
    P(unlockedWorldVipPuzzle, "unlocked_worldVipPuzzle", Int, 0)                      \
    P(unlockedSubWorldVipPuzzle, "unlocked_sub_worldVipPuzzle", Int, 0)               \
    P(unlockedLevelVipPuzzle, "unlocked_levelVipPuzzle", Int, 0)                      \
    H(currentLevelDaily, "current_levelDaily", Int, 0)                                \
    /* per-level progress */                                                          \
    P(extraTarget, "extra_target", Int, 10)                                           \
    P(NumberAnswerShowed, "NumberAnswerShowed", Int, 0)                               \
    P(NumberAnswerShowedVipPuzzle, "NumberAnswerShowedVipPuzzle", Int, 0)             \
    P(NumBeeUsed, "NumBeeUsed", Int, 0)                                               \
    /* boosters and spins */                                                          \
    H(numHint, "num_hint", Int, 0)                                                    \
    H(numPickUp, "num_pickup", Int, 0)                                                \
    H(numPowUp, "num_powup", Int, 0)                                                  \
    H(NumRocket, "num_rocket", Int, 0)                                                \
    H(AcornNumHintEarn, "AcornNumHintEarn", Int, 0)                                   \
    H(AcornNumPickUpEarn, "AcornNumPickUpEarn", Int, 0)                               \
    H(AcornNumPowUpEarn, "AcornNumPowUpEarn", Int, 0)                                 \
    H(NumLuckySpin, "numLuckySpinInGame", Int, 3)                                     \
    /* first-time flags of the level screen */                                        \
    P(isShowUnlockPickUp, "isShowUnlockPickUp", Bool, false)                          \
    P(isShowUnlockPowUp, "isShowUnlockPowUp", Bool, false)                            \
    P(isInitPickUpClick, "isInitPickUpClick", Bool, false)                            \
    P(isShowOpendDicInWord, "isShowOpendDicInWord", Bool, false)                      \
    P(isFirstShowButterfly, "is_first_show_butterfly", Bool, false)                   \
    P(IsDontShowAgainLetterInCell, "IsDontShowAgainLetterInCell", Bool, false)        \
    /* settings, badges and backgrounds */                                            \
    P(isShowNoti, "isShowNoti", Bool, true)                                           \
    P(NewSetting, "NewSetting", Bool, false)                                          \
    P(NewChangeBackground, "NewChangeBackground", Bool, false)                        \
    P(NewGrammarQuiz, "NewGrammarQuiz", Bool, true)                                   \
    P(HasCustomBackground, "HasCustomBackground", Bool, false)                        \
    P(ChangeBGCount, "ChangeBGCount", Int, 0)                                         \
    P(IndexMusicItemVipSelected, "IndexMusicItemVipSelected", Int, 0)                 \
    P(RandomVipBGCurr, "RandomVipBGCurr", Int, 0)                                     \
    /* per-level counters reported at level end */                                    \
    P(AttemptsPlayMain, "AttemptsPlayMain", Int, 0)                                   \
    P(AttemptsPlayDaily, "AttemptsPlayDaily", Int, 0)                                 \
    P(AttemptsPlayVipPuzzle, "AttemptsPlayVipPuzzle", Int, 0)                         \
    P(AttemptsPlayTrivia, "AttemptsPlayTrivia", Int, 0)                               \
    P(TimePlayLevelMain, "time_play_level_main", Int, 0)                              \
    P(TimePlayLevelVip, "time_play_level_vip", Int, 0)                                \
    P(TimePlayLevelDaily, "time_play_level_daily", Int, 0)                            \
    P(CountSwipeOnLevel, "count_swipe_on_level", Int, 0)                              \
    P(CountSwipeOnLevelVip, "CountSwipeOnLevelVip", Int, 0)                           \
    P(CountSwipeOnLevelDaily, "CountSwipeOnLevelDaily", Int, 0)                       \
    P(CoinEarnInLevel, "CoinEarnInLevel", Int, 0)                                     \
    P(HintEarnInLevel, "HintEarnInLevel", Int, 0)                                     \
    P(PickUpEarnInLevel, "PickUpEarnInLevel", Int, 0)                                 \
    P(FlashEarnInLevel, "FlashEarnInLevel", Int, 0)                                   \
    /* kept for the stored format; nothing calls them */                              \
    P(unlockedVipPuzzle, "unlockedVipPuzzle", Int, 0)                                 \
    P(totalExtraAdded, "total_extra_added", Int, 0)                                   \
    P(AcornNumBeeEarn, "AcornNumBeeEarn", Int, 0)
