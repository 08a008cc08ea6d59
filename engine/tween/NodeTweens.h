// Tweens of scene objects and widgets. Node tweens target the node (kill with
// Tweens::KillTweensOf(node)) and die with it; widget tweens target the widget and die with it.
// Widgets with the usual property names need nothing more (Tweens::Fade(image, 0, .2f)); any
// other property goes through a getter and a setter:
//   Tweens::Fade(TargetOf(img), [img] { return img->tint(); }, [img](Color c) { img->SetTint(c); }, 0, .2f);
#pragma once
#include <concepts>
#include <functional>
#include <type_traits>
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

// The same for widgets that expose the property by its usual name: a `color` field (images,
// texts), an `alpha` field (canvas groups), `fillAmount`, a slider's `value` or Value()/SetValue(),
// a source's `volume` or Volume()/SetVolume().
namespace detail {
template <class G>
TweenTarget WidgetTarget(G* g) {
    if constexpr (std::is_base_of_v<Component, G>)
        return TargetOf(static_cast<Component*>(g));
    else
        return {g, {}, false};
}
template <class G>
concept HasColor = requires(G g) { { g.color } -> std::convertible_to<Color>; };
template <class G>
concept HasAlpha = requires(G g) { { g.alpha } -> std::convertible_to<float>; };
}  // namespace detail

template <class G>
    requires detail::HasColor<G> || detail::HasAlpha<G>
Tween Fade(G* g, float endAlpha, float duration) {
    if (!g) return {};
    if constexpr (detail::HasColor<G>)
        return Fade(detail::WidgetTarget(g), [g] { return Color(g->color); }, [g](Color c) { g->color = c; }, endAlpha,
                    duration);
    else
        return Float(detail::WidgetTarget(g), [g] { return float(g->alpha); }, [g](float a) { g->alpha = a; }, endAlpha,
                     duration);
}

template <detail::HasColor G>
Tween ColorTo(G* g, Color end, float duration) {
    if (!g) return {};
    return ColorTo(detail::WidgetTarget(g), [g] { return Color(g->color); }, [g](Color c) { g->color = c; }, end,
                   duration);
}

template <class G>
    requires requires(G g) { g.fillAmount = 1.f; }
Tween FillAmount(G* g, float end, float duration) {
    if (!g) return {};
    return Float(detail::WidgetTarget(g), [g] { return float(g->fillAmount); }, [g](float v) { g->fillAmount = v; }, end,
                 duration);
}

template <class G>
    requires requires(G g) { g.value = 1.f; } || requires(G g) { g.SetValue(g.Value()); }
Tween SliderValue(G* g, float end, float duration) {
    if (!g) return {};
    if constexpr (requires(G x) { x.value = 1.f; })
        return Float(detail::WidgetTarget(g), [g] { return float(g->value); }, [g](float v) { g->value = v; }, end,
                     duration);
    else
        return Float(detail::WidgetTarget(g), [g] { return float(g->Value()); }, [g](float v) { g->SetValue(v); }, end,
                     duration);
}

template <class G>
    requires requires(G g) { g.volume = 1.f; } || requires(G g) { g.SetVolume(g.Volume()); }
Tween Volume(G* g, float end, float duration) {
    if (!g) return {};
    if constexpr (requires(G x) { x.volume = 1.f; })
        return Float(detail::WidgetTarget(g), [g] { return float(g->volume); }, [g](float v) { g->volume = v; }, end,
                     duration);
    else
        return Float(detail::WidgetTarget(g), [g] { return float(g->Volume()); }, [g](float v) { g->SetVolume(v); },
                     end, duration);
}

}  // namespace Tweens
}  // namespace eng
