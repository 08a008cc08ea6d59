// Level completion (once per level, whatever reveal shows the last cell) and the last-word nudge.
#include <algorithm>

#include "engine/Time.h"
#include "foundation/ConfigController.h"
#include "foundation/MyLog.h"
#include "level/MainController.h"
#include "foundation/CUtilsPrefs.h"
#include "foundation/Prefs.h"
#include "puzzle/BoardServices.h"
#include "puzzle/WordRegion.h"

namespace {
// Compared with LevelIndex() + 1, so index 9 sends level_finish_10 while index 10 sends nothing.
constexpr int MILESTONES[] = {10, 20, 40, 80, 100, 200, 300, 1000};
}

// More than a query: on success it also raises the win flags and clears the drawn line, and does
// so again on each later call. A level without cells passes the loop and counts as complete.
bool WordRegion::CheckLevelComplete() {
    for (Cell* c : LevelCells())
        if (!c->isShown) return false;
    if (ConfigController::instance) ConfigController::instance->IsWinPuzzle = true;
    BoardServices::Get().ClearLine();
    _levelComplete = true;
    return true;
}

void WordRegion::CheckGameComplete() {
    SaveLevelProgress();
    // The completeness test runs before the once-only flag is read, so a later call may repeat its
    // side effects but never reaches the level-end steps below.
    if (!CheckLevelComplete() || _callLevelComplete) return;
    _callLevelComplete = true;
    auto& svc = BoardServices::Get();
    MainController* mc = MainController::instance;
    if (mc) mc->IsWin = true;
    if (IsMiniGame())
        CUtils::SetLevelCurrentProcessMiniGame(CUtils::GetLevelCurrentProcessMiniGame() + 1);
    svc.ClearExtraWordProcess(IsDaily());
    if (mc && mc->lockInputUI) mc->lockInputUI->SetActive(true);
    // On the newest main level this drops the all-'1' string that SaveLevelProgress wrote at the
    // top of this same call.
    ClearLevelProgress();
    svc.SetIsTouch(false);
    Invoke("HideLetter", 0.5f, [this] { HideLetter(); });
    if (IsDaily()) {
        Prefs::PushStartDaily(false);
        svc.LevelEnd(Prefs::AttemptsPlayDaily(), Prefs::CountSwipeOnLevelDaily(),
                     int(answer.size()));
        // Reset only after LevelEnd has been given the count.
        Prefs::CountSwipeOnLevelDaily(0);
        return;
    }
    if (!IsMain()) return;
    svc.LevelEnd(Prefs::AttemptsPlayMain(), Prefs::CountSwipeOnLevel(), int(answer.size()));
    Prefs::CountSwipeOnLevel(0);
    if (Prefs::IsLastLevel()) {
        Prefs::PushStartMain(false);
        int number = LevelIndex() + 1;
        if (std::find(std::begin(MILESTONES), std::end(MILESTONES), number) != std::end(MILESTONES))
            svc.SendEvent("level_finish_" + std::to_string(number));
    }
    svc.StopComboEffect();
}

// Returns the line of the first hidden cell that lies on a single line. Crossing cells are passed
// over because they do not name one line; -1 means no such cell.
int WordRegion::indexWordEnd() const {
    for (Cell* c : LevelCells())
        if (!c->isShown && c->indexLineWord.size() == 1) return c->indexLineWord[0];
    return -1;
}

// The vector is taken by value so that the coroutine owns it across its waits, and each handle is
// tested at its turn because a cell may be gone by then.
eng::Routine WordRegion::WordEndRoutine(std::vector<eng::Handle<Cell>> cells, float timeStep) {
    for (auto& h : cells) {
        if (h) h->AnimateWordEndShowEffect();
        co_await eng::WaitForSeconds{timeStep};
    }
}

void WordRegion::EffectAnimWordEnd(std::vector<Cell*> cells, float timeStep) {
    std::vector<eng::Handle<Cell>> handles;
    for (Cell* c : cells) handles.push_back(eng::HandleOf(c));
    StartRoutine(WordEndRoutine(std::move(handles), timeStep));
}

void WordRegion::CheckShowEffectEndWord() {
    if (IsMiniGame() || !ConfigController::instance || ConfigController::instance->levelMaxReached <= 0) return;
    int e = indexWordEnd();
    std::vector<Cell*> cells;
    if (e >= 0)
        for (Cell* c : LevelCells())
            if (std::find(c->indexLineWord.begin(), c->indexLineWord.end(), e) != c->indexLineWord.end()) cells.push_back(c);
    EffectAnimWordEnd(cells, 0.25f);
}
