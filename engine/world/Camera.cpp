#include "engine/world/Camera.h"

#include <vector>

#include "engine/Engine.h"
#include "engine/input/Screen.h"

namespace eng {

namespace {
// Every camera that exists: main() is asked several times a frame, and a scene has one camera
// or two, so it need not walk the tree.
std::vector<Camera*>& Cameras() {
    static auto* all = new std::vector<Camera*>();  // never destroyed: cameras may outlive static teardown
    return *all;
}
}  // namespace

Camera::Camera() { Cameras().push_back(this); }
Camera::Camera(const Camera& other) : Cloneable<Camera>(other) { Cameras().push_back(this); }
Camera::~Camera() { std::erase(Cameras(), this); }

Camera* Camera::main() {
    // One camera on: it is the answer. Several: the first in tree order, tagged ones first.
    Camera* only = nullptr;
    int on = 0;
    for (Camera* c : Cameras())
        if (c->isActiveAndEnabled()) {
            only = c;
            ++on;
        }
    if (on <= 1) return only;
    Camera* first = nullptr;
    for (auto& r : Engine::Instance().roots()) {
        for (Camera* c : r->GetComponentsInChildren<Camera>()) {
            if (!c->isActiveAndEnabled()) continue;
            if (c->node()->tag == "MainCamera") return c;
            if (!first) first = c;
        }
    }
    return first;
}

float Camera::pixelWidth() const { return float(Screen::width); }
float Camera::pixelHeight() const { return float(Screen::height); }
float Camera::aspect() const { return pixelWidth() / pixelHeight(); }

float Camera::PixelsPerUnit() const {
    float size = orthographicSize > 1e-6f ? orthographicSize : 1e-6f;
    return pixelHeight() / (2.f * size);
}

Affine Camera::WorldToScreenMatrix() const {
    // view = inverse of the camera's position and rotation (its scale does not zoom)
    Vec3 p = node()->position();
    Affine view = Affine::TRS(p.xy(), node()->rotation(), {1, 1}).Inverse();
    float k = PixelsPerUnit();
    Affine toScreen{k, 0, 0, -k, pixelWidth() * .5f, pixelHeight() * .5f};
    return toScreen * view;
}

Vec3 Camera::WorldToScreenPoint(Vec3 world) const {
    Vec2 s = WorldToScreenMatrix().Apply(world.xy());
    return {s.x, s.y, world.z - node()->position().z};
}

Vec3 Camera::ScreenToWorldPoint(Vec3 screen) const {
    Vec2 w = WorldToScreenMatrix().Inverse().Apply(screen.xy());
    return {w.x, w.y, node()->position().z + screen.z};
}

Rect Camera::WorldViewRect() const {
    Vec2 c = node()->position().xy();
    float h = orthographicSize * 2, w = h * aspect();
    return {c.x - w * .5f, c.y - h * .5f, w, h};
}

}  // namespace eng
