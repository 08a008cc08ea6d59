// Start-up operations of the game state: the language choice, the A/B group and the one-time
// clean-up of past events.
#include <set>

#include "foundation/CUtilsPrefs.h"
#include "foundation/CUtilsPrefsEvents.h"
#include "online/RealtimeDBController.h"
#include "shell/LoadingStartup.h"
#include "tests/prefs/PrefsCatalogueFixture.h"

class StartupTest : public CatalogueFixture {};

TEST_F(StartupTest, StoredLanguageMapsToAPlayableOneAndIsNotRewritten) {
    LanguageControl* lang = AddLanguageHolder();
    const std::pair<int, int> cases[] = {{5, 0}, {-1, 0}, {0, 0}, {1, 1}, {2, 2}};
    for (auto [stored, expected] : cases) {
        // Stored values 5 and -1 have no playable language and fall back to 0, while 0, 1 and 2
        // map to themselves.
        CUtils::SetIDLanguage(stored);
        config->LoadGameWithLanguageCurrent();
        EXPECT_EQ(lang->idLanguage, expected) << stored;
        EXPECT_EQ(int(lang->TYPE), expected) << stored;
        // Kept in the clear, untouched.
        EXPECT_EQ(eng::PrefStore::Instance().GetInt("ID_Language_Select", -99), stored);
    }
}

TEST_F(StartupTest, OldEventCleanUpRunsOnce) {
    StartGame();
    // A value put straight into the store under this key does not count as done: the clean-up
    // below still runs, and afterwards CPlayerPrefs finds no such key.
    eng::PrefStore::Instance().SetInt("clear_data_event_old_done_1", 1);
    CPlayerPrefs::SetInt("start_event_haloween", 1);
    CPlayerPrefs::SetInt("claim_reward_thanksgiving", 1);
    {
        eng::LogCapture log;
        config->CheckClearDataEventOld();
        EXPECT_TRUE(log.Contains("[Event] Clear data event old: ok"));
    }
    EXPECT_FALSE(CPlayerPrefs::HasKey("clear_data_event_old_done_1"));
    EXPECT_FALSE(CPlayerPrefs::HasKey("start_event_haloween"));
    EXPECT_FALSE(CPlayerPrefs::HasKey("claim_reward_thanksgiving"));
    EXPECT_TRUE(CUtils::GetClearDataEventOldDone());

    CPlayerPrefs::SetInt("start_event_haloween", 1);  // a later write is not cleared again
    eng::LogCapture log;
    config->CheckClearDataEventOld();
    EXPECT_TRUE(log.Contains("[Event] Clear data event old: not clear"));
    EXPECT_TRUE(CPlayerPrefs::HasKey("start_event_haloween"));
}

TEST_F(StartupTest, ABGroupEndsAsNoneWhileTestingIsOff) {
    StartGame();
    std::set<int> drawn;
    // Repeated so that both groups turn up. With an even draw, the chance that 64 rounds miss one
    // of them is 2 in 2^64. The set comparison also fails if a value other than 0 or 1 is ever
    // drawn.
    for (int i = 0; i < 64; ++i) {
        config->SetABGroup();
        drawn.insert(CUtils::GetGroupABTest());
        EXPECT_EQ(int(RealtimeDBController::abTestGroup), CUtils::GetGroupABTest());
    }
    EXPECT_EQ(drawn, (std::set<int>{0, 1}));
    // The loading scene switches testing off at every start, then settles every player on none.
    for (bool newUser : {true, false}) {
        // Both the switch and the group start from the opposite of what is expected, so false and
        // -1 can only come from the two calls below. The switch is checked first, so the group is
        // settled with testing already off.
        config->EnableABTest = true;
        CUtils::SetGroupABTest(1);
        eng::LogCapture log;
        LoadingStartup::CheckEnableABTest(*config);
        LoadingStartup::CheckInitGroup(*config, newUser);
        EXPECT_FALSE(config->EnableABTest);
        EXPECT_TRUE(log.Contains("[AOA] EnableABTest: False"));
        EXPECT_TRUE(log.Contains("ABTest: group = NONE"));
        EXPECT_EQ(CUtils::GetGroupABTest(), -1) << newUser;
        EXPECT_EQ(RealtimeDBController::abTestGroup, ABTestGroup::NONE);
    }
}

TEST_F(StartupTest, FirstStartRecordsTheBalanceAsLifetimeCoinsOnce) {
    LoadingStartup::InitWallet();
    EXPECT_EQ(CPlayerPrefs::GetInt("max_coins", -1), 100);
    // Lowers the balance below the recorded 100. If the second start recorded again, the lifetime
    // figure would drop to 40.
    CurrencyController::SetBalance(40);
    LoadingStartup::InitWallet();
    EXPECT_EQ(CurrencyController::GetMaxBalance(), 100);
}

TEST_F(StartupTest, TriviaLevelIsOneBased) {
    StartGame();
    EXPECT_EQ(config->GetLevelCurrentTrivia(), 1);
    // The stored progress is 0-based, so 4 finished levels put the player on level 5.
    CUtils::SetProcessMiniGame(4);
    EXPECT_EQ(config->GetLevelCurrentTrivia(), 5);
}
