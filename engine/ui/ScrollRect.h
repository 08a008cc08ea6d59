// Scroll view: drags move `content` inside `viewport` along the enabled axes; after release it
// glides with inertia and, when elastic, springs back inside the bounds. Normalised position 0
// is left / bottom, 1 is right / top.
#pragma once
#include <array>

#include "engine/Event.h"
#include "engine/ui/CloneRefs.h"
#include "engine/ui/EventSystem.h"

namespace eng {

class ScrollRect : public Component,
                   public IInitializePotentialDragHandler,
                   public IBeginDragHandler,
                   public IDragHandler,
                   public IEndDragHandler,
                   public IScrollHandler {
public:
    enum class MovementType { Unrestricted, Elastic, Clamped };

    Handle<Node> content;
    Handle<Node> viewport;  // empty: this node
    bool horizontal = true;
    bool vertical = true;
    MovementType movementType = MovementType::Elastic;
    float elasticity = .1f;       // seconds the spring-back takes, roughly
    bool inertia = true;
    float decelerationRate = .135f;  // velocity kept after one second
    float scrollSensitivity = 60;    // content units one wheel notch moves
    Event<Vec2> onValueChanged;

    Vec2 velocity() const { return velocity_; }
    void SetVelocity(Vec2 v) { velocity_ = v; }
    void StopMovement() { velocity_ = {}; }
    bool dragging() const { return dragging_; }

    Vec2 normalizedPosition() const;
    void SetNormalizedPosition(Vec2 p);
    float horizontalNormalizedPosition() const;
    float verticalNormalizedPosition() const;
    void SetHorizontalNormalizedPosition(float v) { SetNormalizedAxis(v, 0); }
    void SetVerticalNormalizedPosition(float v) { SetNormalizedAxis(v, 1); }

    void OnInitializePotentialDrag(PointerEventData&) override;
    void OnBeginDrag(PointerEventData&) override;
    void OnDrag(PointerEventData&) override;
    void OnEndDrag(PointerEventData&) override;
    void OnScroll(PointerEventData&) override;

    std::string TypeName() const override { return "ScrollRect"; }
    std::shared_ptr<Component> Clone() const override;

protected:
    void Awake() override { cloneRefs_.Resolve(node()); }
    void LateUpdate() override;
    void OnDisable() override;

private:
    struct Bounds {
        Vec2 min, max;
        Vec2 size() const { return max - min; }
        bool operator==(const Bounds&) const = default;
    };
    Node* View() const;
    void UpdateBounds();
    Vec2 CalculateOffset(Vec2 delta) const;
    void SetContentAnchoredPosition(Vec2 p);
    void SetNormalizedAxis(float value, int axis);
    bool LocalCursor(const PointerEventData& e, Vec2& out) const;
    float NormalizedAxis(int axis) const;

    Bounds viewBounds_, contentBounds_, prevView_, prevContent_;
    Vec2 velocity_;
    bool dragging_ = false;
    Vec2 pointerStart_, contentStart_, prevPosition_;
    std::array<bool, 2> dragAxes_{};  // the axes that were on when the drag last moved
    Vec2 lastCursor_;                  // where the drag last was
    bool havePrev_ = false;
    CloneRefs cloneRefs_;
};

}  // namespace eng
