// The world and its frame loop: roots of the active scene and the persistent roots, the
// component registry, scenes, templates and the per-frame systems.
#pragma once
#include <functional>
#include <map>
#include <memory>
#include <string>
#include <vector>

#include "engine/Event.h"
#include "engine/Node.h"

namespace eng {

// Progress of an asynchronous scene load.
struct AsyncOperation {
    float progress = 0.f;  // reaches 0.9 when loaded, 1 once activated
    bool isDone = false;
    bool allowSceneActivation = true;
};

class Engine {
public:
    static Engine& Instance();
    // Destroys everything and starts a fresh world (tests). Registered scenes and templates stay.
    static void Reset();

    // One frame: time, main-thread completions, input, starts, updates, routines, late updates,
    // systems, end-of-frame routines, render, removal of destroyed objects, pending scene load.
    void Step(float unscaledDt);
    // Steps n frames of `dt` each.
    void StepFrames(int n, float dt = 1.f / 60.f);
    // Steps until `seconds` of unscaled time have passed.
    void StepSeconds(float seconds, float dt = 1.f / 60.f);

    // Roots of the world (scene roots and persistent roots), in creation order.
    const std::vector<std::shared_ptr<Node>>& roots() const { return roots_; }
    void AddRoot(std::shared_ptr<Node> node);
    Node* FindRoot(std::string_view name) const;
    // Any active node by name / path ("Canvas/Panel/Button") / tag.
    Node* Find(std::string_view pathOrName) const;
    Node* FindWithTag(std::string_view tag) const;
    std::vector<Node*> FindAllWithTag(std::string_view tag) const;
    template <class T>
    T* FindObjectOfType(bool includeInactive = false) const {
        for (auto& r : roots_)
            if (auto* t = r->GetComponentInChildren<T>(includeInactive)) return t;
        return nullptr;
    }

    // Systems run once per frame after the late updates, in registration order (tweens, UI
    // input dispatch...). Pre-frame hooks run before the component passes (input polling).
    using Hook = std::function<void()>;
    int AddPreFrameHook(Hook h);
    int AddSystem(Hook h);
    int AddRenderHook(Hook h);
    void RemoveHook(int id);

    // App callbacks forwarded to every live component.
    void SendPause(bool paused);
    void SendFocus(bool focused);
    void SendQuit();
    Event<bool> onApplicationPause;
    Event<> onApplicationQuit;

    // Internal: component registry.
    void Register(Component* c);
    void RegisterScheduled(Component* c);
    void ScheduleDestroy(Node* n);
    void ScheduleDestroy(Component* c);

    // Removes everything marked for destruction now (normally done at the end of each frame).
    void SweepNow() { Sweep(); }
    // Screen rect of a node for tree dumps (set by the UI layer; default: world rect).
    std::function<Rect(const Node&)> screenRect;

    bool quitRequested = false;
    void Quit() { quitRequested = true; }

private:
    Engine() = default;
    void Sweep();
    void Sweep(Node* n);
    struct HookEntry {
        int id;
        Hook fn;
    };
    void RunHooks(std::vector<HookEntry>& hooks);

    std::vector<std::shared_ptr<Node>> roots_;
    // Raw pointers are safe here: entries are dropped in Sweep before their objects are freed.
    std::vector<Component*> components_;  // every awoken component, in creation order
    std::vector<Component*> starters_;    // not yet started
    std::vector<Component*> updaters_;    // Update overridden (as far as we know)
    std::vector<Component*> laters_;      // LateUpdate overridden (as far as we know)
    std::vector<Component*> scheduled_;   // has routines or invokes
    // Registered while the frame's passes run: they join updaters_ and laters_ after the passes,
    // so the passes walk buffers that cannot move under them.
    std::vector<Component*> joined_;
    bool inPasses_ = false;
    std::vector<std::weak_ptr<Node>> pendingNodes_;
    std::vector<std::weak_ptr<Component>> pendingComponents_;
    std::vector<HookEntry> preHooks_, systems_, renderHooks_;
    int nextHook_ = 0;
    bool dirtyComponents_ = false;
};

// Numbered scenes built by registered builders.
namespace SceneManager {
using Builder = std::function<void()>;
void Register(int index, const std::string& name, Builder builder);
bool IsRegistered(int index);
// Loads at the end of this frame (or at once when called outside a frame with immediate=true).
void LoadScene(int index);
void LoadSceneNow(int index);
std::shared_ptr<AsyncOperation> LoadSceneAsync(int index);
void ReloadScene();
int GetActiveSceneIndex();
std::string GetActiveSceneName();
bool IsLoading();
// Raised after a scene has been built: (index).
Event<int>& sceneLoaded();
namespace detail {
void ProcessPending();
void ResetForTests();
}
}  // namespace SceneManager

// Templates: builders registered by resource path, instantiated under a parent.
namespace Templates {
using Builder = std::function<void(Node& root)>;
void Register(const std::string& path, Builder builder);
bool Has(const std::string& path);
// Every registered path, sorted (tools and tests that look at all templates).
std::vector<std::string> Paths();
// A fresh tree from the template; its root is named after the last path part. With
// worldPositionStays the template's own position is kept in world space. Unknown path: logged,
// null.
Node* Instantiate(const std::string& path, Node* parent, bool worldPositionStays = false);
}  // namespace Templates

}  // namespace eng
