// A scratch-off card: rubbing the covered area stamps masks that uncover what lies beneath, and
// once the finger has passed near every probe point the card counts as scratched. The user
// (the shop's daily free card) listens to the events and disables the card when it is done.
#pragma once
#include <functional>
#include <vector>

#include "engine/Math.h"
#include "engine/Node.h"

namespace eng {
class ScrollRect;
class SpriteRenderer;
}  // namespace eng

class Scratch : public eng::Component {
public:
    using Action = std::function<void(Scratch&)>;
    Action onBeginDrag, onDrag, onEndDrag, onCompleteScratch;

    eng::Handle<eng::Node> maskObj;     // the stamp template; it carries a 2D collider
    eng::Handle<eng::Node> transParent;  // parent of the stamps
    float scale = 1;
    float radiusInstantiate = .3f;
    float radius = .3f;
    std::vector<eng::Handle<eng::Node>> objsBoxCheck;  // probe points; active = still covered
    std::vector<eng::Handle<eng::SpriteRenderer>> lstRenderers;
    // A card on a UI canvas: the rects that make up the area (measured after the sprites).
    std::vector<eng::Handle<eng::Node>> lstAreas;
    std::vector<float> widths, heights;
    bool isStartInitLstRenderers = true;
    eng::Handle<eng::ScrollRect> scrollRect;
    std::vector<eng::Vec2> lstCurrentPos;
    bool _selected = false;

    void Init();
    void OnBeginDrag();
    // One rub step at the pointer (OnDrag) or at a world point.
    void OnDrag();
    void OnDragAt(eng::Vec2 world);
    void OnEndDrag();
    bool CheckBoundLimit(eng::Vec2 point) const;
    bool IsAnyInCircle(eng::Vec2 point) const;
    void NewMaskObj(eng::Vec2 point);
    void CancelScratch() { _selected = false; }

    std::string TypeName() const override { return "Scratch"; }

protected:
    void Start() override;
    void Update() override;

private:
    void Measure();
    // The touch in the card's space: its canvas's when it is on one, else the main camera's world.
    eng::Vec2 ToWorld(eng::Vec2 screen) const;
};
