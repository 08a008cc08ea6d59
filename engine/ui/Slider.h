// Slider: a value between min and max shown by a fill rect and a handle; pressing or dragging
// sets the value from the pointer.
#pragma once
#include "engine/ui/Selectable.h"

namespace eng {

// Adds a value to Selectable's press feedback: a press jumps to the pointer and a drag keeps
// following it, both ending in the private Set. The bounds, direction and rects are plain fields,
// so changing one does not redraw until the value is next set or the slider is enabled.
class Slider : public Selectable, public IInitializePotentialDragHandler, public IDragHandler {
public:
    enum class Direction { LeftToRight, RightToLeft, BottomToTop, TopToBottom };

    Handle<Node> fillRect;
    Handle<Node> handleRect;
    Direction direction = Direction::LeftToRight;
    float minValue = 0, maxValue = 1;
    bool wholeNumbers = false;
    Event<float> onValueChanged;

    float value() const { return value_; }
    float Value() const { return value_; }
    void SetValue(float v) { Set(v, true); }
    void SetValueWithoutNotify(float v) { Set(v, false); }
    float normalizedValue() const;
    void SetNormalizedValue(float t) { SetValue(Lerp(minValue, maxValue, t)); }

    void OnPointerDown(PointerEventData&) override;
    // Small movements count at once, so fine adjustments are not lost to the drag threshold.
    void OnInitializePotentialDrag(PointerEventData& e) override { e.useDragThreshold = false; }
    void OnDrag(PointerEventData&) override;
    std::string TypeName() const override { return "Slider"; }
    void DumpInfo(nlohmann::json&) const override;
    std::shared_ptr<Component> Clone() const override;

protected:
    void OnEnable() override;

private:
    void Set(float v, bool notify);
    float Clamp(float v) const;
    void UpdateVisuals();
    void FromPointer(const PointerEventData& e);
    // Set and OnEnable clamp it; changing minValue or maxValue alone does not.
    float value_ = 0;
};

}  // namespace eng
