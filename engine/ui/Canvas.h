// Canvas: the root of a UI tree (or a nested canvas that sorts on its own). A root canvas's rect
// follows the screen: its size is the screen divided by the scale factor of its CanvasScaler.
// In overlay mode canvas world space is screen pixels (y up) and the canvas draws over every
// camera; in camera mode it sits in front of its camera, so UI world positions are camera
// world units and mix with world renderers by sorting layer and order.
#pragma once
#include <string>

#include "engine/Node.h"
#include "engine/ui/SortingLayer.h"

namespace eng {

class Camera;

enum class RenderMode { ScreenSpaceOverlay, ScreenSpaceCamera, WorldSpace };

class Canvas : public Cloneable<Canvas> {
public:
    static constexpr uint8_t kKind = ComponentKind::kCanvas;
    Canvas() { kinds_ |= kKind; }
    RenderMode renderMode = RenderMode::ScreenSpaceOverlay;
    Handle<Camera> worldCamera;  // camera mode; none: behaves as overlay
    float planeDistance = 100;   // camera mode: how far in front of the camera the canvas sits
    std::string sortingLayerName = "Default";
    int sortingOrder = 0;
    bool overrideSorting = false;  // nested canvases only
    bool raycasterEnabled = true;  // takes part in pointer hit tests

    bool isRootCanvas() const;
    // The outermost canvas this one belongs to.
    Canvas* rootCanvas() const;
    // The canvas whose sorting applies to this one (itself when root or overriding).
    const Canvas* SortingCanvas() const;
    int sortingLayerID() const;
    // The place of this canvas's own sortingLayerName in the layer table.
    int SortingLayerValue() const;
    // Layer value used for drawing and hit testing: overlay canvases come after every layer.
    int EffectiveLayer() const;
    int EffectiveOrder() const;
    // Root's scale factor (from its CanvasScaler, 1 without one).
    float scaleFactor() const;
    // The camera that shows this canvas, or null (overlay).
    Camera* RenderCamera() const;
    // World -> screen pixels (origin top-left, y down) for nodes of this canvas.
    Affine WorldToScreenMatrix() const;

    // Places a root canvas over the screen (called every frame by the UI system).
    void UpdateRootTransform();

    std::string TypeName() const override { return "Canvas"; }

    static constexpr int kOverlayLayerOffset = 1000;

protected:
    void Awake() override;
    void OnEnable() override { UpdateRootTransform(); }

private:
    SortingLayerValueCache layer_;
};

// The canvas a UI node is drawn on (nearest ancestor, including itself), or null.
Canvas* CanvasOf(const Node* n);

}  // namespace eng
