// The dictionary's dialogs over a small dictionary with twelve found English words, the app
// layer, and a loopback definitions service ("cat" has a definition, "dog" answers late with none).
#pragma once
#include <gtest/gtest.h>

#include <thread>

#include "engine/Systems.h"
#include "engine/render/Renderer.h"
#include "engine/ui/UiRenderer.h"
#include "engine/audio/Audio.h"
#include "engine/tween/Tweens.h"
#include "engine/anim/Animator.h"
#include "engine/ui/ScrollRect.h"
#include "engine/ui/Selectable.h"
#include "engine/ui/Text.h"
#include "engine/ui/UiSystem.h"
#include "engine/web/WebConfig.h"
#include "engine/web/WebRequest.h"
#include "foundation/DialogController.h"
#include "foundation/DialogViews.h"
#include "puzzle/WordDefinitionDialog.h"
#include "puzzle/WordDefinitionItem.h"
#include "puzzle/WordDefinitions.h"
#include "puzzle/WordListController.h"
#include "puzzle/WordListDialog.h"
#include "puzzle/WordListViews.h"
#include "tests/dict/DictFixture.h"
#include "tests/web/LoopbackServer.h"

// Twelve words in alphabetical order, each starting with a different letter.
inline const std::vector<std::string> kFound = {"ant", "bee", "cat", "dog", "eel", "fox", "gnu", "hen", "ibis", "jay", "kiwi", "yak"};

// The server answers in real time while the engine runs on stepped frames, so tests that wait for
// a definition go through FramesUntil.
class DictionaryDialogsFixture : public DictFixture {
protected:
    void SetUp() override {
        DictFixture::SetUp();
        eng::Tweens::Clear();
        eng::UiSystem::Reset();
        eng::InstallSystems();
        eng::Audio::Init(eng::AudioMode::Silent);
        eng::WebConfig::Reset();
        std::vector<std::string> en = kFound;
        // These three are in the dictionary but never marked as found, which gives 15 English
        // words of which 12 are found.
        for (auto w : {"owl", "pig", "ram"}) en.push_back(w);
        // The packaged files have to exist before the manager's Init further down, and the base
        // SetUp has to have made their folders.
        Package(en, {"chat", "chien", "été"});
        DialogViews::EnsureDialogLayer();
        WordListViews::RegisterTemplates();
        auto* app = eng::Node::Create("App");
        dm = app->AddComponent<DictionaryManager>();
        dm->Init();
        store = app->AddComponent<WordListController>();
        wordnik = app->AddComponent<WordnikManager>();
        // Waits on each result, so the found words are recorded before a test opens a dialog.
        for (auto& w : kFound) dm->CheckExtraWordCheat(w, 0, 0, 1).get();
        server.On("/v4/word.json/cat/definitions", [](auto&) {
            return LoopbackServer::Reply{200, "OK", R"([{"word":"cat","partOfSpeech":"noun","text":"A pet.","attributionText":"AHD"}])", {}};
        });
        server.On("/v4/word.json/dog/definitions", [](auto&) { return LoopbackServer::Reply{200, "OK", "[]", {}, 0.3}; });
        // Set after the reset above, which would otherwise wipe it.
        eng::WebConfig::Set(WordnikManager::HOST_SETTING, server.Url(""));
    }
    void TearDown() override {
        // Requests are cancelled first, while the objects waiting for them still exist.
        eng::Web::CancelAll();
        eng::WebConfig::Reset();
        eng::Tweens::Clear();
        DictFixture::TearDown();
    }
    // Shows the dialog and runs three frames so it can fill itself. The result is null when the
    // current dialog isn't a D.
    template <class D = WordListDialog>
    D* Open(DialogType type = DialogType::WordList) {
        DialogController::instance->ShowDialog(type, DialogShow::REPLACE_CURRENT);
        eng::Engine::Instance().StepFrames(3);
        return DialogController::instance->GetCurrentAs<D>();
    }
    template <class Pred>
    bool FramesUntil(Pred pred) {
        // Gives up after 1500 frames. The 2 ms sleep makes that at least 3 s of real time, enough
        // for the late "dog" reply; without it the frames could run out before the server answers.
        for (int i = 0; i < 1500 && !pred(); ++i) {
            eng::Engine::Instance().StepFrames(1);
            std::this_thread::sleep_for(std::chrono::milliseconds(2));
        }
        // Asked once more, so a condition met by the very last frame still counts.
        return pred();
    }
    static std::string Content(WordListDialog* d) { return d->dictionaryItem->_contentText->text; }

    DictionaryManager* dm = nullptr;
    WordListController* store = nullptr;
    WordnikManager* wordnik = nullptr;
    LoopbackServer server;
};

