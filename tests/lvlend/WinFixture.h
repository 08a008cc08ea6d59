// A fresh world with the app's dialog layer, the game state, the end-level gift chooser and the
// end-of-level dialog built from its template, with the gameplay hooks recorded.
#pragma once
#include "tests/lvlend/LvlendWorld.h"

#include <string>
#include <vector>

#include "engine/Engine.h"
#include "engine/input/Input.h"
#include "engine/ui/CanvasGroup.h"
#include "engine/ui/Selectable.h"
#include "engine/ui/Text.h"
#include "foundation/CUtilsPrefs.h"
#include "foundation/CUtilsPrefsEvents.h"
#include "foundation/ConfigController.h"
#include "foundation/CurrencyController.h"
#include "foundation/DialogController.h"
#include "foundation/DialogViews.h"
#include "foundation/Prefs.h"
#include "level/IntroChapter.h"
#include "level/RewardButtonControler.h"
#include "level/WinVeskoDialog.h"
#include "level/WinVeskoDialogView.h"
#include "level/WinVeskoLinks.h"

class WinFixture : public LvlendWorld {
protected:
    void SetUp() override {
        LvlendWorld::SetUp();
        rewards = game->AddComponent<RewardButtonControler>();
        WinVeskoLinks::hooks.gameplayExists = [] { return true; };
        WinVeskoLinks::hooks.startNextLevel = [this] { ++nextLevels; };
        WinVeskoLinks::hooks.showHideAll = [this](bool on) { shownAll.push_back(on); };
        eng::Node* dialogNode = WinVeskoDialogView::BuildInto(nullptr);
        win = dialogNode->GetComponent<WinVeskoDialog>();
        Frames(1);
    }
    static int Unlocked() {
        return ConfigController::UnlockedLevel() +
               10 * (ConfigController::UnlockedSubWorld() + 15 * ConfigController::UnlockedWorld());
    }
    // Level number L was just won: the cursor has moved on to L (0-based), and the newest unlocked
    // level was L - 1 when `newest`, else further on.
    void Win(int L, bool newest = true, int unlocked = -1) {
        SetCursor(L);
        SetUnlocked(newest ? L - 1 : unlocked);
        config->UpdateLevelMaxReached();
        win->node()->SetActive(true);
        win->InitStart();
    }
    eng::Node* Target() const {
        if (win->btnContinue->activeSelf()) return win->btnContinue.get();
        if (win->btnContinue_2->activeSelf()) return win->btnContinue_2.get();
        return win->btnSkip.get();
    }
    bool ContinueShown() const {
        eng::Node* t = Target();
        auto* cg = t->GetComponent<eng::CanvasGroup>();
        return win->_blockButton->activeInHierarchy() && t->activeInHierarchy() && cg && cg->alpha > 0.99f;
    }
    void Press(eng::Node* n) { n->GetComponent<eng::Button>()->onClick.Raise(); }
    std::string Text(const eng::Handle<eng::Text>& t) const { return t ? t->text : std::string(); }

    RewardButtonControler* rewards = nullptr;
    WinVeskoDialog* win = nullptr;
    int nextLevels = 0;
    std::vector<bool> shownAll;
};
