// Orthographic camera: shows orthographicSize world units above and below its position, with the
// screen's aspect. Screen points are pixels, origin top-left, y down (as Input gives them); z of
// a screen point is the distance in front of the camera.
#pragma once
#include "engine/Math.h"
#include "engine/Node.h"

namespace eng {

class Camera : public Cloneable<Camera> {
public:
    Camera();
    Camera(const Camera& other);
    ~Camera() override;
    float orthographicSize = 5.f;  // half the view height, world units
    Color backgroundColor{0.1f, 0.1f, 0.12f, 1.f};
    float depth = 0;  // higher draws later when several cameras exist

    // The camera tagged "MainCamera" (else the first active one), or null.
    static Camera* main();

    float aspect() const;
    float pixelWidth() const;
    float pixelHeight() const;
    // Pixels per world unit.
    float PixelsPerUnit() const;

    Vec3 WorldToScreenPoint(Vec3 world) const;
    Vec3 ScreenToWorldPoint(Vec3 screen) const;
    // World -> screen pixels as one affine map (for the renderer).
    Affine WorldToScreenMatrix() const;
    // The part of the world the camera sees.
    Rect WorldViewRect() const;

    std::string TypeName() const override { return "Camera"; }
};

}  // namespace eng
