/*
 * Holds the board of a VIP level: the cells built from the level's grid text, which of them are
 * shown, and the saved progress. Load runs its steps in a fixed order (parse, size, create cells,
 * restore, list solved words, animate), and its end callback tells the main controller that the
 * board is ready. CheckGameComplete saves the state and, when no hidden cell is left, closes the
 * level through HideLetter. The order of listCell is shared: the progress string has one character
 * per entry, so the same grid must give the same order.
 */
#include "modes/WordRegionVipPuzzle.h"

#include <algorithm>
#include <cctype>
#include <set>

#include <nlohmann/json.hpp>

#include "engine/Engine.h"
#include "engine/Time.h"
#include "engine/input/Screen.h"
#include "engine/tween/NodeTweens.h"
#include "engine/tween/Tweens.h"
#include "engine/ui/Image.h"
#include "engine/ui/Text.h"
#include "foundation/CUtilsPrefs.h"
#include "foundation/CUtilsScene.h"
#include "foundation/ConfigController.h"
#include "foundation/MyLog.h"
#include "foundation/Prefs.h"
#include "foundation/ResolutionFixed3D.h"
#include "foundation/Timer.h"
#include "modes/LineDrawerVipPuzzle.h"
#include "modes/MainVipPuzzleController.h"
#include "modes/PanVipPuzzle.h"
#include "online/AdsController.h"
#include "online/FirebaseAnalyticsController.h"
#include "puzzle/BoardCellView.h"
#include "puzzle/LevelGrid.h"
#include "puzzle/WordListController.h"
#include "puzzle/WordRegion.h"
#include "shell/DialogControllerNew.h"

namespace {
constexpr int kVipScene = 5, kVipSelectScene = 6;

bool InVipMode() { return ConfigController::instance && ConfigController::instance->playMode == PlayMode::VIP_PUZZLE; }

std::string Lower(std::string s) {
    // The cast keeps bytes above 127 from reaching tolower as negative values, for which it is
    // undefined.
    for (char& c : s) c = char(std::tolower(static_cast<unsigned char>(c)));
    return s;
}
}  // namespace

float WordRegionVipPuzzle::ShowTime(int cells) {
    float t = 0.03f * float(cells);
    if (t >= 1.f) return 1.3f;
    if (t <= 0.5f) return 0.8f;
    return t;
}

void WordRegionVipPuzzle::Awake() {
    instance = this;
    distanceCell = 5;
    maxSizeCell = 110;
    BoardCellView::Register();
    int ratio = ResolutionFixed3D::instance ? int(ResolutionFixed3D::instance->currRatio) : -1;
    eng::Vec2 pos;
    node()->sizeDelta = WordRegion::BoardSizeFor(ratio, eng::Screen::width, eng::Screen::height, &pos);
    node()->anchoredPosition = {0, pos.y};
}

void WordRegionVipPuzzle::Start() {
    StateCompliment = 0;
    firtCompliment = false;
    timeFadeOutTextPreview = 0.5f;
}

void WordRegionVipPuzzle::LateUpdate() {
    // Shown cells wear the VIP background's filled colour once their letter is out; the shared cell
    // only knows the main track's, so the board keeps it on them (a running colour tween goes first).
    auto* mc = MainVipPuzzleController::instance;
    if (!mc) return;
    for (auto& h : listCell) {
        Cell* c = h.get();
        if (!c || !c->isShown || !c->image || !c->letterText || c->letterText->text.empty() ||
            eng::Tweens::IsTweening(c->image.get()))
            continue;
        if (c->image->sprite == c->cellShow) c->image->color = mc->FilledCell.WithAlpha(c->image->color.a);
    }
}

void WordRegionVipPuzzle::OnDestroy() {
    // A pending HideLetter must not outlive the board.
    CancelInvoke();
    if (instance == this) instance = nullptr;
}

void WordRegionVipPuzzle::DumpInfo(nlohmann::json& out) const {
    out["cells"] = int(listCell.size());
    out["shown"] = CountCellShow();
    out["progress"] = GetLevelProgress();
    out["complete"] = _levelComplete;
}

// Saved progress belongs to the newest level only: loading, saving and clearing are gated by this,
// so replaying an older level leaves it untouched.
bool WordRegionVipPuzzle::OnFrontier() const { return Prefs::IsLastLevelVip(); }

std::vector<Cell*> WordRegionVipPuzzle::Cells() const {
    std::vector<Cell*> out;
    for (auto& h : listCell)
        if (Cell* c = h.get()) out.push_back(c);
    return out;
}

void WordRegionVipPuzzle::Load(const GameLevel& level) {
    gameLevel = level;
    answer = LevelGrid::SplitAnswers(level.answers);
    if (!ConvertDataGrid()) {
        // Nothing to play on: back to the list rather than a locked, empty screen.
        MyLog::LogError("[VipBoard] level grid unusable, back to the VIP level select");
        CUtils::LoadScene(kVipSelectScene, true);
        return;
    }
    HandleSizeCell();
    BuildCell();
    if (listCell.empty()) {
        MyLog::LogError("[VipBoard] level has no cells, back to the VIP level select");
        CUtils::LoadScene(kVipSelectScene, true);
        return;
    }
    // Restoring is tried only on the newest level. It must precede BuildDictionary, which finds
    // the solved words by their shown cells.
    bool restored = OnFrontier() && BuildProcess();
    if (!restored) Prefs::NumberAnswerShowedVipPuzzle(0);
    BuildDictionary();

    float total = ShowTime(int(listCell.size()));
    // The board may be gone when the animation ends, for instance through the reload just below,
    // so the callback checks its handle first.
    AnimShowCell(total, [self = eng::HandleOf(this)] {
        WordRegionVipPuzzle* b = self.get();
        if (!b) return;
        b->SaveLevelProgress();
        if (MainVipPuzzleController::instance) MainVipPuzzleController::instance->WordRegionLoadDone();
    });
    // A save with every cell shown would leave nothing to solve, so it is dropped and the scene
    // loaded afresh.
    if (CountCellShow() >= int(listCell.size())) {
        MyLog::Log("RESET SAVED GAME!!!!");
        ClearLevelProgress();
        CUtils::LoadScene(kVipScene);
    }
}

bool WordRegionVipPuzzle::ConvertDataGrid() {
    LevelGrid::Squares sq = LevelGrid::ConvertDataGrid(gameLevel->dataGrid);
    numRow = sq.numRow;
    numCol = sq.numCol;
    if (!sq.Valid()) return false;
    dataWord.assign(size_t(numRow), std::vector<std::string>(size_t(numCol)));
    for (int r = 0; r < numRow; ++r)
        for (int c = 0; c < numCol; ++c) dataWord[size_t(r)][size_t(c)] = sq.dataWord[size_t(r)][size_t(c)].value_or("");
    indexLineWord = sq.indexLineWord;
    dataShow = sq.dataShow;
    return true;
}

void WordRegionVipPuzzle::HandleSizeCell() {
    // Needs numRow and numCol from ConvertDataGrid. At a scale of 0.5, cellSizeDoc is 55 while
    // cellSize stays 110.
    scaleCell = WordRegion::ScaleFor(node()->size(), numRow, numCol);
    cellSizeDoc = maxSizeCell * scaleCell;
    cellSize = maxSizeCell;
}

void WordRegionVipPuzzle::BuildCell() {
    cellMap.clear();
    listCell.clear();
    indexArrayCell.clear();
    LevelGrid::Squares sq;
    sq.numRow = numRow;
    sq.numCol = numCol;
    sq.dataShow = dataShow;
    sq.indexLineWord = indexLineWord;
    sq.dataWord.assign(size_t(numRow), std::vector<std::optional<std::string>>(size_t(numCol)));
    for (int r = 0; r < numRow; ++r)
        for (int c = 0; c < numCol; ++c)
            if (!dataWord[size_t(r)][size_t(c)].empty()) sq.dataWord[size_t(r)][size_t(c)] = dataWord[size_t(r)][size_t(c)];
    LevelGrid::Cells parsed = LevelGrid::BuildCells(sq, gameLevel->isV2);
    for (auto& bad : parsed.badTokens) MyLog::LogError("[VipBoard] bad cell token: " + bad);

    bool light = MainVipPuzzleController::instance &&
                 MainVipPuzzleController::instance->CellEmpty == eng::Color::White();
    // Distance between cell centres; the gap is not scaled. With cells of 55 and a gap of 5 it is
    // 60, so three columns stand at -60, 0 and 60, and three rows at 60, 0 and -60 from the top
    // down.
    float p = cellSizeDoc + distanceCell;
    std::map<int, int> keyOfLine;  // line index -> key in order of first appearance
    for (const LevelGrid::Cell& pc : parsed.cells) {
        eng::Node* n = eng::Templates::Instantiate(WordRegion::CELL_TEMPLATE, node());
        Cell* cell = n ? n->GetComponent<Cell>() : nullptr;
        if (!cell) {
            MyLog::LogError("[VipBoard] cell template missing");
            return;
        }
        if (cell->letterText) cell->letterText->text.clear();
        cell->row = pc.row;
        cell->col = pc.col;
        cell->letter = pc.letter;
        cell->scaleCell = scaleCell;
        n->localScale = {scaleCell, scaleCell, 1};
        n->anchoredPosition = {p * float(pc.col) - p * float(numCol - 1) / 2.f, p * float(numRow - 1) / 2.f - p * float(pc.row)};
        cell->isShown = false;
        cell->InitState(TypeCell::NONE);
        cell->ToggleAdsInCell(true);
        if (cell->handle) cell->handle->SetActive(false);
        cell->indexLineWord = pc.indexLineWord;
        cell->SetSpriteCell(light);
        if (cell->image) cell->image->color = MainVipPuzzleController::instance ? MainVipPuzzleController::instance->CellEmpty
                                                                                 : eng::Color::White();
        n->SetActive(false);
        listCell.push_back(eng::HandleOf(cell));
        indexArrayCell.push_back(std::to_string(pc.row) + "," + std::to_string(pc.col));
        for (int line : pc.indexLineWord) {
            auto [it, fresh] = keyOfLine.emplace(line, int(keyOfLine.size()));
            cellMap[it->second].push_back(cell);
        }
    }
}

bool WordRegionVipPuzzle::BuildProcess() {
    std::string saved = GetLevelProgress();
    if (saved.empty()) return false;
    // The string has one character per cell, in listCell order: "101" shows the first and third of
    // three. With another length the characters cannot be matched to cells, so the save is
    // cleared.
    if (saved.size() != listCell.size()) {
        MyLog::Log("[VipBoard] saved progress does not fit the board, starting fresh");
        ClearLevelProgress();
        return false;
    }
    bool any = false;
    for (size_t i = 0; i < listCell.size(); ++i) {
        Cell* c = listCell[i].get();
        if (!c || saved[i] != '1') continue;
        c->InitState(TypeCell::NONE);
        c->isShown = true;
        c->ChangeSpriteCell();
        if (c->letterText) c->letterText->text = c->letter;
        any = true;
    }
    return any;
}

void WordRegionVipPuzzle::AnimShowCell(float totalTime, std::function<void()> callBack) {
    size_t m = 0;
    for (auto& [key, cells] : cellMap) m = std::max(m, cells.size());
    std::set<Cell*> started;
    float lastDelay = 0;
    // The k-th cells of the words start together. With 0.75 s in total and a longest word of 6
    // cells the step is 0.25 / 5 = 0.05, so the last starts at 0.25 and its 0.5 s tween ends at
    // 0.75. A longest word of one cell skips the division.
    float step = m > 1 ? (totalTime - 0.5f) / float(m - 1) : 0.f;
    for (size_t k = 0; k < m; ++k)
        for (auto& [key, cells] : cellMap) {
            // A crossing cell sits in two lists; the set lets it start once, at its earliest
            // place.
            if (k >= cells.size() || !started.insert(cells[k]).second) continue;
            eng::Node* n = cells[k]->node();
            n->SetActive(true);
            n->localScale = {0, 0, 1};
            float delay = step * float(k);
            eng::Tweens::Scale(n, scaleCell, 0.5f).SetDelay(delay);
            lastDelay = delay;
        }
    // Cells on no line still have to appear.
    for (auto& h : listCell)
        if (h && !started.count(h.get())) {
            h->node()->SetActive(true);
            h->node()->localScale = {scaleCell, scaleCell, 1};
        }
    Timer::Schedule(this, lastDelay + 0.5f, std::move(callBack));
}

void WordRegionVipPuzzle::BuildDictionary() {
    auto* mc = MainVipPuzzleController::instance;
    if (!mc) return;
    for (int line = 0; line < int(answer.size()); ++line)
        if (CheckLineWordIsShow(line)) mc->AddWordPass(Lower(answer[size_t(line)]), true);
}

// Compares the number of shown cells with the letters of the answer, counted in code points since
// a letter of several bytes fills one cell. A line without cells thus fails for an answer that has
// letters, unlike in CheckShowDictionary, which looks only for a hidden cell.
bool WordRegionVipPuzzle::CheckLineWordIsShow(int indexLine) const {
    if (indexLine < 0 || indexLine >= int(answer.size())) return false;
    int shown = 0;
    for (auto& h : listCell)
        if (h && h->isShown && std::count(h->indexLineWord.begin(), h->indexLineWord.end(), indexLine)) ++shown;
    return shown == int(LevelGrid::CodePoints(answer[size_t(indexLine)]).size());
}

bool WordRegionVipPuzzle::CheckShowDictionary(int line) const {
    for (auto& h : listCell)
        if (h && !h->isShown && std::count(h->indexLineWord.begin(), h->indexLineWord.end(), line)) return false;
    return true;
}

int WordRegionVipPuzzle::NumLineWordNotShow() const {
    int n = 0;
    for (int line = 0; line < int(answer.size()); ++line)
        if (!CheckLineWordIsShow(line)) ++n;
    return n;
}

int WordRegionVipPuzzle::CountCellShow() const {
    int n = 0;
    for (auto& h : listCell)
        if (h && h->isShown) ++n;
    return n;
}

std::vector<int> WordRegionVipPuzzle::GetNumberCharacter() const { return LevelGrid::GetNumberCharacter(answer); }

// Position of the first answer equal to the text regardless of case, or -1; with CAT and DOG,
// "dog" gives 1.
int WordRegionVipPuzzle::ContainAnswer(const std::string& text) const {
    std::string t = Lower(text);
    for (int i = 0; i < int(answer.size()); ++i)
        if (Lower(answer[size_t(i)]) == t) return i;
    return -1;
}

std::string WordRegionVipPuzzle::GetLevelProgress() const { return CUtils::GetDataVipLevelProgress(); }

void WordRegionVipPuzzle::SaveLevelProgress() {
    if (!OnFrontier() || !InVipMode()) return;
    std::string s;
    // A dead handle is written as 0 rather than left out, so the length still matches listCell, as
    // BuildProcess demands.
    for (auto& h : listCell) s += h && h->isShown ? '1' : '0';
    CUtils::SetDataVipLevelProgress(s);
    // On disk within 2 s, as the main board's.
    if (DialogControllerNew::instance) DialogControllerNew::instance->SaveData(true);
}

void WordRegionVipPuzzle::ClearLevelProgress() {
    if (OnFrontier()) CUtils::ClearDataVipLevelProgress();
}

// More than a test: when no hidden cell is left it also sets IsWinPuzzle and wipes the drawn line.
bool WordRegionVipPuzzle::CheckLevelComplete() {
    for (auto& h : listCell)
        if (h && !h->isShown) return false;
    if (ConfigController::instance) ConfigController::instance->IsWinPuzzle = true;
    if (auto* d = LineDrawerVipPuzzle::instance) {
        d->points.clear();
        d->positions.clear();
        if (d->lineRenderer) d->lineRenderer->SetPositionCount(0);
    }
    _levelComplete = true;
    return true;
}

void WordRegionVipPuzzle::CheckGameComplete() {
    // Saved first, so that progress short of a win is kept too.
    SaveLevelProgress();
    if (!CheckLevelComplete()) return;
    if (LineDrawerVipPuzzle::instance) LineDrawerVipPuzzle::instance->win = true;
    // The steps below end a level once; a second pass would raise the level and send the events
    // again.
    if (_callLevelComplete) return;
    _callLevelComplete = true;

    if (WordListController::Instance) WordListController::Instance->ClearExtraWordProcess(false);
    if (auto* mc = MainVipPuzzleController::instance; mc && mc->lockInputUI) mc->lockInputUI->SetActive(true);
    // Cleared now because HideLetter, half a second later, calls IncreaseLevel, and OnFrontier
    // should still speak for the won level.
    ClearLevelProgress();
    if (LineDrawerVipPuzzle::instance) LineDrawerVipPuzzle::instance->isTouch = false;
    Invoke("HideLetter", 0.5f, [this] { HideLetter(); });

    if (auto* fa = FirebaseAnalyticsController::instance) {
        fa->LevelEnd(FirebaseAnalyticsController::GetCurrentPuzzleName(), FirebaseAnalyticsController::GetCurrentLevelName(),
                     true, Prefs::AttemptsPlayVipPuzzle(), Prefs::CountSwipeOnLevelVip(), int(answer.size()));
    }
    Prefs::CountSwipeOnLevelVip(0);
    if (OnFrontier() && ConfigController::instance) {
        // The event number is one above the index: index 9 is looked up and sent as 10.
        int n = ConfigController::instance->GetLevelCurrentVip() + 1;
        if (std::find(std::begin(kFinishEventLevels), std::end(kFinishEventLevels), n) != std::end(kFinishEventLevels) &&
            FirebaseAnalyticsController::instance)
            FirebaseAnalyticsController::instance->SendEvent("level_finish_vip_" + std::to_string(n));
    }
}

void WordRegionVipPuzzle::HideLetter() {
    float total = ShowTime(int(listCell.size()));
    bool ready = AdsController::instance && AdsController::instance->IsInterstitialsReady();
    auto* mc = MainVipPuzzleController::instance;
    if (mc) mc->IncreaseLevel();
    if (ready) {
        if (mc) mc->OpenRewardInterstitialPanel();
        Timer::Schedule(this, 1.f, [] {
            // If no ad came up, nothing will report it closed, so InterstitialAdsClosed is called
            // here; otherwise the level is noted as the one that showed an end-of-level ad. The
            // flag is set before either.
            bool shown = CUtils::ShowInterstitialAd("is_endlevel");
            auto* c = MainVipPuzzleController::instance;
            if (!c) return;
            c->_onInterstitalShowed = true;
            if (!shown)
                c->InterstitialAdsClosed();
            else if (ConfigController::instance)
                ConfigController::instance->LevelShowInterEndLevel = c->currentPlayingLevel;
        });
        return;
    }
    ScaleAll(false, total, nullptr);
    ShrinkWheelThenComplete();
}

// The same ending as HideLetter without an ad, but it does not call IncreaseLevel, so using it
// after HideLetter does not raise the level twice.
void WordRegionVipPuzzle::HideUI() {
    ScaleAll(false, ShowTime(int(listCell.size())), nullptr);
    ShrinkWheelThenComplete();
}

void WordRegionVipPuzzle::ShrinkWheelThenComplete() {
    // The lambda takes nothing from the board and looks up both instances when it runs, so either
    // may be missing by then. OnComplete is called as the shrinking starts, not after it.
    Timer::Schedule(this, 0.5f, [] {
        if (auto* pan = PanVipPuzzle::instance)
            for (auto& t : pan->letterTexts)
                if (t) eng::Tweens::Scale(t->node(), 0.f, 0.2f);
        if (MainVipPuzzleController::instance) MainVipPuzzleController::instance->OnComplete();
    });
}

void WordRegionVipPuzzle::ScaleAll(bool isShow, float totalTime, std::function<void()> callBack) {
    StartRoutine(ScaleAllRoutine(isShow, totalTime, std::move(callBack)));
}

eng::Routine WordRegionVipPuzzle::ScaleAllRoutine(bool isShow, float totalTime, std::function<void()> callBack) {
    co_await eng::WaitForSeconds{0.5f};
    std::vector<eng::Handle<Cell>> cells = listCell;
    // A cell takes t to scale, and the next starts after t / 2, so they overlap: 25 cells in 0.75
    // s give t = 0.03 and a wait of 0.015 between starts.
    float t = cells.empty() ? 0.f : totalTime / float(cells.size());
    for (auto& h : cells) {
        if (h) StartRoutine(ScaleCellRoutine(h, isShow, t));
        co_await eng::WaitForSeconds{t / 2};
    }
    if (callBack) callBack();
}

eng::Routine WordRegionVipPuzzle::ScaleCellRoutine(eng::Handle<Cell> cell, bool isShow, float time) {
    if (!cell) co_return;
    cell->node()->SetActive(true);
    float from = isShow ? 0.f : cell->scaleCell, to = isShow ? cell->scaleCell : 0.f;
    float k = 0;
    while (k < 1) {
        // A time of 0 goes to the end in one step instead of dividing. The min stops k at exactly
        // 1, so the last step sets the full target scale.
        k = time > 0 ? std::min(1.f, k + eng::Time::deltaTime / time) : 1.f;
        // The cell can be destroyed during the wait for the next frame, so the handle is tested
        // again before it is used.
        if (!cell) co_return;
        float s = from + (to - from) * k;
        cell->node()->localScale = {s, s, 1};
        if (k < 1) co_await eng::NextFrame{};
    }
}

void WordRegionVipPuzzle::ShowAnimFinishAnswer(int indexLine) {
    // The cell positions are gathered for an effect that was never drawn.
    std::vector<eng::Vec3> positions;
    for (auto& h : listCell)
        if (h && std::count(h->indexLineWord.begin(), h->indexLineWord.end(), indexLine)) positions.push_back(h->node()->position());
}
