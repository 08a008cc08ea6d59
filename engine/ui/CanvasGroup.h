// Alpha and input switches for a whole subtree. Nested groups multiply their alpha and AND their
// flags, unless a group ignores its parents.
#pragma once
#include "engine/Node.h"

namespace eng {

class CanvasGroup : public Cloneable<CanvasGroup> {
public:
    static constexpr uint8_t kKind = ComponentKind::kCanvasGroup;
    CanvasGroup() { kinds_ |= kKind; }
    float alpha = 1;
    bool interactable = true;
    bool blocksRaycasts = true;
    bool ignoreParentGroups = false;

    std::string TypeName() const override { return "CanvasGroup"; }
};

// What the groups above a node (and on it) add up to.
struct GroupState {
    float alpha = 1;
    bool interactable = true;
    bool blocksRaycasts = true;
};
GroupState GroupStateOf(const Node* n);

}  // namespace eng
