/*
 * Turns a finger drag over the letter tiles, or the auto-play flags in its place, into a word, and
 * handles the line, rings, sounds and shuffle button that go with it. Update runs Press, Hold and
 * Release by input state unless InputLocked stops it. Hold keeps two parallel lists:
 * currentIndexes holds places in letterPositions and feeds the preview and the line, while
 * indexLetter holds tiles of the pan and drives fonts, rings and shaking. Release hands the
 * preview's text to the board's CheckAnswer. ChangeRadius has to come before InitCycleLetter,
 * whose rings take their size from scaleCycle.
 */
#include "modes/LineDrawerVipPuzzle.h"

#include <algorithm>
#include <cmath>

#include "engine/Engine.h"
#include "engine/Time.h"
#include "engine/input/Input.h"
#include "engine/tween/NodeTweens.h"
#include "engine/tween/Tweens.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/Image.h"
#include "engine/ui/Text.h"
#include "foundation/ConfigController.h"
#include "foundation/DialogController.h"
#include "foundation/MyLog.h"
#include "foundation/Sound.h"
#include "modes/MainVipPuzzleController.h"
#include "modes/PanVipPuzzle.h"
#include "modes/WordRegionVipPuzzle.h"
#include "puzzle/LevelGrid.h"
#include "puzzle/LineDrawer.h"
#include "puzzle/TextPreview.h"
#include "shell/FeedbackForm.h"
#include "shell/iOSHapticFeedback.h"

namespace {

constexpr const char* kNearestLost = "NEAREST NOT GET BY INPUT FALSE! NEAREST == VECTOR3.ZERO !!!! ";

struct RadiusRow {
    float hit;
    float ring;
};
// Index: tile count 2..8.
constexpr RadiusRow kRadius[] = {{1.68f, 1.1f}, {1.68f, 1.1f}, {1.44f, 1.1f}, {1.2f, 1.1f},
                                 {1.2f, 1.045f}, {0.96f, 0.99f}, {0.96f, 0.935f}};

float Distance(eng::Vec3 a, eng::Vec3 b) {
    eng::Vec3 d = a - b;
    return std::sqrt(d.x * d.x + d.y * d.y + d.z * d.z);
}

eng::Text* Tile(int index) {
    PanVipPuzzle* pan = PanVipPuzzle::instance;
    if (!pan || index < 0 || index >= int(pan->letterTexts.size())) return nullptr;
    return pan->letterTexts[size_t(index)].get();
}

// Counts code points rather than bytes, so a single accented or non-Latin letter stored in several
// bytes is still one letter.
bool IsMultiTile(int index) {
    PanVipPuzzle* pan = PanVipPuzzle::instance;
    return pan && index >= 0 && index < int(pan->letters.size()) &&
           LevelGrid::CodePoints(pan->letters[size_t(index)]).size() > 1;
}

int IdleFont(int index) {
    PanVipPuzzle* pan = PanVipPuzzle::instance;
    if (!pan || index < 0 || index >= int(pan->letters.size())) return 0;
    return PanVipPuzzle::TileFontSize(pan->letters[size_t(index)], pan->FontSizeLetter());
}

eng::Color IdleColor(int index) {
    if (IsMultiTile(index)) return eng::Color::Black();
    return PanVipPuzzle::instance && PanVipPuzzle::instance->IsLightTheme() ? eng::Color::Black() : eng::Color::White();
}

void Haptic() {
    if (auto* h = iOSHapticFeedback::Instance()) h->UseHaptic();
}

void PlayClip(const eng::AudioClipPtr& clip) {
    if (Sound::instance && clip) Sound::instance->Play(clip);
}

}  // namespace

// Inside the table the row is the count minus 2, so 5 tiles read row 3: hit 1.2 and ring 1.1. Any
// other count scales the radius passed in, 1.0 giving 1.2.
float LineDrawerVipPuzzle::HitRadiusFor(int tileCount, float current) {
    return tileCount >= 2 && tileCount <= 8 ? kRadius[tileCount - 2].hit : current * 1.2f;
}

float LineDrawerVipPuzzle::RingScaleFor(int tileCount) {
    return tileCount >= 2 && tileCount <= 8 ? kRadius[tileCount - 2].ring : 0.88f;
}

int LineDrawerVipPuzzle::GetNearestPosition(eng::Vec3 point, const std::vector<eng::Vec3>& list) {
    return LineDrawer::GetNearestPosition(point, list);
}

void LineDrawerVipPuzzle::Start() {
    if (!textPreview && TextPreview::instance) textPreview = eng::HandleOf(TextPreview::instance);
    if (!lineRenderer) lineRenderer = eng::HandleOf(node()->GetComponent<eng::LineRenderer>());
    mainCamera = eng::HandleOf(eng::Camera::main());
    if (!feedbackForm) feedbackForm = eng::HandleOf(FeedbackForm::Find());
    IsShowEffectAnswerEnd = false;
    if (ConfigController::instance) colorLineSwipe = ConfigController::instance->colorLineDraw;
    if (MainVipPuzzleController::instance && ConfigController::instance &&
        ConfigController::instance->playMode == PlayMode::VIP_PUZZLE)
        colorLineSwipe = MainVipPuzzleController::instance->FilledCell;
    NumSeconShowEffectEndWord = 5;
    // Input stays locked after Start until isTouch is set, because InputLocked tests it.
    win = isMoveAuto = touch = isTouch = false;
    // Zero on a level divisible by 50, such as 100, and also without a config; InitCycleLetter
    // picks its sorting order by it.
    _lvNeed = ConfigController::instance ? ConfigController::instance->GetLevelCurrentVip() % 50 : 0;
    isHapticFeedbackSupport = iOSHapticFeedback::IsSupported();
    if (auto* line = lineRenderer.get()) {
        line->sortingLayerName = "MyLineRenderer";
        line->SetPositionCount(0);
        if (useLineSwipe) {
            line->startColor = line->endColor = colorLineSwipe;
            line->widthMultiplier = widthLine;
        }
    }
}

// Clears the pointer only if it is this object: a successor may already have registered itself
// when the old one is destroyed.
void LineDrawerVipPuzzle::OnDestroy() {
    if (instance == this) instance = nullptr;
}

void LineDrawerVipPuzzle::ChangeRadius(int numberLetter) {
    RADIUS = HitRadiusFor(numberLetter, RADIUS);
    scaleCycle = RingScaleFor(numberLetter);
}

bool LineDrawerVipPuzzle::IsShowGuideRewardIncell() const {
    return MainVipPuzzleController::instance && MainVipPuzzleController::instance->isShowGuideReward;
}

bool LineDrawerVipPuzzle::InputLocked() const {
    auto* mc = MainVipPuzzleController::instance;
    return (DialogController::instance && DialogController::instance->IsDialogShowing()) || !isTouch || win ||
           (feedbackForm && feedbackForm->OverlayShown()) || (mc && mc->isShowPickUp) ||
           IsShowGuideRewardIncell();
}

// Moves the deadline for the last-word hint to now plus NumSeconShowEffectEndWord: with the 5 set
// in Start, a touch at 10:00:00 allows the hint after 10:00:05. Hold calls it on each held frame,
// so the wait counts from the end of the touch.
void LineDrawerVipPuzzle::RestartCountdown() {
    auto now = eng::Clock::Now();
    DateTimeStartCountEndWord = now;
    DateTimeNoSwipe = now.AddSeconds(NumSeconShowEffectEndWord);
}

void LineDrawerVipPuzzle::Update() {
    if (InputLocked()) return;
    auto* board = WordRegionVipPuzzle::instance;
    // With one line left to find, the hint plays once; IsShowEffectAnswerEnd then blocks it until
    // it is cleared, as Start does.
    if (board && board->NumLineWordNotShow() == 1 && !IsShowEffectAnswerEnd) {
        auto now = eng::Clock::Now();
        DateTimeStartCountEndWord = now;
        if (now > DateTimeNoSwipe) {
            board->CheckShowEffectEndWord();
            IsShowEffectAnswerEnd = true;
        }
    }
    // In auto-play only isDownAuto and isUpAuto are cleared here and in Release; isMoveAuto is
    // left to whoever drives it. Held is tested before up, so isMoveAuto must be false for a
    // release to be seen.
    bool down = isAutoPlay ? isDownAuto : eng::Input::GetMouseButtonDown(0);
    bool held = isAutoPlay ? isMoveAuto : eng::Input::GetMouseButton(0);
    bool up = isAutoPlay ? isUpAuto : eng::Input::GetMouseButtonUp(0);
    if (down) {
        isDownAuto = false;
        Press();
    }
    if (held)
        Hold();
    else if (up)
        Release();
    UpdateLine();
}

void LineDrawerVipPuzzle::Press() {
    // A drag whose release never arrived (input was locked meanwhile) must not prefix the new word.
    if (!currentIndexes.empty() || !indexLetter.empty()) {
        for (int idx : indexLetter) SetTileIdle(idx, false);
        currentIndexes.clear();
        indexLetter.clear();
        letterDeselects.clear();
        points.clear();
    }
    if (auto* p = textPreview.get()) {
        p->SetDefaultColor();
        p->SetText("");
        p->FadeIn();
    }
    RestartCountdown();
    if (auto* mc = MainVipPuzzleController::instance; mc && mc->isGuideVip) mc->HideGuideVip();
}

// `keepFont` serves the step back in Hold. Rings and colours belong to the swipe style, so without
// useLineSwipe the font is all that is restored.
void LineDrawerVipPuzzle::SetTileIdle(int tile, bool keepFont) {
    eng::Text* t = Tile(tile);
    if (!t) return;
    if (!keepFont) t->fontSize = float(IdleFont(tile));
    if (!useLineSwipe) return;
    if (tile < int(_cycleLetters.size()) && _cycleLetters[size_t(tile)]) _cycleLetters[size_t(tile)]->SetActive(false);
    t->color = IdleColor(tile);
    if (IsMultiTile(tile) && cycle_vip_idle) cycle_vip_idle->SetActive(true);
}

// Enlarges the new tile alone but lights the rings of everything in indexLetter, so the caller
// must have added the tile to that list already.
void LineDrawerVipPuzzle::SetTileSelected(int tile) {
    if (eng::Text* t = Tile(tile)) t->fontSize = float(IdleFont(tile) + 5);
    if (!useLineSwipe) return;
    for (int idx : indexLetter) {
        eng::Text* t = Tile(idx);
        if (idx >= 0 && idx < int(_cycleLetters.size()) && _cycleLetters[size_t(idx)]) _cycleLetters[size_t(idx)]->SetActive(true);
        if (!t) continue;
        if (IsMultiTile(idx)) {
            if (cycle_vip_idle) cycle_vip_idle->SetActive(false);
            t->color = eng::Color::White();
        } else if (PanVipPuzzle::instance) {
            t->color = PanVipPuzzle::instance->colorLetterSelect;
        }
    }
}

void LineDrawerVipPuzzle::Hold() {
    RestartCountdown();
    auto* preview = textPreview.get();
    if (preview) preview->SetDefaultColor();
    isDragging = true;
    if (preview && !preview->GetText().empty()) preview->SetActive(true);

    if (isAutoPlay) {
        mousePoint = pointTouchAuto;
    } else {
        if (!mainCamera) mainCamera = eng::HandleOf(eng::Camera::main());
        eng::Vec2 screen = eng::Input::mousePosition();
        mousePoint = mainCamera ? mainCamera->ScreenToWorldPoint({screen.x, screen.y, 0}) : eng::Vec3{screen};
    }
    // Distance includes z, so the finger gets its fixed depth before it is compared with the
    // places.
    mousePoint.z = LineDrawer::kFingerDepth;

    // nearest is a place on the pan, nearest1 the tile now closest to the finger. Once tiles have
    // changed places the two numbers differ, as when place 0 holds tile 3, so each must go only to
    // its own list.
    nearest = GetNearestPosition(mousePoint, letterPositions);
    nearest1 = GetNearestPosition(mousePoint, LetterToPos());
    eng::Vec3 slot;
    if (nearest < 0 || nearest >= int(letterPositions.size()))
        MyLog::Log(kNearestLost);
    else
        slot = letterPositions[size_t(nearest)];

    if (nearest >= 0 && Distance(mousePoint, slot) < RADIUS) {
        size_t count = currentIndexes.size();
        // Going back to the last place but one undoes the last letter: with 0, 3, 1 picked,
        // touching 3 leaves 0, 3. Touching 0 instead does nothing, since a place already used is
        // not added twice.
        if (count >= 2 && currentIndexes[count - 2] == nearest) {
            if (!letterDeselects.empty()) {
                PlayClip(letterDeselects.back());
                letterDeselects.pop_back();
            } else if (Sound::instance && !Sound::instance->leterSelect.empty()) {
                PlayClip(Sound::instance->leterSelect.front());
            }
            currentIndexes.pop_back();
            if (preview) preview->SetIndexes(currentIndexes);
            // The released tile keeps its enlarged font until the finger lifts.
            if (!indexLetter.empty()) {
                SetTileIdle(indexLetter.back(), true);
                indexLetter.pop_back();
            }
        } else if (std::find(currentIndexes.begin(), currentIndexes.end(), nearest) == currentIndexes.end()) {
            touch = true;
            if (auto* sound = Sound::instance) {
                if (count < sound->leterSelect.size()) PlayClip(sound->leterSelect[count]);
                // Stacks the clip of the letter before the new one: the third letter plays clip 2
                // and stacks clip 1, so stepping back to two letters plays clip 1, the sound the
                // second letter made.
                if (count > 0 && count - 1 < sound->leterSelect.size()) letterDeselects.push_back(sound->leterSelect[count - 1]);
            }
            Haptic();
            currentIndexes.push_back(nearest);
            indexLetter.push_back(nearest1);
            if (preview) preview->SetIndexes(currentIndexes);
            SetTileSelected(nearest1);
        }
    }
    BuildPoints();
    if (!points.empty()) HideShuffle();
}

// Resets the drag's look first and judges the word afterwards, reading it from the preview, which
// the cleared lists do not touch. indexLetter is emptied last, because the shake needs its tiles.
// A wrong word of a single tile neither shakes nor changes the preview's colour.
void LineDrawerVipPuzzle::Release() {
    RestartCountdown();
    int tiles = PanVipPuzzle::instance ? int(PanVipPuzzle::instance->letterTexts.size()) : 0;
    if (useLineSwipe)
        for (int i = 0; i < tiles; ++i) {
            if (i < int(_cycleLetters.size()) && _cycleLetters[size_t(i)]) _cycleLetters[size_t(i)]->SetActive(false);
            if (eng::Text* t = Tile(i)) t->color = IdleColor(i);
        }
    if (useLineSwipe && cycle_vip_idle) cycle_vip_idle->SetActive(true);
    isUpAuto = false;
    isDragging = false;
    currentIndexes.clear();
    letterDeselects.clear();
    points.clear();
    positions.clear();
    if (lineRenderer) lineRenderer->SetPositionCount(0);
    for (int i = 0; i < tiles; ++i)
        if (eng::Text* t = Tile(i)) t->fontSize = float(IdleFont(i));

    std::string word = textPreview ? textPreview->GetText() : std::string();
    bool ok = WordRegionVipPuzzle::instance && WordRegionVipPuzzle::instance->CheckAnswer(word);
    if (ok) {
        if (textPreview) textPreview->SetAnswerColor();
    } else if (indexLetter.size() >= 2) {
        for (int idx : indexLetter)
            if (eng::Text* t = Tile(idx)) StartRoutine(Move(t->node()->handle(), 0.3f, 10.f, 0.05f, 0.1f));
        if (textPreview) textPreview->SetWrongColor();
    }
    indexLetter.clear();
    if (ConfigController::instance && ConfigController::instance->levelMaxReached >= 1) ShowShuffle();
}

void LineDrawerVipPuzzle::VibratePan() {
    for (int idx : indexLetter)
        if (eng::Text* t = Tile(idx)) StartRoutine(Move(t->node()->handle(), 0.3f, 10.f, 0.05f, 0.1f));
    if (textPreview) textPreview->SetWrongColor();
}

std::vector<eng::Vec3> LineDrawerVipPuzzle::LetterToPos() const {
    std::vector<eng::Vec3> out;
    if (!PanVipPuzzle::instance) return out;
    // A dead tile adds a zero vector instead of being skipped, so that each position keeps the
    // index of its tile.
    for (auto& t : PanVipPuzzle::instance->letterTexts) out.push_back(t ? t->node()->position() : eng::Vec3{});
    return out;
}

// A single picked place is always joined to the finger. With more, the finger is added only
// outside RADIUS of the last place: at RADIUS 1.2, a finger 0.5 away lets the line end on the
// tile, while one 1.5 away pulls a loose end after it.
void LineDrawerVipPuzzle::BuildPoints() {
    points.clear();
    for (int slot : currentIndexes)
        if (slot >= 0 && slot < int(letterPositions.size())) points.push_back(letterPositions[size_t(slot)]);
    if (points.size() == 1 || (points.size() > 1 && Distance(mousePoint, points.back()) >= RADIUS)) points.push_back(mousePoint);
}

// The swipe style draws the corners as they are, the other style smooths them first. One point
// alone makes no line and is not drawn.
void LineDrawerVipPuzzle::UpdateLine() {
    if (!lineRenderer || !isDragging || points.size() < 2) return;
    positions = useLineSwipe ? points : LineDrawer::SmoothLine(points);
    lineRenderer->SetPositions(positions);
}

void LineDrawerVipPuzzle::HideShuffle() {
    PanVipPuzzle* pan = PanVipPuzzle::instance;
    if (!pan || !pan->shuffleBtn) return;
    eng::Node* btn = pan->shuffleBtn->node();
    auto* img = btn->GetComponent<eng::Image>();
    // Stops a fade-in begun by ShowShuffle, which would work against the fade-out below.
    if (img) eng::Tweens::KillTweensOf(img);
    if (btn->activeSelf() && img)
        eng::Tweens::ColorTo(img, eng::Color(1, 1, 1, 0), 0.05f).OnComplete([h = btn->handle()] {
            if (h) h->SetActive(false);
        });
    else
        btn->SetActive(false);
}

void LineDrawerVipPuzzle::ShowShuffle() {
    PanVipPuzzle* pan = PanVipPuzzle::instance;
    if (!pan || !pan->shuffleBtn) return;
    eng::Node* btn = pan->shuffleBtn->node();
    if (auto* img = btn->GetComponent<eng::Image>()) {
        // A fade-out still running would carry on towards alpha 0 and then switch the button off.
        eng::Tweens::KillTweensOf(img);
        eng::Tweens::ColorTo(img, eng::Color(1, 1, 1, 1), 0.05f);
    }
    btn->SetActive(true);
}

eng::Routine LineDrawerVipPuzzle::Move(eng::Handle<eng::Node> tile, float din, float euler, float time1, float time2) {
    if (!tile) co_return;
    float x = tile->position().x, r = tile->localRotation;
    const struct { float x, r, time; } legs[] = {
        {x - din, r + euler, time1}, {x + din, r - euler, time2}, {x - din / 2, r - euler / 2, time2}, {x, r, time1}};
    for (auto leg : legs) {
        float fromX = tile->position().x, fromR = tile->localRotation, k = 0;
        while (k < 1) {
            k = std::min(1.f, k + eng::Time::deltaTime / leg.time);
            if (!tile) co_return;
            eng::Vec3 p = tile->position();
            tile->SetPosition({fromX + (leg.x - fromX) * k, p.y, p.z});
            tile->localRotation = fromR + (leg.r - fromR) * k;
            co_await eng::NextFrame{};
        }
    }
    if (!tile) co_return;
    // A shake begun while another was still running took a displaced x as its rest position;
    // snapping to the nearest place brings the tile home all the same.
    int slot = GetNearestPosition(tile->position(), letterPositions);
    if (slot >= 0) tile->SetPosition(letterPositions[size_t(slot)]);
}

// Drops the old rings and builds new ones for the tiles now in the pan. _cycleLetters must keep
// one entry per tile, because the other methods index it by tile, so a missing tile or a failed
// template still adds an empty handle.
void LineDrawerVipPuzzle::InitCycleLetter() {
    for (auto& ring : _cycleLetters)
        if (ring) ring->Destroy();
    _cycleLetters.clear();
    if (cycle_vip_idle) cycle_vip_idle->Destroy();
    cycle_vip_idle.reset();
    PanVipPuzzle* pan = PanVipPuzzle::instance;
    if (!pan) return;
    eng::Color ringColor = MainVipPuzzleController::instance ? MainVipPuzzleController::instance->FilledCell : colorLineSwipe;
    // The override puts a ring on the same sorting layer as the line, so that the order number
    // decides how they stack.
    auto sortOn = [](eng::Node* n, int order) {
        auto* canvas = n->GetComponent<eng::Canvas>();
        if (!canvas) canvas = n->AddComponent<eng::Canvas>();
        canvas->overrideSorting = true;
        canvas->sortingLayerName = "MyLineRenderer";
        canvas->sortingOrder = order;
    };
    for (int i = 0; i < int(pan->letterTexts.size()); ++i) {
        eng::Text* tile = pan->letterTexts[size_t(i)].get();
        if (!tile) {
            _cycleLetters.emplace_back();
            continue;
        }
        bool multi = IsMultiTile(i);
        eng::Node* ring = eng::Templates::Instantiate(multi ? cycleLetter_vip_click : cycleLetter, tile->node());
        if (ring) {
            ring->SetActive(false);
            if (multi)
                ring->SetPosition(tile->node()->position());
            else
                ring->anchoredPosition = {0, 0};
            for (auto* img : ring->GetComponentsInChildren<eng::Image>(true)) img->color = colorLineSwipe;
            ring->SetAsFirstSibling();
            ring->localScale = {scaleCycle, scaleCycle, 1};
            sortOn(ring, 2);
            if (lineRenderer) {
                lineRenderer->sortingLayerName = "MyLineRenderer";
                lineRenderer->sortingOrder = 2;
            }
            // Comes after the tint of the ring's images, so that its own image ends up in
            // ringColor.
            if (auto* own = ring->GetComponent<eng::Image>()) own->color = ringColor;
            MyLog::Log("Cycle color: " + std::to_string(ringColor.r) + "," + std::to_string(ringColor.g) + "," +
                       std::to_string(ringColor.b) + "," + std::to_string(ringColor.a));
            _cycleLetters.push_back(ring->handle());
        } else {
            _cycleLetters.emplace_back();
        }
        tile->color = IdleColor(i);
        if (multi) {
            eng::Node* idle = eng::Templates::Instantiate(cycleLetter_vip_idle, tile->node());
            if (!idle) continue;
            idle->SetActive(true);
            idle->SetPosition(tile->node()->position());
            idle->SetAsFirstSibling();
            idle->localScale = {scaleCycle, scaleCycle, 1};
            // Level 150 leaves _lvNeed at 0 and gives order 11, level 151 leaves 1 and gives order
            // 2; the line takes the same order as the ring. Start sets _lvNeed, so it must have
            // run before.
            int order = _lvNeed == 0 ? 11 : 2;
            sortOn(idle, order);
            if (lineRenderer) lineRenderer->sortingOrder = order;
            cycle_vip_idle = idle->handle();
        }
    }
}
