/*
 * Sends the player's bees over the board, one per chosen line, when a level starts or a dialog
 * hands control back. BuildBee settles how many fly, ChooseLines picks their lines, and after a
 * short timer MoveBees pays for and launches them half a second apart. Each bee runs its own
 * MoveBee, which marks the cells it passes and then reports its landing. The bees share one
 * landing counter, and the last to land saves the board and calls Finish. Nodes can vanish during
 * the waits, so the routines hold handles and test them again after waiting.
 */
#include "level/Bee.h"

#include <algorithm>
#include <memory>

#include "engine/Clock.h"
#include "engine/Engine.h"
#include "engine/Time.h"
#include "engine/tween/NodeTweens.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/Image.h"
#include "engine/ui/Text.h"
#include "foundation/CUtilsPrefs.h"
#include "foundation/ConfigController.h"
#include "foundation/CurrencyController.h"
#include "foundation/PluginExtension.h"
#include "foundation/Prefs.h"
#include "foundation/Timer.h"
#include "level/LevelFigures.h"
#include "level/MainController.h"
#include "online/FirebaseAnalyticsController.h"
#include "puzzle/BoardServices.h"
#include "puzzle/Cell.h"
#include "puzzle/LevelGrid.h"
#include "puzzle/WordRegion.h"

namespace {

bool IsDaily() { return ConfigController::instance && ConfigController::instance->playMode == PlayMode::DAILY; }

void Earn(int value, VirtualCurrencyFrom from) {
    if (auto* fa = FirebaseAnalyticsController::instance)
        fa->EarnVirtualCurrency(VirtualCurrencyNameType::BEE, value, from, FirebaseAnalyticsController::GetCurrentPuzzleName(),
                                FirebaseAnalyticsController::GetCurrentLevelName(), "");
}

// The board is ready (a level start), or the input comes back (a dialog's second round).
void Finish(bool fromDialog) {
    MainController* mc = MainController::instance;
    // The two cases end differently: after a dialog the level is already running, so the input
    // lock is lifted and touch restored here; at a level start the controller is told that the
    // board has loaded.
    if (fromDialog) {
        if (mc && mc->lockInputUI) mc->lockInputUI->SetActive(false);
        BoardServices::Get().SetIsTouch(true);
    } else if (mc) {
        mc->WordRegionLoadDone();
    }
}

// One coin for a letter the bee passes that is already shown or carries a coin item.
void PayCoin(Cell* cell) {
    auto& svc = BoardServices::Get();
    svc.CreditBalance(1);
    svc.FlyCoin(cell->node()->position());
}

eng::Node* BeeButton() { return LevelFigures::instance ? LevelFigures::instance->beeButton.get() : nullptr; }

eng::Vec3 EndPoint(const WordRegion& board, int i) {
    // The list may be shorter than the number of bees or hold an empty place; both fall through to
    // a computed point. There, bees 0, 1 and 2 leave at 25, 50 and 75 percent of the width, and
    // bee 3 starts again at 25.
    if (i < int(BoardBee::posBeeEnd.size()) && BoardBee::posBeeEnd[i]) return BoardBee::posBeeEnd[i]->position();
    // Just above the board, spread left to right.
    eng::Rect r = board.node()->WorldRect();
    return {r.x + r.w * (0.25f + 0.25f * float(i % 3)), r.y + r.h * 1.15f, 0};
}

// A straight leg at BEE_SPEED, interpolated per frame; false when the bee is gone.
struct Leg {
    eng::Handle<eng::Node> bee;
    eng::Vec3 from, to;
};

}  // namespace

std::vector<int> BoardBee::ChooseLines(const std::vector<std::string>& answers, const std::vector<int>& cocoonLines,
                                       int numBee) {
    std::vector<int> lines, length;
    for (int i = 0; i < int(answers.size()); ++i) {
        lines.push_back(i);
        // Counts code points, not bytes, so an accented letter weighs as one; trimming keeps a
        // stray line ending from lengthening an answer.
        length.push_back(int(LevelGrid::CodePoints(LevelGrid::Trim(answers[i], " \t\r\n")).size()));
    }
    // Cocoon lines keep their cocoon unless every line has one.
    if (cocoonLines.size() < lines.size()) {
        // Goes from the back so that an erase does not shift the entries still to be visited. The
        // two vectors are parallel and must be erased together.
        for (int k = int(lines.size()) - 1; k >= 0; --k)
            if (std::find(cocoonLines.begin(), cocoonLines.end(), lines[k]) != cocoonLines.end()) {
                lines.erase(lines.begin() + k);
                length.erase(length.begin() + k);
            }
    }
    for (size_t i = 0; i < lines.size(); ++i)
        for (size_t j = i + 1; j < lines.size(); ++j)
            if (length[i] < length[j]) {
                std::swap(length[i], length[j]);
                std::swap(lines[i], lines[j]);
            }
    // A negative count would turn into a huge unsigned size in resize, hence the floor of zero.
    if (int(lines.size()) > numBee) lines.resize(std::max(0, numBee));
    return lines;
}

void BoardBee::BuildBee(WordRegion& board, bool fromDialog, bool fromRewardbeeDialog) {
    // Runs before the count is read below, so the bee granted while the limited time lasts can fly
    // on this very board, even for a player who had none.
    if (Prefs::TimeLimitedFirefly() > eng::Clock::Now().Ticks()) {
        CurrencyController::SetBee(CurrencyController::GetBee() + 1);
        Earn(1, VirtualCurrencyFrom::QUEST);
    }
    if (LevelFigures::instance) LevelFigures::instance->LevelHasBee = true;
    int numBee = std::min(CurrencyController::GetBee(), MAX_BEES);
    // A daily puzzle past its level 0 flies exactly one bee, whatever the player owns; MoveBees
    // takes nothing from the bee count in daily mode.
    if (IsDaily() && Prefs::currentLevelDaily() != 0) {
        numBee = 1;
        Earn(1, VirtualCurrencyFrom::DAILY_PUZZLE);
    }
    // Bees fly only when there are at least as many answers as bees: 3 bees and 2 answers launch
    // none. The board is still saved and Finish still runs, so the level goes on.
    if (numBee < 1 || int(board.answer.size()) < numBee) {
        board.SaveLevelProgress();
        Finish(fromDialog);
        return;
    }
    MainController* mc = MainController::instance;
    if (mc && mc->lockInputUI) mc->lockInputUI->SetActive(true);
    BoardServices::Get().SetIsTouch(true);
    if (LevelFigures::instance) LevelFigures::instance->SetNumBee(true, true);
    std::vector<int> lines = ChooseLines(board.answer, board.lstIndexCocoon, numBee);
    // Leaving out cocoon lines can yield fewer lines than bees. The count must match, because
    // MoveBees indexes lines with it and the landing step waits for exactly that many bees. At
    // least one line is left: cocoon lines are dropped only when they are fewer than all lines.
    numBee = std::min(numBee, int(lines.size()));
    // The region may be destroyed before the timer fires, so the callback holds a handle and
    // starts the routine only if it still resolves.
    auto boardH = eng::HandleOf(&board);
    Timer::Schedule(&board, 0.25f, [boardH, lines, numBee, fromDialog, fromRewardbeeDialog] {
        if (WordRegion* b = boardH.get()) b->StartRoutine(MoveBees(boardH, lines, numBee, fromDialog, fromRewardbeeDialog));
    });
}

// Parameters are taken by value because the coroutine outlives the call: a reference to the timer
// callback's lines would dangle after the first wait.
eng::Routine BoardBee::MoveBees(eng::Handle<WordRegion> board, std::vector<int> lines, int numBee, bool fromDialog,
                                bool fromRewardbeeDialog) {
    co_await eng::WaitForSeconds{0.5f};
    // On the heap and shared, since this routine can end while bees are still flying; each landing
    // callback keeps the counter alive.
    auto moved = std::make_shared<int>(0);
    for (int i = 0; i < numBee; ++i) {
        WordRegion* b = board.get();
        if (!b) co_return;
        Prefs::NumBeeUsed(Prefs::NumBeeUsed() + 1);
        auto spend = [] {
            if (auto* fa = FirebaseAnalyticsController::instance)
                fa->SpendVirtualCurrency(ItemName::BEE, VirtualCurrencyNameType::BEE, 1, VirtualCurrencyFrom::NONE, "");
        };
        if (IsDaily()) {
            spend();
        } else {
            // The count before paying is kept to recognise the last bee: 1 or less beforehand
            // means none is left now.
            int before = CurrencyController::GetBee();
            CurrencyController::SetBee(std::max(0, before - 1));
            spend();
            if (LevelFigures::instance && LevelFigures::instance->numbeeText)
                LevelFigures::instance->numbeeText->text = std::to_string(CurrencyController::GetBee());
            // The last bee went: the end-level bee video is offered on the next level.
            if (before <= 1 && MainController::instance)
                CUtils::SetLevelVideoRewardBee(MainController::instance->currentPlayingLevel() + 1);
        }
        if (b->_callLevelComplete) co_return;

        // The start point falls back step by step: the dialog's bee point, then the bee button,
        // then the board's own position.
        eng::Node* from = fromRewardbeeDialog && rewardDialogBeePoint ? rewardDialogBeePoint() : nullptr;
        if (!from) from = BeeButton();
        eng::Vec3 start = from ? from->position() : b->node()->position();
        eng::Node* bee = eng::Templates::Has(BEE_TEMPLATE) ? eng::Templates::Instantiate(BEE_TEMPLATE, b->node())
                                                           : eng::Node::Create("Bee", b->node());
        // A template may bring its own picture; a node without one gets a fixed size and an image
        // that takes no touches.
        if (!bee->GetComponent<eng::Image>()) {
            bee->sizeDelta = {60, 60};
            bee->AddComponent<eng::Image>()->raycastTarget = false;
        }
        if (fromRewardbeeDialog) {
            // A bee that comes from the dialog needs its own sorting layer, or it would be sorted
            // with the board it is parented to.
            auto* c = bee->GetComponent<eng::Canvas>();
            if (!c) c = bee->AddComponent<eng::Canvas>();
            c->overrideSorting = true;
            c->sortingLayerName = "EffectOnDialog";
        }
        bee->SetPosition(start);
        if (eng::Node* button = BeeButton())
            eng::Tweens::Sequence(eng::Tweens::Scale(button, 1.15f, 0.1f), eng::Tweens::Scale(button, 1.f, 0.1f));

        // Runs once per bee, and all but the last return at the first line: with three bees the
        // counter reads 1, 2, then 3. By then every bee has finished its line, so the save
        // includes all their marks.
        auto landed = [board, moved, numBee, fromDialog] {
            if (++*moved != numBee) return;
            if (eng::Node* button = BeeButton()) {
                // The slide outlasts this callback, so its completion holds a handle and tests it.
                auto h = button->handle();
                eng::Tweens::AnchorPosX(button, button->anchoredPosition.x + 200.f, 0.5f)
                    .SetEase(eng::Ease::InBack)
                    .OnComplete([h] {
                        if (h) h->SetActive(false);
                    });
            }
            if (WordRegion* w = board.get()) w->SaveLevelProgress();
            Finish(fromDialog);
        };
        // Started, not awaited: flights overlap, and the wait below spaces only the departures.
        // Three bees leave at 0, 0.5 and 1 second.
        b->StartRoutine(MoveBee(board, bee->handle(), start, EndPoint(*b, i), lines[i], landed));
        co_await eng::WaitForSeconds{0.5f};
    }
}

eng::Routine BoardBee::MoveBee(eng::Handle<WordRegion> board, eng::Handle<eng::Node> bee, eng::Vec3 start,
                               eng::Vec3 end, int line, std::function<void()> landed) {
    std::vector<eng::Handle<Cell>> cells;
    if (WordRegion* b = board.get()) {
        // A cell where words cross lists several lines, so it can be visited by more than one bee.
        // The order of LevelCells is the order of flight.
        for (Cell* c : b->LevelCells())
            if (std::find(c->indexLineWord.begin(), c->indexLineWord.end(), line) != c->indexLineWord.end())
                cells.push_back(eng::HandleOf(c));
        // Shrinks the bee with small cells but never enlarges it: 0.7 stays 0.7, 1.4 becomes 1.
        float s = b->scaleCell > 1 ? 1.f : b->scaleCell;
        if (bee) bee->localScale = {s, s, 1};
    }
    // One straight leg; the routine ends whenever the bee is gone.
    auto fly = [&bee](eng::Vec3 from, eng::Vec3 to) -> eng::Routine {
        float len = (to - from).Length();
        float duration = len / BEE_SPEED;
        float t = 0;
        while (true) {
            if (!bee) co_return;
            // Progress is a share of the leg: at 0.5 seconds per leg, a 0.1 second frame adds 0.2.
            // A leg of no length jumps to 1, which avoids dividing by zero and ends without
            // waiting a frame.
            t += duration > 0 ? eng::Time::deltaTime / duration : 1.f;
            if (t >= 1) {
                bee->SetPosition(to);
                co_return;
            }
            bee->SetPosition(eng::Vec3::Lerp(from, to, std::clamp(t, 0.f, 1.f)));
            co_await eng::NextFrame{};
        }
    };
    if (!bee) co_return;
    bee->SetPosition(start);
    eng::Vec3 at = start;
    // With no cells on the line, or the first one gone, the bee skips the line and flies straight
    // to its end point.
    if (!cells.empty() && cells[0]) {
        Cell* first = cells[0].get();
        eng::Vec3 to = first->node()->position();
        PluginExtension::LookAt2D(bee.get(), to.xy(), 0.f);
        co_await fly(at, to);
        if (!bee) co_return;
        at = to;
        // Fetched again because the cell may have been destroyed during the flight.
        if ((first = cells[0].get())) {
            first->ChangeAndScaleSpriteCell(0.25f, 0);
            // Tested before ShowHint, so the coin depends on whether the letter was shown when the
            // bee arrived.
            if (first->isShown) PayCoin(first);
            first->ShowHint(false);
        }
        co_await eng::WaitForSeconds{0.1f};
        if (!bee) co_return;
        // Turns once towards the line's last cell and keeps that heading along the whole line.
        if (Cell* last = cells.back().get()) PluginExtension::LookAt2D(bee.get(), last->node()->position().xy(), 0.f);
        co_await eng::WaitForSeconds{0.1f};
        for (size_t k = 1; k < cells.size(); ++k) {
            Cell* c = cells[k].get();
            if (!c || !bee) co_return;
            eng::Vec3 to2 = c->node()->position();
            co_await fly(at, to2);
            if (!bee) co_return;
            at = to2;
            if (!(c = cells[k].get())) co_return;
            // Read before InitState, so a cell this bee is about to mark does not pay for its own
            // mark. A hidden cell with no item pays nothing and becomes BEE; if a second bee
            // crosses it later, it pays one coin and keeps its type.
            TypeCell t = c->GetTypeCell();
            if (c->isShown || t == TypeCell::BEE || t == TypeCell::STAR) PayCoin(c);
            if (t == TypeCell::NONE) c->InitState(TypeCell::BEE);
        }
    }
    co_await eng::WaitForSeconds{0.1f};
    if (!bee) co_return;
    PluginExtension::LookAt2D(bee.get(), end.xy(), 0.f);
    co_await fly(at, end);
    if (!bee) co_return;
    // Called while the bee still exists and before its removal is scheduled, so the board's
    // completion does not hang on that cleanup.
    if (landed) landed();
    // Copied by value into the callback, because this routine has ended by the time the delay runs
    // out.
    auto h = bee;
    eng::Tweens::DelayedCall(eng::TargetOf(bee.get()), 0.1f, [h] {
        if (h) h->Destroy();
    });
}
