// Board layout and animation: the build of one level, the cell pool, the pop-in and the hide
// sequences at the end of a level.
#include "puzzle/WordRegion.h"

#include <algorithm>
#include <cmath>

#include "engine/Engine.h"
#include "engine/Log.h"
#include "engine/Time.h"
#include "engine/input/Screen.h"
#include "engine/tween/NodeTweens.h"
#include "engine/ui/CanvasGroup.h"
#include "engine/ui/Image.h"
#include "engine/ui/Text.h"
#include "foundation/CUtilsScene.h"
#include "foundation/ConfigController.h"
#include "foundation/Const.h"
#include "foundation/DialogController.h"
#include "foundation/MyLog.h"
#include "foundation/ResolutionFixed3D.h"
#include "foundation/Timer.h"
#include "level/Bee.h"
#include "level/MainController.h"
#include "level/Squirrel.h"
#include "puzzle/BoardCellView.h"
#include "foundation/CUtilsPrefs.h"
#include "foundation/Prefs.h"
#include "puzzle/BoardServices.h"
#include "puzzle/LevelGrid.h"

bool WordRegion::IsDaily() const { return ConfigController::instance && ConfigController::instance->playMode == PlayMode::DAILY; }
// With no ConfigController the board counts as main play, while the daily and mini-game tests are
// false.
bool WordRegion::IsMain() const { return !ConfigController::instance || ConfigController::instance->playMode == PlayMode::MAIN; }
bool WordRegion::IsMiniGame() const {
    return ConfigController::instance && ConfigController::instance->playMode == PlayMode::MINIGAME;
}
int WordRegion::LevelIndex() const { return ConfigController::instance ? ConfigController::instance->GetLevelCurrent() : 0; }

eng::Color WordRegion::colorLetterSelect() const {
    return BoardServices::Get().IsBGWhiteNow() ? colorLetterBGWhite : colorLetterBGDark;
}

std::vector<std::string> WordRegion::DefaultBadWords() const { return LevelGrid::Split(Const::BAD_WORD, '|'); }

// Picks the board's size and position from a fixed table; the screen size matters only for
// RatioOthers and must match exactly. There 1080 by 2400 gives 620 by 529 at height 279, and an
// unlisted size gets the last row of that group. An unknown ratio, such as the -1 Awake passes
// when there is no ResolutionFixed3D, keeps the default 620 by 408. The position pointer may be
// null.
eng::Vec2 WordRegion::BoardSizeFor(int ratio, int w, int h, eng::Vec2* position) {
    struct Row {
        eng::Vec2 size, pos;
    };
    Row r{{620, 408}, {0, 266}};
    if (ratio == int(ResolutionFixed3D::Ratio::RatioOthers)) {
        if ((w == 720 && h == 1600) || (w == 1080 && h == 2400))
            r = {{620, 529}, {0, 279}};
        else if (w == 720 && h == 1520)
            r = {{620, 504}, {0, 267}};
        else if (w == 720 && h == 1650)
            r = {{620, 552}, {0, 290}};
        else
            r = {{620, 467.8f}, {0, 249.3f}};
    } else if (ratio == int(ResolutionFixed3D::Ratio::RatioIphoneX)) {
        r = {{620, 503}, {0, 267}};
    }
    if (position) *position = r.pos;
    return r.size;
}

// Finds the largest scale at which the grid fits both ways. On a 620 by 408 board with 5 rows and
// 6 columns, the width allows cells of 99.2 and the height 77.6, so the scale is 77.6 / 110, about
// 0.71. The 5 and 110 repeat distanceCell and maxSizeCell as set in Awake and must change with
// them. The clamp keeps tiny grids from growing past full size.
float WordRegion::ScaleFor(eng::Vec2 board, int rows, int cols) {
    if (rows < 1 || cols < 1) return 0.1f;
    float a = (board.x - 5.f * (cols - 1)) / cols;
    float b = (board.y - 5.f * (rows - 1)) / rows;
    return std::clamp(std::min(a, b) / 110.f, 0.1f, 1.f);
}

void WordRegion::Awake() {
    instance = this;
    maxSizeCell = 110;
    distanceCell = 5;
    BoardCellView::Register();
    // A mini-game board keeps the size and position its node already has.
    if (IsMiniGame()) return;
    int ratio = ResolutionFixed3D::instance ? int(ResolutionFixed3D::instance->currRatio) : -1;
    eng::Vec2 pos;
    node()->sizeDelta = BoardSizeFor(ratio, eng::Screen::width, eng::Screen::height, &pos);
    node()->anchoredPosition = pos;
}

void WordRegion::Start() {
    firtCompliment = false;
    StateCompliment = 0;
    _listBadWord = DefaultBadWords();
}

void WordRegion::OnDestroy() {
    CancelInvoke();
    for (auto it = listCell.rbegin(); it != listCell.rend(); ++it)
        if (*it) (*it)->node()->Destroy();
    listCell.clear();
    // Cleared only when it still points here, so a board that has taken over meanwhile stays
    // registered.
    if (instance == this) instance = nullptr;
}

// Returns the board to its state before a level. It also clears gameLevel, so Load must call it
// before storing the new level.
void WordRegion::InitStart() {
    // What is still running belongs to the level before (its hide, nudges, delayed feedback).
    StopAllRoutines();
    CancelInvoke();
    indexArrayCell.clear();
    lstAnserCurrent.clear();
    acceptedAt.clear();
    gameLevel.reset();
    numCol = numRow = 0;
    cellSize = scaleCell = cellSizeDoc = 0;
    answer.clear();
    dataWord.clear();
    indexLineWord.clear();
    dataShow.clear();
    cellMap.clear();
    _countSwipeInvalid = 0;
    _countSwipeWrong = 0;
    _squirrel.reset();
    _squirrelCell.reset();
    _timeShowOrHideOneCell = 0.03f;
    _levelComplete = _callLevelComplete = _hasBee = _hasSquirrel = _isBadWord = _onMoveSquirrel = false;
    IsProgress = buildCellDone = false;
    checkWordHightLight.clear();
    textFirstSwipe.clear();
    _countGoldToPly = _totalGoldToPly = 0;
    lstIndexCocoon.clear();
    StateCompliment = 0;
    firtCompliment = false;
    _cocoonWanted = _restoredSquirrel = false;
    // Cells are switched off, not destroyed: an inactive cell is what GetCell treats as free.
    for (auto& h : listCell) {
        if (!h) continue;
        h->node()->SetActive(false);
        h->indexLineWord.clear();
    }
}

// Hands out a free pooled cell, or null when all are in use. The active flag is the only mark of
// use, so the caller must activate the cell before asking again or it would get the same one.
Cell* WordRegion::GetCell() {
    for (auto& h : listCell)
        if (h && !h->node()->activeSelf()) return h.get();
    return nullptr;
}

int WordRegion::CellCount() const {
    int n = 0;
    for (auto& h : listCell)
        if (h && h->node()->activeSelf()) ++n;
    return n;
}

// The raw pointers are for immediate use; code that runs over several frames should turn them into
// handles, as ScaleAllRoutine does.
std::vector<Cell*> WordRegion::LevelCells() const {
    std::vector<Cell*> out;
    for (auto& h : listCell)
        if (h && h->node()->activeSelf()) out.push_back(h.get());
    return out;
}

int WordRegion::CountCellShow() const {
    int n = 0;
    for (Cell* c : LevelCells())
        if (c->isShown) ++n;
    return n;
}

int WordRegion::GetNumCol() const { return gameLevel ? LevelGrid::GetNumCol(gameLevel->dataGrid) : 0; }

std::vector<int> WordRegion::GetNumberCharacter() const { return LevelGrid::GetNumberCharacter(answer); }

// Needs numRow and numCol. cellSizeDoc is the scaled side used for spacing, cellSize the unscaled
// one: at a scale of 0.71 they are about 78 and 110.
void WordRegion::HandleSizeCell() {
    scaleCell = ScaleFor(node()->size(), numRow, numCol);
    cellSizeDoc = maxSizeCell * scaleCell;
    cellSize = maxSizeCell;
}

// Turns the parsed squares into live cells, reusing pooled ones first. It reads gameLevel and the
// sizes from HandleSizeCell, so both must be set. The list of built cells runs parallel to the
// parsed cells, which lets the parser's index lists be translated into pointers at the end.
void WordRegion::BuildCell() {
    cellMap.clear();
    indexArrayCell.clear();
    bool isBGWhite = BoardServices::Get().IsBGWhiteNow();
    // Distance between the centres of neighbouring cells.
    float s = cellSizeDoc + distanceCell;
    LevelGrid::Squares squares;
    squares.numRow = numRow;
    squares.numCol = numCol;
    squares.dataWord = dataWord;
    squares.indexLineWord = indexLineWord;
    squares.dataShow = dataShow;
    LevelGrid::Cells parsed = LevelGrid::BuildCells(squares, gameLevel->isV2);
    std::vector<Cell*> built;
    for (const LevelGrid::Cell& pc : parsed.cells) {
        Cell* cell = GetCell();
        bool fresh = false;
        if (!cell) {
            eng::Node* n = eng::Templates::Instantiate(CELL_TEMPLATE, node());
            cell = n ? n->GetComponent<Cell>() : nullptr;
            if (!cell) {
                MyLog::LogError("[Board] cell template missing");
                return;
            }
            fresh = true;
        }
        eng::Node* n = cell->node();
        // A reused cell may still be shrinking from the level before; the pop-in skips busy cells.
        eng::Tweens::KillTweensOf(n);
        if (cell->image) eng::Tweens::KillTweensOf(cell->image.get());
        cell->StopAllRoutines();
        n->SetActive(true);
        if (cell->letterText) cell->letterText->text.clear();
        cell->row = pc.row;
        cell->col = pc.col;
        cell->letter = pc.letter;
        cell->scaleCell = scaleCell;
        if (cell->effect) cell->effect->localScale = eng::Vec3{1.75f, 1.75f, 1} * scaleCell;
        // Centres the grid on the node. With 6 columns, column 0 lies 2.5 steps left of the middle
        // and column 5 lies 2.5 steps right; rows are subtracted, so row 0 gets the highest y.
        n->anchoredPosition = {s * (pc.col - (numCol - 1) / 2.f), s * ((numRow - 1) / 2.f - pc.row)};
        n->localRotation = 0;
        cell->InitScaleTextCell(scaleCell);
        cell->isShown = dataShow[pc.row][pc.col];
        cell->IsHasReward5s(false);
        cell->isCellHightLight = false;
        cell->OffButtonDicCanvas();
        if (cell->handle) cell->handle->SetActive(false);
        cell->InitState(TypeCell::NONE);
        cell->ToggleAdsInCell(true);
        cell->indexLineWord = pc.indexLineWord;
        if (cell->image) cell->image->color = eng::Color::White();
        if (cell->letterText) cell->letterText->color = eng::Color::White();
        cell->SetSpriteCell(isBGWhite);
        // Starts at zero size so the cell stays unseen until AnimShowCell pops it in.
        n->localScale = {0, 0, 1};
        if (fresh) listCell.push_back(eng::HandleOf(cell));
        built.push_back(cell);
    }
    indexArrayCell = parsed.indexArrayCell;
    // A cell where words cross is listed under each of its lines, as the same pointer.
    for (auto& [line, idx] : parsed.cellMap)
        for (int i : idx) cellMap[line].push_back(built[i]);
    buildCellDone = true;
}

// Runs in a fixed order: reset, parse, size, build cells, restore progress, add extras, animate.
// What has to wait for the pop-in is left to LoadDone. The bee and squirrel arguments are only
// requests and are taken up solely for a last level without progress, in main or daily mode.
void WordRegion::Load(const GameLevel& level, bool hasBee, bool hasSquirrel) {
    InitStart();
    _hasBee = _hasSquirrel = false;
    gameLevel = level;
    auto& svc = BoardServices::Get();

    // Parse and build.
    answer = LevelGrid::SplitAnswers(level.answers);
    LevelGrid::Squares squares = LevelGrid::ConvertDataGrid(level.dataGrid);
    numRow = squares.numRow;
    numCol = squares.numCol;
    dataWord = squares.dataWord;
    indexLineWord = squares.indexLineWord;
    dataShow = squares.dataShow;
    // An invalid grid builds nothing and so ends in the empty-board branch below.
    if (squares.Valid()) {
        HandleSizeCell();
        BuildCell();
    }
    if (CellCount() == 0) {
        // Nothing to play: report ready so the game never waits on a board that will not come.
        MyLog::LogError("[Board] level has no cells");
        if (MainController::instance) MainController::instance->WordRegionLoadDone();
        return;
    }

    IsProgress = BuildProcess();
    if (IsDaily()) SetGift();

    bool easy = ConfigController::instance && ConfigController::instance->IsModeEasy();
    // The star, bee, squirrel and key setup belongs to the last branch; a board that is not the
    // last level, or that resumes progress, passes it by.
    if (!Prefs::IsLastLevel()) {
        Prefs::NumberAnswerShowed(0);
    } else if (!IsProgress) {
        Prefs::IsShowBTFInLevel(false);
        if (easy) UpdateListAnswer();
        Prefs::NumberAnswerShowed(0);
        if (IsMain() || IsDaily()) {
            _hasBee = hasBee;
            _hasSquirrel = hasSquirrel;
            if (!_hasBee && !_hasSquirrel) BuildStar();
        }
        // Without a controller the index plus one stands in, so index 0 counts as level 1.
        int playing = MainController::instance ? MainController::instance->currentPlayingLevel() : LevelIndex() + 1;
        bool btf = svc.HasBtf(playing);
        svc.SetHasBtfInLevel(btf);
        MyLog::Log(std::string("HASBTF: ") + (btf ? "True" : "False"));
        // The squirrel gives way here, while a bee is kept.
        if (btf) {
            _hasSquirrel = false;
            if (IsMain()) svc.ShowKey(playing, LevelCells());
        }
    }
    BuildDictionary();

    // 20 cells give 0.6 and are raised to 0.8 seconds, 50 give 1.5 and are cut to 1.3. The lower
    // bound also keeps the total above the 0.5 seconds that AnimShowCell subtracts for its last
    // tween.
    float totalTime = std::clamp(0.03f * CellCount(), 0.8f, 1.3f);
    _cocoonWanted = !IsProgress && svc.IsShowEventButterGarden();
    // The callback holds a handle because the board may be destroyed before the animation ends.
    AnimShowCell(totalTime, [self = eng::HandleOf(this)] {
        if (self) self->LoadDone();
    });
    if (easy) LoadProgessAnswer();
    // A board stored full but never won (the game died between its last word and the win) counts
    // as won once it is up, instead of standing there with nothing left to find.
    _fullAtLoad = IsProgress && (CountCellShow() >= CellCount() || (easy && ShowRecordedLines()));
}

// Runs once the pop-in is over. The bee is tested first, so it wins if both flags are set, and
// either branch leaves before the save and ready report below.
void WordRegion::LoadDone() {
    if (_cocoonWanted) BuildCocoon();
    // The bee flights and the squirrel placement end with the save and the ready report.
    if (_hasBee) {
        BoardBee::BuildBee(*this, false, false);
        return;
    }
    if (_hasSquirrel) {
        BoardSquirrel::BuildSquirrel(*this);
        return;
    }
    if (_squirrel && _squirrelCell) eng::Tweens::Scale(_squirrel.get(), scaleCell, 0.2f);
    SaveLevelProgress();
    if (MainController::instance) MainController::instance->WordRegionLoadDone();
    // The flag is cleared before the check so the stored win is handled once, and the ready report
    // has already gone out by then.
    if (_fullAtLoad) {
        _fullAtLoad = false;
        eng::Log::Info("[Board] the stored board is full: the level counts as won");
        CheckGameComplete();
    }
}

// Pops the words in side by side, letter by letter: the cells at position p of every word start
// together. With a total of 0.8 and a longest word of 4 letters, the starts are 0, 0.1, 0.2 and
// 0.3 seconds, and the last 0.5-second tween ends at 0.8.
void WordRegion::AnimShowCell(float totalTime, std::function<void()> callBack) {
    size_t L = 0;
    for (int k = 0; k < int(cellMap.size()); ++k)
        if (auto it = cellMap.find(k); it != cellMap.end()) L = std::max(L, it->second.size());
    eng::Color filled = MainController::instance ? MainController::instance->FilledCell : eng::Color::White();
    float lastDelay = -1;
    for (size_t p = 0; p < L; ++p) {
        for (int k = 0; k < int(cellMap.size()); ++k) {
            auto it = cellMap.find(k);
            if (it == cellMap.end() || p >= it->second.size()) continue;
            Cell* cell = it->second[p];
            eng::Node* n = cell->node();
            // A crossing cell is met once per word; the tween from the first visit makes later
            // ones skip it, so its animation is not restarted.
            if (eng::Tweens::IsTweening(n)) continue;
            eng::Color c = cell->isShown ? filled : eng::Color::White();
            // A board whose longest word has one letter pops in all at once.
            float d = L > 1 ? (totalTime - 0.5f) / float(L - 1) * float(p) : 0.f;
            if (cell->image) {
                cell->image->color = c.WithAlpha(0);
                eng::Tweens::ColorTo(cell->image.get(), c, 0.5f).SetDelay(d);
            }
            n->localScale = {0, 0, 1};
            eng::Tweens::Scale(n, eng::Vec3{scaleCell, scaleCell, 1}, 0.5f).SetEase(eng::Ease::OutBack).SetDelay(d);
            lastDelay = std::max(lastDelay, d);
        }
    }
    if (!callBack) return;
    // When no cell was animated there is nothing to wait for, and the callback must still run or
    // the caller would wait forever.
    if (lastDelay < 0) {
        callBack();
        return;
    }
    eng::Tweens::DelayedCall(eng::TargetOf(this), lastDelay + 0.5f, std::move(callBack), true);
}

// targetScale counts only when showing; hiding always starts from scaleCell and shrinks to zero.
void WordRegion::Scale(eng::Node* target, bool isShow, float targetScale, float time) {
    if (!target) return;
    target->SetActive(true);
    if (isShow) {
        target->localScale = {0, 0, 1};
        eng::Tweens::Scale(target, eng::Vec3{targetScale, targetScale, 1}, time).SetEase(eng::Ease::OutBack);
    } else {
        target->localScale = {scaleCell, scaleCell, 1};
        eng::Tweens::Scale(target, eng::Vec3{0, 0, 1}, time).SetEase(eng::Ease::InBack);
    }
}

// Shrinks the cells one after another, each starting half a tween after the one before. For 10
// cells in 0.8 seconds a tween lasts 0.08 and a new one starts about every 0.04; at the sixth
// cell, after some 0.2 seconds, all images begin a common 0.4-second fade. Cells are held by
// handle because they may be destroyed between waits.
eng::Routine WordRegion::ScaleAllRoutine(float totalTime, std::function<void()> callBack) {
    std::vector<eng::Handle<Cell>> cells;
    for (Cell* c : LevelCells()) cells.push_back(eng::HandleOf(c));
    int count = int(cells.size());
    // An empty board would divide by zero; with 0 the loop is skipped and the callback runs at
    // once.
    float t = count > 0 ? totalTime / count : 0.f;
    eng::Color filled = MainController::instance ? MainController::instance->FilledCell : eng::Color::White();
    bool fadeAll = false;
    for (int k = 0; k < count; ++k) {
        if (Cell* c = cells[k].get()) {
            Scale(c->node(), false, scaleCell, t);
            if (!fadeAll && c->image) {
                eng::Color col = c->isShown ? filled : eng::Color::White();
                // Resets the colour but keeps the current alpha, so the fade goes on from what is
                // on screen.
                c->image->color = col.WithAlpha(c->image->color.a);
                eng::Tweens::Fade(c->image.get(), 0.f, t >= 1 ? 3 * t : 1.5f * t);
            }
        }
        if (k >= count / 2 && !fadeAll) {
            fadeAll = true;
            for (auto& h : listCell) {
                if (!h || !h->image) continue;
                // Ends the single fades started above, which would otherwise drive the same alpha
                // as the common one.
                eng::Tweens::KillTweensOf(h->image.get());
                eng::Tweens::Fade(h->image.get(), 0.f, totalTime / 2);
            }
        }
        co_await eng::WaitForSeconds{t / 2};
    }
    if (callBack) callBack();
}

void WordRegion::ScaleAll(bool isShow, float totalTime, std::function<void()> callBack) {
    if (isShow) {
        AnimShowCell(totalTime, std::move(callBack));
        return;
    }
    StartRoutine(ScaleAllRoutine(totalTime, std::move(callBack)));
}

// The middle band is returned as it is, so the time does not simply grow with the count: 16 cells
// take 0.8 seconds, 20 take 0.6 and 34 take 1.3.
float WordRegion::HideTime(int cells) {
    float h = 0.03f * cells;
    if (h >= 1) return 1.3f;
    if (h <= 0.5f) return 0.8f;
    return h;
}

void WordRegion::EffectHideLetter() { BoardServices::Get().EffectHideLetter(); }

void WordRegion::HideUI() {
    ScaleAll(false, HideTime(CellCount()), nullptr);
    // Completion follows this fixed half second, not the end of the shrinking, which gets no
    // callback.
    Timer::Schedule(this, 0.5f, [self = eng::HandleOf(this)] {
        if (!self) return;
        self->EffectHideLetter();
        if (MainController::instance) MainController::instance->OnComplete();
    });
}

eng::Routine WordRegion::FadeBoard(float seconds, std::function<void()> done) {
    auto* group = node()->GetComponent<eng::CanvasGroup>();
    if (!group) group = node()->AddComponent<eng::CanvasGroup>();
    float elapsed = 0;
    // A duration of zero skips the loop, and with it the division, and goes straight to alpha 0.
    while (elapsed < seconds) {
        elapsed += eng::Time::deltaTime;
        group->alpha = 1 - std::clamp(elapsed / seconds, 0.f, 1.f);
        co_await eng::NextFrame{};
    }
    group->alpha = 0;
    if (done) done();
}

// Ends a level by one of three routes: a mini game fades the board, a main level with an
// interstitial ready goes to the ad, and anything else shrinks the cells and completes. On both
// main-level routes IncreaseLevel comes first, before any dialog, ad or completion.
void WordRegion::HideLetter() {
    auto& svc = BoardServices::Get();
    if (ConfigController::instance && ConfigController::instance->autoPlay) svc.AutoplayPassLevel();
    if (IsMiniGame()) {
        EffectHideLetter();
        StartRoutine(FadeBoard(0.6f, [self = eng::HandleOf(this)] {
            if (!self) return;
            bool won = MainController::instance && MainController::instance->IsWin;
            // A lost mini game resets its stored level and loads scene 1. The preference set
            // afterwards keeps this branch from running again while it stays true.
            if (!won && !Prefs::IsBackFromMiniGame()) {
                CUtils::SetLevelCurrentProcessMiniGame(0);
                CUtils::LoadScene(1, true);
                Prefs::IsBackFromMiniGame(true);
            } else if (won && MainController::instance) {
                MainController::instance->OnComplete();
            }
        }));
        return;
    }
    float h = HideTime(CellCount());
    MainController* mc = MainController::instance;
    if (svc.IsInterstitialsReady() && IsMain()) {
        if (mc) mc->IncreaseLevel();
        // The first time, only the introducing dialog is shown and the method ends there, with no
        // ad and no shrinking.
        if (!Prefs::IsFirstShowInterstitial()) {
            if (DialogController::instance) DialogController::instance->ShowDialog(DialogType::FirstShowInter, DialogShow::REPLACE_CURRENT);
            Prefs::IsFirstShowInterstitial(true);
            return;
        }
        if (mc) mc->OpenRewardInterstitialPanel();
        // The callback captures nothing and fetches the controllers anew, since they may be gone a
        // second later. If no ad was shown it calls InterstitialAdsClosed itself, so the flow goes
        // on as after a closed ad; LevelShowInterEndLevel is recorded only for an ad that was
        // shown.
        Timer::Schedule(this, 1.f, [] {
            bool shown = BoardServices::Get().ShowInterstitialAd("is_endlevel");
            MainController* m = MainController::instance;
            if (m) m->OnInterstitialShowed = true;
            if (!shown) {
                if (m) m->InterstitialAdsClosed();
            } else if (ConfigController::instance && m) {
                ConfigController::instance->LevelShowInterEndLevel = m->currentPlayingLevel();
            }
        });
        return;
    }
    if (IsMain() && mc) mc->IncreaseLevel();
    ScaleAll(false, h, nullptr);
    Timer::Schedule(this, 0.5f, [self = eng::HandleOf(this)] {
        if (!self) return;
        self->EffectHideLetter();
        if (MainController::instance) MainController::instance->OnComplete();
    });
}

// Clears the stored words and progress and blocks input before HideLetter, because in a mini game
// that call can end in a scene change.
void WordRegion::AnimLoseMiniGame() {
    auto& svc = BoardServices::Get();
    svc.ClearExtraWordProcess(IsDaily());
    if (MainController::instance && MainController::instance->lockInputUI) MainController::instance->lockInputUI->SetActive(true);
    ClearLevelProgress();
    svc.SetIsTouch(false);
    svc.HideShuffleButton();
    if (MainController::instance) MainController::instance->EffectHideUI();
    HideLetter();
}
