// Stored values of the timed events, the shop and sales, the ads, and analytics and app state.
// Every row only stores.
#pragma once

// One table that Prefs.h expands twice: once into the read and write members of Prefs, once into
// the PrefInfo entries of its Events array. Each row gives the member name, the stored key, the
// value type and the default for a key not yet stored. Every row goes through P, so none needs a
// hooked write in Prefs.cpp. Name and key may differ, as with TotalSession and "total_session"; a
// changed key loses sight of the value players already have. Every line but the last must end in a
// backslash, and notes between rows need the block form, since a line comment would swallow the
// rows after it.
#define WV_PREFS_EVENTS(P, H)                                                                 \
    /* weekday collect events */                                                              \
    P(WeekdayEventStepCollected, "WeekdayEventStepCollected", Int, 0)                         \
    P(WeekdayEventNumCollectedItem, "WeekdayEventNumCollectedItem", Int, 0)                   \
    P(WeekdayEventFinished, "WeekdayEventFinished", Bool, false)                              \
    P(WeekdayEventOpen, "WeekdayEventOpen", Bool, false)                                      \
    P(FirstCollectRewardWeekday, "FirstCollectRewardWeekday", Bool, true)                     \
    P(IndexDayInWeekShowCollectLeaf, "IndexDayInWeekShowCollectLeaf", Int, 1)                 \
    P(IndexDayInWeekShowCollectKey, "IndexDayInWeekShowCollectKey", Int, 2)                   \
    P(IndexDayInWeekShowCollectLetter, "IndexDayInWeekShowCollectLetter", Int, 3)             \
    P(IndexDayInWeekShowCollectWord, "IndexDayInWeekShowCollectWord", Int, 4)                 \
    P(LetterHightLightInLevel, "LetterHightLightInLevel", Text, "")                           \
    /* countdown chest and keys */                                                            \
    P(IsShowGuideCountDown, "IsShowGuideCountDown", Bool, false)                              \
    P(FirstCountDownEvent, "FirstCountDownEvent", Bool, false)                                \
    P(FirstCollectRewardCountDown, "FirstCollectRewardCountDown", Bool, false)                \
    P(TypeBTFInLevel, "TypeBTFInLevel", Int, 0)                                               \
    P(TypeKeyInCell, "TypeKeyInCell", Int, -1)                                                \
    P(NumKeyRemain, "NumKeyRemain", Int, -1)                                                  \
    P(IsShowBTFInLevel, "IsShowBTFInLevel", Bool, false)                                      \
    P(FirstShowIntroBTFEvent, "FirstShowIntroBTFEvent", Bool, false)                          \
    P(TypeBTFOpenGift, "TypeBTFOpenGift", Int, 0)                                             \
    P(TotalKeyBronze, "TotalKeyBronze", Int, 0)                                               \
    P(TotalKeySliver, "TotalKeySliver", Int, 0)                                               \
    P(TotalKeyGold, "TotalKeyGold", Int, 0)                                                   \
    /* butterfly garden */                                                                    \
    P(CurrentButterflyGarden, "CurrentButterflyGarden", Int, 0)                               \
    P(NumMakeCocoon, "NumMakeCocoon", Int, 0)                                                 \
    P(NumTakeCocoonInLevel, "NumTakeCocoonInLevel", Int, 0)                                   \
    P(IdCocoonHashed, "IdCocoonHashed", Int, 0)                                               \
    P(IsEndButterGarden, "IsEndButterGarden", Bool, false)                                    \
    P(IdBGButterGarden, "IdBGButterGarden", Int, 0)                                           \
    /* brain master */                                                                        \
    P(FirstShowBrainMaster, "FirstShowBrainMaster", Int, 0)                                   \
    P(CurrentStepBrainMaster, "CurrentStepBrainMaster", Int, 0)                               \
    P(TotalWordsBrainMaster, "TotalWordsBrainMaster", Int, 0)                                 \
    P(WordsGetBrainMasterInLevel, "WordsGetBrainMasterInLevel", Int, 0)                       \
    P(BrainMasterLevelRemaining, "BrainMasterLevelRemaining", Int, 2)                         \
    P(TimeBrainX2, "TimeBrainX2", Long, 0)                                                    \
    /* piggy bank and black friday */                                                         \
    P(NumberCointPiggyBankEvent, "NumberCointPiggyBankEvent", Int, 2400)                      \
    P(IsDonePiggy, "IsDonePiggy", Bool, false)                                                \
    P(VersionCheck, "VersionCheck", Text, "none")                                             \
    P(DailyBlackFridayFreeRwIndex, "DailyBlackFridayFreeRwIndex", Int, -1)                    \
    P(DailyBlackFridayItemDiscountIndex, "DailyBlackFridayItemDiscountIndex", Int, -1)        \
    P(DailyBlackFridayItemDiscountIndex2, "DailyBlackFridayItemDiscountIndex2", Int, -1)      \
    P(IsClaimDailyRewardBlackFriday, "IsClaimDailyRewardBlackFriday", Bool, false)            \
    P(IsBuyItemDiscountBlackFriday, "IsBuyItemDiscountBlackFriday", Bool, false)              \
    P(IsBuyItemDiscountBlackFriday2, "IsBuyItemDiscountBlackFriday2", Bool, false)            \
    P(IsFirstTimeShowBlackFridaySale, "IsFirstTimeShowBlackFridaySale", Bool, true)           \
    P(LastTimeUtc, "LastTimeUtc", Long, 0)                                                    \
    /* shop, sales and purchases */                                                           \
    P(IsCanEarnStarShopNewDay, "is_can_earn_star_shop_new_day", Bool, false)                  \
    P(IsX2BigestSale, "IsX2BigestSale", Bool, false)                                          \
    P(IsBuyBigestSale, "IsBuyBigestSale", Bool, false)                                        \
    P(IsShowStarterSale, "IsShowStarterSale", Bool, false)                                    \
    P(idCurrentBannerSale, "idCurrentBannerSale", Int, -1)                                    \
    P(BannerSaleConfig, "BannerSaleConfig", Text, "")                                         \
    P(OnCheckOutIAP, "OnCheckOutIAP", Bool, false)                                            \
    P(ItemNameCheckOutIAP, "ItemNameCheckOutIAP", Text, "")                                   \
    P(PromotionCheckOutIAP, "PromotionCheckOutIAP", Text, "")                                 \
    P(SalePlacementIAP, "SalePlacementIAP", Text, "")                                         \
    P(TransactionIdPending, "TransactionIdPending", Text, "")                                 \
    P(IsShowDialogRemoveAdsNewDay, "IsShowDialogRemoveAdsNewDay", Bool, false)                \
    /* ads */                                                                                 \
    P(IsShowFirstInter, "IsShowFirstInter", Bool, false)                                      \
    P(IsFirstShowInterstitial, "IsFirstShowInterstitial", Bool, false)                        \
    P(IsShowInterNewDay, "IsShowInterNewDay", Bool, false)                                    \
    P(OnProcessShowAds, "OnProcessShowAds", Bool, false)                                      \
    P(DateTimeRequestShowAds, "DateTimeRequestShowAds", Long, 0)                              \
    P(AdFomat, "AdFomat", Int, -1)                                                            \
    P(AdPlacement, "AdPlacement", Text, "")                                                   \
    P(AdPlacementRewardBackupForInter, "AdPlacementRewardBackupForInter", Text, "")           \
    P(IsShowGuideButtonWatchAds, "IsShowGuideButtonWatchAds", Bool, false)                    \
    P(AnrCountUser, "AnrCountUser", Int, 0)                                                   \
    P(UserAnrGroup, "UserAnrGroup", Int, 1)                                                   \
    P(DataRemoteDeviceCrash, "DataRemoteDeviceCrash", Text, "")                               \
    /* analytics and app state */                                                             \
    P(TotalSession, "total_session", Int, 0)                                                  \
    P(LevelUnlockNow, "LevelUnlockNow", Int, 1)                                               \
    P(CountShowRate, "CountShowRate", Int, 0)                                                 \
    P(FirstOpenIsSend, "FirstOpenIsSend", Bool, false)                                        \
    P(IsPushEventFirstInstallApp, "IsPushEventFirstInstallApp", Bool, false)                  \
    P(GAAllowTrackingProgression, "GAAllowTrackingProgression", Bool, false)                  \
    P(PushStartMain, "PushStartMain", Bool, false)                                            \
    P(PushStartDaily, "PushStartDaily", Bool, false)                                          \
    P(PushStartVipPuzzle, "PushStartVipPuzzle", Bool, false)                                  \
    P(OnOutOfHint, "OnOutOfHint", Bool, false)                                                \
    P(EmailUserLogin, "EmailUserLogin", Text, "")                                             \
    /* the cloud service's session for that address, and this install's profile credentials */ \
    P(CloudSession, "CloudSession", Text, "")                                                 \
    P(CloudInstall, "CloudInstall", Text, "")                                                 \
    P(LoadingRefeshId, "LoadingRefeshId", Int, -1)                                            \
    P(LoadingConfig, "LoadingConfig", Text, "")                                               \
    /* past events, kept for the stored format and ClearDataEvent */                          \
    P(TotalCandy, "TotalCandy", Int, 0)                                                       \
    P(IDCollectedCandy, "IDCollectedCandy", Int, 0)                                           \
    P(IsShowIntroCandy, "IsShowIntroCandy", Bool, false)                                      \
    P(CurrentDaisyMilestone, "CurrentDaisyMilestone", Int, 0)                                 \
    P(pumpkin, "pumpkin", Int, 0)                                                             \
    P(levelFinishPreviousTurnPumpkin, "level_finish_previous_turn_pumpkin", Int, 0)           \
    P(jigsaw, "jigsaw", Int, 0)                                                               \
    P(jigsawData, "jigsawData", Text, "")                                                     \
    P(CandyProgress, "CandyProgress", Int, 0)                                                 \
    P(AcornPoin, "acorn_by_user", Int, 0)                                                     \
    P(StepAcornNumber, "StepAcornNumber", Int, 0)                                             \
    P(AcornLevelStartCurrent, "acorn_level_start_current", Int, 0)                            \
    P(AcornLevelEndCurrent, "acorn_level_end_current", Int, 0)                                \
    P(AcornLevelOpenNext, "acorn_level_open_next", Int, 0)                                    \
    P(IsClaimAcornInSecction, "IsClaimAcornInSecction", Bool, false)                          \
    P(PeriodsShowInter, "PeriodsShowInter", Int, 0)                                           \
    P(IsPushEventRevenueReach1, "is_push_event_revenue_reach_1", Bool, false)                 \
    P(IsHasInstallQJO, "IsHasInstallQJO", Bool, false)
