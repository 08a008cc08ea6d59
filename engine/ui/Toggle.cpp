/*
 * Keeps a toggle's state, its check graphic and its group in step. Clicks and both setters end in
 * Toggle::Set, which may refuse a change on the group's behalf and otherwise has the group switch
 * its other members off. The group does that by writing their state directly, so Set is not
 * entered again for them. Toggles and groups refer to each other through handles, which are tested
 * before use.
 */
#include "engine/ui/Toggle.h"

#include <algorithm>

#include <nlohmann/json.hpp>

namespace eng {

ToggleGroup* Toggle::group() const { return group_.get(); }

void Toggle::SetGroup(ToggleGroup* g) {
    // The old group is left before the new one is joined, so no toggle stays listed in both.
    // Joining while on switches the new group's other toggles off and raises their events.
    if (ToggleGroup* old = group()) old->Unregister(this);
    group_ = HandleOf(g);
    if (g) {
        g->Register(this);
        if (isOn_) g->NotifyToggleOn(this, true);
    }
}

void Toggle::DumpInfo(nlohmann::json& out) const {
    Selectable::DumpInfo(out);
    out["isOn"] = isOn_;
}

std::shared_ptr<Component> Toggle::Clone() const {
    auto t = CopyForClone<Toggle>();
    // The copy starts with no listeners, so its changes do not reach those of the toggle it was
    // copied from.
    t->onValueChanged.Clear();
    t->cloneRefs_.Remap(node(), t->graphic);
    t->cloneRefs_.Remap(node(), t->group_);
    return t;
}

void Toggle::Awake() {
    Selectable::Awake();
    if (ToggleGroup* g = group()) g->Register(this);  // copies join the group they were cloned with
}

std::shared_ptr<Component> ToggleGroup::Clone() const {
    // The member list is left empty on purpose: toggles add themselves in Awake.
    auto g = std::make_shared<ToggleGroup>();
    g->allowSwitchOff = allowSwitchOff;
    return g;
}

void Toggle::OnEnable() {
    Selectable::OnEnable();
    UpdateGraphic();
}

void Toggle::OnDestroy() {
    if (ToggleGroup* g = group()) g->Unregister(this);
}

void Toggle::OnPointerClick(PointerEventData&) {
    if (!isActiveAndEnabled() || !IsInteractable()) return;
    SetIsOn(!isOn_);
}

void Toggle::Set(bool on, bool notify) {
    if (on == isOn_) return;
    ToggleGroup* g = group();
    // The last toggle on in a group that needs one stays on.
    if (!on && g && g->isActiveAndEnabled() && !g->allowSwitchOff) {
        bool otherOn = false;
        for (Toggle* t : g->ActiveToggles())
            if (t != this) otherOn = true;
        if (!otherOn) return;
    }
    // The state is stored before the group or listeners hear of it, so handlers already see the
    // new value. When switching on with notification, the others' false events come before this
    // toggle's true.
    isOn_ = on;
    if (on && g && g->isActiveAndEnabled()) g->NotifyToggleOn(this, notify);
    UpdateGraphic();
    if (notify) onValueChanged.Raise(isOn_);
}

void Toggle::UpdateGraphic() {
    if (Graphic* gr = graphic.get()) gr->SetEnabled(isOn_);
}

void ToggleGroup::Register(Toggle* t) {
    for (auto& h : toggles_)
        if (h.get() == t) return;
    toggles_.push_back(HandleOf(t));
}

void ToggleGroup::Unregister(Toggle* t) {
    // Handles whose toggle is gone are dropped in the same pass.
    toggles_.erase(std::remove_if(toggles_.begin(), toggles_.end(), [t](const Handle<Toggle>& h) { return !h || h.get() == t; }),
                   toggles_.end());
}

void ToggleGroup::NotifyToggleOn(Toggle* on, bool notify) {
    // A copy is walked because a listener may register or unregister toggles, which would
    // invalidate iterators into toggles_.
    auto list = toggles_;
    for (auto& h : list) {
        Toggle* t = h.get();
        if (!t || t == on || !t->isOn()) continue;
        t->isOn_ = false;
        t->UpdateGraphic();
        if (notify) t->onValueChanged.Raise(false);
    }
}

bool ToggleGroup::AnyTogglesOn() const { return !ActiveToggles().empty(); }

// Active here means switched on; whether the toggle's node is active is not checked.
std::vector<Toggle*> ToggleGroup::ActiveToggles() const {
    std::vector<Toggle*> out;
    for (auto& h : toggles_)
        if (Toggle* t = h.get(); t && t->isOn()) out.push_back(t);
    return out;
}

void ToggleGroup::SetAllTogglesOff(bool notify) {
    bool keep = allowSwitchOff;
    // Switching off is allowed for the duration, otherwise Set would refuse the last toggle that
    // is on.
    allowSwitchOff = true;
    for (Toggle* t : ActiveToggles()) notify ? t->SetIsOn(false) : t->SetIsOnWithoutNotify(false);
    allowSwitchOff = keep;
}

}  // namespace eng
