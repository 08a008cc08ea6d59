/*
 * Turns free scrolling into paging. Init spreads the pages evenly over the normalised range 0 to
 * 1, and later calls look up a page's position in that table, so it has to run before paging can
 * work. MoveToPage sets a target that Update approaches frame by frame, while SetPage jumps there
 * at once. The drag handlers stop the glide and, on release, choose the page to snap to by the
 * length of the drag.
 */
#include "foundation/SnapScrollRectDictionary.h"

#include <algorithm>
#include <cfloat>
#include <cmath>

#include "engine/Time.h"
#include "engine/tween/NodeTweens.h"
#include "engine/ui/ScrollRect.h"
#include "foundation/Sound.h"
#include "foundation/Timer.h"

namespace {
// The tolerance grows with the values: near 0.5 it is 5e-7. The FLT_MIN term keeps it above zero
// when both are 0.
bool Approximately(float a, float b) {
    return std::fabs(b - a) < std::max(1e-6f * std::max(std::fabs(a), std::fabs(b)), FLT_MIN * 8);
}
}  // namespace

void SnapScrollRectDictionary::Awake() { scroll = eng::HandleOf(node()->GetComponent<eng::ScrollRect>()); }

// With 5 screens the step is 0.25 and the points are 0, 0.25, 0.5, 0.75 and 1. A single screen
// gets one point at 0, which avoids dividing by zero; a count of zero or less leaves the table as
// it was.
void SnapScrollRectDictionary::Init() {
    if (screens <= 0) return;
    points.assign(size_t(screens), 0.f);
    if (screens > 1) {
        stepSize = 1.f / float(screens - 1);
        for (int i = 0; i < screens; ++i) points[size_t(i)] = float(i) * stepSize;
    }
}

float SnapScrollRectDictionary::Position() const {
    if (!scroll) return 0;
    if (scroll->horizontal) return scroll->horizontalNormalizedPosition();
    if (scroll->vertical) return scroll->verticalNormalizedPosition();
    return 0;
}

void SnapScrollRectDictionary::SetPosition(float p) {
    if (!scroll) return;
    if (scroll->horizontal)
        scroll->SetHorizontalNormalizedPosition(p);
    else if (scroll->vertical)
        scroll->SetVerticalNormalizedPosition(p);
}

// Gives 0 for an empty table, so callers check for that before indexing.
int SnapScrollRectDictionary::Clamp(int pageIndex) const {
    return std::clamp(pageIndex, 0, std::max(0, int(points.size()) - 1));
}

void SnapScrollRectDictionary::ShowIndicator() {
    for (size_t i = 0; i < indicators.size(); ++i)
        if (indicators[i]) indicators[i]->SetActive(int(i) == index);
}

// Listeners are told even if clamping leaves the page unchanged, as with NextPage on the last
// page.
void SnapScrollRectDictionary::MoveToPage(int pageIndex) {
    if (points.empty()) return;
    index = Clamp(pageIndex);
    target = points[size_t(index)];
    lerp = true;
    if (scroll) scroll->StopMovement();  // the view's own glide would fight the snap
    ShowIndicator();
    if (onPageChanged) onPageChanged(index);
    if (scaleItem.enabled) ScaleEffect(index);
}

void SnapScrollRectDictionary::SetPage(int pageIndex) {
    if (points.empty()) return;
    index = Clamp(pageIndex);
    target = points[size_t(index)];
    // Cancels a glide in progress, which would otherwise pull the view away again.
    lerp = false;
    SetPosition(target);
    ShowIndicator();
    if (onPageChanged) onPageChanged(index);
    if (scaleItem.enabled) ScaleEffect(index, true);
}

void SnapScrollRectDictionary::NextPage() {
    MoveToPage(index + 1);
    if (Sound::instance) Sound::instance->PlayButton();
}

void SnapScrollRectDictionary::PreviousPage() {
    MoveToPage(index - 1);
    if (Sound::instance) Sound::instance->PlayButton();
}

// Relies on the content's children being in page order, one per page.
void SnapScrollRectDictionary::ScaleEffect(int pageIndex, bool immediate) {
    if (!scroll || !scroll->content) return;
    int i = 0;
    for (auto& child : scroll->content->children()) {
        float s = i++ == pageIndex ? scaleItem.scaleTo : scaleItem.scaleNormal;
        if (immediate)
            child->localScale = {s, s, 1};
        else
            eng::Tweens::Scale(child.get(), s, scaleItem.time);
    }
}

void SnapScrollRectDictionary::Update() {
    if (!lerp || !scroll) return;
    float p = Position();
    // Covers a share of the remaining distance that depends on the frame time. The cap at 1 lets a
    // long frame land on the target instead of overshooting it.
    float k = std::clamp(scroll->elasticity * float(speed) * eng::Time::deltaTime, 0.f, 1.f);
    p += (target - p) * k;
    SetPosition(p);
    if (Approximately(Position(), target) || Approximately(p, target)) lerp = false;
}

// A tie goes to the lower page, because a later one must be strictly closer.
int SnapScrollRectDictionary::NearestPage(float f) const {
    int best = 0;
    for (size_t i = 1; i < points.size(); ++i)
        if (std::fabs(points[i] - f) < std::fabs(points[size_t(best)] - f)) best = int(i);
    return best;
}

// Walks from the current page in the flick direction to the first page beyond f. With 5 pages,
// index 1, direction 1 and f at 0.33, page 1 is more than a fifth of a step (0.05) away and
// behind, so page 2 at 0.5 is returned. Within that fifth, the current or next page is taken
// directly; running off the table gives the end page.
int SnapScrollRectDictionary::FlickPage(float f) const {
    int n = int(points.size());
    float a = n >= 2 ? .2f * (points[1] - points[0]) : 0.f;
    for (int i = index; i >= 0 && i < n; i += direction) {
        if (std::abs(i - index) <= 1 && std::fabs(points[size_t(i)] - f) < a) return i;
        if ((direction == -1 && points[size_t(i)] < f) || (direction == 1 && points[size_t(i)] > f)) return i;
    }
    return direction == 1 ? std::max(0, n - 1) : 0;
}

void SnapScrollRectDictionary::OnBeginDrag(eng::PointerEventData&) { beginDragTimer = float(eng::Time::time); }

// The finger has control now, so Update must not pull towards the old target.
void SnapScrollRectDictionary::OnDrag(eng::PointerEventData&) { lerp = false; }

void SnapScrollRectDictionary::OnEndDrag(eng::PointerEventData&) {
    float d = float(eng::Time::time) - beginDragTimer;
    if (d <= .15f) {
        // Content moving right uncovers earlier pages, hence -1.
        direction = scroll && scroll->velocity().x > 0 ? -1 : 1;
        // The view glides on for a moment before its position is read, so the flick's speed
        // counts.
        Timer::Schedule(this, .1f, [this] { MoveToPage(FlickPage(Position())); });
    } else {
        MoveToPage(NearestPage(Position()));
    }
}
