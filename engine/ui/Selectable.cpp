/*
 * Pointer events merely set two flags; Update derives a state from them and from interactability,
 * and calls ApplyState when it differs from the one shown. ApplyState sets the start and end of a
 * fade, which Update then advances in unscaled time, so feedback keeps moving while game time is
 * stopped. Because the state is polled, a canvas group that turns off above is noticed without any
 * event.
 */
#include "engine/ui/Selectable.h"

#include <nlohmann/json.hpp>

#include "engine/Time.h"
#include "engine/ui/CanvasGroup.h"

namespace eng {
namespace {
// Alpha is multiplied too, so a colorMultiplier of .5 also halves the opacity.
Color Mul(Color c, float k) { return {c.r * k, c.g * k, c.b * k, c.a * k}; }
}  // namespace

bool Selectable::IsInteractable() const { return interactable && GroupStateOf(node()).interactable; }

Selectable::State Selectable::currentState() const {
    // Disabled is tested first and hides a press in progress; a press dragged off the widget shows
    // as Normal until the pointer returns.
    if (!IsInteractable()) return State::Disabled;
    if (pointerDown_ && pointerInside_) return State::Pressed;
    if (pointerInside_) return State::Highlighted;
    return State::Normal;
}

Graphic* Selectable::Target() const {
    if (Graphic* g = targetGraphic.get()) return g;
    return node()->GetComponent<Graphic>();
}

void Selectable::Awake() {
    cloneRefs_.Resolve(node());
    if (!targetGraphic) targetGraphic = HandleOf(node()->GetComponent<Graphic>());
}

void Selectable::OnEnable() {
    shown_ = currentState();
    ApplyState(true);
}

void Selectable::OnDisable() {
    // The flags are cleared so that a widget hidden while held does not come back looking pressed.
    pointerDown_ = pointerInside_ = false;
    shown_ = State::Normal;
    ApplyState(true);
}

void Selectable::DumpInfo(nlohmann::json& out) const {
    if (!IsInteractable()) out["interactable"] = false;
}

void Selectable::OnPointerDown(PointerEventData&) { pointerDown_ = true; }
void Selectable::OnPointerUp(PointerEventData&) { pointerDown_ = false; }
void Selectable::OnPointerEnter(PointerEventData&) { pointerInside_ = true; }
void Selectable::OnPointerExit(PointerEventData&) { pointerInside_ = false; }

void Selectable::Update() {
    State s = currentState();
    if (s != shown_) {
        shown_ = s;
        ApplyState(false);
    }
    // Once a fade is over nothing is written, so other code may set the tint or scale until the
    // next state change.
    if (fadeT_ >= 1) return;
    float d = colors.fadeDuration;
    fadeT_ = d > 0 ? std::min(1.f, fadeT_ + Time::unscaledDeltaTime / d) : 1.f;
    if (transition == Transition::ColorTint) {
        if (Graphic* g = Target()) g->tint = Color::Lerp(tintFrom_, tintTo_, fadeT_);
    } else if (transition == Transition::Scale) {
        node()->localScale = Vec3::Lerp(scaleFrom_, scaleTo_, fadeT_);
    }
}

void Selectable::ApplyState(bool instant) {
    if (transition == Transition::ColorTint) {
        Graphic* g = Target();
        if (!g) return;
        Color to = colors.normalColor;
        switch (shown_) {
            case State::Highlighted: to = colors.highlightedColor; break;
            case State::Pressed: to = colors.pressedColor; break;
            case State::Disabled: to = colors.disabledColor; break;
            default: break;
        }
        to = Mul(to, colors.colorMultiplier);
        // Starting from the tint now on screen keeps an interrupted fade from jumping.
        tintFrom_ = g->tint;
        tintTo_ = to;
        fadeT_ = instant ? 1.f : 0.f;
        if (instant) g->tint = to;
    } else if (transition == Transition::Scale) {
        bool pressed = shown_ == State::Pressed;
        if (pressed && !scaled_) restScale_ = node()->localScale;  // whatever scale it rests at now
        // Hovering or disabling a widget that is not scaled down leaves its scale alone.
        if (!pressed && !scaled_) return;
        scaled_ = pressed;
        scaleFrom_ = node()->localScale;
        // A rest scale of 2 with pressedScale .95 shrinks to 1.9 and returns to 2.
        scaleTo_ = pressed ? restScale_ * pressedScale : restScale_;
        fadeT_ = instant ? 1.f : 0.f;
        if (instant) node()->localScale = scaleTo_;
    }
}

void Button::OnPointerClick(PointerEventData&) { Press(); }

void Button::Press() {
    // Code that presses the button meets the same conditions as a player's click.
    if (!isActiveAndEnabled() || !IsInteractable()) return;
    onClick.Raise();
}

std::shared_ptr<Component> Button::Clone() const {
    auto b = CopyForClone<Button>();
    b->onClick.Clear();  // listeners belong to the code that added them, not to copies
    return b;
}

}  // namespace eng
