// A sprite in the world: its native pixel size divided by pixelsPerUnit, centred on the node.
#pragma once
#include "engine/Math.h"
#include "engine/world/WorldRenderer.h"

namespace eng {

class SpriteRenderer : public Cloneable<SpriteRenderer, WorldRenderer> {
public:
    enum class DrawMode { Simple, Sliced };
    std::string sprite;
    Color color = Color::White();
    bool flipX = false, flipY = false;
    DrawMode drawMode = DrawMode::Simple;
    Vec2 size{1, 1};  // world units, Sliced mode
    float pixelsPerUnit = 100;

    // The sprite's rect in local world units.
    Rect LocalBounds() const;
    void Draw(UiDrawContext&) const override;
    std::string TypeName() const override { return "SpriteRenderer"; }
    void DumpInfo(nlohmann::json&) const override;
};

}  // namespace eng
