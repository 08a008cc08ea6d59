/*
 * Lets a lost trivia round go on for coins or a video, or ends it. Start copies the price and the
 * solved count into fields, and both the labels and PayToContinue use that copied price, so the
 * amount shown is the amount charged. PayToContinue and VideoRewarded end in Continue, which
 * reloads the scene and leaves the stored progress alone. Close clears that progress before it
 * calls LoseRound.
 */
#include "modes/LoseMiniGameDialog.h"

#include <algorithm>

#include "engine/Engine.h"
#include "engine/tween/NodeTweens.h"
#include "engine/ui/Selectable.h"
#include "engine/ui/Text.h"
#include "foundation/CUtilsPrefs.h"
#include "foundation/CUtilsScene.h"
#include "foundation/Const.h"
#include "foundation/CurrencyController.h"
#include "foundation/DialogController.h"
#include "foundation/Prefs.h"
#include "foundation/Timer.h"
#include "localisation/DataMultiLanguage.h"
#include "localisation/LanguageControl.h"
#include "modes/minigames/MiniGameController.h"
#include "modes/minigames/MiniGameProgressItem.h"
#include "online/RewardedButton.h"
#include "shell/iOSHapticFeedback.h"
#include "puzzle/WordRegion.h"

namespace {
std::string Ui(const char* key) { return DataMultiLanguage::Get(key, LanguageControl::CurrentId()); }
// The search resumes behind the inserted value, so a value that itself contains the token is not
// expanded again. The token must not be empty, or the loop would never end.
void Replace(std::string& s, const std::string& token, const std::string& value) {
    for (auto at = s.find(token); at != std::string::npos; at = s.find(token, at + value.size()))
        s.replace(at, token.size(), value);
}
// The clamp keeps the last price for later continues: with three prices, a count of 5 reads index
// 2. The price table needs at least one entry.
int Cost() {
    const auto& prices = Const::STAR_CHANGE_RELOAD;
    return prices[size_t(std::clamp(CUtils::GetNumCurrentChangeMiniGame(), 0, int(prices.size()) - 1))];
}
}  // namespace

int LoseMiniGameDialog::currentLandmark() const { return CUtils::GetCurrentLandmarkMiniGame(); }

// Can run without a dialog, so the path without a board clears the progress itself and does not
// rely on Close having done so.
void LoseMiniGameDialog::LoseRound() {
    if (auto* board = WordRegion::instance) {
        board->AnimLoseMiniGame();
        return;
    }
    // Without the board's animation: the round is lost and the hub opens at home.
    CUtils::SetLevelCurrentProcessMiniGame(0);
    Prefs::IsBackFromMiniGame(true);
    CUtils::LoadScene(1, true);
}

void LoseMiniGameDialog::Continue() { CUtils::LoadScene(Const::INDEX_SCENE_MINI_GAME); }

void LoseMiniGameDialog::Start() {
    Dialog::Start();
    goldToReload = Cost();
    numChange = CUtils::GetNumCurrentChangeMiniGame();
    levelCurrentProcess = CUtils::GetLevelCurrentProcessMiniGame();
    const auto& perRound = Const::LEVEL_IN_ONE_GAME_MINI_GAMES;
    int questions = perRound[size_t(std::clamp(currentLandmark(), 0, int(perRound.size()) - 1))];
    if (auto* t = numQuestion.get())
        Replace(t->text, "{0}", std::to_string(levelCurrentProcess) + "/" + std::to_string(questions));
    if (eng::Node* box = progressContainer.get())
        for (int i = 0; i < questions; ++i) {
            eng::Node* item = eng::Templates::Instantiate(progressItem, box);
            auto* p = item ? item->GetComponent<MiniGameProgressItem>() : nullptr;
            // A template that fails to load costs only its own marker; the labels below are still
            // filled.
            if (!p) continue;
            if (i < levelCurrentProcess)
                p->SetProgressCompleted();
            else
                p->SetProgressUnCompleted();
        }
    if (auto* t = continueGoldTxt.get()) t->text = std::to_string(goldToReload);
    if (auto* m = message.get()) {
        std::string text = Ui("lose_minigame_dialog_message_0");
        Replace(text, "{0}", std::to_string(goldToReload));
        Replace(text, "{1}", Ui(levelCurrentProcess > 0 ? "lose_minigame_so_close" : "lose_minigame_try_again"));
        // Turns a backslash followed by the letter n in the translated text into a real line
        // break.
        Replace(text, "\\n", "\n");
        m->text = text;
    }
    // The button starts at zero size and grows after one second. The timer holds a handle, so a
    // node destroyed during the wait is skipped.
    if (auto* close = btnClose.get()) {
        close->localScale = {0, 0, 1};
        eng::Handle<eng::Node> h = btnClose;
        Timer::Schedule(this, 1.f, [h] {
            if (auto* n = h.get()) eng::Tweens::Scale(n, 1.f, .5f);
        });
    }
}

void LoseMiniGameDialog::PayToContinue() {
    // The debit is tried only when the balance covers the price, and the round continues only when
    // the debit reports success. Otherwise the shop opens over this dialog, which stays available.
    if (CurrencyController::GetBalance() >= goldToReload &&
        CurrencyController::DebitBalance(ItemName::EXTRA_LIFE, goldToReload, VirtualCurrencyFrom::NONE)) {
        Prefs::SetCurrencyUsedThisLevel(VirtualCurrencyNameType::COIN, goldToReload);
        Continue();
        return;
    }
    PlayButton();
    if (auto* dc = DialogController::instance) dc->ShowDialog(DialogType::Shop, DialogShow::OVER_CURRENT);
    if (auto* haptic = iOSHapticFeedback::Instance()) haptic->UseHaptic();
}

void LoseMiniGameDialog::VideoRewarded() {
    ++rewarded;
    if (auto* rb = rewardedButton.get()) {
        rb->node()->SetActive(false);
        if (auto* b = rb->node()->GetComponent<eng::Button>()) b->interactable = false;
    }
    Continue();
}

void LoseMiniGameDialog::Close() {
    // Set before anything else runs, `declined_` makes a second call return here, so the round is
    // lost only once.
    if (declined_ || !isShowing) return;
    declined_ = true;
    Dialog::Close();
    CUtils::SetLevelCurrentProcessMiniGame(0);
    LoseRound();
}
