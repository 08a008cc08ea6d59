// Base of the interactive widgets: interactable switch (ANDed with canvas groups) and the
// press feedback, a colour tint of the target graphic or a small scale-down while held.
#pragma once
#include "engine/Event.h"
#include "engine/ui/CloneRefs.h"
#include "engine/ui/EventSystem.h"
#include "engine/ui/Graphic.h"

namespace eng {

struct ColorBlock {
    Color normalColor = Color::White();
    Color highlightedColor{.96f, .96f, .96f, 1};
    Color pressedColor{.78f, .78f, .78f, 1};
    Color disabledColor{.78f, .78f, .78f, .5f};
    float colorMultiplier = 1;
    float fadeDuration = .1f;
};

class Selectable : public Component,
                   public IPointerDownHandler,
                   public IPointerUpHandler,
                   public IPointerEnterHandler,
                   public IPointerExitHandler {
public:
    enum class Transition { None, ColorTint, Scale };
    enum class State { Normal, Highlighted, Pressed, Disabled };

    bool interactable = true;
    Transition transition = Transition::ColorTint;
    ColorBlock colors;
    float pressedScale = .95f;
    Handle<Graphic> targetGraphic;  // empty: the graphic on the same node

    // Interactable here and in every canvas group above.
    bool IsInteractable() const;
    State currentState() const;
    bool isPointerDown() const { return pointerDown_; }

    void OnPointerDown(PointerEventData&) override;
    void OnPointerUp(PointerEventData&) override;
    void OnPointerEnter(PointerEventData&) override;
    void OnPointerExit(PointerEventData&) override;
    // Tree dumps say when a widget does not take clicks.
    void DumpInfo(nlohmann::json&) const override;

protected:
    // A copy for Node::Clone: no listeners, no pointer state, references into the subtree
    // re-pointed at the copy's.
    template <class D>
    std::shared_ptr<D> CopyForClone() const {
        auto c = std::make_shared<D>(static_cast<const D&>(*this));
        c->pointerDown_ = c->pointerInside_ = c->scaled_ = false;
        c->shown_ = State::Normal;
        c->fadeT_ = 1;
        c->cloneRefs_.Remap(node(), c->targetGraphic);
        return c;
    }
    CloneRefs cloneRefs_;

    void Awake() override;
    void OnEnable() override;
    void OnDisable() override;
    void Update() override;
    Graphic* Target() const;
    // Moves the visuals to the current state (instantly or over the fade duration).
    void ApplyState(bool instant);

private:
    bool pointerDown_ = false, pointerInside_ = false;
    State shown_ = State::Normal;
    Color tintFrom_, tintTo_;
    Vec3 restScale_{1, 1, 1};
    bool scaled_ = false;
    Vec3 scaleFrom_, scaleTo_;
    float fadeT_ = 1;
};

class Button : public Selectable, public IPointerClickHandler {
public:
    Event<> onClick;
    void OnPointerClick(PointerEventData&) override;
    // What a click does, for code that presses a button itself.
    void Press();
    std::string TypeName() const override { return "Button"; }
    std::shared_ptr<Component> Clone() const override;
};

}  // namespace eng
