// A gameplay corner with just the wheel: main camera (100 px a unit on 720 x 1280), a camera-mode
// canvas, the game state, sounds, the gameplay controller's stand-in, and the wheel, the drag
// line and the word preview built from their templates. The board is a stand-in that records
// what the wheel asks of it.
#pragma once
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/Clock.h"
#include "engine/Engine.h"
#include "engine/Log.h"
#include "engine/PrefStore.h"
#include "engine/Systems.h"
#include "engine/audio/Audio.h"
#include "engine/audio/SilentAudio.h"
#include "engine/input/Input.h"
#include "engine/input/Screen.h"
#include "engine/tween/Tweens.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/CanvasScaler.h"
#include "engine/ui/SortingLayer.h"
#include "engine/ui/UiSystem.h"
#include "engine/world/Camera.h"
#include "foundation/ConfigController.h"
#include "foundation/Sound.h"
#include "level/MainController.h"
#include "puzzle/LineDrawer.h"
#include "puzzle/Pan.h"
#include "puzzle/TextPreview.h"
#include "puzzle/WheelBoard.h"
#include "puzzle/WheelView.h"

// The board as the wheel sees it, without a crossword.
struct StandInBoard : WheelBoard {
    std::vector<std::string> handed, cheats;  // words checked, words cheated
    bool accept = true;                       // the answer every check gives
    int left = 0;                             // answers not yet shown
    int endWordHints = 0, completeChecks = 0;
    int cells = 0, revealed = 0, built = 0;   // the final-test reveal

    bool CheckAnswer(const std::string& word) override {
        handed.push_back(word);
        return accept;
    }
    int NumLineWordNotShow() const override { return left; }
    void CheckShowEffectEndWord() override { ++endWordHints; }
    void Cheat(const std::string& word) override { cheats.push_back(word); }
    void CheckGameComplete() override { ++completeChecks; }
    bool CheckLevelComplete() override { return revealed >= cells; }
    void BuildDictionaryCheat() override { ++built; }
    void CallHintBySuffleFinalTestMob() override { ++revealed; }
    int CellCount() const override { return cells; }
};

class WheelTest : public ::testing::Test {
protected:
    void SetUp() override {
        eng::Log::SetEcho(false);
        eng::Engine::Reset();
        eng::PrefStore::ResetForTests();
        ConfigController::ResetCursorCache();
        eng::Tweens::Clear();
        eng::UiSystem::Reset();
        eng::Input::Reset();
        eng::InstallSystems();
        eng::Audio::Init(eng::AudioMode::Silent);
        eng::Screen::SetSize(720, 1280);
        eng::SortingLayer::ResetToDefaults();
        WheelBoard::StandIn(&standIn);
        MainController::OnInitStart.Clear();

        eng::Node* camNode = eng::Node::Create("Main Camera");
        camNode->tag = "MainCamera";
        camera = camNode->AddComponent<eng::Camera>();
        camera->orthographicSize = 6.4f;

        eng::Node* game = eng::Node::Create("GameManager");
        config = game->AddComponent<ConfigController>();
        sound = game->AddComponent<Sound>();
        main = eng::Node::Create("MainController")->AddComponent<MainController>();

        canvas = eng::Node::Create("GameCanvas");
        auto* c = canvas->AddComponent<eng::Canvas>();
        c->renderMode = eng::RenderMode::ScreenSpaceCamera;
        c->worldCamera = eng::HandleOf(camera);
        c->sortingLayerName = "UI";
        canvas->AddComponent<eng::CanvasScaler>()->matchWidthOrHeight = 1;
        c->UpdateRootTransform();

        auto parts = WheelView::Build(canvas);
        pan = parts.pan;
        drawer = parts.drawer;
        preview = parts.preview;
    }
    void TearDown() override {
        eng::Engine::Reset();
        eng::Tweens::Clear();
        eng::Input::Reset();
        eng::Clock::Reset();
        WheelBoard::StandIn(nullptr);
        MainController::OnInitStart.Clear();
        eng::Log::SetEcho(true);
    }

    void Frames(int n = 1) { eng::Engine::Instance().StepFrames(n); }
    void Seconds(float s) { eng::Engine::Instance().StepSeconds(s); }

    // Starts the parts, loads the word and waits for the layout; input open as after the board.
    void LoadWord(const std::string& word) {
        Frames(1);
        GameLevel lv;
        lv.word = word;
        pan->Load(lv);
        Seconds(0.9f);
        drawer->isTouch = true;
    }
    // The screen point of a wheel place, and of the place holding a letter.
    eng::Vec2 ScreenOfPlace(int s) const { return camera->WorldToScreenPoint(pan->letterPositions[size_t(s)]).xy(); }
    int PlaceOf(char letter) const {
        for (int s = 0; s < int(pan->panWord.size()); ++s)
            if (pan->panWord[size_t(s)] == letter) return s;
        return -1;
    }
    void Press(eng::Vec2 p) {
        eng::Input::InjectPointerDown(p.x, p.y);
        Frames();
    }
    void MoveTo(eng::Vec2 p) {
        eng::Input::InjectPointerMove(p.x, p.y);
        Frames();
    }
    void Release() {
        eng::Input::InjectPointerUp();
        Frames();
    }
    // Press on the first letter, move over the rest, stay pressed.
    void DragOver(const std::string& letters) {
        for (size_t i = 0; i < letters.size(); ++i) {
            eng::Vec2 p = ScreenOfPlace(PlaceOf(letters[i]));
            if (i == 0)
                Press(p);
            else
                MoveTo(p);
        }
    }
    std::vector<std::string> LetterPlays() const {
        std::vector<std::string> out;
        for (auto& e : eng::Audio::Silent()->Entries())
            if (e.clip.find("letter_") != std::string::npos) out.push_back(e.clip);
        return out;
    }

    eng::Camera* camera = nullptr;
    ConfigController* config = nullptr;
    Sound* sound = nullptr;
    MainController* main = nullptr;
    eng::Node* canvas = nullptr;
    Pan* pan = nullptr;
    LineDrawer* drawer = nullptr;
    TextPreview* preview = nullptr;
    StandInBoard standIn;
};
