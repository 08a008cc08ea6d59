/*
 * Runs the letter wheel's swipe: it turns finger or bot input into a chain of letters, draws the
 * line through them and submits the word on release. Update checks the input locks, passes press,
 * hold and release to FingerDown, FingerHeld and FingerLifted, then redraws through UpdateLine.
 * During a drag the chain lives in two parallel lists, currentIndexes for places on the wheel and
 * indexLetter for the letter objects found there, which must grow and shrink together.
 * InitCycleLetter has to build the selection rings before letters can light up, and it keeps them
 * in the same order as the pan's letters.
 */
#include "puzzle/LineDrawer.h"

#include <algorithm>
#include <cctype>
#include <cmath>

#include "engine/Engine.h"
#include "engine/Time.h"
#include "engine/input/Input.h"
#include "engine/tween/NodeTweens.h"
#include "engine/tween/Path.h"
#include "engine/tween/Tweens.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/CanvasGroup.h"
#include "engine/ui/Image.h"
#include "engine/ui/Text.h"
#include "events/CollectEventManager.h"
#include "foundation/CPlayerPrefs.h"
#include "foundation/ConfigController.h"
#include "foundation/DialogController.h"
#include "foundation/MyLog.h"
#include "foundation/Sound.h"
#include "level/GuideControllerKV.h"
#include "level/MainController.h"
#include "puzzle/Pan.h"
#include "puzzle/TextPreview.h"
#include "puzzle/WheelBoard.h"
#include "shell/AutoPlayController.h"
#include "shell/DialogControllerNew.h"
#include "shell/FeedbackForm.h"
#include "shell/iOSHapticFeedback.h"

namespace {

// `hit` is the distance within which the finger selects a place, `ring` the local scale of the
// ring shown on a selected letter.
struct RadiusRow {
    float hit;
    float ring;
};
// Index: letter count 2..8; every other count takes the last row.
constexpr RadiusRow kRadius[] = {{1.68f, 1.1f}, {1.68f, 1.1f}, {1.44f, 1.1f}, {1.2f, 1.1f},
                                 {1.2f, 1.045f}, {0.96f, 0.99f}, {0.96f, 0.935f}, {0.72f, 0.88f}};
// Five letters read kRadius[3], 1.2 and 1.1; a count of 1 or 9 falls to kRadius[7], 0.72 and 0.88.
const RadiusRow& RowFor(int n) { return n >= 2 && n <= 8 ? kRadius[n - 2] : kRadius[7]; }

// Without a ConfigController this is false, so callers then behave as on the first level.
bool MainLevelPassed() { return ConfigController::instance && ConfigController::instance->levelMaxReached > 0; }

// Depth counts too, so the z that FingerHeld gives mousePoint is part of its hit test.
float SqrDistance(eng::Vec3 a, eng::Vec3 b) {
    eng::Vec3 d = a - b;
    return d.x * d.x + d.y * d.y + d.z * d.z;
}

// Gives null for a missing pan, an index out of range or a letter that is gone, so callers may
// pass the -1 of a failed nearest search.
eng::Text* LetterText(int index) {
    Pan* pan = Pan::instance;
    if (!pan || index < 0 || index >= int(pan->letterTexts.size())) return nullptr;
    return pan->letterTexts[size_t(index)].get();
}

void PlayClip(const eng::AudioClipPtr& clip) {
    if (Sound::instance && clip) Sound::instance->Play(clip);
}

// Fades whatever shows the node: its canvas group, else its image.
void FadeNode(eng::Node* n, float to, float seconds) {
    if (!n) return;
    if (auto* g = n->GetComponent<eng::CanvasGroup>())
        eng::Tweens::Fade(g, to, seconds);
    else if (auto* img = n->GetComponent<eng::Image>())
        eng::Tweens::Fade(img, to, seconds);
}

constexpr const char* kNearestLost = "NEAREST NOT GET BY INPUT FALSE! NEAREST == VECTOR3.ZERO !!!! ";
constexpr float kOverlayFade = 0.5f, kShuffleFade = 0.05f;

}  // namespace

float LineDrawer::HitRadiusFor(int letterCount) { return RowFor(letterCount).hit; }
float LineDrawer::RingScaleFor(int letterCount) { return RowFor(letterCount).ring; }

// Returns -1 only for an empty list. The strict comparison means that of two equally near points
// the lower index wins.
int LineDrawer::GetNearestPosition(eng::Vec3 point, const std::vector<eng::Vec3>& list) {
    int best = -1;
    float bestDist = 0;
    for (int i = 0; i < int(list.size()); ++i) {
        float d = std::sqrt(SqrDistance(point, list[size_t(i)]));
        if (best < 0 || d < bestDist) {
            best = i;
            bestDist = d;
        }
    }
    return best;
}

std::vector<eng::Vec3> LineDrawer::SmoothLine(const std::vector<eng::Vec3>& pts) {
    if (pts.size() < 2) return pts;
    // The path's mirrored end points are the extra points before the first and after the last.
    eng::CatmullRomPath path(pts);
    int sections = int(pts.size()) - 1;
    int samples = (int(pts.size()) + 2) * 8;
    std::vector<eng::Vec3> out;
    out.reserve(size_t(samples));
    for (int i = 1; i <= samples; ++i) {
        float t = float(i) / float(samples);
        // Three points give 2 sections and 40 samples. Sample 20 has t = 0.5 and starts section 1;
        // sample 40 has t = 1, which would floor to section 2, so the clamp keeps it in section 1
        // at fraction 1, the end of the path.
        int seg = std::min(int(std::floor(t * float(sections))), sections - 1);
        out.push_back(path.SegmentPoint(size_t(seg), t * float(sections) - float(seg)));
    }
    return out;
}

void LineDrawer::Start() {
    if (!textPreview && TextPreview::instance) textPreview = eng::HandleOf(TextPreview::instance);
    if (!lineRenderer) lineRenderer = eng::HandleOf(node()->GetComponent<eng::LineRenderer>());
    mainCamera = eng::HandleOf(eng::Camera::main());
    if (!feedbackForm) feedbackForm = eng::HandleOf(FeedbackForm::Find());
    InitStart();
    // Later level starts run InitStart again on this same object, so state that belongs to one
    // level must be reset there and not in Start.
    MainController::OnInitStart.Subscribe(lifetime(), [this] { InitStart(); });
}

void LineDrawer::OnDestroy() {
    MainController::OnInitStart.UnsubscribeOwner(lifetime());
    // Another LineDrawer may have become `instance` by now, and its pointer must not be wiped.
    if (instance == this) instance = nullptr;
}

// Returns the swipe state to that of a fresh level. It leaves isTouch false, so InputLocked holds
// Update back until isTouch is set again.
void LineDrawer::InitStart() {
    mousePoint = {};
    nearest = nearest1 = 0;
    isDragging = false;
    isHapticFeedbackSupport = iOSHapticFeedback::IsSupported();
    if (cycle_vip_idle) cycle_vip_idle->Destroy();
    cycle_vip_idle.reset();
    letterHightLight.clear();
    indexLetter.clear();
    cycleLetters.clear();
    currentIndexes.clear();
    points.clear();
    positions.clear();
    letterDeselects.clear();
    win = touch = isTouch = false;
    isUpAuto = onCheat = isAutoPlay = isMoveAuto = isDownAuto = false;
    DateTimeNoSwipe = eng::DateTime{};
    DateTimeStartCountEndWord = eng::DateTime{};
    NumSeconShowEffectEndWord = 5;
    IsShowEffectAnswerEnd = false;
    if (ConfigController::instance) colorLineSwipe = ConfigController::instance->colorLineDraw;
    // When both controllers exist the level's FilledCell colour wins, because it is assigned last.
    if (MainController::instance) colorLineSwipe = MainController::instance->FilledCell;
    if (auto* line = lineRenderer.get()) {
        line->sortingLayerName = "MyLineRenderer";
        line->sortingOrder = 2;
        line->SetPositionCount(0);
        if (useLineSwipe) {
            line->startColor = line->endColor = colorLineSwipe;
            line->widthMultiplier = widthLine;
        }
    }
}

void LineDrawer::ChangeRadius(int letterCount) {
    RADIUS = HitRadiusFor(letterCount);
    scaleCycle = RingScaleFor(letterCount);
}

// Picks the letter colour that contrasts with the empty cells: black when they are white, white
// otherwise, also when there is no MainController.
eng::Color LineDrawer::LetterRestColor() const {
    bool white = MainController::instance && MainController::instance->CellEmpty == eng::Color::White();
    return white ? eng::Color::Black() : eng::Color::White();
}

// Builds one hidden ring per letter of the pan, plus an idle ring on a letter that matches the
// collect event. It has to run after the pan's letters exist and after ChangeRadius, since the
// rings take their scale from scaleCycle at this moment.
void LineDrawer::InitCycleLetter(bool isGuideSquirrel) {
    // Rings of an earlier call would stay behind the new ones.
    for (auto& ring : cycleLetters)
        if (ring) ring->Destroy();
    cycleLetters.clear();
    if (cycle_vip_idle) cycle_vip_idle->Destroy();
    cycle_vip_idle.reset();
    letterHightLight = CollectEventManager::Instance ? CollectEventManager::Instance->LetterHightLight() : std::string();
    Pan* pan = Pan::instance;
    if (!pan) return;
    bool levelOne = !MainLevelPassed();
    bool tutorialSeen = CPlayerPrefs::GetBool("ShowGuideLevelOne", false);
    auto place = [this](eng::Node* ring) {
        ring->anchoredPosition = {0, 0};
        for (auto* img : ring->GetComponentsInChildren<eng::Image>(true)) img->color = colorLineSwipe;
        ring->SetAsFirstSibling();
        ring->localScale = {scaleCycle, scaleCycle, 1};
    };
    for (auto& letterHandle : pan->letterTexts) {
        eng::Text* letter = letterHandle.get();
        if (!letter) {
            // The empty handle keeps cycleLetters[i] belonging to letterTexts[i]; skipping the
            // entry would light the wrong ring for each later letter.
            cycleLetters.emplace_back();
            continue;
        }
        eng::Node* ring = eng::Templates::Instantiate(cycleLetter, letter->node());
        if (ring) {
            ring->SetActive(false);
            place(ring);
            auto* canvas = ring->GetComponent<eng::Canvas>();
            if (!canvas) canvas = ring->AddComponent<eng::Canvas>();
            canvas->overrideSorting = true;
            // Guides and the first level lift rings and line together to the "UI" layer. With
            // neither a guide nor the tutorial flag set, both keep the sorting they already have.
            if (isGuideSquirrel || levelOne) {
                canvas->sortingLayerName = "UI";
                canvas->sortingOrder = 14;
                if (lineRenderer) {
                    lineRenderer->sortingLayerName = "UI";
                    lineRenderer->sortingOrder = 14;
                }
            } else if (tutorialSeen) {
                canvas->sortingLayerName = "MyLineRenderer";
                canvas->sortingOrder = 2;
                if (lineRenderer) {
                    lineRenderer->sortingLayerName = "MyLineRenderer";
                    lineRenderer->sortingOrder = 2;
                }
            }
            cycleLetters.push_back(ring->handle());
        } else {
            cycleLetters.emplace_back();
        }
        letter->color = LetterRestColor();
        std::string lower = letter->text;
        for (char& c : lower) c = char(std::tolower(static_cast<unsigned char>(c)));
        // Only the wheel's letter is lowered here, so letterHightLight must itself be lower case
        // to match.
        if (!letterHightLight.empty() && lower == letterHightLight && eng::Templates::Has(cycleLetter_vip_idle)) {
            eng::Node* idle = eng::Templates::Instantiate(cycleLetter_vip_idle, letter->node());
            if (!idle) continue;
            idle->SetActive(true);
            place(idle);
            cycle_vip_idle = idle->handle();
            if (MainController::instance) MainController::instance->rectShowEffectLetterCollect = idle->handle();
        }
    }
}

// A missing letter yields a zero position instead of being left out, so that an index into this
// list is also an index into letterTexts.
std::vector<eng::Vec3> LineDrawer::LetterToPos() const {
    std::vector<eng::Vec3> out;
    if (!Pan::instance) return out;
    for (auto& t : Pan::instance->letterTexts)
        out.push_back(t ? t->node()->position() : eng::Vec3{});
    return out;
}

bool LineDrawer::IsShowFeedBack() const { return feedbackForm && feedbackForm->OverlayShown(); }
bool LineDrawer::IsShowPickUpOrPowUp() const { return MainController::instance && MainController::instance->isShowPickUp; }
bool LineDrawer::IsShowGuideSpin() const {
    auto* mc = MainController::instance;
    return mc && mc->guideSpin && mc->guideSpin->activeInHierarchy();
}
bool LineDrawer::IsShowSquirrel() const { return MainController::instance && MainController::instance->IsShowGuideSquirrel; }
bool LineDrawer::IsShowGuideRewardIncell() const {
    return MainController::instance && MainController::instance->isShowGuideReward;
}
bool LineDrawer::UpdatePromptShown() { return DialogControllerNew::instance && DialogControllerNew::instance->UpdateDialogShow(); }
bool LineDrawer::IsWinPuzzle() const { return ConfigController::instance && ConfigController::instance->IsWinPuzzle; }

// Any one of these stops Update before it reads input, releases included. A drag can therefore be
// cut off halfway, which FingerDown cleans up at the next press.
bool LineDrawer::InputLocked() const {
    return (DialogController::instance && DialogController::instance->IsDialogShowing()) || !isTouch || win ||
           IsShowFeedBack() || IsShowPickUpOrPowUp() || IsShowGuideSpin() || IsShowSquirrel() ||
           IsShowGuideRewardIncell() || IsWinPuzzle() || UpdatePromptShown();
}

// Tests the same conditions as InputLocked, so an empty string means that input is open; a
// condition added there needs a line here too. The bare isTouch flag comes last so that a more
// telling reason is named first.
std::string LineDrawer::InputLockReason() const {
    if (auto* dc = DialogController::instance; dc && dc->IsDialogShowing())
        return "dialog " + (dc->current ? dc->current->node()->name : std::string("?")) + " is open";
    if (win || IsWinPuzzle()) return "the level is won";
    if (IsShowFeedBack()) return "the feedback form is up";
    if (IsShowPickUpOrPowUp()) return "a booster target choice is open";
    if (IsShowGuideSpin()) return "the spin guide is up";
    if (IsShowSquirrel()) return "the squirrel guide is up";
    if (IsShowGuideRewardIncell()) return "the rewarded-letter guide is up";
    if (UpdatePromptShown()) return "the update prompt is up";
    if (!isTouch) return "input locked";
    return "";
}

void LineDrawer::Update() {
    // This must come before the lock test, because a won puzzle locks input and the preview would
    // otherwise stay visible.
    if (IsWinPuzzle() && textPreview && textPreview->content) textPreview->content->SetActive(false);
    if (InputLocked()) return;

    auto now = eng::Clock::Now();
    if (WheelBoard* board = WheelBoard::Current(); board && !IsShowEffectAnswerEnd) {
        DateTimeStartCountEndWord = now;
        // Each press, held frame and release moves DateTimeNoSwipe ahead by
        // NumSeconShowEffectEndWord, which InitStart sets to 5. The effect thus starts after five
        // idle seconds with one answer line left, and the flag stops it from repeating.
        if (now > DateTimeNoSwipe && board->NumLineWordNotShow() == 1) {
            board->CheckShowEffectEndWord();
            IsShowEffectAnswerEnd = true;
        }
    }

    // While the bot plays, real touches are ignored: only its simulated finger drags.
    bool real = !isAutoPlay;
    bool down = (real && eng::Input::GetMouseButtonDown(0)) || isDownAuto;
    bool held = (real && eng::Input::GetMouseButton(0)) || isMoveAuto;
    bool up = (real && eng::Input::GetMouseButtonUp(0)) || isUpAuto;
    // A simulated press lasts one frame, while isMoveAuto is left alone and goes on counting as
    // held.
    isDownAuto = false;
    // Press, hold and release may all fall in one frame. In this order the stale chain is cleared
    // first, the letter under the finger is selected next, and the word is read last.
    if (down) FingerDown();
    if (held) FingerHeld();
    if (up) {
        isUpAuto = false;
        FingerLifted();
    }
    // After a release isDragging is false, so this leaves the line as ResetDrag emptied it.
    UpdateLine();
}

// Acts only on the first level or while the squirrel swipe guide runs. Any running fade is stopped
// and alpha set to 1, so the fade always starts from full.
void LineDrawer::FadeLevelOneOverlayOut() {
    auto* mc = MainController::instance;
    bool squirrel = GuideControllerKV::instance && GuideControllerKV::instance->IsGuideToSwipeSquirrel();
    if (!mc || !mc->guideLevelOneOverlay || !((!MainLevelPassed()) || squirrel)) return;
    eng::CanvasGroup* g = mc->guideLevelOneOverlay.get();
    eng::Tweens::KillTweensOf(g);
    g->alpha = 1;
    eng::Tweens::Fade(g, 0, kOverlayFade);
}

void LineDrawer::FingerDown() {
    // A drag whose release never arrived (a dialog was up) must not prefix the new word.
    if (!currentIndexes.empty() || !indexLetter.empty()) {
        // indexLetter tells which rings to switch off, so the looks are reset before the lists are
        // cleared.
        for (int idx : indexLetter) ResetLetterLook(idx);
        currentIndexes.clear();
        indexLetter.clear();
        letterDeselects.clear();
        points.clear();
    }
    FadeLevelOneOverlayOut();
    if (textPreview) {
        textPreview->SetDefaultColor();
        textPreview->SetText("");
        textPreview->FadeIn();
    }
    auto now = eng::Clock::Now();
    DateTimeStartCountEndWord = now;
    DateTimeNoSwipe = now.AddSeconds(NumSeconShowEffectEndWord);
    eng::Node* finger = GuideControllerKV::instance ? GuideControllerKV::instance->pointTouch.get() : nullptr;
    if (finger && finger->activeInHierarchy() && MainLevelPassed()) FadeNode(finger, 0, kOverlayFade);
}

void LineDrawer::FingerHeld() {
    // The overlay fades once per press, not again on every held frame.
    if (auto* mc = MainController::instance; mc && mc->guideLevelOneOverlay) {
        eng::CanvasGroup* g = mc->guideLevelOneOverlay.get();
        if (g->alpha > 0 && !eng::Tweens::IsTweening(g)) FadeLevelOneOverlayOut();
    }
    if (auto* guide = GuideControllerKV::instance; guide && guide->IsShowGuide) guide->InvokeGuide();

    auto now = eng::Clock::Now();
    DateTimeStartCountEndWord = now;
    DateTimeNoSwipe = now.AddSeconds(NumSeconShowEffectEndWord);
    if (textPreview) textPreview->SetDefaultColor();
    isDragging = true;
    if (textPreview) textPreview->SetActive(true);

    // The bot supplies a world position directly, whereas the real pointer must first be converted
    // from screen coordinates.
    if (isMoveAuto || isAutoPlay) {
        mousePoint = AutoPlayController::instance ? AutoPlayController::instance->touchPoint : eng::Vec3{};
    } else {
        if (!mainCamera) mainCamera = eng::HandleOf(eng::Camera::main());
        eng::Vec2 screen = eng::Input::mousePosition();
        mousePoint = mainCamera ? mainCamera->ScreenToWorldPoint({screen.x, screen.y, 0}) : eng::Vec3{screen};
    }
    mousePoint.z = kFingerDepth;

    // `nearest` is a fixed place on the wheel and `nearest1` the letter object now closest to the
    // finger. They differ once letters have changed places: the place decides the word and the
    // line, the letter object decides which text and ring light up.
    nearest = GetNearestPosition(mousePoint, letterPositions);
    nearest1 = GetNearestPosition(mousePoint, LetterToPos());
    eng::Vec3 placePos;
    if (nearest < 0 || nearest >= int(letterPositions.size())) {
        MyLog::Log(kNearestLost);
    } else {
        placePos = letterPositions[size_t(nearest)];
    }

    // Squares are compared to spare a root. With five letters RADIUS is 1.2, so the squared
    // distance must be under 1.44, and a finger exactly on the edge does not select.
    bool onPlace = nearest >= 0 && SqrDistance(mousePoint, placePos) < RADIUS * RADIUS;
    if (onPlace) {
        size_t count = currentIndexes.size();
        auto* sound = Sound::instance;
        // Moving back to the place before the last one undoes the last letter. With the chain 4,
        // 1, 3 a finger on 1 drops 3 and leaves 4, 1; a finger on 4 changes nothing, as 4 is
        // already in the chain but not next to last.
        if (count >= 2 && nearest == currentIndexes[count - 2]) {
            if (!letterDeselects.empty()) {
                PlayClip(letterDeselects.back());
                letterDeselects.pop_back();
            } else if (sound && !sound->leterSelect.empty()) {
                PlayClip(sound->leterSelect.front());
            }
            currentIndexes.pop_back();
            if (textPreview) textPreview->SetIndexes(currentIndexes);
            if (!indexLetter.empty()) {
                ResetLetterLook(indexLetter.back());
                indexLetter.pop_back();
            }
        } else if (std::find(currentIndexes.begin(), currentIndexes.end(), nearest) == currentIndexes.end()) {
            touch = true;
            size_t k = count;
            if (sound) {
                if (k < sound->leterSelect.size()) PlayClip(sound->leterSelect[k]);
                // Stacks the clip of the letter before, to be played when this one is undone.
                // Three letters play clips 0, 1 and 2 and stack 0 and 1, so stepping back plays
                // clip 1. A null entry for a missing clip keeps the stack in step with the chain,
                // and PlayClip ignores it.
                if (k >= 1) letterDeselects.push_back(k - 1 < sound->leterSelect.size() ? sound->leterSelect[k - 1] : nullptr);
            }
            iOSHapticFeedback::Instance()->UseHaptic();
            currentIndexes.push_back(nearest);
            indexLetter.push_back(nearest1);
            if (textPreview) textPreview->SetIndexes(currentIndexes);
            // The selected letter grows by 5 until ResetLetterLook or ResetDrag restores the size.
            if (auto* t = LetterText(nearest1); t && Pan::instance) t->fontSize = float(Pan::instance->FontSizeLetter() + 5);
            Pan* pan = Pan::instance;
            for (int idx : indexLetter) {
                if (idx < 0 || idx >= int(cycleLetters.size()) || !cycleLetters[size_t(idx)]) continue;
                cycleLetters[size_t(idx)]->SetActive(true);
                if (auto* t = LetterText(idx); t && pan) t->color = pan->colorLetterSelect;
            }
        }
    }

    // Rebuilt on each held frame even when the chain is unchanged, because the loose end of the
    // line follows the finger.
    BuildPoints();
    if (!points.empty()) HideShuffleButton();
}

void LineDrawer::ResetLetterLook(int letterIndex) {
    eng::Text* t = LetterText(letterIndex);
    if (!t) return;
    if (Pan::instance) t->fontSize = float(Pan::instance->FontSizeLetter());
    // LetterText has already ruled out a negative index, so only the upper bound is tested here.
    if (letterIndex < int(cycleLetters.size()) && cycleLetters[size_t(letterIndex)]) {
        cycleLetters[size_t(letterIndex)]->SetActive(false);
        t->color = LetterRestColor();
    }
}

void LineDrawer::HideShuffleButton() {
    Pan* pan = Pan::instance;
    if (!pan || !pan->shuffleBtn) return;
    eng::Node* btn = pan->shuffleBtn->node();
    auto* img = btn->GetComponent<eng::Image>();
    if (img) eng::Tweens::KillTweensOf(img);
    if (btn->activeSelf() && img) {
        // The callback holds a handle and not the raw pointer, because the button may be gone by
        // the time the fade ends.
        eng::Tweens::ColorTo(img, eng::Color(1, 1, 1, 0), kShuffleFade).OnComplete([h = btn->handle()] {
            if (h) h->SetActive(false);
        });
    } else {
        btn->SetActive(false);
    }
}

void LineDrawer::ShowShuffleButton() {
    Pan* pan = Pan::instance;
    // Until the first main level is passed the button is not brought back, though a swipe still
    // hides it.
    if (!pan || !pan->shuffleBtn || !MainLevelPassed()) return;
    eng::Node* btn = pan->shuffleBtn->node();
    if (auto* img = btn->GetComponent<eng::Image>()) {
        // The hiding fade is stopped first, or two tweens would pull the same colour in opposite
        // directions.
        eng::Tweens::KillTweensOf(img);
        eng::Tweens::ColorTo(img, eng::Color(1, 1, 1, 1), kShuffleFade);
    }
    btn->SetActive(true);
}

// Reads the word, clears the drag and only then asks the board. The word has to be taken first
// because ResetDrag empties currentIndexes, from which SelectedWord builds it.
void LineDrawer::FingerLifted() {
    std::string word = textPreview ? textPreview->GetText() : SelectedWord();
    // On the first level the overlay that faded out at the press comes back, unless the game is
    // already complete.
    if (auto* mc = MainController::instance; mc && mc->guideLevelOneOverlay && !MainLevelPassed() && !mc->isGameComplete) {
        eng::CanvasGroup* g = mc->guideLevelOneOverlay.get();
        eng::Tweens::KillTweensOf(g);
        g->alpha = 0;
        eng::Tweens::Fade(g, 1, kOverlayFade);
    }
    auto now = eng::Clock::Now();
    DateTimeStartCountEndWord = now;
    DateTimeNoSwipe = now.AddSeconds(NumSeconShowEffectEndWord);
    if (useLineSwipe) {
        for (int i = 0; i < int(cycleLetters.size()); ++i) {
            if (cycleLetters[size_t(i)]) cycleLetters[size_t(i)]->SetActive(false);
            if (auto* t = LetterText(i)) t->color = LetterRestColor();
        }
    }
    // ResetDrag leaves indexLetter filled on purpose of the steps below: VibratePan needs it to
    // know which letters to shake, so it is cleared only after the board has answered.
    ResetDrag();

    WheelBoard* board = WheelBoard::Current();
    bool accepted = board && board->CheckAnswer(word);
    if (accepted) {
        if (textPreview) textPreview->SetAnswerColor();
    } else if (indexLetter.size() >= 2) {
        VibratePan();
    }
    indexLetter.clear();
    ShowShuffleButton();
}

void LineDrawer::BuildPoints() {
    points.clear();
    for (int place : currentIndexes)
        if (place >= 0 && place < int(letterPositions.size())) points.push_back(letterPositions[size_t(place)]);
    // One selected letter always gets the finger as second point, since a line needs two. With
    // more letters the finger is added only once it is outside the last place's radius, so no
    // short stub shows while it rests on that letter.
    if (points.size() == 1 || (points.size() > 1 && SqrDistance(mousePoint, points.back()) >= RADIUS * RADIUS))
        points.push_back(mousePoint);
}

// Outside a drag the line is not touched. During one, fewer than two points empty it, so no line
// of an earlier chain remains on screen.
void LineDrawer::UpdateLine() {
    if (!lineRenderer) return;
    if (isDragging && points.size() > 1) {
        positions = useLineSwipe ? points : SmoothLine(points);
        lineRenderer->SetPositions(positions);
    } else if (isDragging) {
        positions.clear();
        lineRenderer->SetPositionCount(0);
    }
}

eng::Routine LineDrawer::Move(eng::Handle<eng::Node> letter, float din, float euler, float time1, float time2) {
    if (!letter) co_return;
    float x = letter->position().x, r = letter->localRotation;
    const struct { float x, r, time; } phases[] = {
        {x - din, r + euler, time1}, {x + din, r - euler, time2}, {x - din / 2, r - euler / 2, time2}, {x, r, time1}};
    for (auto ph : phases) {
        float fromX = letter->position().x, fromR = letter->localRotation, t = 0;
        while (t < 1) {
            t = eng::Clamp01(t + eng::Time::deltaTime / ph.time);
            if (!letter) co_return;
            eng::Vec3 p = letter->position();
            letter->SetPosition({eng::Lerp(fromX, ph.x, t), p.y, p.z});
            letter->localRotation = eng::Lerp(fromR, ph.r, t);
            co_await eng::NextFrame{};
        }
    }
    if (!letter) co_return;
    // A shake begun while another still runs takes a shifted x as its resting point. Snapping to
    // the nearest place and zeroing the rotation keeps such offsets from adding up.
    int place = GetNearestPosition(letter->position(), letterPositions);
    if (place >= 0) letter->SetPosition(letterPositions[size_t(place)]);
    letter->localRotation = 0;
}

void LineDrawer::VibratePan() {
    if (indexLetter.size() < 2) return;
    for (int idx : indexLetter)
        if (auto* t = LetterText(idx)) StartRoutine(Move(t->node()->handle(), 0.3f, 10.f, 0.05f, 0.1f));
    if (textPreview) textPreview->SetWrongColor();
}

// Forgets the selection and the drawn line; the letters go back to their resting size.
void LineDrawer::ResetDrag() {
    isDragging = false;
    currentIndexes.clear();
    letterDeselects.clear();
    points.clear();
    positions.clear();
    if (lineRenderer) lineRenderer->SetPositionCount(0);
    if (Pan* pan = Pan::instance)
        for (auto& t : pan->letterTexts)
            if (t) t->fontSize = float(pan->FontSizeLetter());
}

// Drops the current swipe without submitting it, unlike FingerLifted, and empties and fades the
// preview.
void LineDrawer::ClearInput() {
    for (int i = 0; i < int(cycleLetters.size()); ++i) {
        if (cycleLetters[size_t(i)]) cycleLetters[size_t(i)]->SetActive(false);
        // The rest colour, not plain white: white letters vanish on the white dish.
        if (auto* t = LetterText(i)) t->color = LetterRestColor();
    }
    // A simulated release still pending would make the next unlocked Update call FingerLifted for
    // a swipe that no longer exists.
    isUpAuto = false;
    ResetDrag();
    indexLetter.clear();
    ShowShuffleButton();
    if (textPreview) {
        textPreview->SetText("");
        textPreview->FadeOut();
    }
}

void LineDrawer::SetAnswerColor() {
    if (textPreview) textPreview->SetAnswerColor();
}

void LineDrawer::CheatAnswer() {
    std::string word = GuideControllerKV::instance ? GuideControllerKV::instance->GetWordToCheat() : std::string();
    WheelBoard* board = WheelBoard::Current();
    // onCheat stays set for half a second, so a second call in that time does nothing; neither
    // does a call while isTouch is off or without a word or board.
    if (onCheat || !isTouch || word.empty() || !board) return;
    onCheat = true;
    for (char& c : word) c = char(std::toupper(static_cast<unsigned char>(c)));
    board->Cheat(word);
    Invoke("CheatDone", 0.5f, [this] {
        onCheat = false;
        // The board is looked up again because the one used above may have been replaced during
        // the delay.
        if (WheelBoard* b = WheelBoard::Current()) b->CheckGameComplete();
    });
}

// Looks for a letter object, not a place. FingerLifted clears indexLetter only after CheckAnswer,
// so the answer still holds while the board checks the word.
bool LineDrawer::CheckMovePumpkin() const {
    return Pan::instance && std::find(indexLetter.begin(), indexLetter.end(), Pan::instance->IdPumpkin) != indexLetter.end();
}

// Joins the pan's letters in the order of selection: places 2, 0, 1 with panWord "a", "t", "c"
// give "CAT". Places outside panWord are skipped, and no selection gives an empty word.
std::string LineDrawer::SelectedWord() const {
    std::string out;
    if (!Pan::instance) return out;
    for (int place : currentIndexes)
        if (place >= 0 && place < int(Pan::instance->panWord.size())) out += Pan::instance->panWord[size_t(place)];
    for (char& c : out) c = char(std::toupper(static_cast<unsigned char>(c)));
    return out;
}
