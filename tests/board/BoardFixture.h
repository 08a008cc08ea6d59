// A gameplay screen with just the board: game state, the gameplay controller's seam, a canvas
// with the board on it, and board services whose dictionary and outside calls a test controls.
#pragma once
#include <gtest/gtest.h>

#include <filesystem>
#include <random>
#include <set>
#include <string>
#include <vector>

#include "engine/Engine.h"
#include "engine/Files.h"
#include "engine/Log.h"
#include "engine/PrefStore.h"
#include "engine/Random.h"
#include "engine/Systems.h"
#include "engine/tween/Tweens.h"
#include "engine/ui/UiSystem.h"
#include "foundation/CPlayerPrefs.h"
#include "foundation/ConfigController.h"
#include "foundation/UiKit.h"
#include "level/MainController.h"
#include "puzzle/BoardServices.h"
#include "puzzle/GameLevel.h"
#include "engine/ui/Image.h"
#include "engine/ui/Text.h"
#include "puzzle/WordRegion.h"

// Notifications from the board are kept as strings in call order, arguments joined by colons, so a
// test checks an effect by counting an exact string. Methods not overridden keep what
// BoardServices gives them.
struct FakeServices : BoardServices {
    std::set<std::string> dictionary;  // lower case
    std::vector<std::string> calls;
    // Only the asked word is lowered, so TAC finds the entry tac, while an entry stored with a
    // capital could never match. The cast matters because tolower is undefined for negative char
    // values.
    bool InDictionary(const std::string& w) override {
        std::string l = w;
        for (auto& c : l) c = char(std::tolower(static_cast<unsigned char>(c)));
        return dictionary.count(l) > 0;
    }
    void AddToExtraWord(const std::string& w, bool extra, int, int, int) override {
        calls.push_back(std::string(extra ? "extra:" : "found:") + w);
    }
    void ProcessExtraWord(const std::string& w) override { calls.push_back("ProcessExtraWord:" + w); }
    void ClearExtraWordProcess(bool) override { calls.push_back("ClearExtraWordProcess"); }
    void SendEvent(const std::string& name) override { calls.push_back("event:" + name); }
    // The first argument is dropped: level_end:2:2 means two swipes and two words.
    void LevelEnd(int, int swipe, int words) override {
        calls.push_back("level_end:" + std::to_string(swipe) + ":" + std::to_string(words));
    }
    void ResetCombo() override { calls.push_back("ResetCombo"); }
    void ShowSaleHint() override { calls.push_back("ShowSaleHint"); }
    void SpendHintEvent() override { calls.push_back("SpendHintEvent"); }
    // Preview tiles handed to the letter flight, first first.
    std::vector<eng::Node*> tiles;
    std::vector<eng::Node*> PreviewTiles() override { return tiles; }
    int Count(const std::string& call) const { return int(std::count(calls.begin(), calls.end(), call)); }
};

class BoardTest : public ::testing::Test {
protected:
    void SetUp() override {
        eng::Log::SetEcho(false);
        // Engine state and saved prefs are emptied before anything is created, and the services
        // are in place before the board exists, so nothing from an earlier test reaches this one.
        eng::Engine::Reset();
        // The random suffix keeps test processes running side by side out of each other's saved
        // prefs.
        dir = std::filesystem::temp_directory_path() / ("wv_board_" + std::to_string(std::random_device{}()));
        std::filesystem::create_directories(dir);
        eng::Files::SetDataDir(dir);
        eng::PrefStore::ResetForTests();
        ConfigController::ResetCursorCache();
        eng::Tweens::Clear();
        eng::UiSystem::Reset();
        eng::InstallSystems();
        eng::Random::Seed(7);
        auto owned = std::make_unique<FakeServices>();
        // svc only borrows: BoardServices takes the ownership, so the pointer has to be read
        // before the move leaves owned empty.
        svc = owned.get();
        BoardServices::Install(std::move(owned));

        eng::Node* game = eng::Node::Create("GameManager");
        config = game->AddComponent<ConfigController>();
        main = eng::Node::Create("Gameplay")->AddComponent<MainController>();
        eng::Node* canvas = eng::Node::Create("Canvas");
        UiKit::MakeCanvas(*canvas, "UI", 0, 0.f);
        canvasNode = canvas;
        board = eng::Node::Create("WordRegion", canvas)->AddComponent<WordRegion>();
        main->onWordRegionLoadDone.Subscribe([this] { ++ready; });
        main->onComplete.Subscribe([this] { ++completed; });
        Frames(1);
    }
    void TearDown() override {
        eng::Engine::Reset();
        eng::Tweens::Clear();
        BoardServices::Install(nullptr);
        eng::PrefStore::ResetForTests();
        // With an error_code, a directory that cannot be removed is ignored instead of throwing
        // out of the teardown.
        std::error_code ec;
        std::filesystem::remove_all(dir, ec);
        eng::Log::SetEcho(true);
    }
    void Frames(int n) { eng::Engine::Instance().StepFrames(n); }
    void Seconds(float s) { eng::Engine::Instance().StepSeconds(s); }
    // Puts the main cursor (and the newest unlocked level) on a level index.
    void AtLevel(int index, bool newest = true) {
        // Ten levels make a sub-world and fifteen sub-worlds a world, hence 150. Index 163 becomes
        // world 1, sub-world 16 % 15 = 1, level 3.
        ConfigController::CurrentWorld(index / 150);
        ConfigController::CurrentSubWorld(index / 10 % 15);
        ConfigController::CurrentLevel(index % 10);
        // For a replay the unlocked marker is put five levels ahead: index 19 gives 24, so 19 is
        // no longer the newest.
        int u = newest ? index : index + 5;
        ConfigController::UnlockedWorld(u / 150);
        ConfigController::UnlockedSubWorld(u / 10 % 15);
        ConfigController::UnlockedLevel(u % 10);
        config->levelMaxReached = u;
    }
    void LoadAndWait(const GameLevel& level) {
        board->Load(level, false, false);
        // Longer than the slowest pop-in of 1.3 s, so onWordRegionLoadDone has fired when this
        // returns.
        Seconds(1.5f);
    }
    // The example board: line 0 spells CAT across the top, line 1 ACT down through its A.
    static GameLevel CatAct() { return GameLevel{false, "act", "cat|act", {"C0|A01|T0", "-|C1|-", "-|T1|-"}}; }
    // One digit per cell in LevelCells() order, the same form as level_progress. On CatAct the
    // order is C A T C T, so 11100 means that only CAT is open.
    std::string Shown() const {
        std::string s;
        for (Cell* c : board->LevelCells()) s += c->isShown ? '1' : '0';
        return s;
    }

    std::filesystem::path dir;
    FakeServices* svc = nullptr;
    ConfigController* config = nullptr;
    MainController* main = nullptr;
    eng::Node* canvasNode = nullptr;
    WordRegion* board = nullptr;
    int ready = 0, completed = 0;
};
