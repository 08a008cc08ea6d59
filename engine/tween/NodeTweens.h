// Tweens of scene objects and widgets. Node tweens target the node (kill with
// Tweens::KillTweensOf(node)) and die with it. Widget properties (alpha, colour, fill, slider
// value, volume) go through a getter and a setter, so a widget wraps them in one line:
//   Tweens::Fade(TargetOf(img), [img] { return img->color; }, [img](Color c) { img->color = c; }, 0, .2f);
#pragma once
#include <functional>
#include <vector>

#include "engine/Node.h"
#include "engine/tween/Tweens.h"

namespace eng {

TweenTarget TargetOf(Node* node);
TweenTarget TargetOf(Component* component);
template <class T>
TweenTarget TargetOf(const Handle<T>& h) {
    return TargetOf(h.get());
}

namespace Tweens {

// Runs Tweens::Update from the engine's frame, after the late updates. Idempotent.
void Install();

Tween Move(Node* node, Vec3 worldEnd, float duration);
Tween MoveLocal(Node* node, Vec3 localEnd, float duration);
Tween AnchorPos(Node* node, Vec2 end, float duration);
Tween AnchorPosX(Node* node, float x, float duration);
Tween AnchorPosY(Node* node, float y, float duration);
Tween Scale(Node* node, Vec3 end, float duration);
Tween Scale(Node* node, float uniform, float duration);
// Local rotation (degrees about z); RotateWorld turns the world rotation.
Tween Rotate(Node* node, float endDegrees, float duration, RotateMode mode = RotateMode::KeepTurns);
Tween RotateWorld(Node* node, float endDegrees, float duration, RotateMode mode = RotateMode::KeepTurns);
// World position along the Catmull-Rom curve through `worldPoints`, sine-out unless told.
Tween Path(Node* node, std::vector<Vec3> worldPoints, float duration);
Tween Jump(Node* node, Vec3 worldEnd, float power, int jumps, float duration);
Tween JumpAnchor(Node* node, Vec2 end, float power, int jumps, float duration);
Tween PunchScale(Node* node, Vec3 punch, float duration, int vibrato = 10, float elasticity = 1);
Tween PunchPosition(Node* node, Vec3 punch, float duration, int vibrato = 10, float elasticity = 1);
Tween PunchRotation(Node* node, float punch, float duration, int vibrato = 10, float elasticity = 1);
Tween ShakePosition(Node* node, Vec3 strength, float duration, ShakeOptions options = {});
Tween ShakeRotation(Node* node, float strength, float duration, ShakeOptions options = {});
Tween ShakeScale(Node* node, Vec3 strength, float duration, ShakeOptions options = {});

// Alpha of anything with a colour; the colour's other channels are left as they are.
Tween Fade(const TweenTarget& target, std::function<Color()> get, std::function<void(Color)> set, float endAlpha,
           float duration);
Tween ColorTo(const TweenTarget& target, std::function<Color()> get, std::function<void(Color)> set, Color end,
              float duration);
// A plain number of a widget: canvas-group alpha, fill amount, slider value, audio volume.
Tween Float(const TweenTarget& target, std::function<float()> get, std::function<void(float)> set, float end,
            float duration);
inline Tween Alpha(const TweenTarget& t, std::function<float()> get, std::function<void(float)> set, float end,
                   float duration) {
    return Float(t, std::move(get), std::move(set), end, duration);
}
inline Tween FillAmount(const TweenTarget& t, std::function<float()> get, std::function<void(float)> set, float end,
                        float duration) {
    return Float(t, std::move(get), std::move(set), end, duration);
}
inline Tween SliderValue(const TweenTarget& t, std::function<float()> get, std::function<void(float)> set, float end,
                         float duration) {
    return Float(t, std::move(get), std::move(set), end, duration);
}
inline Tween Volume(const TweenTarget& t, std::function<float()> get, std::function<void(float)> set, float end,
                    float duration) {
    return Float(t, std::move(get), std::move(set), end, duration);
}

}  // namespace Tweens
}  // namespace eng
