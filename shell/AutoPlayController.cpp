/*
 * Plays a level by itself: it reads the letters and their places off the wheel, keeps the level
 * answers those letters can spell, shuffles them and drags a simulated finger through each one.
 * InitDataSwipe fills the letter lists and the answer list, and must run before RunAutoPlay, which
 * starts the coroutine that swipes word after word. The finger reaches the drag input through
 * touchPoint and the isDownAuto, isMoveAuto and isUpAuto flags on the LineDrawer instance, so
 * those flags have to be left consistent whenever a round is cut short. Separately, ScreenPathOf
 * works out the screen path for one given word and explains a refusal in text.
 */
#include "shell/AutoPlayController.h"

#include <algorithm>
#include <cctype>
#include <cmath>

#include "engine/Random.h"
#include "engine/Time.h"
#include "engine/input/Input.h"
#include "engine/ui/Text.h"
#include "engine/ui/UiQuery.h"
#include "engine/world/LineRenderer.h"
#include "foundation/CUtilsScene.h"
#include "foundation/ConfigController.h"
#include "foundation/DialogController.h"
#include "foundation/MyLog.h"
#include "level/MainController.h"
#include "level/WinVeskoDialog.h"
#include "platform/gallery/DeviceGallery.h"
#include "puzzle/LineDrawer.h"
#include "puzzle/Pan.h"

namespace {

// Works byte by byte. The cast matters because toupper is undefined for a negative char.
std::string Upper(std::string s) {
    for (char& c : s) c = char(std::toupper(static_cast<unsigned char>(c)));
    return s;
}

eng::Vec3 Lerp(eng::Vec3 a, eng::Vec3 b, float t) { return a + (b - a) * t; }

}  // namespace

bool AutoPlayController::On() const { return ConfigController::instance && ConfigController::instance->autoPlay; }

void AutoPlayController::Start() {
    isDestroy = false;
    if (pointTouchAuto) pointTouchAuto->SetActive(false);  // shown from the first swipe on
    // Runs before the early return, so with auto-play off it also writes false into the drawer.
    ArmDrawer();
    if (!On()) return;
    // Every level start clears the drag input's auto-play switch; set it again after that.
    MainController::OnInitStart.Subscribe(lifetime(), [this] { ArmDrawer(); });
    Invoke("AutoReloadLevel", RELOAD_SECONDS, [this] { AutoReloadLevel(); });
}

void AutoPlayController::ArmDrawer() {
    if (auto* d = LineDrawer::instance) d->isAutoPlay = On();
}

// Counts real presses while auto-play is armed. The press that takes indexTouch from 0 to 1 leaves
// the round running; one that brings it to 2 or more hands the wheel to the player.
void AutoPlayController::Update() {
    auto* d = LineDrawer::instance;
    if (!d || !d->isAutoPlay || !eng::Input::GetMouseButtonDown(0)) return;
    ++indexTouch;
    Invoke("PressTouch", 1.f, [this] { PressTouch(); });
    if (indexTouch >= 2) StopAutoPlay();
}

void AutoPlayController::OnDestroy() {
    // Token 0 means no subscription is held.
    if (auto* dc = DialogController::instance; dc && dialogsClosedToken_) dc->onDialogsClosed.Unsubscribe(dialogsClosedToken_);
    MainController::OnInitStart.UnsubscribeOwner(lifetime());
    // RunAutoPlay checks this flag, so a late callback cannot start a round on a destroyed
    // controller.
    isDestroy = true;
    if (On()) StopAllRoutines();
    if (instance == this) instance = nullptr;
}

void AutoPlayController::AutoReloadLevel() {
    MyLog::LogWarning("Time out, auto reload level");
    CUtils::LoadScene(2, true);
}

void AutoPlayController::StopAutoPlay() {
    auto* d = LineDrawer::instance;
    if (!d) return;
    if (d->lineRenderer) d->lineRenderer->SetPositionCount(0);
    d->isAutoPlay = false;
    // The player has the wheel now: no simulated finger may go on pressing or dragging.
    StopAllRoutines();
    // Must come before the flags are cleared below, since they tell whether a simulated drag is
    // under way. The routines are already stopped, so MoveTouch will not reach its own release
    // step and the stroke has to be dropped here.
    if (d->isDownAuto || d->isMoveAuto || d->isDragging) d->ClearInput();
    d->isDownAuto = d->isMoveAuto = d->isUpAuto = false;
    if (pointTouchAuto) pointTouchAuto->SetActive(false);
}

void AutoPlayController::InitDataSwipe() {
    MyLog::Log("DATA PLAY INIT");
    // letter and posletter are parallel lists: index i in both is the same letter on the wheel.
    // Fill and clear them together.
    letter.clear();
    posletter.clear();
    if (Pan* pan = Pan::instance; pan && pan->centerPoint) {
        for (auto& child : pan->centerPoint->children()) {
            if (child->destroyed()) continue;  // the last level's letters go at the end of the frame
            auto* t = child->GetComponent<eng::Text>();
            if (!t) continue;
            letter.push_back(Upper(t->text));
            posletter.push_back(child->position());
        }
    }
    answerSwipe = FindAnswerSwipe(letter);
    std::string logged = "Answer Swip in Level:   ";
    for (auto& a : answerSwipe) logged += a + "|";
    MyLog::Log(logged);
    answerSwipeRandom = RandomAnswerSwipe(answerSwipe);

    // With a dialog open the round waits for the dialogs to close; otherwise it starts at once.
    auto* dc = DialogController::instance;
    if (!dc || !dc->IsDialogShowing()) {
        RunAutoPlay();
        return;
    }
    // Calling this twice before the dialogs close would otherwise leave two subscriptions, and two
    // starts.
    if (dialogsClosedToken_) dc->onDialogsClosed.Unsubscribe(dialogsClosedToken_);
    // Once: a later dialog closing must not start a second round beside the first.
    dialogsClosedToken_ = dc->onDialogsClosed.Subscribe(lifetime(), [this] {
        if (auto* c = DialogController::instance) c->onDialogsClosed.Unsubscribe(dialogsClosedToken_);
        dialogsClosedToken_ = 0;
        RunAutoPlay();
    });
}

void AutoPlayController::RunAutoPlay() {
    if (isDestroy || !On()) return;
    StopAllRoutines();  // one round at a time
    StartRoutine(AutoPlayOneAnswer());
}

// Splits the level's answers at '|' after trimming the characters of listchar from both ends, and
// keeps those the letters can spell, in level order. Without a controller or a level the list is
// empty.
std::vector<std::string> AutoPlayController::FindAnswerSwipe(const std::vector<std::string>& letters) {
    std::vector<std::string> kept;
    auto* mc = MainController::instance;
    if (!mc || !mc->GetGameLevel()) return kept;
    std::string answers = mc->GetGameLevel()->answers;
    auto trimmed = [&](char c) { return std::find(listchar.begin(), listchar.end(), c) != listchar.end(); };
    while (!answers.empty() && trimmed(answers.front())) answers.erase(answers.begin());
    while (!answers.empty() && trimmed(answers.back())) answers.pop_back();
    size_t from = 0;
    // After a trailing bar, from equals the size; substr is still legal there and gives "", which
    // CheckAnswerSwipe rejects.
    while (from <= answers.size()) {
        size_t bar = answers.find('|', from);
        std::string a = answers.substr(from, bar == std::string::npos ? std::string::npos : bar - from);
        if (CheckAnswerSwipe(letters, a)) kept.push_back(a);
        if (bar == std::string::npos) break;
        from = bar + 1;
    }
    return kept;
}

// Draws from a shrinking copy, so each answer comes out exactly once.
std::vector<std::string> AutoPlayController::RandomAnswerSwipe(const std::vector<std::string>& answers) {
    std::vector<std::string> left = answers, out;
    while (!left.empty()) {
        int n = int(left.size());
        int r = eng::Random::Range(0, 100 * n);
        // The modulo keeps the index within 0 to n-1: with n = 3, a draw of 250 takes index 1.
        out.push_back(left[size_t(r % n)]);
        left.erase(left.begin() + r % n);
    }
    return out;
}

// Removes the first occurrence of c, or the first character when c does not occur.
// CheckAnswerSwipe calls it only after finding c, so it does not meet that fallback.
std::string AutoPlayController::CutChar(const std::string& s, const std::string& c) {
    if (s.empty()) return s;
    size_t at = s.find(c);
    std::string out = s;
    if (at == std::string::npos) out.erase(0, 1);
    else out.erase(at, c.size());
    return out;
}

// Uses each wheel letter at most once, so doubled letters need two on the wheel. The letters must
// already be upper case; only the word is converted here. With C, A, T, S and "cat", the word
// shrinks from CAT to AT, T and "", S finds nothing, and 3 matches for 3 characters pass.
bool AutoPlayController::CheckAnswerSwipe(const std::vector<std::string>& letters, const std::string& word) {
    if (word.empty()) return false;
    std::vector<std::string> copy = letters;
    std::string s = Upper(word);
    size_t count = 0;
    for (size_t i = 0; i < copy.size();) {
        if (s.find(copy[i]) != std::string::npos) {
            s = CutChar(s, copy[i]);
            // i stays put, because the next letter has just moved into this place.
            copy.erase(copy.begin() + long(i));
            ++count;
        } else {
            ++i;
        }
    }
    return count >= word.size();
}

// A straight stroke between two letters that are not neighbours on the wheel passes close to the
// letters between them, close enough to pick them up (a hand curves round them). The path goes
// by the wheel's middle instead, which lies outside every letter's reach.
namespace {
// order[k] must be the wheel index of points[k], so both lists have the same length. The result
// can be longer than the input, as it may gain middle points.
template <class P>
std::vector<P> ByTheMiddle(const std::vector<P>& points, const std::vector<size_t>& order, const std::vector<P>& wheel) {
    const size_t n = wheel.size();
    // With three letters or fewer, every pair is neighbouring and no detour is needed.
    if (n < 4 || points.size() < 2) return points;
    P middle{};
    for (const P& p : wheel) middle = middle + p;
    middle = middle * (1.f / float(n));
    // Neighbours by their places round the middle (a shuffle moves letters, not their order).
    std::vector<size_t> byAngle(n), rank(n);
    for (size_t i = 0; i < n; ++i) byAngle[i] = i;
    auto angle = [&](size_t i) { return std::atan2(wheel[i].y - middle.y, wheel[i].x - middle.x); };
    std::sort(byAngle.begin(), byAngle.end(), [&](size_t l, size_t r) { return angle(l) < angle(r); });
    // The inverse of byAngle: from a letter's wheel index to its place round the circle.
    for (size_t k = 0; k < n; ++k) rank[byAngle[k]] = k;
    std::vector<P> out{points.front()};
    for (size_t k = 1; k < points.size(); ++k) {
        const size_t a = rank[order[k - 1]], b = rank[order[k]];
        // The modulo closes the circle. With n = 5, places 4 and 0 are neighbours, while 0 and 2
        // are not and get the middle between them.
        const bool neighbours = (a + 1) % n == b || (b + 1) % n == a;
        if (!neighbours) out.push_back(middle);
        out.push_back(points[k]);
    }
    return out;
}
}  // namespace

// Marks letters as taken, so a doubled character goes to two different places. A character with no
// free letter is skipped and the path just gets shorter, unlike ScreenPathOf, which refuses the
// word.
std::vector<eng::Vec3> AutoPlayController::GetListPosWord(const std::string& word) const {
    std::vector<eng::Vec3> out;
    std::vector<size_t> order;
    std::vector<bool> taken(letter.size(), false);
    for (char ch : word) {
        std::string c = Upper(std::string(1, ch));
        for (size_t i = 0; i < letter.size() && i < posletter.size(); ++i) {
            if (taken[i] || letter[i] != c) continue;
            taken[i] = true;
            out.push_back(posletter[i]);
            order.push_back(i);
            break;
        }
    }
    const size_t n = std::min(letter.size(), posletter.size());
    return ByTheMiddle(out, order, std::vector<eng::Vec3>(posletter.begin(), posletter.begin() + long(n)));
}

// The dialog may exist while hidden, so being active in the hierarchy is what counts.
bool AutoPlayController::WinDialogShowing() const {
    auto* d = WinVeskoDialog::instance.get();
    return d && d->node()->activeInHierarchy();
}

eng::Routine AutoPlayController::AutoPlayOneAnswer() {
    // A local copy, so refilling answerSwipeRandom during the waits cannot upset this loop.
    const std::vector<std::string> answers = answerSwipeRandom;
    for (const auto& answer : answers) {
        // A word swiped while something holds the wheel would be lost; wait for it to let go.
        while (!WinDialogShowing() && LineDrawer::instance && !LineDrawer::instance->InputLockReason().empty())
            co_await eng::NextFrame{};
        if (WinDialogShowing()) {
            MyLog::LogWarning("Win");
            co_return;
        }
        std::vector<eng::Vec3> positions = GetListPosWord(answer);
        StartRoutine(MoveTouch(pointTouchAuto, positions, timeMoveLetter, 0));
        // MoveTouch is started but not awaited, so this wait must cover its whole stroke. A path
        // of 4 points has 3 strokes: timeOffsetWord + 3 * (timeMoveLetter + 0.02). Middle points
        // count too, as they are part of the path.
        offset = timeOffsetWord + (timeMoveLetter + 0.02f) * float(positions.empty() ? 0 : positions.size() - 1);
        co_await eng::WaitForSeconds{offset};
    }
}

void AutoPlayController::PlaceFinger(eng::Vec3 p) {
    if (auto* finger = pointTouchAuto.get()) {
        finger->SetActive(true);
        finger->SetPosition(p);
    }
    // Set even when there is no finger node to show.
    touchPoint = p;
}

// The node argument is ignored; PlaceFinger moves pointTouchAuto. The path is taken by value so
// the coroutine owns it across its waits.
eng::Routine AutoPlayController::MoveTouch(eng::Handle<eng::Node>, std::vector<eng::Vec3> posWord, float time,
                                           float delay) {
    if (posWord.empty()) co_return;
    // The finger is put on the first letter before the press is flagged, so the press does not
    // start at its old place.
    PlaceFinger(posWord[0]);
    if (auto* d = LineDrawer::instance) d->isMoveAuto = d->isDownAuto = true;
    for (size_t i = 1; i < posWord.size(); ++i) {
        // The drag input reads the finger in the next frame: let it see each letter it rests on.
        if (delay > 0) co_await eng::WaitForSeconds{delay};
        else co_await eng::NextFrame{};
        float progress = 0;
        while (progress < 1) {
            // The clamp makes the finger land exactly on the point. With time 0.2 and frames of
            // 0.05 s, progress grows by about 0.25 a frame; a time of 0 jumps there in one step.
            progress = time > 0 ? std::min(1.f, progress + eng::Time::deltaTime / time) : 1.f;
            PlaceFinger(Lerp(posWord[i - 1], posWord[i], progress));
            if (progress < 1) co_await eng::NextFrame{};
        }
    }
    // Rests one more frame on the last letter, so it can be read before the release.
    co_await eng::NextFrame{};
    if (auto* d = LineDrawer::instance) {
        d->isMoveAuto = false;
        d->isUpAuto = true;
    }
}

void AutoPlayController::AutoplayPassLevel() {
    if (!On()) return;
    StartRoutine(SaveLevelScreenshot());
}

eng::Routine AutoPlayController::SaveLevelScreenshot() {
    // Waits until the frame is drawn, so that the picture shows it complete.
    co_await eng::WaitForEndOfFrame{};
    auto permission = plat::DeviceGallery::SaveScreenshot(GALLERY_ALBUM, GALLERY_FILE);
    MyLog::Log(std::string("Permission result: ") + plat::DeviceGallery::ToString(permission));
    MyLog::LogError("Save");
}

// Returns the path in screen coordinates, with middle points where needed, or nothing and the
// reason in why. On success why is left untouched. An empty word gives an empty path, not a
// refusal.
std::optional<std::vector<eng::Vec2>> AutoPlayController::ScreenPathOf(const std::string& word, std::string& why) {
    Pan* pan = Pan::instance;
    if (!pan || !pan->node()->activeInHierarchy()) {
        why = "no letter wheel on screen";
        return std::nullopt;
    }
    if (!LineDrawer::instance) {
        why = "the wheel has no drag input";
        return std::nullopt;
    }
    if (std::string lock = LineDrawer::instance->InputLockReason(); !lock.empty()) {
        why = "the wheel takes no input: " + lock;
        return std::nullopt;
    }
    std::string shown;
    std::vector<eng::Text*> letters = LiveLetters(pan->letterTexts, shown);
    if (letters.empty()) {
        why = "the wheel has no letters yet";
        return std::nullopt;
    }
    std::vector<eng::Vec2> path, wheel;
    std::vector<size_t> order;
    // wheel[i] belongs to letters[i]; the loop below relies on that.
    for (auto* t : letters) wheel.push_back(eng::UiQuery::ScreenCentre(t->node()));
    std::vector<bool> taken(letters.size(), false);
    for (char ch : word) {
        std::string c = Upper(std::string(1, ch));
        size_t i = 0;
        while (i < letters.size() && (taken[i] || Upper(letters[i]->text) != c)) ++i;
        // One missing letter refuses the whole word: on a wheel of C A T, "tot" fails at O.
        if (i == letters.size()) {
            why = "the wheel shows " + shown + ": no letter left for " + c + " of " + Upper(word);
            return std::nullopt;
        }
        taken[i] = true;
        path.push_back(wheel[i]);
        order.push_back(i);
    }
    return ByTheMiddle(path, order, wheel);
}

// Skips expired handles and nodes already marked destroyed, and rebuilds shown as text such as "C
// A T". The pointers are raw, so use them at once and do not keep them over frames.
std::vector<eng::Text*> AutoPlayController::LiveLetters(const std::vector<eng::Handle<eng::Text>>& texts,
                                                        std::string& shown) {
    std::vector<eng::Text*> out;
    shown.clear();
    for (auto& h : texts)
        if (auto* t = h.get(); t && !t->node()->destroyed()) {
            out.push_back(t);
            shown += (shown.empty() ? "" : " ") + Upper(t->text);
        }
    return out;
}
