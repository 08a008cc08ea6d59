// The events fixture plus the dialog layer with the event templates, a shop slot and a fake
// header: dialogs open through the dialog manager as in the game.
#pragma once
#include "EventsFixture.h"
#include "engine/ui/CanvasGroup.h"
#include "engine/ui/Text.h"
#include "events/CollectEventButton.h"
#include "events/EventViews.h"
#include "foundation/CurrencyController.h"
#include "foundation/DialogController.h"
#include "foundation/DialogViews.h"

class EventScreensTest : public EventsTest {
protected:
    void SetUp() override {
        EventsTest::SetUp();
        DialogViews::RegisterTemplates();
        EventViews::RegisterTemplates();
        layer = DialogViews::EnsureDialogLayer();
        dc = DialogController::instance;
        EventViews::AssignSlots(*dc);
        dc->baseDialogs[int(DialogType::Shop)] = "Dialog/OkDialog";
        Frames(1);
    }
    template <class T>
    T* Current() const {
        return dc->GetCurrentAs<T>();
    }
    bool Showing(DialogType t) const { return dc->IsDialogShowing(t); }
    static bool Active(const eng::Handle<eng::Node>& n) { return n && n->activeSelf(); }

    eng::Node* layer = nullptr;
    DialogController* dc = nullptr;
};
