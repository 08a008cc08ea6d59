/*
 * Holds the node roots and the lists of live components, drives them frame by frame, switches
 * scenes and builds node trees from templates. Step sets the order: time and clock, pre-frame
 * hooks, Start, Update, routines and invokes, LateUpdate, systems, a second routine pass, render
 * hooks, and last Sweep and a waiting scene load. Destruction is delayed: ScheduleDestroy only
 * queues, and Sweep runs the callbacks, purges the component lists, which hold raw pointers, and
 * then lets the objects go. Activating a scene sweeps the old nodes before its builder runs, and
 * new roots enter through AddRoot.
 */
#include "engine/Engine.h"

#include <algorithm>

#include "engine/Clock.h"
#include "engine/Log.h"
#include "engine/MainThread.h"
#include "engine/Time.h"

namespace eng {

Engine& Engine::Instance() {
    static Engine* e = new Engine();  // never destroyed: components may outlive static teardown
    return *e;
}

// Sweeps first, while the lists are still intact, so that callbacks run normally. Hooks,
// registered scenes, templates and the Clock are not reset here.
void Engine::Reset() {
    Engine& e = Instance();
    for (auto& r : e.roots_) r->Destroy();
    e.Sweep();
    e.roots_.clear();
    e.components_.clear();
    e.starters_.clear();
    e.updaters_.clear();
    e.laters_.clear();
    e.joined_.clear();
    e.inPasses_ = false;
    e.scheduled_.clear();
    e.pendingNodes_.clear();
    e.pendingComponents_.clear();
    e.quitRequested = false;
    SceneManager::detail::ResetForTests();
    Time::deltaTime = Time::unscaledDeltaTime = 0;
    Time::timeScale = 1;
    Time::time = Time::unscaledTime = Time::realtimeSinceStartup = 0;
    Time::frameCount = 0;
}

void Engine::AddRoot(std::shared_ptr<Node> node) {
    Node* raw = node.get();
    raw->parent_ = nullptr;
    // Only a node new to the world is given the active scene; one that moves up to be a root keeps
    // its index.
    if (!raw->inWorld_) raw->sceneIndex_ = SceneManager::GetActiveSceneIndex();
    roots_.push_back(std::move(node));
    if (!raw->inWorld_) raw->EnterWorld();
}

Node* Engine::FindRoot(std::string_view name) const {
    for (auto& r : roots_)
        if (r->name == name && !r->destroyed_) return r.get();
    return nullptr;
}

Node* Engine::Find(std::string_view path) const {
    size_t slash = path.find('/');
    // The part before the first slash must name an active root, and Node::Find resolves the rest.
    // If that fails, later roots with the same name are tried.
    if (slash != std::string_view::npos) {
        for (auto& r : roots_)
            if (r->name == path.substr(0, slash) && r->activeInHierarchy_)
                if (auto* n = r->Find(path.substr(slash + 1)); n && n->activeInHierarchy_) return n;
        return nullptr;
    }
    for (auto& r : roots_) {
        if (!r->activeInHierarchy_) continue;
        if (r->name == path) return r.get();
        if (auto* n = r->FindDeep(path); n && n->activeInHierarchy_) return n;
    }
    return nullptr;
}

Node* Engine::FindWithTag(std::string_view tag) const {
    auto all = FindAllWithTag(tag);
    return all.empty() ? nullptr : all.front();
}

std::vector<Node*> Engine::FindAllWithTag(std::string_view tag) const {
    std::vector<Node*> out;
    std::vector<Node*> stack;
    // Pushed in reverse, so nodes come off the stack in tree order, parent first. An inactive node
    // hides its whole subtree.
    for (auto it = roots_.rbegin(); it != roots_.rend(); ++it) stack.push_back(it->get());
    while (!stack.empty()) {
        Node* n = stack.back();
        stack.pop_back();
        if (!n->activeInHierarchy_ || n->destroyed_) continue;
        if (n->tag == tag) out.push_back(n);
        for (auto it = n->children_.rbegin(); it != n->children_.rend(); ++it) stack.push_back(it->get());
    }
    return out;
}

int Engine::AddPreFrameHook(Hook h) {
    preHooks_.push_back({++nextHook_, std::move(h)});
    return nextHook_;
}
int Engine::AddSystem(Hook h) {
    systems_.push_back({++nextHook_, std::move(h)});
    return nextHook_;
}
int Engine::AddRenderHook(Hook h) {
    renderHooks_.push_back({++nextHook_, std::move(h)});
    return nextHook_;
}
// Only empties the function; RunHooks erases the entry after its walk, so a hook may remove itself
// or another while the list is in use.
void Engine::RemoveHook(int id) {
    for (auto* list : {&preHooks_, &systems_, &renderHooks_})
        for (auto& h : *list)
            if (h.id == id) h.fn = nullptr;
}

void Engine::RunHooks(std::vector<HookEntry>& hooks) {
    // Walks by index up to the current size: hooks added by a hook run in the same pass, even if
    // the vector reallocates.
    for (size_t i = 0; i < hooks.size(); ++i)
        if (hooks[i].fn) {
            Hook fn = hooks[i].fn;
            fn();
        }
    std::erase_if(hooks, [](const HookEntry& h) { return !h.fn; });
}

void Engine::Register(Component* c) {
    if (c->registered_) return;
    c->registered_ = true;
    components_.push_back(c);
    starters_.push_back(c);
    if (inPasses_) {
        // Step walks updaters_ and laters_ by raw pointer, and a push_back could move those
        // buffers under it.
        joined_.push_back(c);
    } else {
        updaters_.push_back(c);
        laters_.push_back(c);
    }
    if (c->sched_ && !c->inScheduledList_) RegisterScheduled(c);
}

void Engine::RegisterScheduled(Component* c) {
    c->inScheduledList_ = true;
    scheduled_.push_back(c);
}

void Engine::ScheduleDestroy(Node* n) { pendingNodes_.push_back(n->weak_from_this()); }
void Engine::ScheduleDestroy(Component* c) { pendingComponents_.push_back(c->weak_from_this()); }

namespace {
inline bool Live(const Component* c) { return !c->destroyed() && !c->node()->destroyed(); }

}  // namespace

void Engine::Step(float dt) {
    Time::frameCount++;
    Time::unscaledDeltaTime = dt;
    // Only the scaled step is capped: with a maximum of 0.1 and a scale of 2, dt = 0.5 gives
    // deltaTime 0.2 while unscaledTime gains 0.5.
    Time::deltaTime = std::min(dt, Time::maximumDeltaTime) * Time::timeScale;
    Time::time += Time::deltaTime;
    Time::unscaledTime += dt;
    Time::realtimeSinceStartup += dt;
    const long long frame = Time::frameCount;

    Clock::Tick(dt);
    MainThread::Drain();
    RunHooks(preHooks_);

    // Lists are walked up to their size at the start of each pass: components registered during
    // this frame are not reached (they start next frame).
    bool startersDone = true;
    for (size_t i = 0, n = starters_.size(); i < n; ++i) {
        Component* c = starters_[i];
        if (c->started_) continue;
        // Components not ready yet are passed over and looked at again next frame; createdFrame_
        // holds back one created in this same frame.
        if (!Live(c) || !c->enabled_ || !c->node_->activeInHierarchy_ || c->createdFrame_ >= frame) {
            startersDone = false;
            continue;
        }
        c->started_ = true;
        c->RefreshRunnable();
        c->Start();
    }
    if (startersDone && !starters_.empty()) starters_.clear();
    // The hot loops: a component that joins meanwhile waits in joined_, so neither buffer moves
    // under them and each is read once, not after every call.
    inPasses_ = true;
    for (Component *const *p = updaters_.data(), *const *end = p + updaters_.size(); p != end; ++p)
        if ((*p)->runnable_) (*p)->Update();
    for (size_t i = 0, n = scheduled_.size(); i < n; ++i) {
        Component* c = scheduled_[i];
        if (!Live(c) || !c->HasScheduled()) continue;
        // Routines need an active node; invokes run without one. Live is asked again because a
        // routine may have destroyed its component.
        if (!c->sched_->routines.empty() && c->node_->activeInHierarchy_) c->StepRoutines(false);
        if (!c->sched_->invokes.empty() && Live(c)) c->StepInvokes();
    }
    for (Component *const *p = laters_.data(), *const *end = p + laters_.size(); p != end; ++p)
        if ((*p)->runnable_) (*p)->LateUpdate();
    inPasses_ = false;
    // Must come before Sweep, which purges updaters_ and laters_ but not joined_. The newcomers
    // get their first Update next frame at the earliest.
    if (!joined_.empty()) {
        updaters_.insert(updaters_.end(), joined_.begin(), joined_.end());
        laters_.insert(laters_.end(), joined_.begin(), joined_.end());
        joined_.clear();
    }
    RunHooks(systems_);
    for (size_t i = 0, n = scheduled_.size(); i < n; ++i) {
        Component* c = scheduled_[i];
        if (Live(c) && c->sched_ && !c->sched_->routines.empty() && c->node_->activeInHierarchy_) c->StepRoutines(true);
    }
    if (std::exchange(Component::s_idleUpdaters, false))
        std::erase_if(updaters_, [](Component* c) { return !c->wantsUpdate_; });
    if (std::exchange(Component::s_idleLaters, false))
        std::erase_if(laters_, [](Component* c) { return !c->wantsLate_; });
    if (Time::frameCount % 64 == 0) {
        std::erase_if(scheduled_, [](Component* c) {
            if (c->HasScheduled()) return false;
            // Must follow list membership, since Register adds a component to scheduled_ only
            // while this is false.
            c->inScheduledList_ = false;
            return true;
        });
    }
    RunHooks(renderHooks_);
    Sweep();
    // Last, when no pass or sweep is walking the lists that a scene change alters.
    SceneManager::detail::ProcessPending();
}

void Engine::StepFrames(int count, float dt) {
    for (int i = 0; i < count && !quitRequested; ++i) Step(dt);
}

void Engine::StepSeconds(float seconds, float dt) {
    // Ending half a frame early absorbs rounding: from time 0, 1 s at 0.25 stops at 0.875, so
    // exactly four steps run. dt must be positive, or only quitRequested ends the loop.
    double end = Time::unscaledTime + seconds - dt * 0.5;
    while (Time::unscaledTime < end && !quitRequested) Step(dt);
}

// Lifecycle end of a subtree: every OnDisable first, then every OnDestroy.
void Engine::Sweep(Node* root) {
    // The order is fixed before any callback runs, so nodes added by one are not visited.
    std::vector<Node*> order;
    std::vector<Node*> stack{root};
    while (!stack.empty()) {
        Node* x = stack.back();
        stack.pop_back();
        order.push_back(x);
        for (auto it = x->children_.rbegin(); it != x->children_.rend(); ++it) stack.push_back(it->get());
    }
    for (Node* x : order) {
        x->destroyed_ = true;
        for (size_t i = 0; i < x->components_.size(); ++i) {
            // A shared_ptr copy keeps the component alive through its callbacks, and the index
            // loop copes with components being added.
            auto c = x->components_[i];
            if (c->enableCalled_) {
                // Cleared before the call so that a later sweep of the same node cannot repeat
                // OnDisable; awoken_ does this for OnDestroy.
                c->enableCalled_ = false;
                c->OnDisable();
            }
            c->KillRoutines();
        }
    }
    for (Node* x : order) {
        for (size_t i = 0; i < x->components_.size(); ++i) {
            auto c = x->components_[i];
            c->destroyed_ = true;
            if (c->awoken_) {
                c->awoken_ = false;
                c->OnDestroy();
            }
        }
        x->activeInHierarchy_ = false;
    }
}

void Engine::Sweep() {
    // The graves keep swept objects alive until the raw pointers in the lists are gone.
    std::vector<std::shared_ptr<Node>> graveNodes;
    std::vector<std::shared_ptr<Component>> graveComps;
    // OnDestroy may destroy more; loop until nothing is pending.
    for (int round = 0; round < 64 && (!pendingNodes_.empty() || !pendingComponents_.empty()); ++round) {
        // Moving the queue out lets callbacks add to a fresh one, handled in the next round. After
        // 64 rounds the rest waits for the next Sweep.
        auto nodes = std::move(pendingNodes_);
        pendingNodes_.clear();
        for (auto& w : nodes) {
            auto node = w.lock();
            // Not in the world, or already swept as a duplicate entry: only the link from the
            // parent is removed.
            if (!node || !node->inWorld_) {
                if (node && node->parent_) std::erase(node->parent_->children_, node);
                continue;
            }
            Sweep(node.get());
            node->inWorld_ = false;
            if (node->parent_)
                std::erase(node->parent_->children_, node);
            else
                std::erase(roots_, node);
            graveNodes.push_back(node);
        }
        auto comps = std::move(pendingComponents_);
        pendingComponents_.clear();
        for (auto& w : comps) {
            auto c = w.lock();
            if (!c || !c->node_ || !c->node_->inWorld_) {
                if (c && c->node_) std::erase(c->node_->components_, c);
                continue;
            }
            if (c->enableCalled_) {
                c->enableCalled_ = false;
                c->OnDisable();
            }
            c->KillRoutines();
            if (c->awoken_) {
                c->awoken_ = false;
                c->OnDestroy();
            }
            c->destroyed_ = true;
            std::erase(c->node_->components_, c);
            graveComps.push_back(c);
        }
    }
    if (graveNodes.empty() && graveComps.empty()) return;
    // Drop registry entries before the objects themselves go.
    auto gone = [](Component* c) { return c->destroyed_ || c->node_->destroyed_; };
    std::erase_if(components_, gone);
    std::erase_if(starters_, gone);
    std::erase_if(updaters_, gone);
    std::erase_if(laters_, gone);
    std::erase_if(scheduled_, gone);
    // Only now, since gone reads node_. Whoever still holds such a component sees null instead of
    // a dangling node.
    for (auto& c : graveComps) c->node_ = nullptr;
    graveComps.clear();
    graveNodes.clear();
}

// Walks by index because a callback may register components; those are reached in the same walk.
void Engine::SendPause(bool paused) {
    for (size_t i = 0; i < components_.size(); ++i)
        if (Live(components_[i])) components_[i]->OnApplicationPause(paused);
    onApplicationPause.Raise(paused);
}

void Engine::SendFocus(bool focused) {
    for (size_t i = 0; i < components_.size(); ++i)
        if (Live(components_[i])) components_[i]->OnApplicationFocus(focused);
}

void Engine::SendQuit() {
    for (size_t i = 0; i < components_.size(); ++i)
        if (Live(components_[i])) components_[i]->OnApplicationQuit();
    onApplicationQuit.Raise();
}

// ---------------------------------------------------------------- scenes

namespace SceneManager {
namespace {
struct SceneEntry {
    std::string name;
    Builder builder;
};
std::map<int, SceneEntry>& Registry() {
    static std::map<int, SceneEntry> r;
    return r;
}
int g_active = 0;
int g_pending = -1;
std::shared_ptr<AsyncOperation> g_async;
int g_asyncIndex = -1;
Event<int> g_loaded;

void Activate(int index) {
    auto it = Registry().find(index);
    if (it == Registry().end()) {
        Log::Error("[Scene] scene " + std::to_string(index) + " is not registered");
        return;
    }
    Engine& e = Engine::Instance();
    for (auto& r : e.roots())
        if (!r->persistent()) r->Destroy();
    e.SweepNow();
    // Changed after the old nodes are swept but before the builder runs, because AddRoot stamps
    // new nodes with it.
    g_active = index;
    it->second.builder();
    g_loaded.Raise(index);
}
}  // namespace

void Register(int index, const std::string& name, Builder builder) { Registry()[index] = {name, std::move(builder)}; }
bool IsRegistered(int index) { return Registry().count(index) > 0; }

void LoadScene(int index) {
    if (!IsRegistered(index)) {
        Log::Error("[Scene] scene " + std::to_string(index) + " is not registered");
        return;
    }
    // Only notes the index; the switch happens at the end of Step, and a later call in the same
    // frame replaces it.
    g_pending = index;
}

void LoadSceneNow(int index) {
    g_pending = -1;
    Activate(index);
}

std::shared_ptr<AsyncOperation> LoadSceneAsync(int index) {
    auto op = std::make_shared<AsyncOperation>();
    if (!IsRegistered(index)) {
        Log::Error("[Scene] scene " + std::to_string(index) + " is not registered");
        // Reported as done, so a caller polling isDone does not wait forever.
        op->isDone = true;
        return op;
    }
    g_async = op;
    g_asyncIndex = index;
    return op;
}

void ReloadScene() { LoadScene(g_active); }
int GetActiveSceneIndex() { return g_active; }
std::string GetActiveSceneName() {
    auto it = Registry().find(g_active);
    return it == Registry().end() ? "" : it->second.name;
}
bool IsLoading() { return g_pending >= 0 || g_async != nullptr; }
Event<int>& sceneLoaded() { return g_loaded; }

namespace detail {
void ProcessPending() {
    if (g_pending >= 0) {
        int index = g_pending;
        // Cleared first, so a load requested by the builder or a listener is kept for the next
        // frame.
        g_pending = -1;
        Activate(index);
    }
    if (g_async) {
        // Loading takes a few frames, then waits at 0.9 until activation is allowed.
        if (g_async->progress < 0.9f) g_async->progress = std::min(0.9f, g_async->progress + 0.3f);
        // From 0 the steps are 0.3, 0.6 and 0.9, so the third call can already activate.
        if (g_async->progress >= 0.9f && g_async->allowSceneActivation) {
            auto op = g_async;
            int index = g_asyncIndex;
            // Cleared before Activate so that a load started by the builder is not lost; op keeps
            // this one alive to be marked done afterwards.
            g_async = nullptr;
            Activate(index);
            op->progress = 1.f;
            op->isDone = true;
        }
    }
}
void ResetForTests() {
    g_pending = -1;
    g_async = nullptr;
    g_active = 0;
}
}  // namespace detail
}  // namespace SceneManager

// ---------------------------------------------------------------- templates

namespace Templates {
namespace {
std::map<std::string, Builder>& Registry() {
    static std::map<std::string, Builder> r;
    return r;
}
}  // namespace

void Register(const std::string& path, Builder builder) { Registry()[path] = std::move(builder); }
bool Has(const std::string& path) { return Registry().count(path) > 0; }

std::vector<std::string> Paths() {
    std::vector<std::string> out;
    for (const auto& [path, builder] : Registry()) out.push_back(path);
    return out;
}

Node* Instantiate(const std::string& path, Node* parent, bool worldPositionStays) {
    auto it = Registry().find(path);
    if (it == Registry().end()) {
        Log::Error("[Templates] no template at " + path);
        return nullptr;
    }
    auto slash = path.find_last_of('/');
    // The node is named after the last path segment: ui/menu/Button gives Button.
    auto root = Node::CreateDetached(slash == std::string::npos ? path : path.substr(slash + 1));
    // Runs while the node is detached, so the tree is complete before it enters the world.
    it->second(*root);
    Node* raw = root.get();
    if (parent) {
        // root gives up its reference on return, so the parent has to share ownership of the node.
        raw->SetParent(parent, worldPositionStays);
    } else {
        Engine::Instance().AddRoot(std::move(root));
    }
    return raw;
}
}  // namespace Templates

}  // namespace eng
