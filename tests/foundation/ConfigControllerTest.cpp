/*
 * Checks where the player stands in the game and how that place is stored. World, sub-world and
 * level are kept as separate cursors through CPlayerPrefs, and the controller joins them into one
 * linear index and splits it again. A static cache sits in front of the cursors, so a simulated
 * restart has to empty it as well as reopen the store. The remaining tests cover answers that
 * depend on play mode or language, and small static helpers that need no running game.
 */
#include <gtest/gtest.h>

#include "localisation/LanguageControl.h"
#include "tests/foundation/PrefsFixture.h"

class ConfigControllerTest : public PrefsFixture {};

TEST_F(ConfigControllerTest, FreshInstallStartsAtTheFirstLevel) {
    StartGame();
    EXPECT_EQ(ConfigController::CurrentWorld(), 0);
    EXPECT_EQ(config->GetLevelCurrent(), 0);
    EXPECT_EQ(config->levelMaxReached, 0);
}

TEST_F(ConfigControllerTest, LinearIndexAndItsSplit) {
    StartGame();
    ConfigController::CurrentWorld(2);
    ConfigController::CurrentSubWorld(14);
    ConfigController::CurrentLevel(9);
    // The numbers fit 15 sub-worlds to a world and 10 levels to a sub-world: (2 * 15 + 14) * 10 +
    // 9 = 449.
    EXPECT_EQ(config->GetLevelCurrent(), 449);

    config->SetLevelMaxReached(449);
    EXPECT_EQ(ConfigController::UnlockedWorld(), 2);
    EXPECT_EQ(ConfigController::UnlockedSubWorld(), 14);
    EXPECT_EQ(ConfigController::UnlockedLevel(), 9);
    EXPECT_EQ(config->GetLevelMaxReached(), 449);
    // Read through the preferences as well, so the split is known to be stored and not just held
    // in memory.
    EXPECT_EQ(CPlayerPrefs::GetInt("unlocked_sub_world"), 14);
}

TEST_F(ConfigControllerTest, LevelMaxReachedSurvivesARestart) {
    // Opened before the game starts, so the progress is written to a store backed by a file.
    eng::PrefStore::Open(dir / "prefs.db");
    StartGame();
    config->SetLevelMaxReached(449);
    CPlayerPrefs::Save();
    QuitGame();

    // A new run: caches empty, the store reopened from its file when there is one.
    ConfigController::ResetCursorCache();
    if (std::filesystem::exists(dir / "prefs.db")) {
        eng::PrefStore::ResetForTests();
        eng::PrefStore::Open(dir / "prefs.db");
    }
    StartGame();
    // Nothing sets the field in this second run, so 449 must have been loaded during the start.
    EXPECT_EQ(config->levelMaxReached, 449);
}

TEST_F(ConfigControllerTest, CursorWritesGoToTheStoreEveryTime) {
    StartGame();
    eng::LogCapture log;
    ConfigController::CurrentLevel(3);
    // Removes the entry behind the controller's back while its cache may still hold 3. Writing 3
    // again must reach the store and not be dropped as unchanged.
    eng::PrefStore::Instance().DeleteKey("current_level");
    ConfigController::CurrentLevel(3);
    EXPECT_EQ(CPlayerPrefs::GetInt("current_level"), 3);
    EXPECT_TRUE(log.Entries().empty());
}

TEST_F(ConfigControllerTest, EasyModeOnlyInTheMainMode) {
    StartGame();
    EXPECT_TRUE(config->IsModeEasy());
    for (PlayMode m : {PlayMode::DAILY, PlayMode::MINIGAME, PlayMode::VIP_PUZZLE}) {
        config->playMode = m;
        EXPECT_FALSE(config->IsModeEasy()) << int(m);
    }
    config->playMode = PlayMode::MAIN;
    // Back in the main mode the switch itself decides, so turning it off gives false there too.
    config->IsModeEasy(false);
    EXPECT_FALSE(config->IsModeEasy());
}

TEST_F(ConfigControllerTest, TotalLevelsFollowTheLanguage) {
    StartGame();
    EXPECT_EQ(config->TotalLevelInGame(), 24150);  // no language holder yet: English
    auto* language = game->AddComponent<LanguageControl>();
    // Language 1 has its own smaller total of 6900, while 0 and 2 share 24150. Ending on 2 shows
    // that the total goes back up after the smaller one.
    const std::pair<int, int> cases[] = {{0, 24150}, {1, 6900}, {2, 24150}};
    for (auto [id, total] : cases) {
        language->SetLanguage(id);
        EXPECT_EQ(config->TotalLevelInGame(), total) << id;
    }
    EXPECT_EQ(config->TotalLevelInGameVipPuzzle(), 4650);
    EXPECT_EQ(config->TotalLevelDailyInGame(), 3866);
}

TEST_F(ConfigControllerTest, RewardNamesForAnalytics) {
    // Several types share a name, and the two numbers outside 0 to 8 give an empty name instead of
    // failing.
    const std::pair<int, const char*> cases[] = {{0, "hint"}, {1, "hint"}, {2, "coin"},  {3, "pickup"}, {4, "pickup"},
                                                 {5, "flash"}, {6, "flash"}, {7, "bee"}, {8, "spin"},  {9, ""}, {-1, ""}};
    for (auto [type, name] : cases) EXPECT_EQ(ConfigController::GetNameTypeReward(type), name) << type;

    using V = std::vector<std::string>;
    EXPECT_EQ(ConfigController::GetNameTypeReward(RewardValueMap{}), V{});
    // The shape of the result depends on the count: one reward gives name and amount as two
    // strings, while two are joined into a single string with each amount before its name.
    EXPECT_EQ(ConfigController::GetNameTypeReward(RewardValueMap{{"coin", 50}}), (V{"coin", "50"}));
    EXPECT_EQ(ConfigController::GetNameTypeReward(RewardValueMap{{"hint", 2}, {"coin", 50}}), V{"2_hint_50_coin"});
}

TEST_F(ConfigControllerTest, RandomIdUsesOnlyItsAlphabet) {
    const std::string alphabet = "ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz1234567890";
    // Each id is random, so many are drawn to give a stray character the chance to appear.
    for (int i = 0; i < 500; ++i) {
        std::string id = ConfigController::RandomID();
        ASSERT_EQ(id.size(), 6u);
        EXPECT_EQ(id.find_first_not_of(alphabet), std::string::npos) << id;
    }
    EXPECT_EQ(ConfigController::RandomID(5).size(), 5u);
}

TEST_F(ConfigControllerTest, SessionIdIsMadeOnFirstReadAndKept) {
    StartGame();
    std::string id = config->SessionId();
    EXPECT_EQ(id.size(), 6u);
    EXPECT_EQ(config->SessionId(), id);
    // A value set from outside replaces the generated one and is then kept in the same way.
    config->SessionId("abc123");
    EXPECT_EQ(config->SessionId(), "abc123");
}

TEST_F(ConfigControllerTest, CompareVersion) {
    EXPECT_EQ(ConfigController::CompareVersion("1.2.3.4", "1.2.3.4"), 0);
    // Fields compare as numbers from the left: 10 is above 9 in the third place, though as text it
    // would sort below. The last fields, 0 and 9, no longer matter.
    EXPECT_EQ(ConfigController::CompareVersion("1.2.10.0", "1.2.9.9"), 1);
    // A version with fewer fields ranks below one that continues it.
    EXPECT_EQ(ConfigController::CompareVersion("1.2", "1.2.0.1"), -1);
}

TEST_F(ConfigControllerTest, CountSwipeFalseIsTracedOnEveryRead) {
    StartGame();
    config->CountSwipeFalse(3);
    // Capture begins after the value is set, so the traced line must come from the read.
    eng::LogCapture log;
    EXPECT_EQ(config->CountSwipeFalse(), 3);
    EXPECT_TRUE(log.Contains("[CountSwipeFalse] : 3"));
}
