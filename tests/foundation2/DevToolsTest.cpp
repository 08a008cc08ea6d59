/*
 * Checks two developer helpers: a seeder that writes chosen balances and progress into the saved
 * state, and a scan that writes a list of level paths to a file. Both are gated, the seeder by the
 * config's FinalTestMode and the scan by a stored switch, so each is tried with its gate closed
 * and open. The seeder acts during stepped frames, whereas the scan runs inside ClickBtn.
 */
#include <gtest/gtest.h>

#include <fstream>

#include "engine/Log.h"
#include "engine/PrefStore.h"
#include "foundation/CurrencyController.h"
#include "foundation/DevTools.h"
#include "puzzle/GameLevel.h"
#include "tests/foundation2/Fixture.h"

class DevTools : public World {
protected:
    void SetUp() override {
        World::SetUp();
        config = eng::Node::Create("Game")->AddComponent<ConfigController>();
    }
    // The callback fills in the fields before any frame is stepped, so the component sees them
    // when it first runs.
    DevelopmentOnly* Seeder(std::function<void(DevelopmentOnly&)> set) {
        eng::Node* n = eng::Node::Create("Dev");
        auto* d = n->AddComponent<DevelopmentOnly>();
        set(*d);
        return d;
    }
    ConfigController* config = nullptr;
};

TEST_F(DevTools, SeederDoesNothingOutsideTheFinalTestMode) {
    eng::LogCapture capture;
    int coins = CurrencyController::GetBalance();
    Seeder([](DevelopmentOnly& d) {
        d.setRuby = true;
        d.ruby = 9999;
        d.clearAllPrefs = true;
    });
    // Written before the frames run, so a seeder that acted on clearAllPrefs would wipe it.
    CPlayerPrefs::SetInt("keep", 1);
    Frames(2);
    EXPECT_EQ(CurrencyController::GetBalance(), coins);
    EXPECT_EQ(CPlayerPrefs::GetInt("keep", 0), 1);
    EXPECT_FALSE(capture.Contains("DEVELOPMENT MODE"));
}

TEST_F(DevTools, SeederInTestModeWarnsSeedsAndFlushes) {
    config->FinalTestMode = true;
    // Easy mode starts on, so the seeded false shows up as a change.
    config->IsModeEasy(true);
    eng::LogCapture capture;
    Seeder([](DevelopmentOnly& d) {
        d.setRuby = true;
        d.ruby = 777;
        d.unlockWorld = true;
        d.worldValue = 2;
        d.unlockLevel = true;
        d.levelValue = 4;
        d.isModeEasy = false;
    });
    Frames(2);
    EXPECT_TRUE(capture.Contains("WARNING, DEVELOPMENT MODE ENABLED \n WARNING"));
    EXPECT_EQ(CurrencyController::GetBalance(), 777);
    EXPECT_EQ(ConfigController::UnlockedWorld(), 2);
    EXPECT_EQ(ConfigController::UnlockedLevel(), 4);
    EXPECT_FALSE(config->IsModeEasy());
}

TEST_F(DevTools, ScanRunsOnlyWhenItsSwitchIsClearedAndListsMatchingLevels) {
    eng::Node* n = eng::Node::Create("Model");
    auto* m = n->AddComponent<ModelData>();
    m->isCheck = true;
    // Limits the scan to World_0, which the path prefix check below relies on.
    m->maxWorld = 0;
    m->ClickBtn();  // default 1: nothing
    EXPECT_FALSE(std::filesystem::exists(ModelData::OutputPath()));
    // A missing switch counts as 1, meaning already done. Storing 0 arms one scan, which sets it
    // back to 1.
    eng::PrefStore::Instance().SetInt("CheckPostDataModel", 0);
    m->ClickBtn();
    EXPECT_EQ(eng::PrefStore::Instance().GetInt("CheckPostDataModel", 0), 1);
    ASSERT_TRUE(std::filesystem::exists(ModelData::OutputPath()));
    std::ifstream in(ModelData::OutputPath());
    std::string line;
    int lines = 0;
    while (std::getline(in, line)) {
        ++lines;
        auto level = GameLevel::Load(line);
        ASSERT_TRUE(level) << line;
        // Searching backwards from position 0 can only match at the start, so this is a prefix
        // test.
        EXPECT_EQ(line.rfind("English/World_0/SubWorld_", 0), 0u);
        EXPECT_TRUE(level->word.size() == 5 || level->word.size() == 6) << line;
    }
    EXPECT_LE(lines, 140);
}
