/*
 * Runs the squirrel's first-time guide and updates the bee button. ShowGuildeSquirrel lifts the
 * squirrel's cell and figure over the overlay; HideGuildeSquirrel ends that step and goes on to
 * ShowGuideSquirrel, which lifts the letter pan and has GuideControllerKV point out the word.
 * OffGuideSquirrel ends the swipe step. The steps share the cell handle, the line index and the
 * swipe flag, which ResetForLevel clears; the line index must be set before HideGuildeSquirrel,
 * since it picks the word.
 */
#include "level/LevelFigures.h"

#include <algorithm>
#include <cctype>

#include "engine/tween/NodeTweens.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/Text.h"
#include "foundation/ConfigController.h"
#include "foundation/CurrencyController.h"
#include "foundation/Prefs.h"
#include "foundation/Timer.h"
#include "level/GuideControllerKV.h"
#include "level/MainController.h"
#include "localisation/TextFormat.h"
#include "puzzle/Cell.h"
#include "puzzle/LevelGrid.h"
#include "puzzle/LineDrawer.h"
#include "puzzle/Pan.h"
#include "puzzle/WordRegion.h"
#include "foundation/UiKit.h"

namespace {

// Gives the node its own canvas sorting, adding a Canvas if it has none, so its draw order no
// longer follows its parent's canvas.
void SortOver(eng::Node* n, const char* layer, int order) {
    if (!n) return;
    auto* c = n->GetComponent<eng::Canvas>();
    if (!c) c = n->AddComponent<eng::Canvas>();
    c->overrideSorting = true;
    c->sortingLayerName = layer;
    c->sortingOrder = order;
}

std::string Upper(std::string s) {
    // toupper is undefined for negative values, which a plain char can hold for non-ASCII bytes,
    // hence the cast.
    for (auto& ch : s) ch = char(std::toupper(static_cast<unsigned char>(ch)));
    return s;
}

}  // namespace

void LevelFigures::Awake() {
    // The first instance keeps the slot; a later one neither replaces it here nor clears it in
    // OnDestroy.
    if (!instance) instance = this;
}

void LevelFigures::OnDestroy() {
    if (instance == this) instance = nullptr;
}

void LevelFigures::ResetForLevel() {
    LevelHasBee = false;
    squirrelCell.reset();
    // -1 means no line: it fails the range checks in ShowGuideSquirrel, which then shows the
    // message with an empty word.
    indexLineHasSquirrel = -1;
    _onGuideSwipeSquirrel = false;
}

void LevelFigures::ShowGuildeSquirrel(Cell* cell, eng::Node* squirrel) {
    // Despite its name, the preference is true once the guide has been started, so later calls
    // return here. A null cell returns before the preference is written and leaves the guide for
    // another call.
    if (Prefs::isFirstShowButterfly() || !cell) return;
    MainController* mc = MainController::instance;
    // Keeps the board-ready step from starting the rockets and the level-start dialogs.
    if (mc) mc->IsShowGuideSquirrel = true;
    Prefs::isFirstShowButterfly(true);
    squirrelCell = eng::HandleOf(cell);
    auto self = eng::HandleOf(this);
    auto cellH = eng::HandleOf(cell);
    auto fig = squirrel ? squirrel->handle() : eng::Handle<eng::Node>();
    // The callback holds handles, not pointers, because the cell, the figure or this component may
    // be destroyed during the half second.
    Timer::Schedule(this, 0.5f, [self, cellH, fig] {
        Cell* c = cellH.get();
        if (!self || !c) return;
        SortOver(c->node(), "UI2", 3);
        // The figure takes the tap that ends the first step.
        SortOver(fig.get(), "UI2", 4);
        if (self->objGuildeSquirrel) self->objGuildeSquirrel->SetActive(true);
        if (eng::Node* arrow = self->rtArrow.get()) {
            arrow->SetActive(true);
            arrow->SetParent(c->node(), false);
            arrow->anchoredPosition = {0, -20};
        }
    });
}

void LevelFigures::HideGuildeSquirrel() {
    if (Cell* c = squirrelCell.get())
        if (auto* canvas = c->node()->GetComponent<eng::Canvas>()) canvas->overrideSorting = false;
    if (objGuildeSquirrel) objGuildeSquirrel->SetActive(false);
    if (rtArrow) rtArrow->SetActive(false);
    ShowGuideSquirrel(indexLineHasSquirrel);
    // From now on OffGuideSquirrel returns true, which tells LevelStartChain::OffGuideLevelOne to
    // stop the tutorial's finger as well.
    _onGuideSwipeSquirrel = true;
}

void LevelFigures::ShowGuideSquirrel(int indexLineWord) {
    // Releases the hold that ShowGuildeSquirrel put on the level start.
    if (MainController::instance) MainController::instance->IsShowGuideSquirrel = false;
    if (panelShowGuide) panelShowGuide->SetActive(true);
    if (auto* c = canvasPan.get()) {
        c->overrideSorting = true;
        // On the UI layer the pan sorts at 15, above the drawn line, which is set to 14 below.
        c->sortingOrder = 15;
        c->sortingLayerName = "UI";
    }
    if (auto* c = touchPointGuide.get()) c->sortingOrder = 16;
    if (Pan::instance) Pan::instance->SetGuideDish(true);
    if (LineDrawer::instance) LineDrawer::instance->InitCycleLetter(true);
    std::string word;
    if (GuideControllerKV* guide = GuideControllerKV::instance) {
        // The tutorial's finger spells the squirrel's word, a second after the panel.
        guide->FindWordToGuide();
        guide->IsShowGuide = true;
        if (indexLineWord >= 0 && indexLineWord < int(guide->answerGuide.size()))
            word = Upper(guide->answerGuide[size_t(indexLineWord)]);
        if (LineDrawer* drawer = LineDrawer::instance)
            if (auto* line = drawer->lineRenderer.get()) {
                line->sortingLayerName = "UI";
                line->sortingOrder = 14;
            }
        // The controller is looked up again after the wait, as it may be gone by then.
        Timer::Schedule(this, 1.f, [indexLineWord] {
            GuideControllerKV* g = GuideControllerKV::instance;
            if (!g) return;
            g->IsGuideToSwipeSquirrel(true);
            g->IndexLineWordSquirrel(indexLineWord);
            g->SetLineShowSquirrel();
            g->CallShowGuide();
        });
    } else if (WordRegion* board = WordRegion::instance;
               board && indexLineWord >= 0 && indexLineWord < int(board->answer.size())) {
        // Without the tutorial the message still names the word.
        word = Upper(std::string(LevelGrid::Trim(board->answer[indexLineWord], " \t\r\n")));
    }
    if (textGuide) textGuide->text = l10n::Format(UiKit::Tr("guide_level_1_message_0"), word);
}

bool LevelFigures::OffGuideSquirrel() {
    if (panelShowGuide) panelShowGuide->SetActive(false);
    // The old value is kept before clearing, so a second call returns false.
    bool wasRunning = _onGuideSwipeSquirrel;
    _onGuideSwipeSquirrel = false;
    return wasRunning;
}

void LevelFigures::SetNumBee(bool activeIcon, bool needMove) {
    if (ConfigController::instance && ConfigController::instance->playMode == PlayMode::DAILY) return;
    eng::Node* button = beeButton.get();
    if (button) button->SetActive(activeIcon);
    if (numbeeText) numbeeText->text = std::to_string(CurrencyController::GetBee());
    if (needMove && button) {
        // The button starts 100 units to the right of its resting place at x = 0 and slides in; y
        // is kept.
        button->anchoredPosition = {100.f, button->anchoredPosition.y};
        eng::Tweens::AnchorPosX(button, 0.f, 0.25f);
    }
}
