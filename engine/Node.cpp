/*
 * Drives component callbacks and scheduling, maintains the node tree, and derives world transforms
 * and JSON dumps from it. A change of parent or active flag goes down the tree through
 * RefreshActive, which wakes, enables or disables components and updates the cached runnable_
 * flag. Routines and named calls sit in a lazily created Scheduled block; stopping or cancelling
 * one only flags it, and entries are erased when nothing is iterating over them. Parents and the
 * engine's root list own nodes through shared_ptr, while parent_ and node_ are plain back
 * pointers. World position, rotation and scale aren't stored but computed by walking up the
 * parents on each call.
 */
#include "engine/Node.h"

#include <cxxabi.h>

#include <algorithm>
#include <cstdlib>
#include <nlohmann/json.hpp>

#include "engine/Engine.h"
#include "engine/Log.h"
#include "engine/Time.h"

namespace eng {

// ---------------------------------------------------------------- Component

Component::~Component() {
    // Routines that never finished still hold coroutine frames here, so each one is destroyed
    // explicitly.
    if (sched_)
        for (auto& r : sched_->routines) detail::DestroyRoutine(r.co);
}

// Every access may also put the component on the engine's scheduled list. A call made before
// registration still creates the storage, and a later call does the listing once registered_ is
// set. inScheduledList_ prevents a second entry.
Component::Scheduled& Component::sched() {
    if (!sched_) sched_ = std::make_unique<Scheduled>();
    if (!inScheduledList_ && registered_ && !destroyed_) {
        inScheduledList_ = true;
        Engine::Instance().RegisterScheduled(this);
    }
    return *sched_;
}

// Only recomputes the cache and calls no hooks. It has to run again after a change to any of these
// inputs, or the cached value goes stale.
void Component::RefreshRunnable() {
    runnable_ = started_ && enabled_ && !destroyed_ && node_ && node_->activeInHierarchy_ && !node_->destroyed_;
}

void Component::SetEnabled(bool on) {
    if (enabled_ == on) return;
    enabled_ = on;
    RefreshRunnable();
    // On an inactive node only the flag changes; RefreshActive reads enabled_ and delivers
    // OnEnable when the node becomes active.
    if (!node_ || !node_->activeInHierarchy_ || !awoken_ || destroyed_) return;
    if (on && !enableCalled_) {
        // Set before the hook runs, so a nested SetEnabled or RefreshActive sees OnEnable as
        // already delivered and the pairing with OnDisable holds. Disabling leaves routines
        // running, unlike deactivating the node, which kills them.
        enableCalled_ = true;
        OnEnable();
    } else if (!on && enableCalled_) {
        enableCalled_ = false;
        OnDisable();
    }
}

bool Component::isActiveAndEnabled() const {
    return enabled_ && node_ && node_->activeInHierarchy_ && !destroyed_;
}

namespace {
// Shared by all components and incremented before use, so the first id is 1 and StopRoutine can't
// match another component's routine by accident.
int g_nextRoutineId = 0;
}

RoutineHandle Component::StartRoutine(Routine routine) {
    // Release hands over the coroutine, so from here each path must either store it in the list or
    // destroy it.
    auto co = routine.Release();
    if (!co) return {};
    if (!node_ || !node_->activeInHierarchy_ || destroyed_) {
        Log::Warning("[Routine] cannot start a routine on an inactive or destroyed object: " +
                     (node_ ? node_->name : std::string("?")));
        detail::DestroyRoutine(co);
        return {};
    }
    int id = ++g_nextRoutineId;
    // Listed before its body runs, so the body can already be found by StopRoutine or
    // KillRoutines.
    sched().routines.push_back({id, co, false});
    // While stepping is above zero, stop calls only flag entries. Without it, a body that stops
    // itself would have its own frame destroyed while still executing.
    ++sched().stepping;
    bool done = detail::StartRoutineBody(co);
    --sched().stepping;
    // The body may have stopped it, or deactivated the owner.
    if (done)
        for (auto& r : sched().routines)
            if (r.id == id) r.stopped = true;
    // When this start came from inside another routine, stepping is still above zero and the outer
    // StepRoutines does the compaction.
    if (!sched().stepping) CompactRoutines();
    return {id};
}

void Component::StopRoutine(RoutineHandle handle) {
    for (auto& r : sched().routines)
        if (r.id == handle.id) r.stopped = true;
    if (!sched().stepping) CompactRoutines();
}

void Component::StopAllRoutines() { KillRoutines(); }

// Stopped routines that still wait for compaction aren't counted.
int Component::RunningRoutines() const {
    int n = 0;
    if (sched_)
        for (auto& r : sched_->routines) n += !r.stopped;
    return n;
}

void Component::KillRoutines() {
    if (!sched_) return;
    for (auto& r : sched().routines) r.stopped = true;
    if (!sched().stepping) CompactRoutines();
}

// Steps every running routine once. Frames of finished or stopped routines are destroyed only
// once no routine of this component is running, so a routine can stop itself or its owner.
void Component::StepRoutines(bool endOfFrame) {
    // A nested call would resume a routine that is already executing, so it does nothing.
    if (sched().stepping) return;
    ++sched().stepping;
    // Index loop: a routine may start others while it runs.
    for (size_t i = 0; i < sched().routines.size(); ++i) {
        if (sched().routines[i].stopped) continue;
        // A routine may have deactivated or destroyed its owner during this pass, so this is
        // checked again before each step.
        if (!node_ || destroyed_ || !node_->activeInHierarchy_) break;
        // The handle is copied and the entry is looked up again by index afterwards, because a
        // routine that starts another can reallocate the vector.
        auto co = sched().routines[i].co;
        if (detail::StepRoutine(co, endOfFrame)) sched().routines[i].stopped = true;
    }
    --sched().stepping;
    CompactRoutines();
}

void Component::CompactRoutines() {
    {
        // The predicate destroys the frame as it selects the entry, so this must run only when
        // stepping is zero.
        auto it = std::remove_if(sched().routines.begin(), sched().routines.end(), [](const RunningRoutine& r) {
            if (!r.stopped) return false;
            detail::DestroyRoutine(r.co);
            return true;
        });
        sched().routines.erase(it, sched().routines.end());
    }
}

void Component::Invoke(const std::string& name, float delay, std::function<void()> fn) {
    sched().invokes.push_back({name, Time::time + delay, -1.f, std::move(fn)});
}

void Component::InvokeRepeating(const std::string& name, float delay, float rate, std::function<void()> fn) {
    // The rate is kept at 0.001 or more, because StepInvokes takes a negative rate to mean a
    // single call.
    sched().invokes.push_back({name, Time::time + delay, std::max(rate, 0.001f), std::move(fn)});
}

void Component::CancelInvoke(const std::string& name) {
    if (!sched_) return;
    // Only flagged, since a call may cancel itself or others while StepInvokes is walking the
    // list. IsInvoking reports false from this moment.
    for (auto& i : sched().invokes)
        if (i.name == name) i.cancelled = true;
}

void Component::CancelInvoke() {
    if (!sched_) return;
    for (auto& i : sched().invokes) i.cancelled = true;
}

bool Component::IsInvoking(const std::string& name) const {
    if (!sched_) return false;
    for (auto& i : sched_->invokes)
        if (i.name == name && !i.cancelled) return true;
    return false;
}

void Component::StepInvokes() {
    // The size is read again on each turn, so a call added by fn with zero delay runs in this same
    // pass.
    for (size_t i = 0; i < sched().invokes.size(); ++i) {
        if (sched().invokes[i].cancelled || Time::time < sched().invokes[i].due) continue;
        std::function<void()> fn = sched().invokes[i].fn;  // the call may add invokes
        // Done before fn runs, so fn can schedule the same name again without the new entry being
        // cancelled too.
        if (sched().invokes[i].rate < 0)
            sched().invokes[i].cancelled = true;
        else
            sched().invokes[i].due += sched().invokes[i].rate;
        if (fn) fn();
        if (destroyed_) break;
    }
    std::erase_if(sched().invokes, [](const NamedInvoke& i) { return i.cancelled; });
}

std::string Component::TypeName() const {
    int status = 0;
    const char* mangled = typeid(*this).name();
    char* d = abi::__cxa_demangle(mangled, nullptr, nullptr, &status);
    // Falls back to the raw type name when demangling fails. Only a leading namespace is cut, so
    // "eng::Foo" becomes "Foo".
    std::string name = status == 0 && d ? d : mangled;
    std::free(d);
    if (name.rfind("eng::", 0) == 0) name = name.substr(5);
    return name;
}

// ---------------------------------------------------------------- Node

Node::~Node() = default;

Node* Node::Create(const std::string& name) { return Create(name, nullptr); }

Node* Node::Create(const std::string& name, Node* parent) {
    auto n = std::shared_ptr<Node>(new Node(name));
    Node* raw = n.get();
    if (parent) {
        n->parent_ = parent;
        parent->children_.push_back(n);
        // Under a detached parent the new node stays outside the world, and its callbacks wait
        // until that subtree enters.
        if (parent->inWorld_) raw->EnterWorld();
    } else {
        Engine::Instance().AddRoot(std::move(n));
    }
    return raw;
}

std::shared_ptr<Node> Node::CreateDetached(const std::string& name) {
    return std::shared_ptr<Node>(new Node(name));
}

void Node::EnterWorld() {
    // Mark the subtree first so that lifecycle calls see a consistent world.
    std::vector<Node*> stack{this};
    while (!stack.empty()) {
        Node* n = stack.back();
        stack.pop_back();
        n->inWorld_ = true;
        for (auto& c : n->children_) stack.push_back(c.get());
    }
    // A root counts as having an active parent.
    RefreshActive(parent_ ? parent_->activeInHierarchy_ : true);
}

void Node::SetActive(bool active) {
    if (activeSelf_ == active) return;
    activeSelf_ = active;
    RefreshActive(parent_ ? parent_->activeInHierarchy_ : true);
}

void Node::RefreshActive(bool parentActive) {
    bool now = inWorld_ && !destroyed_ && activeSelf_ && parentActive;
    // With no change here nothing below can change either, so the walk stops. Under an inactive
    // parent, SetActive therefore only stores activeSelf_.
    if (now == activeInHierarchy_) return;
    activeInHierarchy_ = now;
    if (now) {
        // Awake or OnEnable may deactivate this node again, so the flag is tested before each
        // component and again before OnEnable.
        for (size_t i = 0; i < components_.size() && activeInHierarchy_; ++i) {
            auto c = components_[i];  // keep alive across the calls
            if (c->destroyed_) continue;
            if (!c->awoken_) {
                // Set before the call so that a nested activation can't run Awake twice.
                c->awoken_ = true;
                Engine::Instance().Register(c.get());
                c->Awake();
            }
            if (activeInHierarchy_ && c->enabled_ && !c->enableCalled_ && !c->destroyed_) {
                c->enableCalled_ = true;
                c->OnEnable();
            }
        }
    } else {
        for (size_t i = 0; i < components_.size(); ++i) {
            auto c = components_[i];
            if (c->enableCalled_) {
                c->enableCalled_ = false;
                c->OnDisable();
            }
            c->KillRoutines();
        }
    }
    for (auto& c : components_) c->RefreshRunnable();
    auto kids = children_;  // callbacks may re-parent
    // The current flag is passed on, not the value computed at the top, because a callback may
    // have changed it. Children that were moved away have been refreshed by their new parent.
    for (auto& ch : kids)
        if (ch->parent_ == this) ch->RefreshActive(activeInHierarchy_);
}

void Node::Attach(std::shared_ptr<Component> c) {
    c->node_ = this;
    c->createdFrame_ = int(Time::frameCount);
    // Added before Awake, so Awake can already find its own component through GetComponent.
    components_.push_back(c);
    if (activeInHierarchy_) {
        c->awoken_ = true;
        Engine::Instance().Register(c.get());
        c->Awake();
        if (activeInHierarchy_ && c->enabled_ && !c->destroyed_ && !c->enableCalled_) {
            c->enableCalled_ = true;
            c->OnEnable();
        }
    }
}

void Node::SetParent(Node* parent, bool worldPositionStays) {
    // A null parent on a detached node gets past this check, which is how such a node becomes a
    // root.
    if (parent == parent_ && (parent || inWorld_)) return;
    if (parent && (parent == this || parent->IsChildOf(this))) {
        Log::Error("[Node] cannot parent " + name + " under its own child");
        return;
    }
    // World values must be read before the parent changes, as they are derived from the parent
    // chain.
    Vec3 wpos = position();
    float wrot = rotation();
    Vec2 wscale = lossyScale();

    // The list being erased from may hold the only owning reference; this one keeps the node alive
    // until the new list has it.
    std::shared_ptr<Node> self = shared_from_this();
    if (parent_) {
        std::erase(parent_->children_, self);
    } else if (inWorld_) {
        auto& roots = const_cast<std::vector<std::shared_ptr<Node>>&>(Engine::Instance().roots());
        std::erase(roots, self);
    }
    bool wasInWorld = inWorld_;
    parent_ = parent;
    if (parent) {
        parent->children_.push_back(self);
    } else {
        auto& roots = const_cast<std::vector<std::shared_ptr<Node>>&>(Engine::Instance().roots());
        roots.push_back(self);
        if (!wasInWorld) sceneIndex_ = SceneManager::GetActiveSceneIndex();
    }
    if (worldPositionStays) {
        SetPosition(wpos);
        SetRotation(wrot);
        Vec2 ps = parent ? parent->lossyScale() : Vec2{1, 1};
        // Divides out the new parent's scale: a world scale of 6 under a parent scaled by 2 gives
        // a local 3. A zero parent scale can't be divided out, so the world value is stored as it
        // is.
        localScale.x = ps.x != 0 ? wscale.x / ps.x : wscale.x;
        localScale.y = ps.y != 0 ? wscale.y / ps.y : wscale.y;
    }
    bool worldNow = parent ? parent->inWorld_ : true;
    if (worldNow && !wasInWorld)
        EnterWorld();
    else
        RefreshActive(parent ? parent->activeInHierarchy_ : true);
}

Node* Node::GetChild(int index) const {
    if (index < 0 || index >= int(children_.size())) return nullptr;
    return children_[index].get();
}

int Node::GetSiblingIndex() const {
    const auto& list = parent_ ? parent_->children_ : Engine::Instance().roots();
    for (size_t i = 0; i < list.size(); ++i)
        if (list[i].get() == this) return int(i);
    // A node missing from its list also gives 0, the same as a first sibling.
    return 0;
}

void Node::SetSiblingIndex(int index) {
    auto& list = parent_ ? parent_->children_
                         : const_cast<std::vector<std::shared_ptr<Node>>&>(Engine::Instance().roots());
    auto self = shared_from_this();
    auto it = std::find(list.begin(), list.end(), self);
    if (it == list.end()) return;
    list.erase(it);
    // Clamped after the removal, so index is the final position: moving A to 1 in A, B, C gives B,
    // A, C. The huge index of SetAsLastSibling ends up at the end.
    index = std::clamp(index, 0, int(list.size()));
    list.insert(list.begin() + index, self);
}

// The walk starts at this node, so a node counts as a child of itself; SetParent also tests that
// case separately.
bool Node::IsChildOf(const Node* ancestor) const {
    for (const Node* n = this; n; n = n->parent_)
        if (n == ancestor) return true;
    return false;
}

Node* Node::root() {
    Node* n = this;
    while (n->parent_) n = n->parent_;
    return n;
}

// An empty path returns this node. At each level the first live child with the name is taken
// without backtracking, so "a/b" fails if the first "a" has no "b", even when a second "a" does.
Node* Node::Find(std::string_view path) const {
    const Node* cur = this;
    while (!path.empty() && cur) {
        size_t slash = path.find('/');
        std::string_view part = path.substr(0, slash);
        const Node* next = nullptr;
        for (auto& c : cur->children_)
            if (c->name == part && !c->destroyed_) {
                next = c.get();
                break;
            }
        cur = next;
        path = slash == std::string_view::npos ? std::string_view{} : path.substr(slash + 1);
    }
    return const_cast<Node*>(cur);
}

Node* Node::FindDeep(std::string_view n) const {
    for (auto& c : children_) {
        if (c->name == n && !c->destroyed_) return c.get();
        if (auto* f = c->FindDeep(n)) return f;
    }
    return nullptr;
}

std::string Node::Path() const {
    std::string p = name;
    for (const Node* n = parent_; n; n = n->parent_) p = n->name + "/" + p;
    return p;
}

// The mark goes on the root, the only place persistent() looks, so the whole tree around this node
// persists.
void Node::DontDestroyOnLoad() { root()->sceneIndex_ = -1; }

bool Node::persistent() const {
    const Node* n = this;
    while (n->parent_) n = n->parent_;
    return n->sceneIndex_ == -1;
}

void Node::Destroy() {
    if (destroyed_) return;
    MarkDestroyed();
    Engine::Instance().ScheduleDestroy(this);
}

// Flags the whole subtree at once, so the frame loop's cached flag is cleared everywhere before
// the engine removes anything. The components' own destroyed_ flags stay unchanged.
void Node::MarkDestroyed() {
    destroyed_ = true;
    for (auto& c : components_) c->runnable_ = false;
    for (auto& c : children_) c->MarkDestroyed();
}

void Node::Destroy(Component* c) {
    if (!c || c->destroyed_) return;
    c->destroyed_ = true;
    c->runnable_ = false;
    Engine::Instance().ScheduleDestroy(c);
}

void Node::DestroyImmediate() {
    Destroy();
    Engine::Instance().SweepNow();
}

// Builds the whole copy detached, so no Awake or OnEnable runs until the final SetParent brings
// the complete subtree into the world.
Node* Node::Clone(Node* parent, bool worldPositionStays) const {
    std::function<std::shared_ptr<Node>(const Node&)> copy = [&](const Node& src) {
        auto n = CreateDetached(src.name);
        n->tag = src.tag;
        n->activeSelf_ = src.activeSelf_;
        n->anchorMin = src.anchorMin;
        n->anchorMax = src.anchorMax;
        n->pivot = src.pivot;
        n->anchoredPosition = src.anchoredPosition;
        n->sizeDelta = src.sizeDelta;
        n->localScale = src.localScale;
        n->localRotation = src.localRotation;
        n->localZ = src.localZ;
        for (auto& c : src.components_) {
            if (c->destroyed_) continue;
            if (auto cc = c->Clone()) {
                cc->node_ = nullptr;
                // A component's Clone may carry over state from its source; clearing these flags
                // gives the copy its own lifecycle.
                cc->awoken_ = cc->started_ = cc->enableCalled_ = cc->registered_ = false;
                n->Attach(std::move(cc));
            }
        }
        for (auto& ch : src.children_) {
            if (ch->destroyed_) continue;
            auto k = copy(*ch);
            k->parent_ = n.get();
            n->children_.push_back(k);
        }
        return n;
    };
    auto n = copy(*this);
    Node* raw = n.get();
    // Only the position is kept in world terms; rotation and scale stay the copied local values.
    if (worldPositionStays) {
        Vec3 p = position();
        n->parent_ = nullptr;
        raw->SetParent(parent, false);
        raw->SetPosition(p);
    } else {
        raw->SetParent(parent, false);
    }
    return raw;
}

// ---------------------------------------------------------------- transform

Vec2 Node::size() const {
    if (!parent_) return sizeDelta;
    Vec2 ps = parent_->size();
    return {ps.x * (anchorMax.x - anchorMin.x) + sizeDelta.x, ps.y * (anchorMax.y - anchorMin.y) + sizeDelta.y};
}

void Node::SetSize(Vec2 s) {
    Vec2 ps = parent_ ? parent_->size() : Vec2{};
    sizeDelta = {s.x - ps.x * (anchorMax.x - anchorMin.x), s.y - ps.y * (anchorMax.y - anchorMin.y)};
}

Rect Node::rect() const {
    Vec2 s = size();
    // The pivot is the local origin: width 100 with pivot 0.25 spans -25 to 75.
    return {-pivot.x * s.x, -pivot.y * s.y, s.x, s.y};
}

// The point in the parent's space that anchoredPosition is measured from. For a parent 800 wide
// with pivot 0.5, anchors 0 to 1 and own pivot 0.25, x is -400 + 800 * 0.25 = -200.
Vec2 Node::AnchorReference() const {
    if (!parent_) return {};
    Rect pr = parent_->rect();
    float ax = anchorMin.x + (anchorMax.x - anchorMin.x) * pivot.x;
    float ay = anchorMin.y + (anchorMax.y - anchorMin.y) * pivot.y;
    return {pr.x + pr.w * ax, pr.y + pr.h * ay};
}

Vec3 Node::localPosition() const {
    Vec2 p = AnchorReference() + anchoredPosition;
    return {p.x, p.y, localZ};
}

void Node::SetLocalPosition(Vec3 p) {
    anchoredPosition = p.xy() - AnchorReference();
    localZ = p.z;
}

Affine Node::LocalMatrix() const {
    return Affine::TRS(localPosition().xy(), localRotation, {localScale.x, localScale.y});
}

Affine Node::WorldMatrix() const {
    Affine m = LocalMatrix();
    // Each ancestor multiplies from the left, so a point passes through the local matrix first and
    // the root's last.
    for (const Node* n = parent_; n; n = n->parent_) m = n->LocalMatrix() * m;
    return m;
}

Vec3 Node::position() const {
    Vec2 p = parent_ ? parent_->WorldMatrix().Apply(localPosition().xy()) : localPosition().xy();
    // Depth isn't accumulated: z is this node's own localZ, whatever the parents have.
    return {p.x, p.y, localZ};
}

void Node::SetPosition(Vec3 p) {
    Vec2 local = parent_ ? parent_->WorldMatrix().Inverse().Apply(p.xy()) : p.xy();
    SetLocalPosition({local.x, local.y, p.z});
}

float Node::rotation() const {
    float r = localRotation;
    for (const Node* n = parent_; n; n = n->parent_) r += n->localRotation;
    return r;
}

void Node::SetRotation(float deg) { localRotation = deg - (parent_ ? parent_->rotation() : 0.f); }

// Multiplies the scales axis by axis and ignores rotation, so under a rotated parent with uneven
// scale it is only an approximation.
Vec2 Node::lossyScale() const {
    Vec2 s{localScale.x, localScale.y};
    for (const Node* n = parent_; n; n = n->parent_) s = s * Vec2{n->localScale.x, n->localScale.y};
    return s;
}

void Node::GetWorldCorners(Vec2 out[4]) const {
    Rect r = rect();
    Affine m = WorldMatrix();
    out[0] = m.Apply({r.x, r.y});
    out[1] = m.Apply({r.x, r.y + r.h});
    out[2] = m.Apply({r.x + r.w, r.y + r.h});
    out[3] = m.Apply({r.x + r.w, r.y});
}

Rect Node::WorldRect() const {
    Vec2 c[4];
    GetWorldCorners(c);
    // Starting from the first corner and testing all four keeps the box right for rotated or
    // mirrored nodes.
    float x0 = c[0].x, x1 = c[0].x, y0 = c[0].y, y1 = c[0].y;
    for (auto& p : c) {
        x0 = std::min(x0, p.x);
        x1 = std::max(x1, p.x);
        y0 = std::min(y0, p.y);
        y1 = std::max(y1, p.y);
    }
    return {x0, y0, x1 - x0, y1 - y0};
}

void Node::Dump(nlohmann::json& out, bool includeInactive) const {
    out["name"] = name;
    out["path"] = Path();
    out["active"] = activeInHierarchy_;
    // An installed screenRect hook takes the place of the world rect.
    Rect r = Engine::Instance().screenRect ? Engine::Instance().screenRect(*this) : WorldRect();
    out["rect"] = {r.x, r.y, r.w, r.h};
    // This reference stays valid while DumpInfo adds keys to out, because the default nlohmann
    // object is a std::map.
    auto& comps = out["components"] = nlohmann::json::array();
    for (auto& c : components_) {
        if (c->destroyed_) continue;
        comps.push_back(c->TypeName());
        c->DumpInfo(out);
    }
    auto& kids = out["children"] = nlohmann::json::array();
    for (auto& ch : children_) {
        // A skipped child takes its whole subtree with it. The node Dump is first called on is
        // written even when inactive.
        if (ch->destroyed_ || (!includeInactive && !ch->activeInHierarchy_)) continue;
        nlohmann::json j;
        ch->Dump(j, includeInactive);
        kids.push_back(std::move(j));
    }
}

}  // namespace eng
