/*
 * Runs a queue of banners through one cycle: slide in, wait, slide out, next. Show appends a
 * request and starts it if nothing is on screen; Move chains the slide to the timer, and
 * HideNotify removes the head and starts the one behind it. onShow covers the whole cycle, while
 * onShowDone covers just the wait, when a swipe is accepted. Callbacks that run later hold a
 * handle and test it, since the controller may be gone by then.
 */
#include "localisation/NotifyController.h"

#include <algorithm>
#include <cmath>

#include "engine/Time.h"
#include "engine/tween/NodeTweens.h"
#include "engine/ui/CanvasGroup.h"
#include "engine/ui/Image.h"
#include "engine/ui/Selectable.h"
#include "engine/ui/Text.h"
#include "foundation/MyLog.h"
#include "foundation/ResolutionFixed3D.h"

NotifyController* NotifyController::Instance = nullptr;

namespace {

eng::Routine WaitThen(float seconds, std::function<void()> fn) {
    co_await eng::WaitForSeconds{seconds};
    fn();
}

eng::Routine StepValue(std::function<void(float)> valueOut, float start, float end, float time,
                       std::function<void()> done) {
    float t = 0;
    for (;;) {
        // Ending on the exact end value hides any overshoot of the last frame. From 0 to 10 over 2
        // s with 0.5 s frames, the outputs are 0, 2.5, 5, 7.5 and 10.
        if (t >= 1) {
            if (valueOut) valueOut(end);
            if (done) done();
            co_return;
        }
        if (valueOut) valueOut(start + std::clamp(t, 0.f, 1.f) * (end - start));
        co_await eng::NextFrame{};
        // A time of zero or less would divide badly, so the step becomes 1: start is shown for one
        // frame, then end.
        t += time > 0 ? eng::Time::deltaTime / time : 1.f;
    }
}

// "\n" written as two characters in a label becomes a real line break.
std::string WithLineBreaks(std::string s) {
    for (size_t i = s.find("\\n"); i != std::string::npos; i = s.find("\\n", i + 1)) s.replace(i, 2, "\n");
    return s;
}

template <class T>
void SetActive(const eng::Handle<T>& c, bool on) {
    if (c) c->node()->SetActive(on);
}

}  // namespace

// The comparison matters when a newer controller has taken over Instance: destroying the older one
// must not clear it.
NotifyController::~NotifyController() {
    if (Instance == this) Instance = nullptr;
}

void NotifyController::Awake() {
    Instance = this;
    eng::Tweens::Install();  // the slides run on the engine's tween clock
}

void NotifyController::OnDestroy() {
    // The slide writes to content, so it is stopped before the controller goes.
    if (content) eng::Tweens::KillTweensOf(eng::TargetOf(content.get()).id);
    if (Instance == this) Instance = nullptr;
}

void NotifyController::Show(const std::string& message, const std::string& icon, const std::string& textButton,
                            Action onClick, float time) {
    dataNotify.push_back({message, icon, textButton, std::move(onClick), time});
    // While nothing is on show the queue is empty before the push, so the back is also the head
    // that HideNotify will later pop.
    if (!onShow) Show(dataNotify.back());
}

void NotifyController::Show(const std::string& message, float time) { Show(message, "", "", nullptr, time); }

void NotifyController::Show(const std::string& message, const std::string& icon, float time) {
    Show(message, icon, "", nullptr, time);
}

void NotifyController::Show(const DataNotify& data) {
    if (content) content->SetActive(true);
    auto* group = content ? content->GetComponent<eng::CanvasGroup>() : nullptr;
    // Undoes the zero alpha that a button press on an earlier banner leaves behind.
    if (group) group->alpha = 1;
    if (messageText) messageText->text = data.message;
    if (!data.icon.empty()) {
        SetActive(iconImg, true);
        if (iconImg) {
            iconImg->sprite = data.icon;
            iconImg->SetNativeSize();
        }
    } else {
        SetActive(iconImg, false);
    }
    // A label or an action is enough to bring up the button; with neither it is hidden.
    if (!data.textButton.empty() || data.onClick) {
        if (button) button->interactable = true;
        SetActive(buttonImg, true);
        if (textBtn) textBtn->text = WithLineBreaks(data.textButton);
        if (data.onClick && button) {
            // The button is shared by all banners, so the previous banner's action has to go or
            // one press would run both.
            button->onClick.Clear();
            // Copied because data refers to an entry of the queue, which is destroyed when the
            // banner is popped.
            Action action = data.onClick;
            button->onClick.Subscribe(lifetime(), [action, b = button, c = content] {
                action();
                if (b) b->interactable = false;
                // Gone at once, but it keeps its place in the queue until its own timer ends.
                if (c)
                    if (auto* g = c->GetComponent<eng::CanvasGroup>()) g->alpha = 0;
            });
        }
    } else {
        if (button) button->interactable = false;
        SetActive(buttonImg, false);
    }
    Move(data.time);
}

// Runs once, from the first Move, and overwrites startRect and endRect, so values set before that
// are lost. With no screen object the shown position is -70.
void NotifyController::Init() {
    isInit = true;
    startRect = 70;
    auto* screen = ResolutionFixed3D::instance;
    bool deep = screen && (screen->currRatio == ResolutionFixed3D::Ratio::RatioIphoneX ||
                           screen->currRatio == ResolutionFixed3D::Ratio::RatioOthers);
    endRect = deep ? -120.f : -70.f;
    PlaceAt(startRect);
}

void NotifyController::PlaceAt(float y) {
    if (content) content->anchoredPosition.y = y;
}

eng::Tween NotifyController::Slide(float from, float to) {
    // Without content a plain delay of the same length stands in, so the completion step still
    // runs and the queue keeps moving.
    if (!content) return eng::Tweens::DelayedCall(timeMove, [] {});
    // Two slides on the same node would both write its position, so the earlier one is dropped
    // first.
    eng::Tweens::KillTweensOf(eng::TargetOf(content.get()).id);
    PlaceAt(from);
    return eng::Tweens::AnchorPosY(content.get(), to, timeMove);
}

void NotifyController::Move(float time) {
    if (!isInit) Init();
    MyLog::Log("End rect: " + std::to_string(endRect));
    onShow = true;
    eng::Handle<NotifyController> self(this);
    // With the default times a banner takes about 3.4 s: 0.2 s in, 3 s of waiting and 0.2 s out.
    Slide(startRect, endRect).OnComplete([self, time] {
        if (!self) return;
        self->onShowDone = true;
        self->Delay(time, [self] {
            if (self) self->HideNotify();
        });
    });
}

void NotifyController::HideNotify(Action) {
    onShowDone = false;
    eng::Handle<NotifyController> self(this);
    Slide(endRect, startRect).OnComplete([self] {
        if (!self) return;
        self->onShow = false;
        if (self->content) self->content->SetActive(false);  // off the screen: out of the way of touches and layout
        if (!self->dataNotify.empty()) self->dataNotify.pop_front();
        // With A and B queued, A is popped when its slide-out ends and B is shown; Move sets
        // onShow again.
        if (!self->dataNotify.empty()) self->Show(self->dataNotify.front());
    });
}

void NotifyController::HideNotifyByUser() {
    // Swipes during either slide are ignored, and so is a second swipe, because HideNotify has
    // already lowered the flag.
    if (!onShowDone) return;
    // The wait is still running here; left alone, it would call HideNotify again and could cut the
    // next banner short.
    StopDelay();
    HideNotify();
}

// There is one timer at a time: starting a new delay cancels the pending one, and its callback
// does not run.
void NotifyController::Delay(float delay, Action callBack) {
    StopDelay();
    taskDelay = StartRoutine(WaitThen(delay, std::move(callBack)));
}

void NotifyController::StopDelay() {
    if (taskDelay) StopRoutine(taskDelay);
    taskDelay = {};
}

void NotifyController::ClearAllNotify() {
    if (dataNotify.empty()) return;
    StopDelay();  // the banner is leaving now; its timer must not send it away a second time
    // The banner on screen stays at the head until its slide-out removes it, so a request made
    // meanwhile is not taken for it.
    if (onShow) dataNotify.erase(dataNotify.begin() + 1, dataNotify.end());
    else dataNotify.clear();
    // With A on screen and B and C waiting, the queue is now just A, and its slide-out empties it.
    if (onShow) HideNotify();
}

void NotifyController::ValueToByTime(std::function<void(float)> valueOut, float start, float end, float time,
                                     Action done) {
    StartRoutine(StepValue(std::move(valueOut), start, end, time, std::move(done)));
}

// The longer axis decides, and a tie counts as vertical. Press (100, 200) and release (110, 150)
// give x = 10, y = 50, so Up. A press without movement gives Down, so a plain tap does not dismiss
// the banner.
DragDirection::DraggedDirection DragDirection::Classify(eng::Vec2 press, eng::Vec2 release) {
    // Screen y grows downwards; the rule is stated with y up.
    float x = release.x - press.x, y = press.y - release.y;
    float len = std::sqrt(x * x + y * y);
    if (len < 0.00001f) x = y = 0;
    else x /= len, y /= len;
    if (std::fabs(x) > std::fabs(y)) return x > 0 ? DraggedDirection::Right : DraggedDirection::Left;
    return y > 0 ? DraggedDirection::Up : DraggedDirection::Down;
}

void DragDirection::OnPointerUp(eng::PointerEventData& e) {
    if (Classify(pressPosition_, e.position) == DraggedDirection::Up && NotifyController::Instance)
        NotifyController::Instance->HideNotifyByUser();
}
