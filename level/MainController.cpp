#include "level/MainController.h"

#include <algorithm>

#include "foundation/ConfigController.h"
#include "puzzle/WordRegion.h"

int MainController::currentPlayingLevel() const {
    return ConfigController::instance ? ConfigController::instance->GetLevelCurrent() + 1 : 1;
}

void MainController::WordRegionLoadDone() { onWordRegionLoadDone.Raise(); }

void MainController::AddWordPass(const std::string& word, bool) {
    if (std::find(WordPass.begin(), WordPass.end(), word) == WordPass.end()) WordPass.push_back(word);
}

void MainController::OnComplete() { onComplete.Raise(); }

void MainController::IncreaseLevel() { onIncreaseLevel.Raise(); }

void MainController::ChangingStateCell() {
    if (!WordRegion::instance) return;
    for (Cell* c : WordRegion::instance->LevelCells())
        if (c->IsHasReward5s()) c->ToggleAdsInCell(false);
}
