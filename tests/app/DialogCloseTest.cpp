// Every dialog the app registers can be left by touch and by the back key: opened over the home
// scene built by the app's own builders, it carries a close control (or the one button that
// settles it) that closes it, and Escape closes it as well.
#include <gtest/gtest.h>

#include <algorithm>
#include <functional>
#include <vector>
#include <string>

#include "app/Scenes.h"
#include "common/AppScenes.h"
#include "common/TestWorld.h"
#include "engine/Clock.h"
#include "engine/Engine.h"
#include "engine/input/Input.h"
#include "engine/input/Screen.h"
#include "engine/ui/Selectable.h"
#include "foundation/Dialog.h"
#include "foundation/DialogController.h"
#include "foundation/LateBinding.h"
#include "puzzle/LevelPacks.h"

namespace {

// The controls that leave a dialog, by node name: a close cross or OK first; failing those, the
// button of a dialog that only hands something over (claim, collect), which settles and closes it.
const std::vector<std::string> kCloseNames = {"Close", "CloseButton", "ButtonClose", "Back", "BackButton",
                                              "OkButton", "Ok", "GotItButton", "Later"};
const std::vector<std::string> kSettleNames = {"Claim", "ClaimButton", "Collect", "Thanks", "LetsGo", "Continue"};

eng::Button* Find(eng::Node* n, const std::vector<std::string>& names) {
    if (!n || !n->activeInHierarchy()) return nullptr;
    if (std::find(names.begin(), names.end(), n->name) != names.end())
        if (auto* b = n->GetComponent<eng::Button>(); b && b->interactable) return b;
    for (auto& c : n->children())
        if (auto* b = Find(c.get(), names)) return b;
    return nullptr;
}

// Dialogs whose back key does nothing, as their own rules say: the reward they hand over is
// taken by touch only.
bool IgnoresBackKey(const std::string& type) { return type == "WinDailyV2"; }
// Registered, but no screen of the game opens it: its claim is the rewarded-video settlement's.
bool NeverOpenedByPlay(const std::string& type) { return type == "VipRewardReClaimDialog"; }

class DialogClose : public testkit::AppScenes<::testing::Test> {
protected:
    void SetUp() override {
        StartApp("wv_dialogclose");
        LoadScene(1, 2.f);
        CloseAll();
    }
    static void CloseAll() {
        auto* dc = DialogController::instance;
        for (int i = 0; dc && dc->current && i < 10; ++i) {
            dc->current->Close();
            eng::Engine::Instance().StepSeconds(1.f);
        }
    }
    // Opens the dialog of `type`; null when it does not come up over home.
    static Dialog* Open(DialogType type) {
        auto* dc = DialogController::instance;
        dc->ShowDialog(type, DialogShow::REPLACE_CURRENT);
        eng::Engine::Instance().StepSeconds(1.f);
        Dialog* d = dc->current.get();
        return d && d->dialogType == type ? d : nullptr;
    }
    static bool Gone(const eng::Handle<Dialog>& d) { return !d || !d->IsShowing() || !d->node()->activeInHierarchy(); }
};

TEST_F(DialogClose, EveryRegisteredDialogClosesByTouchAndByEscape) {
    auto* dc = DialogController::instance;
    ASSERT_TRUE(dc);
    int opened = 0;
    for (int t = 0; t < kDialogTypeCount; ++t) {
        if (dc->baseDialogs[size_t(t)].empty()) continue;
        const std::string what = std::to_string(t) + " " + dc->baseDialogs[size_t(t)];
        Dialog* d = Open(DialogType(t));
        if (!d) {
            CloseAll();
            continue;  // needs a context home does not give (a level, an event running)
        }
        ++opened;
        eng::Handle<Dialog> h = eng::HandleOf(d);
        const std::string type = d->TypeName();
        if (NeverOpenedByPlay(type)) {
            CloseAll();
            continue;
        }
        eng::Button* leave = Find(d->node(), kCloseNames);
        if (!leave) leave = Find(d->node(), kSettleNames);
        if (leave) {
            const std::string control = leave->node()->name;
            leave->Press();
            eng::Engine::Instance().StepSeconds(4.f);
            EXPECT_TRUE(Gone(h)) << what << ": its " << control << " control leaves it open";
        } else {
            eng::Engine::Instance().StepSeconds(6.f);
            EXPECT_TRUE(Gone(h)) << what << " has no control that closes it and stays";
        }
        CloseAll();
        if (IgnoresBackKey(type)) continue;

        d = Open(DialogType(t));
        if (!d) continue;
        h = eng::HandleOf(d);
        eng::Input::InjectKey("escape");
        eng::Engine::Instance().StepSeconds(1.f);
        EXPECT_TRUE(Gone(h)) << what << " stays open on Escape";
        CloseAll();
    }
    EXPECT_GT(opened, 20);
}

}  // namespace
