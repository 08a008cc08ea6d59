// Base of the world renderers (sprites, lines, trails, particles): a sorting layer and order
// shared with canvases, and a draw step the frame renderer calls in tree order.
#pragma once
#include <string>

#include "engine/Node.h"

namespace eng {

struct UiDrawContext;

class WorldRenderer : public Component {
public:
    std::string sortingLayerName = "Default";
    int sortingOrder = 0;

    int sortingLayerID() const;
    virtual void Draw(UiDrawContext&) const {}
};

}  // namespace eng
