// The object tree: scene objects (Node) with a rect transform and components, and weak handles
// that read as empty once the thing they point at is destroyed.
//
// Lifecycle of a component, always in this order: Awake (when its node is first active in the
// world), OnEnable, Start (before its first Update, in the frame after it was created), Update,
// its routines, LateUpdate, OnDisable, OnDestroy. Destroy() only marks: the engine removes marked
// objects at the end of the frame, and marked objects get no more calls.
#pragma once
#include <cstdint>
#include <functional>
#include <map>
#include <memory>
#include <string>
#include <string_view>
#include <typeinfo>
#include <vector>

#include <nlohmann/json_fwd.hpp>

#include "engine/Math.h"
#include "engine/Routine.h"

namespace eng {

class Node;
class Component;
class Engine;

// Weak reference to a node or component. Empty once the target has been destroyed.
template <class T>
class Handle {
public:
    Handle() = default;
    Handle(std::nullptr_t) {}
    Handle(const std::shared_ptr<T>& p) : p_(p) {}
    template <class U>
        requires std::is_convertible_v<U*, T*>
    Handle(const Handle<U>& o) : p_(o.weak()) {}
    // From a live raw pointer (nodes and components only).
    Handle(T* raw);

    T* get() const { return p_.lock().get(); }
    T* operator->() const { return get(); }
    T& operator*() const { return *get(); }
    explicit operator bool() const { return !p_.expired(); }
    bool operator==(const Handle& o) const { return !p_.owner_before(o.p_) && !o.p_.owner_before(p_); }
    bool operator==(std::nullptr_t) const { return p_.expired(); }
    void reset() { p_.reset(); }
    const std::weak_ptr<T>& weak() const { return p_; }

private:
    std::weak_ptr<T> p_;
};

// What a component is to the UI walks, which visit every node's components every frame and read
// these bits instead of casting. Set by the constructors of those classes.
namespace ComponentKind {
inline constexpr uint8_t kCanvas = 1, kCanvasGroup = 2, kMask = 4, kRectMask = 8, kGraphic = 16, kWorldRenderer = 32;
}

class Component : public std::enable_shared_from_this<Component> {
public:
    virtual ~Component();
    Component() = default;
    Component(const Component& o) : enable_shared_from_this(o), kinds_(o.kinds_), enabled_(o.enabled_) {}
    Component& operator=(const Component&) = delete;

    Node* node() const { return node_; }
    bool enabled() const { return enabled_; }
    void SetEnabled(bool on);
    // Enabled and its node active in the hierarchy.
    bool isActiveAndEnabled() const;
    bool destroyed() const { return destroyed_; }
    uint8_t kinds() const { return kinds_; }

    // Routines owned by this component.
    RoutineHandle StartRoutine(Routine routine);
    void StopRoutine(RoutineHandle handle);
    void StopAllRoutines();
    int RunningRoutines() const;

    // Named delayed and repeating calls, stepped with the routines (scaled time).
    void Invoke(const std::string& name, float delay, std::function<void()> fn);
    void InvokeRepeating(const std::string& name, float delay, float rate, std::function<void()> fn);
    void CancelInvoke(const std::string& name);
    void CancelInvoke();
    bool IsInvoking(const std::string& name) const;

    // A weak lifetime token of this component (for events, tweens, timers).
    std::weak_ptr<const void> lifetime() const { return weak_from_this(); }

    // Type name shown in tree dumps; override for a readable name.
    virtual std::string TypeName() const;
    // Extra fields for tree dumps (texts of text widgets and the like).
    virtual void DumpInfo(nlohmann::json&) const {}
    // Copy for Node::Clone; components that return nullptr are left out of clones.
    virtual std::shared_ptr<Component> Clone() const { return nullptr; }

protected:
    uint8_t kinds_ = 0;  // ComponentKind bits

    virtual void Awake() {}
    virtual void OnEnable() {}
    virtual void Start() {}
    // Override to be called every frame. (The base versions tell the engine there is nothing to
    // call; an override must not call them.)
    virtual void Update() {
        wantsUpdate_ = false;
        s_idleUpdaters = true;
    }
    virtual void LateUpdate() {
        wantsLate_ = false;
        s_idleLaters = true;
    }
    virtual void OnDisable() {}
    virtual void OnDestroy() {}
    virtual void OnApplicationPause(bool /*paused*/) {}
    virtual void OnApplicationFocus(bool /*focused*/) {}
    virtual void OnApplicationQuit() {}

private:
    friend class Node;
    friend class Engine;
    struct RunningRoutine {
        int id;
        detail::RoutineCo co;
        bool stopped = false;
    };
    struct NamedInvoke {
        std::string name;
        double due;
        float rate;  // < 0: once
        std::function<void()> fn;
        bool cancelled = false;
    };
    // Routines and invokes live apart, so that the fields the frame loop reads stay in one
    // cache line with the component's own state.
    struct Scheduled {
        std::vector<RunningRoutine> routines;
        std::vector<NamedInvoke> invokes;
        int stepping = 0;
    };
    Scheduled& sched();
    bool HasScheduled() const { return sched_ && (!sched_->routines.empty() || !sched_->invokes.empty()); }
    void StepRoutines(bool endOfFrame);
    void CompactRoutines();
    void StepInvokes();
    void KillRoutines();
    // runnable_ caches "started, enabled, alive and active in the hierarchy" for the frame loop.
    void RefreshRunnable();

    static inline bool s_idleUpdaters = false, s_idleLaters = false;  // some base hook ran this frame
    bool runnable_ = false;
    bool wantsUpdate_ = true;  // cleared by the base Update/LateUpdate: nothing to call
    bool wantsLate_ = true;
    bool enabled_ = true;
    bool awoken_ = false;
    bool started_ = false;
    bool enableCalled_ = false;  // OnEnable delivered and not yet matched by OnDisable
    bool destroyed_ = false;
    bool registered_ = false;
    bool inScheduledList_ = false;
    int createdFrame_ = 0;
    Node* node_ = nullptr;
    std::unique_ptr<Scheduled> sched_;
};

// Convenience base that gives a component a copying Clone().
template <class Derived, class Base = Component>
class Cloneable : public Base {
public:
    using Base::Base;
    std::shared_ptr<Component> Clone() const override {
        return std::make_shared<Derived>(static_cast<const Derived&>(*this));
    }
};

class Node : public std::enable_shared_from_this<Node> {
public:
    ~Node();
    Node(const Node&) = delete;
    Node& operator=(const Node&) = delete;

    // A root of the active scene.
    static Node* Create(const std::string& name);
    // A child of `parent` (a root when parent is null).
    static Node* Create(const std::string& name, Node* parent);
    // A node outside the world: no lifecycle calls until it is attached with SetParent/AddRoot.
    static std::shared_ptr<Node> CreateDetached(const std::string& name);

    std::string name;
    std::string tag = "Untagged";

    // Active flags.
    bool activeSelf() const { return activeSelf_; }
    bool activeInHierarchy() const { return activeInHierarchy_; }
    void SetActive(bool active);

    // Hierarchy.
    Node* parent() const { return parent_; }
    // Re-parents (null: becomes a root of the active scene). With worldPositionStays the world
    // position, rotation and scale are kept; otherwise the local values are.
    void SetParent(Node* parent, bool worldPositionStays = true);
    const std::vector<std::shared_ptr<Node>>& children() const { return children_; }
    int childCount() const { return int(children_.size()); }
    Node* GetChild(int index) const;
    int GetSiblingIndex() const;
    void SetSiblingIndex(int index);
    void SetAsFirstSibling() { SetSiblingIndex(0); }
    void SetAsLastSibling() { SetSiblingIndex(1 << 30); }
    bool IsChildOf(const Node* ancestor) const;
    Node* root();
    // "a/b/c" below this node.
    Node* Find(std::string_view path) const;
    // Depth-first search by name below this node (including inactive).
    Node* FindDeep(std::string_view name) const;
    std::string Path() const;

    // Survives scene changes (roots only; a child's root is moved).
    void DontDestroyOnLoad();
    bool persistent() const;
    int sceneIndex() const { return sceneIndex_; }

    // Components.
    template <class T, class... A>
    T* AddComponent(A&&... args) {
        auto c = std::make_shared<T>(std::forward<A>(args)...);
        T* raw = c.get();
        Attach(std::move(c));
        return raw;
    }
    template <class T>
    T* GetComponent() const {
        for (auto& c : components_)
            if (MayBe<T>(*c))
                if (auto* t = dynamic_cast<T*>(c.get()); t && !c->destroyed_) return t;
        return nullptr;
    }
    template <class T>
    std::vector<T*> GetComponents() const {
        std::vector<T*> out;
        for (auto& c : components_)
            if (MayBe<T>(*c))
                if (auto* t = dynamic_cast<T*>(c.get()); t && !c->destroyed_) out.push_back(t);
        return out;
    }
    template <class T>
    T* GetComponentInChildren(bool includeInactive = false) const {
        if (includeInactive || activeInHierarchy_)
            if (auto* t = GetComponent<T>()) return t;
        for (auto& ch : children_)
            if (auto* t = ch->GetComponentInChildren<T>(includeInactive)) return t;
        return nullptr;
    }
    template <class T>
    std::vector<T*> GetComponentsInChildren(bool includeInactive = false) const {
        std::vector<T*> out;
        CollectInChildren<T>(out, includeInactive);
        return out;
    }
    template <class T>
    T* GetComponentInParent() const {
        for (const Node* n = this; n; n = n->parent_)
            if (auto* t = n->GetComponent<T>()) return t;
        return nullptr;
    }
    const std::vector<std::shared_ptr<Component>>& components() const { return components_; }

    // Marks this node (and its subtree) for removal at the end of the frame.
    void Destroy();
    static void Destroy(Component* c);
    // Removes at once (tests and scene teardown only).
    void DestroyImmediate();
    bool destroyed() const { return destroyed_; }

    // A copy of this subtree under `parent` (components that can clone themselves).
    Node* Clone(Node* parent, bool worldPositionStays = false) const;

    Handle<Node> handle() { return Handle<Node>(shared_from_this()); }

    // --- Rect transform (UI layout) and 2D transform ---
    Vec2 anchorMin{.5f, .5f};
    Vec2 anchorMax{.5f, .5f};
    Vec2 pivot{.5f, .5f};
    Vec2 anchoredPosition;
    Vec2 sizeDelta;
    Vec3 localScale{1, 1, 1};
    float localRotation = 0;  // degrees about z
    float localZ = 0;

    // Size of this node's rect: the parent's rect stretched by the anchors, plus sizeDelta.
    Vec2 size() const;
    void SetSize(Vec2 s);  // sets sizeDelta so that size() == s
    // This node's rect in its own local space.
    Rect rect() const;
    // Position of the pivot in the parent's space.
    Vec3 localPosition() const;
    void SetLocalPosition(Vec3 p);
    // World (or canvas) space.
    Affine LocalMatrix() const;
    Affine WorldMatrix() const;
    Vec3 position() const;
    void SetPosition(Vec3 p);
    float rotation() const;  // world degrees
    void SetRotation(float deg);
    Vec2 lossyScale() const;
    // The four corners of the rect in world space (bottom-left first, counter-clockwise).
    void GetWorldCorners(Vec2 out[4]) const;
    // Bounding box of the rect in world space.
    Rect WorldRect() const;
    Vec2 TransformPoint(Vec2 local) const { return WorldMatrix().Apply(local); }
    Vec2 InverseTransformPoint(Vec2 world) const { return WorldMatrix().Inverse().Apply(world); }

    // Dump of this subtree (active nodes only unless includeInactive).
    void Dump(nlohmann::json& out, bool includeInactive) const;

private:
    friend class Component;
    friend class Engine;
    explicit Node(std::string n) : name(std::move(n)) {}
    // False when c cannot be a T: the kind bits rule it out without a cast.
    template <class T>
    static bool MayBe(const Component& c) {
        if constexpr (requires { T::kKind; }) return (c.kinds() & T::kKind) != 0;
        else return true;
    }
    void Attach(std::shared_ptr<Component> c);
    void RefreshActive(bool parentActive);
    void MarkDestroyed();
    void EnterWorld();
    Vec2 AnchorReference() const;
    template <class T>
    void CollectInChildren(std::vector<T*>& out, bool includeInactive) const {
        if (!includeInactive && !activeInHierarchy_) return;
        for (auto* t : GetComponents<T>()) out.push_back(t);
        for (auto& ch : children_) ch->CollectInChildren<T>(out, includeInactive);
    }

    Node* parent_ = nullptr;
    std::vector<std::shared_ptr<Node>> children_;
    std::vector<std::shared_ptr<Component>> components_;
    bool activeSelf_ = true;
    bool activeInHierarchy_ = false;
    bool inWorld_ = false;
    bool destroyed_ = false;
    int sceneIndex_ = 0;  // -1: persistent
};

template <class T>
Handle<T>::Handle(T* raw) {
    if (raw) p_ = std::static_pointer_cast<T>(raw->shared_from_this());
}

// Handle to a component of a derived type.
template <class T>
Handle<T> HandleOf(T* c) {
    if (!c) return {};
    return Handle<T>(std::static_pointer_cast<T>(c->shared_from_this()));
}

}  // namespace eng
