// Base of the world renderers (sprites, lines, trails, particles): a sorting layer and order
// shared with canvases, and a draw step the frame renderer calls in tree order.
#pragma once
#include <string>

#include "engine/Node.h"
#include "engine/ui/SortingLayer.h"

namespace eng {

struct UiDrawContext;

class WorldRenderer : public Component {
public:
    static constexpr uint8_t kKind = ComponentKind::kWorldRenderer;
    WorldRenderer() { kinds_ |= kKind; }
    std::string sortingLayerName = "Default";
    int sortingOrder = 0;

    int sortingLayerID() const { return layer_.Of(sortingLayerName); }
    virtual void Draw(UiDrawContext&) const {}

private:
    SortingLayerValueCache layer_;
};

}  // namespace eng
