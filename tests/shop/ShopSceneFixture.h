// The shop fixture as in a running scene: engine systems, the dialog manager with the shop's
// templates, the sale manager, and a flight service with a header close button.
#pragma once
#include "ShopFixture.h"
#include "engine/Systems.h"
#include "engine/Time.h"
#include "engine/audio/Audio.h"
#include "engine/tween/Tweens.h"
#include "engine/ui/Selectable.h"
#include "engine/ui/Text.h"
#include "engine/ui/UiSystem.h"
#include "foundation/CUtilsTime.h"
#include "foundation/DialogController.h"
#include "foundation/DialogViews.h"
#include "foundation/MonoUtils.h"
#include "foundation/UiKit.h"
#include "shell/BannerSaleConfig.h"
#include "shop/IAPSaleManager.h"
#include "shop/ShopScreens.h"
#include "shop/ShopViews.h"

// Adds the dialog and sale managers to the persistent object of the base fixture, so they
// disappear with it. Restart does not add them again.
class ShopSceneFixture : public ShopFixture {
protected:
    void SetUp() override {
        eng::Tweens::Clear();
        eng::UiSystem::Reset();
        eng::InstallSystems();
        eng::Audio::Init(eng::AudioMode::Silent);
        eng::Time::timeScale = 1.f;
        ShopScreens::Reset();
        // The base creates the game node that the lines below attach to, and it resets the engine,
        // so scene objects can be created only after it.
        ShopFixture::SetUp();
        DialogViews::RegisterTemplates();
        ShopViews::RegisterTemplates();
        dialogs = game->AddComponent<DialogController>();
        ShopViews::AssignSlots(*dialogs);
        // Gives the video offer a plain template, so that code leading to it has something to
        // open.
        dialogs->baseDialogs[int(DialogType::watchVideoDialog)] = "Dialog/OkDialog";
        sales = game->AddComponent<IAPSaleManager>();
        FirebaseAnalyticsController::instance->firebaseInitialized = true;
        utils = eng::Node::Create("MonoUtils")->AddComponent<MonoUtils>();
        utils->closeButton = eng::HandleOf(UiKit::MakeButton("Close", utils->node(), "", {60, 60}, {}, {}));
        Step();
    }
    void TearDown() override {
        // Objects are destroyed first. The hooks and tweens they may use are cleared afterwards.
        ShopFixture::TearDown();
        ShopScreens::Reset();
        eng::Tweens::Clear();
    }
    // Opens a dialog by type and lets its show animation run.
    Dialog* Open(DialogType type, DialogShow how = DialogShow::REPLACE_CURRENT) {
        dialogs->ShowDialog(type, how);
        StepSeconds(0.6f);
        // May be null or a different dialog when the requested one closed itself during the 0.6 s.
        return dialogs->current.get();
    }
    // An empty handle gives a visible placeholder instead of a crash, so a failed comparison shows
    // that the widget was missing.
    static std::string Text(const eng::Handle<eng::Text>& t) { return t ? t->text : "<none>"; }
    // Uses the simulated clock and the stored date format: at noon, Moment(-1) is 11:00, a sale
    // that has ended.
    static std::string Moment(double hoursFromNow) {
        return CUtils::ConvertDateTimeToString(eng::Clock::Now() + eng::TimeSpan::FromHours(hoursFromNow));
    }

    DialogController* dialogs = nullptr;
    IAPSaleManager* sales = nullptr;
    MonoUtils* utils = nullptr;
};
