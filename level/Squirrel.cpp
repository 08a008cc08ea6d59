/*
 * Places one squirrel figure on a hidden cell, moves it between cells and, when it breaks, pays
 * coins out to the empty cells. The state is kept on the board: _squirrelCell, _squirrel,
 * _onMoveSquirrel and the two coin counters. CheckMoveSquirrel picks a target and MoveSquirrel
 * raises _onMoveSquirrel, which a landing hook on ObjectFly lowers again. A break sends coins
 * whose landings are counted in GoldToCellFlyDone. The hooks have to be in place before a flight
 * starts, so MoveSquirrel and SquirrelBreak install them first.
 */
#include "level/Squirrel.h"

#include <algorithm>
#include <charconv>
#include <cmath>

#include "engine/Engine.h"
#include "engine/Random.h"
#include "engine/anim/Animator.h"
#include "engine/tween/NodeTweens.h"
#include "engine/tween/Path.h"
#include "engine/ui/Image.h"
#include "foundation/CUtilsGeneral.h"
#include "foundation/MonoUtils.h"
#include "foundation/MyLog.h"
#include "foundation/ObjectFly.h"
#include "foundation/Timer.h"
#include "level/Boosters.h"
#include "level/LevelFigures.h"
#include "level/MainController.h"
#include "puzzle/Cell.h"
#include "puzzle/LevelGrid.h"
#include "puzzle/WordRegion.h"

// ---- the figure ----

void Squirrel::SetSpeed(float speed) {
    if (animator) animator->speed = speed;
}

// The clip is stretched to last as long as the flight: a 0.5 second clip in a 1 second jump runs
// at speed 0.5. A time of zero or less falls back to speed 1, which avoids the division. Normal
// speed returns before the callback runs.
void Squirrel::SetAnimJump(float time, std::function<void()> callBack) {
    if (animator) animator->SetTrigger("jump");
    SetSpeed(time > 0 ? jumpClip / time : 1.f);
    Timer::Schedule(this, time, [this, callBack] {
        SetSpeed(1);
        if (callBack) callBack();
    });
}

// The callback runs while the figure still exists; the node is destroyed 0.05 seconds later. Keep
// that order if the callback needs the figure.
void Squirrel::SetAnimBreak(float time, std::function<void()> callBack) {
    if (animator) animator->SetTrigger("break");
    SetSpeed(1);
    Timer::Schedule(this, time, [this, callBack] {
        SetSpeed(1);
        if (callBack) callBack();
        Invoke("Destroy", 0.05f, [this] { node()->Destroy(); });
    });
}

void Squirrel::SetAnimFly(eng::Node*, float time, std::function<void()> callBack, bool isBTF) {
    float speed = isBTF ? 1.5f : 1.f;
    if (animator) animator->SetTrigger(isBTF ? "key_start" : "fly");
    SetSpeed(speed);
    Timer::Schedule(this, time, [this, speed, callBack] {
        SetSpeed(speed);
        if (callBack) callBack();
    });
}

void Squirrel::SetImg(const std::string& dark, const std::string& light) {
    if (imgKeyDark) {
        imgKeyDark->sprite = dark;
        imgKeyDark->SetNativeSize();
    }
    if (imgKeyLight) {
        imgKeyLight->sprite = light;
        imgKeyLight->SetNativeSize();
    }
}

// ---- the board's squirrel ----

namespace {

// Stricter than the one-argument FindCellEmpty: a jump target must also be free of the rewarded
// letter and of a visible ad button.
bool JumpEligible(const Cell* c) {
    auto visible = [](const eng::Handle<eng::Node>& n) { return n && n->activeSelf(); };
    return !c->isShown && c->GetTypeCell() == TypeCell::NONE && !c->IsHasReward5s() &&
           !visible(c->buttonShowAdsReady) && !visible(c->buttonShowDialogAdsIncell);
}

// Without the template the figure is a bare image with no Squirrel component, which is why
// MoveSquirrel and SquirrelBreak cope with a missing one.
eng::Node* MakeFigure(WordRegion& board) {
    if (eng::Templates::Has(BoardSquirrel::SQUIRREL_TEMPLATE))
        return eng::Templates::Instantiate(BoardSquirrel::SQUIRREL_TEMPLATE, board.node());
    eng::Node* n = eng::Node::Create("Squirrel", board.node());
    n->sizeDelta = {90, 90};
    n->AddComponent<eng::Image>()->raycastTarget = false;
    return n;
}

// Landings of the figure and of the coins it sends reach the live board.
void InstallFlyHandlers() {
    // Both hooks look the board up when a flight lands instead of capturing one, so a late landing
    // acts on the current board or does nothing.
    ObjectFly::onSquirrelLanded = [] {
        if (WordRegion::instance) WordRegion::instance->_onMoveSquirrel = false;
    };
    ObjectFly::onGoldToCell = [](eng::Node* target) {
        WordRegion* board = WordRegion::instance;
        if (!board) return;
        // A cell revealed while its coin was in the air keeps its state, but the landing is still
        // counted, because the final save waits for the full count.
        if (Cell* c = target ? target->GetComponent<Cell>() : nullptr)
            if (!c->isShown) c->InitState(TypeCell::GOLD_SQUIRREL);
        BoardSquirrel::GoldToCellFlyDone(*board);
    };
}

float PathLength(const std::vector<eng::Vec3>& pts) {
    float len = 0;
    for (size_t i = 1; i < pts.size(); ++i) len += (pts[i] - pts[i - 1]).Length();
    return len;
}

}  // namespace

std::vector<Cell*> BoardSquirrel::FindCellEmpty(const WordRegion& board) {
    std::vector<Cell*> out;
    for (Cell* c : board.LevelCells())
        if (!c->isShown && c->GetTypeCell() == TypeCell::NONE) out.push_back(c);
    return out;
}

std::vector<Cell*> BoardSquirrel::FindCellEmpty(const WordRegion& board, Cell* ignoreCell) {
    std::vector<Cell*> out;
    for (Cell* c : board.LevelCells())
        if (c != ignoreCell && JumpEligible(c)) out.push_back(c);
    return out;
}

// Repeats weight the later random pick. With idWord {2}, a cell on lines {2, 5} comes once and one
// on lines {3, 5} twice, so sharing a line with the squirrel doesn't rule a cell out if it has
// another line.
std::vector<Cell*> BoardSquirrel::FindCellEmptyNotContainWord(const WordRegion& board, const std::vector<int>& idWord) {
    std::vector<Cell*> out;
    for (Cell* c : board.LevelCells()) {
        if (!JumpEligible(c)) continue;
        for (int line : c->indexLineWord)
            if (std::find(idWord.begin(), idWord.end(), line) == idWord.end()) out.push_back(c);
    }
    return out;
}

// Draws without replacement. When numCell reaches the list size, the list comes back whole and in
// its own order.
std::vector<Cell*> BoardSquirrel::RadomCellEmpty(int numCell, const std::vector<Cell*>& cellEmpty) {
    if (cellEmpty.empty() || numCell >= int(cellEmpty.size())) return cellEmpty;
    std::vector<Cell*> pool = cellEmpty, out;
    for (int i = 0; i < numCell; ++i) {
        int at = eng::Random::Range(0, int(pool.size()));
        out.push_back(pool[at]);
        pool.erase(pool.begin() + at);
    }
    return out;
}

std::array<int, 2> BoardSquirrel::FindIndexCell(const WordRegion& board, Cell* cell) {
    std::array<int, 2> rc{0, 0};
    std::vector<Cell*> cells = board.LevelCells();
    auto it = std::find(cells.begin(), cells.end(), cell);
    size_t k = it == cells.end() ? 0 : size_t(it - cells.begin());
    if (k >= board.indexArrayCell.size()) return rc;
    std::string_view key = LevelGrid::Trim(board.indexArrayCell[k], " \t\r\n");
    size_t comma = key.find(',');
    std::string_view parts[2] = {key.substr(0, comma), comma == std::string_view::npos ? std::string_view{} : key.substr(comma + 1)};
    for (int i = 0; i < 2; ++i) {
        std::string_view p = LevelGrid::Trim(parts[i], " ");
        int v = 0;
        auto [end, ec] = std::from_chars(p.data(), p.data() + p.size(), v);
        // The whole part must be a number, so "7x" is rejected like an empty part. A row that
        // already parsed is kept: "3,x" logs an error and gives {3, 0}.
        if (ec != std::errc() || end != p.data() + p.size() || p.empty()) {
            MyLog::LogError("FindIndexCell Error: bad cell key \"" + std::string(key) + "\"");
            return rc;
        }
        rc[i] = v;
    }
    return rc;
}

eng::Vec3 BoardSquirrel::JumpControlPoint(eng::Vec3 a, eng::Vec3 b, std::array<int, 2> from, std::array<int, 2> to,
                                          bool* mirrored) {
    if (mirrored) *mirrored = false;
    // Same column: the control point lies a sixth of the distance above the cell with the smaller
    // row. With a.y = 6 in row 1 and b.y = 0 in row 3, y is 6 + 6 / 6 = 7.
    if (from[1] == to[1]) {
        float y = from[0] < to[0] ? a.y : b.y;
        return {a.x, y + std::abs(b.y - a.y) / 6.f, 0};
    }
    float d = std::sqrt((a.x - b.x) * (a.x - b.x) + (a.y - b.y) * (a.y - b.y));
    // Different columns: the bend is a sixth of the straight distance. For d = 12 it is 2 towards
    // a higher column, which also mirrors the figure, and -2 towards a lower one.
    float bend = -d / 6.f;
    if (to[1] > from[1]) {
        bend = d / 6.f;
        if (mirrored) *mirrored = true;
    }
    eng::Vec3 m = CUtils::GetMiddlePoint({a.x, a.y, 0}, {b.x, b.y, 0}, bend, 1);
    return {m.x, m.y, 0};
}

void BoardSquirrel::BuildSquirrel(WordRegion& board) {
    InstallFlyHandlers();
    std::vector<Cell*> candidates = FindCellEmpty(board);
    int n = int(candidates.size());
    // With no empty cell the board has no squirrel, but the save, the guide and WordRegionLoadDone
    // below still run.
    if (n >= 1) {
        // The remainder brings the draw back into the list: with n = 7, r = 100 picks index 2. The
        // range holds values even for n = 1.
        int r = eng::Random::Range(100, 1000 * n);
        Cell* cell = candidates[r % n];
        board._squirrelCell = eng::HandleOf(cell);
        cell->InitState(TypeCell::SQUIRREL);
        eng::Node* figure = MakeFigure(board);
        figure->SetPosition(cell->node()->position());
        figure->localScale = {0, 0, 1};
        float s = board.scaleCell;
        eng::Tweens::Scale(figure, eng::Vec3{s, s, 1}, 0.2f);
        board._squirrel = figure->handle();
        if (LevelFigures::instance && !cell->indexLineWord.empty())
            LevelFigures::instance->indexLineHasSquirrel = cell->indexLineWord[0];
    }
    board.SaveLevelProgress();
    if (LevelFigures::instance) LevelFigures::instance->ShowGuildeSquirrel(board._squirrelCell.get(), board._squirrel.get());
    if (MainController::instance) MainController::instance->WordRegionLoadDone();
}

void BoardSquirrel::CheckMoveSquirrel(WordRegion& board) {
    Cell* from = board._squirrelCell.get();
    // No jump starts while an earlier one is in the air, and none once the squirrel's cell is
    // revealed.
    if (board._onMoveSquirrel || !board._squirrel || !from || from->isShown) return;
    std::vector<Cell*> candidates = FindCellEmptyNotContainWord(board, from->indexLineWord);
    if (candidates.empty()) candidates = FindCellEmpty(board, from);
    std::vector<Cell*> pick = RadomCellEmpty(1, candidates);
    if (pick.empty()) return;
    MoveSquirrel(board, from, pick[0]);
    if (MainController::instance) {
        MainController::instance->OffGuideLevelOne();
        MainController::instance->ToggleCell(-1);
    }
}

void BoardSquirrel::MoveSquirrel(WordRegion& board, Cell* startCell, Cell* endCell) {
    eng::Node* figure = board._squirrel.get();
    if (!figure || !startCell || !endCell) return;
    InstallFlyHandlers();
    // Raised before the flight so that CheckMoveSquirrel refuses a second jump. The start cell
    // becomes an ordinary empty cell at take-off.
    board._onMoveSquirrel = true;
    startCell->SetTypeCell(TypeCell::NONE);
    std::array<int, 2> from = FindIndexCell(board, startCell), to = FindIndexCell(board, endCell);
    eng::Vec3 a = startCell->node()->position(), b = endCell->node()->position();
    a.z = b.z = 0;
    float d = std::sqrt((a.x - b.x) * (a.x - b.x) + (a.y - b.y) * (a.y - b.y));
    bool mirrored = false;
    eng::Vec3 control = JumpControlPoint(a, b, from, to, &mirrored);
    std::vector<eng::Vec3> path = eng::SmoothPath(std::vector<eng::Vec3>{a, control, b}, 4);

    auto* fly = figure->GetComponent<ObjectFly>();
    if (!fly) {
        fly = figure->AddComponent<ObjectFly>();
        fly->objectFlyType = ObjectFlyType::SQUIRREL;
    }
    fly->ObjTransfer = board.node()->handle();
    fly->EndFly = true;
    fly->Gold = 0;
    figure->SetPosition(path.front());
    // A turn of 180 degrees about the vertical axis: the figure faces the other way.
    float sx = std::abs(figure->localScale.x);
    // Starting from the absolute width keeps two mirrored jumps in a row from flipping the figure
    // back.
    figure->localScale.x = mirrored ? -sx : sx;
    figure->localRotation = 0;
    // At 20 units a second a 10 unit curve takes 0.5 seconds. The floor keeps the duration above
    // zero when the points coincide.
    float duration = std::max(PathLength(path) / JUMP_SPEED, 1e-3f);
    auto flyH = eng::HandleOf(fly);
    eng::Tweens::Path(figure, path, duration).SetEase(eng::Ease::Linear).OnComplete([flyH] {
        if (ObjectFly* f = flyH.get()) f->OnMoveComplete();
    });
    // The board switches to the new cell at take-off, so the save below records the destination
    // and not the cell being left.
    board._squirrelCell = eng::HandleOf(endCell);
    endCell->SetTypeCell(TypeCell::SQUIRREL);
    // The clip's time is estimated from the straight distance plus a fifth for the curve: d = 10
    // gives 12 / 20 = 0.6 seconds. The tween uses the measured path length.
    if (auto* sq = figure->GetComponent<Squirrel>()) sq->SetAnimJump(d * 6.f / 5.f / JUMP_SPEED);
    board.SaveLevelProgress();
}

void BoardSquirrel::SquirrelBreak(WordRegion& board, Cell* cell) {
    eng::Node* figure = board._squirrel.get();
    if (!figure || !cell) return;
    InstallFlyHandlers();
    auto boardH = eng::HandleOf(&board);
    auto cellH = eng::HandleOf(cell);
    auto send = [boardH, cellH] {
        WordRegion* b = boardH.get();
        Cell* from = cellH.get();
        if (!b || !from) return;
        b->_countGoldToPly = 0;
        std::vector<Cell*> targets = FindCellEmpty(*b);
        // The total has to be set before the first coin is sent: without a flight helper the coins
        // land inside the loop and are compared with it at once.
        b->_totalGoldToPly = int(targets.size());
        if (targets.empty()) return;
        MonoUtils* mono = MonoUtils::instance;
        eng::Node* coin = nullptr;
        if (mono) {
            coin = eng::Templates::Has(GOLD_TO_CELL_TEMPLATE)
                       ? eng::Templates::Instantiate(GOLD_TO_CELL_TEMPLATE, b->node())
                       : eng::Node::Create("GoldToCellFly", b->node());
            if (!coin->GetComponent<ObjectFly>()) coin->AddComponent<ObjectFly>();
            coin->GetComponent<ObjectFly>()->objectFlyType = ObjectFlyType::GOLD_TO_CELL;
            if (!coin->GetComponent<eng::Image>()) coin->AddComponent<eng::Image>()->sprite = "circle";
            coin->sizeDelta = {40, 40};
            coin->SetActive(false);
        }
        for (Cell* t : targets) {
            t->SetTypeCell(TypeCell::GOLD_SQUIRREL);
            if (mono) {
                mono->MoveCurve(coin, b->node(), from->node()->position().xy(), t->node()->position().xy(), 0.5f,
                                from->node()->localScale.x, 1, true, t->node(), 0.6f, -0.4f, 0, false);
            } else {
                // No flight helper: the coin lands at once.
                if (!t->isShown) t->InitState(TypeCell::GOLD_SQUIRREL);
                GoldToCellFlyDone(*b);
            }
        }
        if (coin) coin->Destroy();
    };
    if (auto* sq = figure->GetComponent<Squirrel>()) {
        sq->SetAnimBreak(0.5f, send);
    } else {
        // The stand-in figure of a restored level breaks the same way.
        auto fig = figure->handle();
        Timer::Schedule(&board, 0.5f, [fig, send] {
            send();
            if (fig) fig->Destroy();
        });
    }
}

void BoardSquirrel::GoldToCellFlyDone(WordRegion& board) {
    board._countGoldToPly++;
    // One save serves the whole batch: with five targets, the fifth landing writes the progress.
    if (board._countGoldToPly == board._totalGoldToPly) board.SaveLevelProgress();
}
