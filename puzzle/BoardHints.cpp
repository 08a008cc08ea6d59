// Hint reveal and special cells: the hint button, stars, daily gifts, cocoons, the rewarded
// letter and the developer reveals.
#include <algorithm>
#include <cctype>
#include <map>

#include "engine/Random.h"
#include "foundation/ConfigController.h"
#include "foundation/MyLog.h"
#include "foundation/Timer.h"
#include "level/MainController.h"
#include "localisation/DataMultiLanguageController.h"
#include "localisation/LanguageControl.h"
#include "foundation/CUtilsPrefs.h"
#include "foundation/Prefs.h"
#include "puzzle/BoardServices.h"
#include "puzzle/LevelGrid.h"
#include "puzzle/WordRegion.h"

namespace {
// Works byte by byte. The unsigned char parameter matters: tolower is undefined for negative
// values, which bytes of multi-byte letters can be where char is signed.
std::string Lower(std::string s) {
    std::transform(s.begin(), s.end(), s.begin(), [](unsigned char c) { return char(std::tolower(c)); });
    return s;
}
}  // namespace

int WordRegion::GetMinColNowShow() const {
    int best = 100;
    for (int k = 0; k < int(answer.size()); ++k) {
        auto it = cellMap.find(k);
        if (it == cellMap.end()) continue;
        for (int p = 0; p < int(it->second.size()); ++p)
            if (!it->second[p]->isShown && p <= best) best = p;
    }
    return best;
}

void WordRegion::SetAchievementUseHint() {
    Prefs::NumUseHintAchievement(Prefs::NumUseHintAchievement() + 1);
}

// Runs in a fixed order: choose the cell, take payment, reveal, then check for completion. Each
// early return comes before the reveal, so a refused payment leaves the board as it was.
void WordRegion::HintClick() {
    auto& svc = BoardServices::Get();
    MainController* mc = MainController::instance;
    if (mc && mc->guideHintDialog && mc->guideHintDialog->activeInHierarchy()) mc->CloseDialogGuideHint();
    int balance = svc.GetBalance();
    Cell* target = nullptr;
    // The hint goes to the first line that hides a cell at the lowest open position, so first
    // letters are opened across the lines before second letters.
    int minCol = GetMinColNowShow();
    for (int k = 0; k < int(answer.size()) && !target; ++k) {
        auto it = cellMap.find(k);
        if (it == cellMap.end()) continue;
        for (int p = 0; p < int(it->second.size()); ++p)
            if (!it->second[p]->isShown && p == minCol) {
                target = it->second[p];
                break;
            }
    }
    int hints = Prefs::numHint(), acorn = Prefs::AcornNumHintEarn();
    if ((hints > 0 || acorn > 0) && target) {
        svc.PlaySound(Sound::Others::Hint);
        svc.Haptic();
        // Earned acorn hints are used up before the ordinary stock, and only the ordinary stock
        // reports a spend event. Neither is touched when there is no cell to reveal.
        if (acorn > 0) {
            Prefs::AcornNumHintEarn(acorn - 1);
        } else {
            Prefs::numHint(hints - 1);
            svc.SpendHintEvent();
        }
        svc.RefreshItemCounters();
        if (MainController::instance) MainController::instance->NumHintChanging();
    } else if (balance < svc.GetCostHint()) {
        svc.PlayButtonSound();
        svc.ShowSaleHint();
        svc.Haptic();
        return;
    } else if (target) {
        svc.PlaySound(Sound::Others::Hint);
        svc.Haptic();
        // The debit must succeed before anything is shown; a false result ends the click with the
        // cell still hidden.
        if (!svc.DebitBalance(svc.GetCostHint())) return;
    }
    if (!target) return;

    target->ShowHint(true);
    target->ChangeAndScaleSpriteCell(0.25f, 0.5f);
    // Tested after ShowHint so that the letter just revealed can be the one that finishes the
    // line.
    if (!target->indexLineWord.empty() && CheckLineWordIsShow(target->indexLineWord[0])) {
        ShowAnimFinishAnswer(target->indexLineWord[0]);
        svc.AddAcorn(1);
    }
    if (IsMiniGame()) svc.RunBackUpTime();
    SetAchievementUseHint();
    BuildDictionary();
    // Comes last because this reveal may have shown the final cell; it also saves the new state of
    // the board.
    CheckGameComplete();
}

// Gives a star line to every seventh level (7, 14, 21 and so on). Only answers of at most five
// code points after trimming qualify, and a level with none gets no star.
void WordRegion::BuildStar() {
    int levelNumber = LevelIndex() + 1;
    if (levelNumber % 7 != 0) return;
    std::vector<int> lines;
    for (int k = 0; k < int(answer.size()); ++k)
        if (LevelGrid::CodePoints(LevelGrid::Trim(answer[k], " \t\r\n")).size() <= 5) lines.push_back(k);
    if (lines.empty()) return;
    MyLog::Log("Level: " + std::to_string(levelNumber) + "-> has star");
    int r = eng::Random::Range(100, 1000 * int(lines.size()));
    // The remainder turns the wide random number into an index: with three eligible lines, 1234 %
    // 3 = 1 picks the second.
    int line = lines[r % int(lines.size())];
    if (auto it = cellMap.find(line); it != cellMap.end())
        for (Cell* c : it->second)
            if (c->GetTypeCell() != TypeCell::STAR) c->InitState(TypeCell::STAR);
}

int WordRegion::GetCountGift() const {
    int n = 0;
    for (Cell* c : LevelCells())
        if (c->GetTypeCell() == TypeCell::GIFT) ++n;
    return n;
}

// Deals the daily gifts anew: old ones are removed, then up to three hidden plain cells are
// chosen, at most one per line. Calling it again replaces the gifts instead of adding to them.
void WordRegion::SetGift() {
    auto& svc = BoardServices::Get();
    for (Cell* c : LevelCells())
        if (c->GetTypeCell() == TypeCell::GIFT) c->InitState(TypeCell::NONE);
    // Gifts are capped by what is left to collect: 8 answers with 6 items collected leave 2, so
    // the target becomes min(2, 3) = 2.
    int remain = int(answer.size()) - svc.GetDailyItemCollected();
    if (remain <= 0) return;
    std::map<int, std::vector<Cell*>> byLine;
    // Crossing cells are left out so that each gift belongs to exactly one line. The range test
    // keeps out line indexes that have no answer.
    for (Cell* c : LevelCells())
        if (!c->isShown && c->GetTypeCell() == TypeCell::NONE && c->indexLineWord.size() == 1 &&
            c->indexLineWord[0] >= 0 && c->indexLineWord[0] < int(answer.size()))
            byLine[c->indexLineWord[0]].push_back(c);
    std::vector<int> lines;
    for (auto& [line, cells] : byLine) lines.push_back(line);
    int target = std::min(remain, 3);
    // Fisher-Yates shuffle. The map yields lines in ascending order, so without it the gifts would
    // always go to the lowest lines. It relies on Range excluding its upper bound, as i + 1 would
    // otherwise pass the end.
    for (int i = int(lines.size()) - 1; i >= 1; --i) std::swap(lines[i], lines[eng::Random::Range(0, i + 1)]);
    int placed = 0;
    for (int line : lines) {
        if (placed >= target) break;
        auto& cells = byLine[line];
        cells[eng::Random::Range(0, int(cells.size()))]->InitState(TypeCell::GIFT);
        ++placed;
    }
    MyLog::Log("[SetGift] placed=" + std::to_string(placed) + ", target=" + std::to_string(target) +
               ", eligibleLines=" + std::to_string(lines.size()) + ", remainByAnswer=" + std::to_string(remain));
}

// Picks where a gift should move, but does not place it: the caller gets the cell, or null if no
// move is possible. The current cell loses its type in both cases.
Cell* WordRegion::GetNextCellForGift(Cell* currentCell) {
    if (!currentCell) return nullptr;
    std::vector<int> giftLines;
    // The current cell's lines are gathered by identity as well as by type, so the new place is
    // never on the line just left, even if that cell is no longer a gift.
    for (Cell* c : LevelCells())
        if (c->GetTypeCell() == TypeCell::GIFT || c == currentCell)
            giftLines.insert(giftLines.end(), c->indexLineWord.begin(), c->indexLineWord.end());
    currentCell->SetTypeCell(TypeCell::NONE);
    std::vector<Cell*> candidates;
    for (Cell* c : LevelCells()) {
        if (c == currentCell || c->isShown || c->GetTypeCell() != TypeCell::NONE) continue;
        bool onGiftLine = std::any_of(c->indexLineWord.begin(), c->indexLineWord.end(), [&](int l) {
            return std::find(giftLines.begin(), giftLines.end(), l) != giftLines.end();
        });
        if (!onGiftLine) candidates.push_back(c);
    }
    // The current cell was reset above, so GetCountGift leaves it out. With 8 answers, 5 collected
    // and 2 other gifts, 8 - 5 - 2 = 1 place remains; at 0 no new cell is offered.
    int remain = std::max(0, int(answer.size()) - BoardServices::Get().GetDailyItemCollected() - GetCountGift());
    if (std::min(int(candidates.size()), remain) <= 0) return nullptr;
    return candidates[eng::Random::Range(0, int(candidates.size()))];
}

// Spells the word from the cells of the first gift's first line, so it follows the letters on the
// board rather than the answer list. Without a gift the result is empty.
std::string WordRegion::GetTextFirstSwipe() const {
    for (Cell* c : LevelCells()) {
        if (c->GetTypeCell() != TypeCell::GIFT || c->indexLineWord.empty()) continue;
        std::string word;
        if (auto it = cellMap.find(c->indexLineWord[0]); it != cellMap.end())
            for (Cell* x : it->second) word += x->letter;
        return word;
    }
    return {};
}

// Needs the gifts to be on the board already, since the suggested word is read from a gift's line.
// The word is stored even when the controllers needed for the message are absent.
void WordRegion::HandleIntroDaily() {
    if (!IsDaily()) return;
    textFirstSwipe = GetTextFirstSwipe();
    if (!MainController::instance || !DataMultiLanguageController::Instance) return;
    std::string text = DataMultiLanguageController::Text(DataMultiLanguageController::Instance->dailyChalleger_text_SwiptheWord,
                                                         LanguageControl::CurrentId());
    if (auto at = text.find("{0}"); at != std::string::npos) text.replace(at, 3, textFirstSwipe);
    MainController::instance->letterSwipFirst = text;
}

// Turns up to NumMakeCocoon hidden plain cells into cocoons, and stops early when the candidates
// run out.
void WordRegion::BuildCocoon() {
    auto& svc = BoardServices::Get();
    if (!IsMain() || !svc.IsCanBuildCocoon()) return;
    std::vector<Cell*> candidates;
    for (Cell* c : LevelCells())
        if (c->GetTypeCell() == TypeCell::NONE && !c->isShown) candidates.push_back(c);
    int n = Prefs::NumMakeCocoon();
    for (int i = 0; i < n && !candidates.empty(); ++i) {
        int pick = eng::Random::Range(0, int(candidates.size()));
        Cell* c = candidates[pick];
        // A line is recorded once, however many cocoons lie on it; a crossing cell records each of
        // its lines.
        for (int line : c->indexLineWord)
            if (std::find(lstIndexCocoon.begin(), lstIndexCocoon.end(), line) == lstIndexCocoon.end()) lstIndexCocoon.push_back(line);
        c->InitState(TypeCell::BUTTER_GARDEN);
        c->SetCocconImage(svc.GetCocoonFlyPrefab());
        // Removing the pick keeps the next round from choosing the same cell again.
        candidates.erase(candidates.begin() + pick);
    }
}

Cell* WordRegion::CellHasReward() {
    std::vector<Cell*> candidates;
    for (Cell* c : LevelCells())
        if (!c->isShown && c->GetTypeCell() == TypeCell::NONE && !c->IsHasPumkind()) candidates.push_back(c);
    if (candidates.empty()) return nullptr;
    Cell* pick = candidates[eng::Random::Range(0, 10000) % int(candidates.size())];
    // Writes the flag on all level cells, so the pick becomes the only holder and an earlier one
    // is cleared. When there are no candidates the method has already returned and the old flags
    // stay.
    for (Cell* c : LevelCells()) c->IsHasReward5s(c == pick);
    return pick;
}

bool WordRegion::isHaveRewardIncell() const {
    for (Cell* c : LevelCells())
        if ((c->buttonShowDialogAdsIncell && c->buttonShowDialogAdsIncell->activeSelf()) ||
            (c->buttonShowAdsReady && c->buttonShowAdsReady->activeSelf()))
            return true;
    return false;
}

// Reveals the first line whose letters equal the word, ignoring case, and does nothing if none
// match. The letters appear through timers, so the line is not yet fully shown when this returns.
void WordRegion::Cheat(const std::string& word) {
    std::string upAll;
    for (auto& cp : LevelGrid::CodePoints(word)) upAll += LevelGrid::ToUpper(cp);
    for (int k = 0; k < int(answer.size()); ++k) {
        auto it = cellMap.find(k);
        if (it == cellMap.end()) continue;
        std::string spelled;
        for (Cell* c : it->second) spelled += c->letter;
        if (spelled != upAll) continue;
        int n = int(it->second.size());
        for (int i = 0; i < n; ++i) {
            auto h = eng::HandleOf(it->second[i]);
            // Spreads the letters over 0.25 s whatever the length: six letters give steps of 0.05
            // s, the last at 0.25 s. The test on n avoids dividing by zero for a single letter.
            float delay = n > 1 ? 0.25f / (n - 1) * i : 0.f;
            Timer::Schedule(this, delay, [h] {
                if (h) h->ShowAnswer(true);
            });
        }
        BoardServices::Get().PlaySound(Sound::Others::Match);
        return;
    }
}

void WordRegion::BuildDictionaryCheat() {
    if (!MainController::instance) return;
    for (auto& a : answer) MainController::instance->AddWordPass(Lower(a), true);
}

// Opens one cell per call, the first hidden one in level order, at no cost. The completion check
// runs even if nothing was left to open.
void WordRegion::CallHintBySuffleFinalTestMob() {
    for (Cell* c : LevelCells()) {
        if (c->isShown) continue;
        c->ShowAnswer(true);
        c->ChangeAndScaleSpriteCell(0.1f, 0);
        if (!c->indexLineWord.empty() && CheckLineWordIsShow(c->indexLineWord[0])) BoardServices::Get().AddAcorn(1);
        break;
    }
    CheckGameComplete();
}
