// A fresh world with the app layer (dialog manager, dim layer, toast, fader) and a few dialog
// templates in the manager's slots.
#pragma once
#include <gtest/gtest.h>

#include "engine/Engine.h"
#include "engine/Log.h"
#include "engine/PrefStore.h"
#include "engine/Systems.h"
#include "engine/Time.h"
#include "engine/audio/Audio.h"
#include "engine/audio/SilentAudio.h"
#include "engine/input/Input.h"
#include "engine/tween/Tweens.h"
#include "engine/ui/UiSystem.h"
#include "foundation/DialogController.h"
#include "foundation/DialogViews.h"

class DialogTest : public ::testing::Test {
protected:
    // The engine, preferences, tweens and UI are emptied before the dialog layer is built, since a
    // later reset would take the new layer with it. The controller's instance is read only once
    // the layer exists.
    void SetUp() override {
        eng::Log::SetEcho(false);
        eng::Engine::Reset();
        eng::PrefStore::ResetForTests();
        eng::Tweens::Clear();
        eng::UiSystem::Reset();
        eng::InstallSystems();
        eng::Audio::Init(eng::AudioMode::Silent);
        layer = DialogViews::EnsureDialogLayer();
        dc = DialogController::instance;
        // Slots 0, 3 and 12 get the plain OK template and slot 5 the yes/no one. A test that shows
        // another type has to fill its slot first.
        for (int type : {3, 12, 0, 5})
            dc->baseDialogs[type] = type == 5 ? "Dialog/YesNoDialog" : "Dialog/OkDialog";
        Frames(1);
    }
    void TearDown() override {
        eng::Engine::Reset();
        eng::Tweens::Clear();
        eng::Log::SetEcho(true);
    }
    void Frames(int n) { eng::Engine::Instance().StepFrames(n); }
    void Seconds(float s) { eng::Engine::Instance().StepSeconds(s); }
    // Null while no dialog is current, so tests check it where that can happen.
    Dialog* Top() const { return dc->current.get(); }

    eng::Node* layer = nullptr;
    DialogController* dc = nullptr;
};
