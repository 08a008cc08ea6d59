// The VIP play scene as the game builds it, headless, on a fresh store: the game state and sound
// on a persistent object, the VIP level at the cursor served from a test provider, and a
// dictionary the test controls.
#pragma once
#include <gtest/gtest.h>

#include <filesystem>
#include <map>
#include <set>
#include <string>

#include "common/TestWorld.h"
#include "engine/Clock.h"
#include "engine/Random.h"
#include "engine/Resources.h"
#include "engine/input/Input.h"
#include "engine/input/Screen.h"
#include "engine/ui/SortingLayer.h"
#include "engine/world/Camera.h"
#include "foundation/CPlayerPrefs.h"
#include "foundation/ConfigController.h"
#include "foundation/Prefs.h"
#include "foundation/Sound.h"
#include "modes/ComplimentVipPuzzle.h"
#include "modes/LineDrawerVipPuzzle.h"
#include "modes/MainVipPuzzleController.h"
#include "modes/PanVipPuzzle.h"
#include "modes/WinVipPuzzleDialog.h"
#include "modes/WordRegionVipPuzzle.h"
#include "puzzle/BoardServices.h"
#include "puzzle/TextPreview.h"
#include "puzzle/WordListController.h"

// The word table is the test's own set (lower case).
struct TestDictionary : BoardServices {
    explicit TestDictionary(const std::set<std::string>& w) : words(w) {}
    bool InDictionary(const std::string& word) override {
        std::string l = word;
        for (char& c : l) c = char(std::tolower(static_cast<unsigned char>(c)));
        return words.count(l) > 0;
    }
    const std::set<std::string>& words;
};

class VipTest : public ::testing::Test {
protected:
    void SetUp() override {
        testkit::ResetWorld();
        dir = testkit::FreshDataDir("wv_vip");
        eng::Input::Reset();
        eng::Screen::SetSize(720, 1280);
        eng::SortingLayer::ResetToDefaults();
        eng::Random::Seed(11);
        BoardServices::Install(std::make_unique<TestDictionary>(dictionary));
        eng::Resources::RegisterProvider("VipPuzzle/", [this](const std::string& path) -> std::optional<std::string> {
            auto it = levels.find(path);
            if (it == levels.end()) return std::nullopt;
            return it->second.ToJson();
        });
        auto game = eng::Node::CreateDetached("GameManager");
        config = game->AddComponent<ConfigController>();
        game->AddComponent<Sound>();
        game->AddComponent<WordListController>();
        eng::Node* g = game.get();
        eng::Engine::Instance().AddRoot(std::move(game));
        g->DontDestroyOnLoad();
    }
    void TearDown() override {
        eng::Engine::Reset();
        eng::Tweens::Clear();
        eng::Input::Reset();
        eng::Clock::Reset();
        eng::Resources::ClearProviders();
        BoardServices::Install(nullptr);
        eng::PrefStore::ResetForTests();
        std::error_code ec;
        std::filesystem::remove_all(dir, ec);
        eng::Log::SetEcho(true);
    }

    void Frames(int n = 1) { eng::Engine::Instance().StepFrames(n); }
    void Seconds(float s) { eng::Engine::Instance().StepSeconds(s); }

    // Puts the VIP cursor on a linear level; the unlocked cursor on `unlocked` (default: the same).
    static void AtVipLevel(int linear, int unlocked = -1) {
        if (unlocked < 0) unlocked = linear;
        Prefs::currentWorldVipPuzzle(linear / 150);
        Prefs::currentSubWorldVipPuzzle(linear % 150 / 10);
        Prefs::currentLevelVipPuzzle(linear % 10);
        Prefs::unlockedWorldVipPuzzle(unlocked / 150);
        Prefs::unlockedSubWorldVipPuzzle(unlocked % 150 / 10);
        Prefs::unlockedLevelVipPuzzle(unlocked % 10);
    }
    void Serve(int linear, const GameLevel& level) {
        levels[MainVipPuzzleController::LevelPath(linear / 150, linear % 150 / 10, linear % 10)] = level;
    }
    // Builds the scene and waits until the board has appeared and the wheel is laid out.
    void Start() {
        BuildVipPlayScene();
        Seconds(2.5f);
        mc = MainVipPuzzleController::instance;
        board = WordRegionVipPuzzle::instance;
        pan = PanVipPuzzle::instance;
        drawer = LineDrawerVipPuzzle::instance;
        ASSERT_TRUE(mc && board && pan && drawer);
    }
    std::string Shown() const {
        std::string s;
        for (Cell* c : board->Cells()) s += c->isShown ? '1' : '0';
        return s;
    }
    // Swipes the given tiles (by tile text) over the wheel with the real drag input.
    void Swipe(const std::vector<std::string>& tiles) {
        auto* cam = eng::Camera::main();
        for (size_t i = 0; i < tiles.size(); ++i) {
            int tile = int(std::find(pan->letters.begin(), pan->letters.end(), tiles[i]) - pan->letters.begin());
            int slot = int(std::find(pan->indexes.begin(), pan->indexes.end(), tile) - pan->indexes.begin());
            eng::Vec2 p = cam->WorldToScreenPoint(pan->letterPositions[size_t(slot)]).xy();
            if (i == 0)
                eng::Input::InjectPointerDown(p.x, p.y);
            else
                eng::Input::InjectPointerMove(p.x, p.y);
            Frames();
        }
        eng::Input::InjectPointerUp();
        Frames();
    }

    // Solves the CAT/ACT board word by word and lets the win run for `after` seconds.
    void SolveCatAct(float after) {
        board->CheckAnswer("cat");
        Seconds(1.f);
        board->CheckAnswer("act");
        Seconds(after);
    }
    // CAT across the top, ACT down through its A, with the wheel tiles C|A|T.
    static GameLevel CatAct() { return GameLevel{false, "c|a|t", "cat|act", {"C0|A01|T0", "-|C1|-", "-|T1|-"}}; }

    std::filesystem::path dir;
    std::map<std::string, GameLevel> levels;
    std::set<std::string> dictionary;
    ConfigController* config = nullptr;
    MainVipPuzzleController* mc = nullptr;
    WordRegionVipPuzzle* board = nullptr;
    PanVipPuzzle* pan = nullptr;
    LineDrawerVipPuzzle* drawer = nullptr;
};
