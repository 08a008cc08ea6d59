// A fresh world with the app's dialog layer, the game state, the end-level gift chooser and the
// end-of-level dialog built from its template, beside a gameplay controller that records the wins
// and shows what the next level starts.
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
#include "level/MainController.h"
#include "puzzle/LevelPacks.h"
#include "shell/BackGroundController.h"

class WinFixture : public LvlendWorld {
protected:
    void SetUp() override {
        LvlendWorld::SetUp();
        rewards = game->AddComponent<RewardButtonControler>();
        LevelPacks::Register();
        // A passive controller (no scene start): its set-ups are counted, its intro list is one object.
        gameplay = eng::Node::Create("MainController")->AddComponent<MainController>();
        MainController::OnInitStart.Subscribe(gameplay->lifetime(), [this] { ++nextLevels; });
        shownByIntro = eng::Node::Create("HeaderPart");
        gameplay->objHideIntroChapter.push_back(shownByIntro->handle());
        eng::Node* dialogNode = WinVeskoDialogView::BuildInto(nullptr);
        win = dialogNode->GetComponent<WinVeskoDialog>();
        Frames(1);
    }
    static int Unlocked() {
        return ConfigController::UnlockedLevel() +
               10 * (ConfigController::UnlockedSubWorld() + 15 * ConfigController::UnlockedWorld());
    }
    // Level number L was just won: it stood at index L - 1, which was the newest unlocked level
    // when `newest`, else `unlocked` was; the controller then moved the cursor on to L.
    void Win(int L, bool newest = true, int unlocked = -1) {
        SetCursor(L - 1);
        SetUnlocked(newest ? L - 1 : unlocked);
        config->UpdateLevelMaxReached();
        gameplay->IncreaseLevel();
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

    // A background whose every chapter is titled `title`.
    static void ChapterTitles(const std::string& title) {
        eng::Node* bg = eng::Node::Create("Background");
        bg->AddComponent<BackGroundController>();
        bg->AddComponent<DataMiniGame>()->lstTextChapter.assign(400, InforBG{title, true});
    }
    // The objects the chapter intro hides show again.
    bool AllShown() const { return shownByIntro->activeSelf(); }

    RewardButtonControler* rewards = nullptr;
    MainController* gameplay = nullptr;
    WinVeskoDialog* win = nullptr;
    eng::Node* shownByIntro = nullptr;
    int nextLevels = 0;
};
