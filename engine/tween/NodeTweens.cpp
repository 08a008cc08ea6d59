/*
 * Builds tweens for node properties and for values reached through a getter and a setter. The node
 * functions pass through OnNode, which turns a null node into an empty handle and otherwise sets
 * the node as the tween's target. Their accessors hold a raw node pointer, so the lifetime in that
 * target is what ties the tween to the node's existence. Install hooks the tween update into the
 * engine, which is what advances the tweens frame by frame.
 */
#include "engine/tween/NodeTweens.h"

#include "engine/Engine.h"
#include "engine/Time.h"

namespace eng {

// The weak reference lets the tween notice that the node is gone without keeping it alive. The
// flag is true because a lifetime comes with the pointer; WidgetTarget in the header passes false
// with an empty one.
TweenTarget TargetOf(Node* node) {
    if (!node) return {};
    return {node, node->weak_from_this(), true};
}

TweenTarget TargetOf(Component* component) {
    if (!component) return {};
    return {component, component->lifetime(), true};
}

namespace Tweens {
namespace {

// Empty handle for a missing node: nothing to animate.
template <class Build>
Tween OnNode(Node* node, Build build) {
    // build runs only past this check and before OnNode returns. Callers can therefore capture
    // their arguments by reference in the outer lambda, while the getters and setters inside,
    // which outlive the call, copy n.
    if (!node) return {};
    Tween t = build();
    t.SetTarget(TargetOf(node));
    return t;
}

}  // namespace

void Install() {
    static bool installed = false;
    if (installed) return;
    installed = true;
    // Both frame times are handed over, scaled and unscaled. The static flag above keeps a second
    // Install from adding a second system, which would advance the tweens twice per frame.
    Engine::Instance().AddSystem([] { Update(Time::deltaTime, Time::unscaledDeltaTime); });
}

// Each write sets the world position, whatever the parent has done meanwhile; MoveLocal works
// relative to the parent instead.
Tween Move(Node* n, Vec3 end, float duration) {
    return OnNode(n, [&] {
        return To([n] { return n->position(); }, [n](Vec3 v) { n->SetPosition(v); }, end, duration);
    });
}

Tween MoveLocal(Node* n, Vec3 end, float duration) {
    return OnNode(n, [&] {
        return To([n] { return n->localPosition(); }, [n](Vec3 v) { n->SetLocalPosition(v); }, end, duration);
    });
}

Tween AnchorPos(Node* n, Vec2 end, float duration) {
    return OnNode(n, [&] {
        return To([n] { return n->anchoredPosition; }, [n](Vec2 v) { n->anchoredPosition = v; }, end, duration);
    });
}

// Reads and writes x alone, so an AnchorPosY tween or other code can drive y on the same node at
// the same time.
Tween AnchorPosX(Node* n, float x, float duration) {
    return OnNode(n, [&] {
        return To([n] { return n->anchoredPosition.x; }, [n](float v) { n->anchoredPosition.x = v; }, x, duration);
    });
}

Tween AnchorPosY(Node* n, float y, float duration) {
    return OnNode(n, [&] {
        return To([n] { return n->anchoredPosition.y; }, [n](float v) { n->anchoredPosition.y = v; }, y, duration);
    });
}

Tween Scale(Node* n, Vec3 end, float duration) {
    return OnNode(n, [&] {
        return To([n] { return n->localScale; }, [n](Vec3 v) { n->localScale = v; }, end, duration);
    });
}

// The null check is left to the Vec3 overload.
Tween Scale(Node* n, float uniform, float duration) { return Scale(n, Vec3{uniform, uniform, uniform}, duration); }

Tween Rotate(Node* n, float end, float duration, RotateMode mode) {
    return OnNode(n, [&] {
        return Rotate([n] { return n->localRotation; }, [n](float v) { n->localRotation = v; }, end, duration, mode);
    });
}

Tween RotateWorld(Node* n, float end, float duration, RotateMode mode) {
    return OnNode(n, [&] {
        return Rotate([n] { return n->rotation(); }, [n](float v) { n->SetRotation(v); }, end, duration, mode);
    });
}

Tween Path(Node* n, std::vector<Vec3> points, float duration) {
    return OnNode(n, [&] {
        // Moving out of the captured points is fine because OnNode calls the builder at most once.
        return Path([n] { return n->position(); }, [n](Vec3 v) { n->SetPosition(v); }, std::move(points), duration);
    });
}

Tween Jump(Node* n, Vec3 end, float power, int jumps, float duration) {
    return OnNode(n, [&] {
        return Jump([n] { return n->position(); }, [n](Vec3 v) { n->SetPosition(v); }, end, power, jumps, duration);
    });
}

Tween JumpAnchor(Node* n, Vec2 end, float power, int jumps, float duration) {
    return OnNode(n, [&] {
        // Spelling out the std::function types fixes Vec2 as the value type instead of leaving it
        // to be worked out from bare lambdas.
        return Jump(std::function<Vec2()>([n] { return n->anchoredPosition; }),
                    std::function<void(Vec2)>([n](Vec2 v) { n->anchoredPosition = v; }), end, power, jumps, duration);
    });
}

// punch is an offset from the current scale, not an end scale: .2 on a scale of 1 swings out to
// 1.2 first.
Tween PunchScale(Node* n, Vec3 punch, float duration, int vibrato, float elasticity) {
    return OnNode(n, [&] {
        return Punch([n] { return n->localScale; }, [n](Vec3 v) { n->localScale = v; }, punch, duration, vibrato,
                     elasticity);
    });
}

Tween PunchPosition(Node* n, Vec3 punch, float duration, int vibrato, float elasticity) {
    return OnNode(n, [&] {
        return Punch([n] { return n->localPosition(); }, [n](Vec3 v) { n->SetLocalPosition(v); }, punch, duration,
                     vibrato, elasticity);
    });
}

Tween PunchRotation(Node* n, float punch, float duration, int vibrato, float elasticity) {
    return OnNode(n, [&] {
        return Punch([n] { return n->localRotation; }, [n](float v) { n->localRotation = v; }, punch, duration,
                     vibrato, elasticity);
    });
}

// Shakes the local position, so a node whose parent is moving is still carried along while it
// shakes.
Tween ShakePosition(Node* n, Vec3 strength, float duration, ShakeOptions options) {
    return OnNode(n, [&] {
        return Shake([n] { return n->localPosition(); }, [n](Vec3 v) { n->SetLocalPosition(v); }, strength, duration,
                     options);
    });
}

Tween ShakeRotation(Node* n, float strength, float duration, ShakeOptions options) {
    return OnNode(n, [&] {
        return Shake([n] { return n->localRotation; }, [n](float v) { n->localRotation = v; }, strength, duration,
                     options);
    });
}

Tween ShakeScale(Node* n, Vec3 strength, float duration, ShakeOptions options) {
    return OnNode(n, [&] {
        return Shake([n] { return n->localScale; }, [n](Vec3 v) { n->localScale = v; }, strength, duration,
                     options);
    });
}

Tween Fade(const TweenTarget& target, std::function<Color()> get, std::function<void(Color)> set, float endAlpha,
           float duration) {
    if (!get || !set) return {};
    // The setter reads the colour again at each write and replaces just the alpha, so a change
    // made to red, green or blue during the fade survives. get is copied into both lambdas because
    // both need it.
    Tween t = To([get] { return get().a; }, [get, set](float a) { set(get().WithAlpha(a)); }, endAlpha, duration);
    t.SetTarget(target);
    return t;
}

// Unlike Fade, this hands the setter a whole colour, so alpha is written too.
Tween ColorTo(const TweenTarget& target, std::function<Color()> get, std::function<void(Color)> set, Color end,
              float duration) {
    Tween t = To(std::move(get), std::move(set), end, duration);
    t.SetTarget(target);
    return t;
}

// Also serves the header's Alpha, FillAmount, SliderValue and Volume helpers, which differ in the
// property they reach.
Tween Float(const TweenTarget& target, std::function<float()> get, std::function<void(float)> set, float end,
            float duration) {
    Tween t = To(std::move(get), std::move(set), end, duration);
    t.SetTarget(target);
    return t;
}

}  // namespace Tweens
}  // namespace eng
