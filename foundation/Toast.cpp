/*
 * Shows queued messages one after another. ShowMessage filters and queues, ShowOldestToast takes
 * the front entry when nothing is on screen, and Show starts a timer chain through Hide and
 * CompleteHiding, which asks for the next entry.
 */
#include "foundation/Toast.h"

#include <algorithm>

#include "engine/Time.h"
#include "engine/anim/Animator.h"
#include "engine/ui/Text.h"

namespace {
float Now() { return float(eng::Time::time); }
}  // namespace

void Toast::Awake() {
    instance = this;
    if (!animator) animator = eng::HandleOf(node()->GetComponent<eng::Animator>());
    SetEnabled(false);
}

void Toast::OnDestroy() {
    if (instance == this) instance = nullptr;
}

void Toast::ShowMessage(const std::string& msg, float time) {
    // The starting lastShowTime of -10 lets a message at time 0 pass both time checks.
    float now = Now();
    if (now - lastShowTime < 0.5f) return;
    if (msg == lastMsg && now - lastShowTime < 3.f) return;
    if (std::any_of(queue.begin(), queue.end(), [&](const AToast& t) { return t.msg == msg; })) return;
    queue.push_back({msg, time});
    lastShowTime = now;
    ShowOldestToast();
}

void Toast::ShowOldestToast() {
    if (queue.empty() || isShowing) return;
    AToast next = queue.front();
    queue.pop_front();
    Show(next);
}

void Toast::Show(const AToast& toast) {
    SetMessage(toast.msg);
    SetEnabled(true);
    if (auto* a = animator.get()) a->SetBool("show", true);
    // With a time of 1.5, hiding starts after 1.5 seconds and the next toast can follow after 2.5,
    // since CompleteHiding waits one more second.
    Invoke("Hide", toast.time, [this] { Hide(); });
    isShowing = true;
    lastMsg = toast.msg;
    lastShowTime = Now();
}

void Toast::Hide() {
    if (auto* a = animator.get()) a->SetBool("show", false);
    Invoke("CompleteHiding", 1.f, [this] { CompleteHiding(); });
}

void Toast::CompleteHiding() {
    SetEnabled(false);
    // Must be cleared before the next call, which returns early while a toast is showing.
    isShowing = false;
    ShowOldestToast();
}

void Toast::SetMessage(const std::string& msg) {
    eng::Node* holder = messageTransform.get();
    eng::Text* text = holder ? holder->GetComponentInChildren<eng::Text>(true) : nullptr;
    if (!text) return;
    text->text = msg;
    // Measured after the text is set. The width is capped at 580 before the margin: 200 gives 230,
    // and 700 gives 610.
    if (eng::Node* bg = backgroundTransform.get())
        bg->SetSize({std::min(text->preferredWidth(), 580.f) + 30.f, text->preferredHeight() + 30.f});
}

void Toast::SetEnabled(bool enabled) {
    // Works on a copy of the child list, so a change to the list during SetActive does not disturb
    // the loop.
    auto kids = node()->children();
    for (auto& c : kids) c->SetActive(enabled);
}
