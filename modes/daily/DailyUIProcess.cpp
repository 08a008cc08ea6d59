/*
 * Shows the day's collected items over its number of answers and plays the gift box animation on
 * each refresh. Start counts the answers once; UpdateUI reads the items anew each time, called by
 * Start and by the butterfly callback that Awake installs.
 */
#include "modes/daily/DailyUIProcess.h"

#include "engine/Strings.h"
#include "engine/anim/Animator.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/Text.h"
#include "foundation/MyLog.h"
#include "localisation/LanguageControl.h"
#include "modes/ButterFly.h"
#include "modes/DailyChallengeController.h"
#include "puzzle/GameLevel.h"

void DailyUIProcess::Awake() {
    // The first component to wake keeps the place; a later one leaves it alone, and OnDestroy lets
    // only the holder clear it and the callback.
    if (!Instance) Instance = this;
    ButterFly::onRefreshProgress = [](ButterFly&) {
        if (Instance) Instance->UpdateUI();
    };
}

void DailyUIProcess::OnDestroy() {
    if (Instance != this) return;
    Instance = nullptr;
    ButterFly::onRefreshProgress = nullptr;
}

void DailyUIProcess::Start() {
    word = subWord = 0;
    numAnswer = 0;
    if (auto* keeper = DailyChallengeController::Instance) {
        // "CAT|DOG|SUN" counts as 3. Empty text is tested apart so that it gives 0 whatever Split
        // returns for it.
        if (auto level = GameLevel::Load(DailyChallengeController::GetPuzzlePath(keeper->IndexDayClick)))
            numAnswer = level->answers.empty() ? 0 : int(eng::Strings::Split(level->answers, '|').size());
    }
    UpdateUI();
}

void DailyUIProcess::UpdateUI() {
    int items = 0;
    if (auto* keeper = DailyChallengeController::Instance) {
        int id = LanguageControl::CurrentId();
        // Only logged: GetItemCollected still answers, with the English count.
        if (id < 0 || id > 2) MyLog::LogError("[Daily] no item column for language " + std::to_string(id));
        items = keeper->GetDayData(keeper->IndexDayClick).GetItemCollected();
    }
    if (auto* t = numprocessT.get()) t->text = std::to_string(items) + "/" + std::to_string(numAnswer);
    if (auto* g = giftBox.get())
        if (auto* a = g->GetComponent<eng::Animator>()) a->SetTrigger(starTrigger);
}

void DailyUIProcess::SetUpIndicator() {
    if (auto* c = canvasThis.get()) {
        c->sortingLayerName = "UIEffect";
        c->sortingOrder = 10;
    }
}

void DailyUIProcess::SetDownIndicator() {
    if (auto* c = canvasThis.get()) {
        c->sortingLayerName = "Default";
        c->sortingOrder = 9;
    }
}
