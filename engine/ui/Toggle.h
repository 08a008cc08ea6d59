// On/off switch: a click flips isOn, shows or hides its check graphic and tells listeners.
// Toggles in one group are exclusive.
#pragma once
#include <vector>

#include "engine/ui/Selectable.h"

namespace eng {

class ToggleGroup;

class Toggle : public Selectable, public IPointerClickHandler {
public:
    Handle<Graphic> graphic;  // the check mark
    // Raised with the new value once the state and graphic are updated; setting the value it
    // already has raises nothing.
    Event<bool> onValueChanged;

    bool isOn() const { return isOn_; }
    void SetIsOn(bool on) { Set(on, true); }
    void SetIsOnWithoutNotify(bool on) { Set(on, false); }
    ToggleGroup* group() const;
    void SetGroup(ToggleGroup* g);

    void OnPointerClick(PointerEventData&) override;
    std::string TypeName() const override { return "Toggle"; }
    void DumpInfo(nlohmann::json&) const override;
    std::shared_ptr<Component> Clone() const override;

protected:
    void Awake() override;
    void OnEnable() override;
    void OnDestroy() override;

private:
    friend class ToggleGroup;
    // Does nothing when the value is unchanged, or when an active group without allowSwitchOff
    // would be left with no toggle on.
    void Set(bool on, bool notify);
    void UpdateGraphic();
    bool isOn_ = false;
    Handle<ToggleGroup> group_;
};

class ToggleGroup : public Component {
public:
    // When false, the last toggle on cannot be switched off by click or setter; a group that
    // starts with none on stays that way until one is set.
    bool allowSwitchOff = false;

    bool AnyTogglesOn() const;
    std::vector<Toggle*> ActiveToggles() const;
    void SetAllTogglesOff(bool notify = true);
    std::string TypeName() const override { return "ToggleGroup"; }
    std::shared_ptr<Component> Clone() const override;

private:
    friend class Toggle;
    void Register(Toggle* t);
    void Unregister(Toggle* t);
    void NotifyToggleOn(Toggle* t, bool notify);
    // Entries can be empty after a toggle is gone, so each handle is tested when read.
    std::vector<Handle<Toggle>> toggles_;
};

}  // namespace eng
