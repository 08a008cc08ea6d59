// Base of everything a canvas draws (images, raw images, texts): colour, hit-test switch and the
// transition tint that buttons fade in and out.
#pragma once
#include "engine/Math.h"
#include "engine/Node.h"

namespace eng {

class DrawList;
struct UiDrawContext;

class Graphic : public Component {
public:
    static constexpr uint8_t kKind = ComponentKind::kGraphic;
    Graphic() { kinds_ |= kKind; }
    Color color = Color::White();
    bool raycastTarget = true;
    // Multiplied into the colour when drawn; selectables fade it for their states.
    Color tint = Color::White();

    // Local rect (the node's rect).
    Rect rect() const { return node()->rect(); }
    // Hit test in local space.
    virtual bool Raycast(Vec2 local) const { return rect().Contains(local); }
    // Size this graphic wants in layouts (0: none).
    virtual float preferredWidth() const { return 0; }
    virtual float preferredHeight() const { return 0; }
    // Appends this graphic's draw commands (the renderer has set transform, sort and clip).
    virtual void Draw(UiDrawContext&) const {}
};

}  // namespace eng
