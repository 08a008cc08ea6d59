/*
 * Keeps track of the one cell whose letter a rewarded video can open, and runs its introduction
 * and reveal. The two show methods store the cell in cellHasReward and finish their work after a
 * short delay; ShowHintRewardInCell later opens whatever cell is stored. While the introduction is
 * up, a flag shared with MainController locks the letter wheel.
 */
#include "level/RewardInCell.h"

#include "engine/ui/Canvas.h"
#include "engine/ui/Image.h"
#include "engine/ui/Selectable.h"
#include "foundation/ConfigController.h"
#include "foundation/Sound.h"
#include "foundation/Timer.h"
#include "level/MainController.h"
#include "online/AdsController.h"
#include "puzzle/Cell.h"
#include "puzzle/WordRegion.h"
#include "shell/DialogControllerNew.h"

namespace {

// A missing config counts as main mode, matching the fallback used by the win flow.
bool IsMain() { return !ConfigController::instance || ConfigController::instance->playMode == PlayMode::MAIN; }

void Show(const eng::Handle<eng::Node>& n, bool on) {
    if (n) n->SetActive(on);
}

}  // namespace

void RewardInCell::Awake() {
    if (!instance) instance = this;
}

void RewardInCell::OnDestroy() {
    if (instance == this) instance = nullptr;
}

bool RewardInCell::IsShowGuideReward() const { return _guide; }

// Change the flag through this setter: it keeps the controller's copy in step, and a direct write
// to _guide would leave the wheel in its old state.
void RewardInCell::IsShowGuideReward(bool on) {
    _guide = on;
    // The drag input reads the controller's flag.
    if (MainController::instance) MainController::instance->isShowGuideReward = on;
}

void RewardInCell::ResetForLevel() { cellHasReward.reset(); }

// The lock is raised at once, while the overlay, button and arrow appear half a second later. By
// then the cell may be gone, hence the handles.
void RewardInCell::ShowIntroReward5S(Cell* cellPos) {
    if (!IsMain() || !cellPos) return;
    cellHasReward = eng::HandleOf(cellPos);
    IsShowGuideReward(true);
    auto self = eng::HandleOf(this);
    auto cellH = eng::HandleOf(cellPos);
    Timer::Schedule(this, 0.5f, [self, cellH] {
        Cell* cell = cellH.get();
        if (!self || !cell) return;
        auto* canvas = cell->node()->GetComponent<eng::Canvas>();
        if (!canvas) canvas = cell->node()->AddComponent<eng::Canvas>();
        // Its own sorting lifts the cell above the dark overlay, so it stays visible while the
        // rest is dimmed.
        canvas->overrideSorting = true;
        canvas->sortingLayerName = "UI2";
        canvas->sortingOrder = 3;
        if (eng::Node* overlay = self->objGuildeRewradInCell.get()) {
            overlay->SetActive(true);
            auto* button = overlay->GetComponent<eng::Button>();
            if (!button) button = overlay->AddComponent<eng::Button>();
            // The overlay is reused, so old listeners are dropped first; otherwise each
            // introduction would add another handler and one tap would run them all.
            button->onClick.Clear();
            // Closing the introduction also hands the wheel back (it would stay locked otherwise).
            button->onClick.Subscribe(self->lifetime(), [s = self.get()] {
                if (Sound::instance) Sound::instance->PlayButton();
                s->HideIntrolRewardInCell();
            });
        }
        // The argument runs opposite to what one might expect: the show methods pass false,
        // HideAdsCell passes true.
        cell->ToggleAdsInCell(false);
        if (eng::Node* arrow = self->rtArrowRewardInCell.get()) {
            arrow->SetActive(true);
            // As a child of the cell, the arrow moves with it and sits 20 units below its anchor.
            arrow->SetParent(cell->node(), false);
            arrow->anchoredPosition = {0, -20};
        }
    });
}

// The variant without an introduction: it clears any leftover overlay and arrow and does not lock
// the wheel.
void RewardInCell::ShowReward5SInCell(Cell* cellPos) {
    if (!IsMain() || !cellPos) return;
    cellHasReward = eng::HandleOf(cellPos);
    auto self = eng::HandleOf(this);
    auto cellH = eng::HandleOf(cellPos);
    Timer::Schedule(this, 0.3f, [self, cellH] {
        if (!self) return;
        Show(self->objGuildeRewradInCell, false);
        Show(self->rtArrowRewardInCell, false);
        if (Cell* cell = cellH.get()) cell->ToggleAdsInCell(false);
    });
}

// Opens the stored cell. Without one, for example after ResetForLevel, nothing happens.
void RewardInCell::ShowHintRewardInCell() {
    if (!IsMain()) return;
    Cell* cell = cellHasReward.get();
    if (!cell) return;
    cell->ShowAnswer(true);
    cell->ChangeAndScaleSpriteCell(0.25f, 0);
    HideIntrolRewardInCell();
    if (AdsController::instance && !AdsController::instance->CheckCappingDailyBonusComeback() &&
        DialogControllerNew::instance)
        DialogControllerNew::instance->DeactivateButtonBonusGift();
    // Comes last because the opened letter may have been the final hidden one, and the check has
    // to see it shown.
    if (WordRegion::instance) WordRegion::instance->CheckGameComplete();
}

void RewardInCell::HideIntrolRewardInCell() {
    if (!IsMain()) return;
    Show(rtArrowRewardInCell, false);
    Show(objGuildeRewradInCell, false);
    IsShowGuideReward(false);
}

void RewardInCell::HideIntroReward5s() { HideIntrolRewardInCell(); }

void RewardInCell::ChangingStateCell() {
    if (Cell* cell = cellHasReward.get()) cell->ToggleAdsInCell(false);
}

void RewardInCell::HideAdsCell() {
    if (Cell* cell = cellHasReward.get()) cell->ToggleAdsInCell(true);
}
