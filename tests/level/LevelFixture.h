// A gameplay screen as the scene builds it: game state, a small packaged dictionary, the
// collected-word store, the dialog layer, the board, the wheel and a gameplay controller with the
// header objects a test needs. The shipped level assets stay reachable behind the dictionary.
#pragma once
#include <gtest/gtest.h>

#include "engine/Clock.h"
#include "engine/Systems.h"
#include "engine/Time.h"
#include "engine/audio/Audio.h"
#include "engine/input/Input.h"
#include "engine/input/Screen.h"
#include "engine/tween/Tweens.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/CanvasScaler.h"
#include "engine/ui/Image.h"
#include "engine/ui/SortingLayer.h"
#include "engine/ui/Text.h"
#include "engine/ui/UiSystem.h"
#include "engine/world/Camera.h"
#include "foundation/CPlayerPrefs.h"
#include "foundation/CurrencyController.h"
#include "foundation/DialogController.h"
#include "foundation/DialogViews.h"
#include "foundation/MonoUtils.h"
#include "foundation/Sound.h"
#include "foundation/UiKit.h"
#include "level/ExtraWord.h"
#include "level/ExtraWordDialog.h"
#include "level/MainController.h"
#include "puzzle/BoardServices.h"
#include "puzzle/LevelPacks.h"
#include "puzzle/LineDrawer.h"
#include "puzzle/Pan.h"
#include "puzzle/WheelView.h"
#include "puzzle/WordListController.h"
#include "puzzle/WordRegion.h"
#include "tests/dict/DictFixture.h"

// Builds a playable level screen in memory and gives tests the means to drive it. SetUp clears
// global engine state, creates the managers, then the camera, board and wheel, and last a gameplay
// controller that is left asleep. A test picks a level with AtLevel and then calls StartScene,
// which wakes the controller or sets up the next level on it. Nothing moves between calls, since
// time passes only when a test steps frames or seconds. TearDown undoes the global parts so that
// one test does not colour the next.
class LevelTest : public DictFixture {
protected:
    void SetUp() override {
        DictFixture::SetUp();
        eng::Resources::Roots().insert(eng::Resources::Roots().end(), savedRoots.begin(), savedRoots.end());
        // Tweens, interface and input are global and may still hold state from the previous test,
        // so they are cleared before the systems are installed and new nodes appear.
        eng::Tweens::Clear();
        eng::UiSystem::Reset();
        eng::Input::Reset();
        eng::InstallSystems();
        eng::Audio::Init(eng::AudioMode::Silent);
        eng::Screen::SetSize(720, 1280);
        eng::SortingLayer::ResetToDefaults();
        LevelPacks::Register();
        BoardServices::Install(nullptr);
        // The whole dictionary of these tests. A word a test expects to be collected through
        // ProcessWorld has to be in this list.
        Package({"cat", "act", "tac", "tea", "eat", "ate", "eta", "cta", "ant", "tan", "nat"});

        eng::Node* game = eng::Node::Create("GameManager");
        config = game->AddComponent<ConfigController>();
        game->AddComponent<Sound>();
        dm = game->AddComponent<DictionaryManager>();
        dm->Init();
        store = game->AddComponent<WordListController>();
        utils = game->AddComponent<MonoUtils>();
        DialogViews::EnsureDialogLayer();
        // Lets the dialog controller build the extra-word dialog when it is asked for by type.
        ExtraWordDialog::RegisterTemplate();

        eng::Node* camNode = eng::Node::Create("Main Camera");
        camNode->tag = "MainCamera";
        auto* camera = camNode->AddComponent<eng::Camera>();
        // Half the view height in world units: 12.8 units for the 1280 pixels set above, so 100
        // pixels make one unit.
        camera->orthographicSize = 6.4f;
        eng::Node* canvas = eng::Node::Create("GameCanvas");
        auto* c = canvas->AddComponent<eng::Canvas>();
        c->renderMode = eng::RenderMode::ScreenSpaceCamera;
        c->worldCamera = eng::HandleOf(camera);
        canvas->AddComponent<eng::CanvasScaler>()->matchWidthOrHeight = 1;
        // No frame has run yet, so the canvas is sized by hand before the wheel and the board are
        // built inside it.
        c->UpdateRootTransform();
        WheelView::Build(canvas);
        board = eng::Node::Create("WordRegion", canvas)->AddComponent<WordRegion>();
        boardNode = board->node();

        eng::Node* ui = eng::Node::Create("PlayUI");
        UiKit::MakeCanvas(*ui, "UI", 5);
        extra = ui->AddComponent<ExtraWord>();
        bubble = UiKit::Box("ExistMessage", ui, {300, 60});
        // Must stay the first child of the bubble, as tests read the message from child 0.
        UiKit::Label("Text", bubble, "", 30, {300, 60});
        bubble->SetActive(false);
        extra->existMessage = bubble->handle();

        controllerNode = eng::Node::Create("MainController", ui);
        // Switched off before the component is added, so the controller's start can't run until
        // StartScene. By then the fields below are filled in.
        controllerNode->SetActive(false);
        main = controllerNode->AddComponent<MainController>();
        main->initOnStart = true;
        main->boardObject = boardNode->handle();
        main->lockInputUI = UiKit::Stretch("Lock", ui)->handle();
        main->levelText = eng::HandleOf(UiKit::Label("Level", ui, "", 30, {300, 60}));
        eng::Node* button = UiKit::Box("ExtraWordButton", ui, {96, 96}, {-250, -470});
        main->extraWordButton = button->handle();
        ring = UiKit::AddImage(UiKit::Stretch("Ring", button), "ring");
        ring->type = eng::Image::Type::Filled;
        ring->fillAmount = 0;
        main->extraProgress = eng::HandleOf(ring);
        main->pointRotate = UiKit::Stretch("PointRotate", button)->handle();
        main->pointIdle = UiKit::Stretch("PointIdle", button)->handle();
        main->extrawordDialogSuggest = UiKit::Stretch("Guide", ui)->handle();
        main->extrawordDialogSuggest->SetActive(false);
    }
    // Runs in reverse of the set-up, with the base fixture last. Resetting the clock keeps a
    // pinned date out of later tests.
    void TearDown() override {
        BoardServices::Install(nullptr);
        eng::Tweens::Clear();
        eng::Clock::Reset();
        DictFixture::TearDown();
    }

    void Frames(int n = 1) { eng::Engine::Instance().StepFrames(n); }
    void Seconds(float s) { eng::Engine::Instance().StepSeconds(s); }

    // Puts the main cursor on a level index; the newest unlocked level is `newest` (default the same).
    void AtLevel(int index, int newest = -1) {
        if (newest < 0) newest = index;
        // A world has 15 sub-worlds of 10 levels, 150 in all. Index 149 becomes world 0, sub-world
        // 14, level 9, and index 150 becomes world 1, sub-world 0, level 0.
        ConfigController::CurrentWorld(index / 150);
        ConfigController::CurrentSubWorld(index / 10 % 15);
        ConfigController::CurrentLevel(index % 10);
        config->SetLevelMaxReached(newest);
        // Written a second time so that the cursor ends on the wanted index even if setting the
        // newest level has moved it.
        ConfigController::CurrentWorld(index / 150);
        ConfigController::CurrentSubWorld(index / 10 % 15);
        ConfigController::CurrentLevel(index % 10);
    }
    // The first call wakes the controller (its start sets the level up), later ones set the next
    // level up on the same object; then `seconds` pass (the board's pop-in takes about one).
    void StartScene(float seconds = 2.f) {
        if (!controllerNode->activeSelf())
            controllerNode->SetActive(true);
        else
            main->InitStart();
        // One frame is always stepped, so the controller's start has run even when a caller passes
        // 0 seconds.
        Frames(1);
        Seconds(seconds);
    }
    // Fills the store without ProcessWorld: no dictionary check, no bubble and no flight. The ring
    // and the dialog don't react until a test asks for an update.
    void Extras(std::initializer_list<const char*> words) {
        for (auto* w : words) store->AddToExtraWord(WordModel(w, true, 0, 0, 0));
    }
    // Gives null when there is no dialog controller or no extra-word dialog is current, so tests
    // check the result before using it.
    ExtraWordDialog* OpenDialog() const {
        return DialogController::instance ? DialogController::instance->GetCurrentAs<ExtraWordDialog>() : nullptr;
    }

    // Plain pointers to components and nodes that belong to the scene, so nothing here deletes
    // them. A scene change may destroy the objects; a test that can cause one should take handles
    // beforehand.
    ConfigController* config = nullptr;
    DictionaryManager* dm = nullptr;
    WordListController* store = nullptr;
    MonoUtils* utils = nullptr;
    WordRegion* board = nullptr;
    eng::Node* boardNode = nullptr;
    ExtraWord* extra = nullptr;
    // The same node as the extra-word component's existMessage.
    eng::Node* bubble = nullptr;
    eng::Node* controllerNode = nullptr;
    MainController* main = nullptr;
    // The same image as the controller's extraProgress, so tests read the fill here.
    eng::Image* ring = nullptr;
};
