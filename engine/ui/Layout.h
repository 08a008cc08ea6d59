// Automatic layout: horizontal, vertical and grid groups place (and optionally size) their
// active children; a ContentSizeFitter sizes its node to what its content prefers; a
// LayoutElement overrides what a child reports. Children are anchored to the group's top-left.
#pragma once
#include "engine/Node.h"
#include "engine/ui/UiTypes.h"

namespace eng {

class LayoutElement : public Cloneable<LayoutElement> {
public:
    bool ignoreLayout = false;
    float minWidth = -1, minHeight = -1;  // < 0: not set
    float preferredWidth = -1, preferredHeight = -1;
    float flexibleWidth = -1, flexibleHeight = -1;
    std::string TypeName() const override { return "LayoutElement"; }
};

// The layout passes visit every node every frame: these bits join the UI walk's (Node.h).
namespace ComponentKind {
inline constexpr uint8_t kLayoutGroup = 64, kContentSizeFitter = 128;
}

class LayoutGroup : public Component {
public:
    static constexpr uint8_t kKind = ComponentKind::kLayoutGroup;
    LayoutGroup() { kinds_ |= kKind; }
    Padding padding;
    TextAnchor childAlignment = TextAnchor::UpperLeft;

    // Sizes this group reports to its parent and fitters (axis 0 = x, 1 = y).
    virtual float MinSize(int axis) const = 0;
    virtual float PreferredSize(int axis) const = 0;
    // Places the children.
    virtual void SetLayout() = 0;

    // Active children that take part (LayoutElement.ignoreLayout off).
    std::vector<Node*> LayoutChildren() const;

protected:
    float AlignmentOnAxis(int axis) const;
    float PaddingOf(int axis) const { return axis == 0 ? padding.left + padding.right : padding.top + padding.bottom; }
    float StartOffset(int axis, float requiredSpaceWithoutPadding) const;
};

class HorizontalOrVerticalLayoutGroup : public LayoutGroup {
public:
    float spacing = 0;
    bool childControlWidth = false, childControlHeight = false;
    bool childForceExpandWidth = true, childForceExpandHeight = true;

    float MinSize(int axis) const override;
    float PreferredSize(int axis) const override;
    void SetLayout() override;

protected:
    bool vertical_ = false;

private:
    void ChildSizes(Node* child, int axis, float& min, float& preferred, float& flexible) const;
    float Total(int axis, bool preferred) const;
    float TotalFlexible(int axis) const;
    void AlongAxis(int axis);
};

class HorizontalLayoutGroup : public Cloneable<HorizontalLayoutGroup, HorizontalOrVerticalLayoutGroup> {
public:
    std::string TypeName() const override { return "HorizontalLayoutGroup"; }
};

class VerticalLayoutGroup : public Cloneable<VerticalLayoutGroup, HorizontalOrVerticalLayoutGroup> {
public:
    VerticalLayoutGroup() { vertical_ = true; }
    std::string TypeName() const override { return "VerticalLayoutGroup"; }
};

class GridLayoutGroup : public Cloneable<GridLayoutGroup, LayoutGroup> {
public:
    enum class Corner { UpperLeft, UpperRight, LowerLeft, LowerRight };
    enum class Axis { Horizontal, Vertical };
    enum class Constraint { Flexible, FixedColumnCount, FixedRowCount };

    Vec2 cellSize{100, 100};
    Vec2 spacing;
    Corner startCorner = Corner::UpperLeft;
    Axis startAxis = Axis::Horizontal;
    Constraint constraint = Constraint::Flexible;
    int constraintCount = 2;

    float MinSize(int axis) const override;
    float PreferredSize(int axis) const override;
    void SetLayout() override;
    std::string TypeName() const override { return "GridLayoutGroup"; }
};

class ContentSizeFitter : public Cloneable<ContentSizeFitter> {
public:
    static constexpr uint8_t kKind = ComponentKind::kContentSizeFitter;
    ContentSizeFitter() { kinds_ |= kKind; }
    enum class FitMode { Unconstrained, MinSize, PreferredSize };
    FitMode horizontalFit = FitMode::Unconstrained;
    FitMode verticalFit = FitMode::Unconstrained;
    void Fit();
    std::string TypeName() const override { return "ContentSizeFitter"; }
};

namespace LayoutUtility {
// What a node asks for along an axis: a LayoutElement's setting wins, else the largest of its
// layout group and graphics.
float GetMinSize(const Node* n, int axis);
float GetPreferredSize(const Node* n, int axis);
float GetFlexibleSize(const Node* n, int axis);
// Anchors a child to its parent's top-left and places it `pos` in from that edge.
void SetChildAlongAxis(Node* child, int axis, float pos, float size);
void SetChildAlongAxis(Node* child, int axis, float pos);
}  // namespace LayoutUtility

namespace LayoutRebuilder {
// Fits and lays out the subtree now.
void ForceRebuildLayoutImmediate(Node* root);
// Every active tree (once per frame from the UI system).
void RebuildAll();
}  // namespace LayoutRebuilder

}  // namespace eng
