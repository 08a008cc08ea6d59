/*
 * Demonstrates how to swipe a word in the first levels and the first daily puzzle: a finger moves
 * over the letters while a line follows. InitStart resets the state, decides whether a guide is
 * due and schedules CallShowGuide; ShowGuide picks an answer, finds its tiles and starts
 * MoveTouchPoint, which schedules the next showing when it ends. Update runs beside that routine,
 * turning the path into line points, breaking off the line on a touch and clearing up after a win.
 * The two work together through isDragging, letterPoint and letterPointCurrent.
 */
#include "level/GuideControllerKV.h"

#include <algorithm>

#include "engine/Time.h"
#include "engine/input/Input.h"
#include "engine/tween/NodeTweens.h"
#include "engine/tween/Tweens.h"
#include "engine/ui/CanvasGroup.h"
#include "engine/ui/Text.h"
#include "engine/world/LineRenderer.h"
#include "foundation/CUtilsPrefs.h"
#include "foundation/ConfigController.h"
#include "foundation/MyLog.h"
#include "level/LevelStartChain.h"
#include "level/MainController.h"
#include "puzzle/Cell.h"
#include "puzzle/LevelGrid.h"
#include "puzzle/LineDrawer.h"
#include "puzzle/Pan.h"
#include "puzzle/WordRegion.h"

using eng::Node;
using eng::Vec3;

namespace {
// Used for the line when there is no MainController to give the level's colour.
constexpr eng::Color kDefaultLine{0.21960784f, 0.6313726f, 0.8117647f, 1};

bool SameIgnoringCase(const std::string& a, const std::string& b) {
    return GuideControllerKV::UpperLetters(a) == GuideControllerKV::UpperLetters(b);
}

ConfigController* Config() { return ConfigController::instance; }
// Without a config the index is 0, which InitStart treats as the first level.
int CursorIndex() { return Config() ? Config()->GetLevelCurrent() : 0; }
bool Won() { return MainController::instance && MainController::instance->IsWin; }
eng::LineRenderer* DragLine() { return LineDrawer::instance ? LineDrawer::instance->lineRenderer.get() : nullptr; }
}  // namespace

void GuideControllerKV::Awake() {
    instance = this;
    if (!lineRenderer) lineRenderer = eng::HandleOf(node()->GetComponent<eng::LineRenderer>());
    // InitStart runs from this event as well as from Start, so it has to be repeatable and reset
    // whatever an earlier run left behind.
    MainController::OnInitStart.Subscribe(lifetime(), [this] { InitStart(); });
}

void GuideControllerKV::Start() { InitStart(); }

// Keeps a scheduled guide from starting after the component is disabled.
void GuideControllerKV::OnDisable() { CancelInvoke("CallShowGuide"); }

void GuideControllerKV::OnDestroy() {
    if (instance != this) return;
    instance = nullptr;
}

// The guide's own tile parent wins over the wheel's. The result may be null, and then no letter
// positions are found.
Node* GuideControllerKV::Tiles() const {
    if (centerPoint) return centerPoint.get();
    return Pan::instance ? Pan::instance->centerPoint.get() : nullptr;
}

void GuideControllerKV::InitStart() {
    StopGuideCoroutine();
    _isGuideToSwipeSquirrel = false;
    _indexLineWordSquirrel = 0;
    IsShowGuide = _isGuideLevel1 = isFirstPlayDaily = breakDrawer = isDragging = isHideLine = firstShowLine = false;
    answerGuide.clear();
    LetterTexts.clear();
    letterPointCurrent.clear();
    letterPoint.clear();

    if (auto* line = lineRenderer.get()) {
        line->SetPositionCount(0);
        eng::Color c = MainController::instance ? MainController::instance->FilledCell : kDefaultLine;
        line->startColor = line->endColor = c;
    }
    auto* config = Config();
    if (auto* drawer = LineDrawer::instance) {
        if (auto* drag = drawer->lineRenderer.get()) {
            drag->sortingLayerName = "MyLineRenderer";
            // An unset drag colour (no template) would make the line invisible: keep the wheel's.
            if (config && config->colorLineDraw.a > 0) drag->startColor = drag->endColor = config->colorLineDraw;
            drag->widthMultiplier = 0.3f;
            // Until a level has been passed, the drag line is moved to the UI layer with a raised
            // order.
            if (config && config->levelMaxReached == 0) {
                drag->sortingLayerName = "UI";
                drag->sortingOrder = 14;
            }
        }
    }
    // Sets the delay for the first level, or for a player at index 11 or later whose first daily
    // play is still to come. In other cases the delay keeps its current value.
    const int index = CursorIndex();
    if (index == 0) {
        _offsetTimeGuide = 2;
        _isGuideLevel1 = true;
    } else if (!CUtils::IsFirstPlayDaily() && index >= 11) {
        _offsetTimeGuide = 2;
        isFirstPlayDaily = true;
        if (auto* line = lineRenderer.get()) line->sortingLayerName = "Default";
    }
    // A guide is due only in the first two levels of the first world, or in daily mode before the
    // first daily play.
    const bool firstLevels = ConfigController::CurrentWorld() == 0 && ConfigController::CurrentSubWorld() == 0 &&
                             (ConfigController::CurrentLevel() == 0 || ConfigController::CurrentLevel() == 1);
    const bool firstDaily = config && config->playMode == PlayMode::DAILY && !CUtils::IsFirstPlayDaily();
    if (!firstLevels && !firstDaily) {
        MyLog::Log("level no guide");
        return;
    }
    IsShowGuide = true;
    // Drops a call left from an earlier InitStart, so only one showing is pending.
    CancelInvoke("CallShowGuide");
    Invoke("CallShowGuide", _offsetTimeGuide, [this] { CallShowGuide(); });
}

void GuideControllerKV::CallShowGuide() {
    // The flag is tested again because it may have changed during the delay.
    if (IsShowGuide) ShowGuide();
}

// Prepares and starts one demonstration. After a win it only clears the finger and the lines; with
// no word to show it ends quietly.
void GuideControllerKV::ShowGuide() {
    if (Won()) {
        ClearDragLine();
        breakDrawer = isDragging = false;
        if (auto* f = pointTouch.get()) f->SetActive(false);
        if (auto* line = lineRenderer.get()) line->SetEnabled(false);
        return;
    }
    // At this stage the guide is held back until the hint introduction has been shown.
    if (Config() && Config()->levelMaxReached == 2 && !CUtils::IsShowIntroHint() && MainController::instance) return;
    StopGuideCoroutine();
    FindWordToGuide();
    if (answerGuide.empty()) return;
    size_t pick = 0;
    if (_isGuideToSwipeSquirrel) {
        // The chosen index may lie outside the freshly built list, as finished words drop out of
        // it.
        if (_indexLineWordSquirrel < 0 || _indexLineWordSquirrel >= int(answerGuide.size())) return;
        pick = size_t(_indexLineWordSquirrel);
    }
    GetListPosLetterWord(answerGuide[pick]);
    const bool shortPath = letterPoint.size() <= 2;
    // Seconds for each step between two letters; paths of at most two letters go slower. A
    // five-letter word has four steps, so it takes 4 seconds in first-level style and 2.4
    // otherwise.
    const float step = FirstLevelStyle() ? (shortPath ? 1.5f : 1.0f) : (shortPath ? 0.8f : 0.6f);
    if (Node* f = pointTouch.get()) demo_ = StartRoutine(MoveTouchPoint(f, step));
}

void GuideControllerKV::StopGuideCoroutine() {
    if (demo_) StopRoutine(demo_);
    demo_ = {};
}

// A line is complete when no hidden cell carries its index. Cells can belong to several lines, so
// a word can also be completed by the words crossing it. Without a board the answer is false.
bool GuideControllerKV::CheckLineComplete(int indexLine) const {
    if (!WordRegion::instance) return false;
    for (Cell* c : WordRegion::instance->LevelCells()) {
        const auto& lines = c->indexLineWord;
        if (!c->isShown && std::find(lines.begin(), lines.end(), indexLine) != lines.end()) return false;
    }
    return true;
}

// Main mode collects the unfinished answers in board order, so ShowGuide normally takes the first
// one. Daily mode accepts only the answer matching the board's first swipe word. Other modes leave
// the list empty.
void GuideControllerKV::FindWordToGuide() {
    answerGuide.clear();
    letterPointCurrent.clear();
    auto* board = WordRegion::instance;
    auto* config = Config();
    if (!board || !config) return;
    if (config->playMode == PlayMode::MAIN) {
        for (size_t i = 0; i < board->answer.size(); ++i)
            if (!CheckLineComplete(int(i))) answerGuide.push_back(board->answer[i]);
    } else if (config->playMode == PlayMode::DAILY) {
        for (const auto& a : board->answer)
            if (SameIgnoringCase(a, board->textFirstSwipe)) answerGuide.push_back(a);
    }
}

// Returns the first unfinished answer, or an empty string when there is no board or nothing is
// left.
std::string GuideControllerKV::GetWordToCheat() const {
    if (!WordRegion::instance) return "";
    const auto& answers = WordRegion::instance->answer;
    for (size_t i = 0; i < answers.size(); ++i)
        if (!CheckLineComplete(int(i))) return answers[i];
    return "";
}

// Turns the answer into tile positions, in the order the finger visits them. A letter without a
// matching tile is skipped, so the path can be shorter than the word.
void GuideControllerKV::GetListPosLetterWord(const std::string& answer) {
    letterPoint.clear();
    LetterTexts.clear();
    struct Tile {
        std::string text;
        Vec3 pos;
        eng::Handle<Node> node;
    };
    std::vector<Tile> pool;
    if (Node* tiles = Tiles())
        for (auto& child : tiles->children()) {
            auto* t = child->GetComponentInChildren<eng::Text>(true);
            std::string letters;
            for (auto& l : UpperLetters(t ? t->text : std::string())) letters += l;
            pool.push_back({letters, child->position(), child->handle()});
            LetterTexts.push_back(child->handle());
        }
    for (const auto& ch : UpperLetters(answer)) {
        auto it = std::find_if(pool.begin(), pool.end(), [&ch](const Tile& t) { return t.text == ch; });
        if (it == pool.end()) continue;
        letterPoint.push_back(it->pos);
        // Each tile is used once, so a word with two equal letters visits two different tiles: for
        // BOOK the second O takes the other O tile.
        pool.erase(it);
    }
}

void GuideControllerKV::SetLineShowSquirrel() {
    if (auto* line = lineRenderer.get()) line->sortingLayerName = "UI";
}

// --- the demonstration ---

void GuideControllerKV::ClearDragLine() {
    if (auto* drag = DragLine()) drag->SetPositionCount(0);
}

void GuideControllerKV::DragLineColor(eng::Color c) {
    if (auto* drag = DragLine()) drag->startColor = drag->endColor = c;
}

// With a CanvasGroup the finger fades in from transparent over 0.2 seconds; without one it appears
// at once.
void GuideControllerKV::ShowFinger(Node* finger, bool show) {
    finger->SetActive(show);
    if (!show) return;
    if (auto* cg = finger->GetComponent<eng::CanvasGroup>()) {
        cg->alpha = 0;
        eng::Tweens::Float(eng::TargetOf(cg), [cg] { return cg->alpha; }, [cg](float a) { cg->alpha = a; }, 1, 0.2f);
    }
}

void GuideControllerKV::FadeFinger(float to, float time, bool hideAfter) {
    Node* f = pointTouch.get();
    if (!f) return;
    auto* cg = f->GetComponent<eng::CanvasGroup>();
    if (!cg) {
        if (hideAfter) f->SetActive(false);
        return;
    }
    // The node may be destroyed during the fade, so the completion step goes through a handle.
    eng::Handle<Node> fh = f->handle();
    eng::Tweens::Float(eng::TargetOf(cg), [cg] { return cg->alpha; }, [cg](float a) { cg->alpha = a; }, to, time)
        .OnComplete([fh, hideAfter] {
            if (auto* n = fh.get(); n && hideAfter) n->SetActive(false);
        });
}

// Splits by code point and not by byte, so letters of several bytes stay whole.
std::vector<std::string> GuideControllerKV::UpperLetters(std::string_view word) {
    auto letters = LevelGrid::CodePoints(word);
    for (auto& l : letters) l = LevelGrid::ToUpper(l);
    return letters;
}

// Moves the finger along the path and adds each tile to reached on arrival, which lets Update draw
// the finished part. The path is taken by value, so later changes to letterPoint do not disturb a
// running walk.
eng::Routine GuideControllerKV::WalkPath(Node* finger, std::vector<Vec3> path, float timeOneStep,
                                         std::vector<Vec3>* reached) {
    for (size_t i = 0; i + 1 < path.size(); ++i) {
        const Vec3 from = path[i], to = path[i + 1];
        float t = 0;
        while (t < 1) {
            // The clamp makes the finger stop exactly on the tile. With a step of 0.6 seconds and
            // frames of 0.1, t grows by about 0.167 and the walk takes about six frames.
            t = std::clamp(t + eng::Time::deltaTime / timeOneStep, 0.f, 1.f);
            finger->SetPosition(from + (to - from) * t);
            co_await eng::NextFrame{};
        }
        if (reached) reached->push_back(to);
    }
}

// Shows the word twice with a pause between, then schedules the next showing. isDragging is true
// only while the finger is walking or resting on the last letter, and Update draws only in that
// time.
eng::Routine GuideControllerKV::MoveTouchPoint(Node* finger, float timeOneStep) {
    if (letterPoint.empty()) co_return;
    eng::Handle<Node> fh = finger->handle();
    ClearDragLine();
    letterPointCurrent.clear();
    finger->SetPosition(letterPoint.front());
    ShowFinger(finger, !Won());
    letterPointCurrent.push_back(letterPoint.front());
    // The drag line is made translucent for the demonstration; its swipe colour comes back at the
    // end, or in Update when the player touches the screen.
    if (FirstLevelStyle()) DragLineColor(eng::Color(1, 1, 1, 0.4f));
    breakDrawer = false;
    isDragging = true;
    co_await WalkPath(finger, letterPoint, timeOneStep, &letterPointCurrent);

    co_await eng::WaitForSeconds{0.4f};
    ClearDragLine();
    breakDrawer = false;
    FadeFinger(0, 0.2f, true);
    isDragging = false;
    co_await eng::WaitForSeconds{2.f};

    // The finger may have been destroyed during the waits.
    if (!fh) co_return;
    letterPointCurrent.clear();
    finger->SetPosition(letterPoint.front());
    ShowFinger(finger, !Won());
    letterPointCurrent.push_back(letterPoint.front());
    breakDrawer = false;
    isDragging = true;
    co_await WalkPath(finger, letterPoint, timeOneStep, &letterPointCurrent);

    co_await eng::WaitForSeconds{0.4f};
    ClearDragLine();
    breakDrawer = isDragging = false;
    FadeFinger(0, 0.2f, true);
    if (FirstLevelStyle() && LineDrawer::instance) DragLineColor(LineDrawer::instance->colorLineSwipe);
    // Must be cleared before InvokeGuide, which can call StopGuideCoroutine and would then try to
    // stop the routine that is still running here.
    demo_ = {};
    InvokeGuide();
}

void GuideControllerKV::InvokeGuide() {
    if (CursorIndex() == 1) StopGuideCoroutine();
    CancelInvoke("CallShowGuide");
    Invoke("CallShowGuide", _offsetTimeGuide, [this] { CallShowGuide(); });
}

float GuideControllerKV::LineAlpha() const { return lineRenderer ? lineRenderer->startColor.a : 0.f; }

// Changes only the transparency at both ends and leaves the colour itself.
void GuideControllerKV::SetLineAlpha(float a) {
    if (auto* line = lineRenderer.get()) line->startColor.a = line->endColor.a = a;
}

// Fades the line out first and removes its points only afterwards, so it does not vanish abruptly.
void GuideControllerKV::ResetPointLine() {
    auto* line = lineRenderer.get();
    if (!line) return;
    eng::Handle<eng::LineRenderer> lh = lineRenderer;
    eng::Tweens::FromTo<float>([this](float a) { SetLineAlpha(a); }, LineAlpha(), 0.f, 0.3f)
        .SetTarget(eng::TargetOf(this))
        .OnComplete([lh] {
            if (auto* l = lh.get()) l->SetPositionCount(0);
        });
}

void GuideControllerKV::Update() {
    if (!IsShowGuide) return;
    auto* config = Config();
    // This branch runs on every frame after the win, so isHideLine makes sure the line's fade-out
    // starts only once.
    if (config && config->IsWinPuzzle) {
        StopGuideCoroutine();
        FadeFinger(0, 0.2f, false);
        if (!isHideLine && lineRenderer) {
            isHideLine = true;
            eng::Handle<eng::LineRenderer> lh = lineRenderer;
            eng::Tweens::FromTo<float>([this](float a) { SetLineAlpha(a); }, LineAlpha(), 0.f, 0.5f)
                .SetTarget(eng::TargetOf(this))
                .OnComplete([lh] {
                    if (auto* l = lh.get()) {
                        l->SetPositionCount(0);
                        l->SetEnabled(false);
                    }
                });
        }
        // Also ends routines other than the demonstration; demo_ is cleared so that it does not
        // refer to a stopped one.
        StopAllRoutines();
        demo_ = {};
        if (auto* chain = LevelStartChain::instance; chain && chain->panelShowGuide)
            chain->panelShowGuide->node()->SetActive(false);
        if (auto* mc = MainController::instance; mc && mc->guideLevelOneOverlay)
            mc->guideLevelOneOverlay->node()->SetActive(false);
        return;
    }
    const bool pressed = eng::Input::GetMouseButton(0) || eng::Input::GetMouseButtonDown(0);
    // A touch takes the drag line away from the demonstration. The finger's routine keeps running,
    // and its second pass sets isDragging again.
    if (pressed && isDragging && !breakDrawer) {
        breakDrawer = true;
        isDragging = false;
        ClearDragLine();
        if (FirstLevelStyle() && LineDrawer::instance) DragLineColor(LineDrawer::instance->colorLineSwipe);
    }
    if (isDragging) {
        points.clear();
        // First-level style shows the whole word's path from the start; otherwise the line grows
        // with the tiles reached.
        if (FirstLevelStyle()) {
            points = letterPoint;
        } else {
            points = letterPointCurrent;
            if (Node* f = pointTouch.get(); f && !letterPointCurrent.empty()) {
                Vec3 p = f->position();
                Vec3 d = p - letterPointCurrent.back();
                // The finger's own position is added as the line's moving end, but after the first
                // segment only once it is at least RADIUS from the last tile, measured in x and y.
                if (letterPointCurrent.size() == 1 || std::sqrt(d.x * d.x + d.y * d.y) >= RADIUS) points.push_back(p);
            }
        }
        positions = points;
        if (points.size() > 1 && FirstLevelStyle())
            if (auto* line = lineRenderer.get()) {
                line->SetEnabled(true);
                line->SetPositions(points);
                // The line fades in the first time it is drawn; later frames just update its
                // points.
                if (!firstShowLine) {
                    firstShowLine = true;
                    SetLineAlpha(0);
                    eng::Tweens::FromTo<float>([this](float a) { SetLineAlpha(a); }, 0.f, 1.f, 0.3f)
                        .SetTarget(eng::TargetOf(this));
                }
            }
    }
    if (eng::Input::GetMouseButtonUp(0)) isDragging = false;
}
