/*
 * Pins down the order in which the engine calls a component from creation to destruction. A
 * recorder component appends each call to one global list, and the tests compare that list after
 * an action or a frame. Awake and OnEnable come at once when the object becomes active, Start
 * waits for the next frame, and destruction takes effect at the end of a frame. Tests that look at
 * one step only empty the list just before it.
 */
#include <string>
#include <vector>

#include "EngineFixture.h"

using eng::Node;

namespace {
// Kept outside the components, because their last entries are written while they are being
// destroyed.
std::vector<std::string> g_calls;

// Writes its id with every callback, so that entries from different objects can be told apart.
// Start also launches a routine, which shows when routines run relative to the updates.
struct Recorder : eng::Component {
    std::string id;
    explicit Recorder(std::string i) : id(std::move(i)) {}
    void Awake() override { g_calls.push_back(id + ":awake"); }
    void OnEnable() override { g_calls.push_back(id + ":enable"); }
    void Start() override {
        g_calls.push_back(id + ":start");
        StartRoutine(Loop());
    }
    void Update() override { g_calls.push_back(id + ":update"); }
    void LateUpdate() override { g_calls.push_back(id + ":late"); }
    void OnDisable() override { g_calls.push_back(id + ":disable"); }
    void OnDestroy() override { g_calls.push_back(id + ":destroy"); }
    eng::Routine Loop() {
        for (;;) {
            // Waits before the first entry, so the frame that starts the routine records nothing
            // from it. The next frame records it between Update and LateUpdate.
            co_await eng::NextFrame{};
            g_calls.push_back(id + ":routine");
        }
    }
};

std::vector<std::string> Take() {
    auto c = std::move(g_calls);
    // A moved-from vector is valid but its content is unspecified, so it is cleared explicitly.
    g_calls.clear();
    return c;
}

// Each test reads its own calls only: the clean-up after the test before destroys its recorders,
// and they record that too.
class Lifecycle : public EngineTest {
protected:
    void SetUp() override {
        EngineTest::SetUp();
        // Has to come after the base class, whose engine reset can itself destroy recorders and
        // add entries.
        g_calls.clear();
    }
};
}  // namespace

using Calls = std::vector<std::string>;

TEST_F(Lifecycle, LifecycleRunsInOneFixedOrder) {
    struct Step {
        const char* what;
        // Takes the pointer by reference so that the first step can create the node and later
        // steps can use it.
        std::function<void(Node*&)> act;
        Calls expected;
    };
    Node* n = nullptr;
    // The steps form one continuous story and cannot be reordered. Reactivating gives no second
    // awake or start, and since the routine was launched from Start, it does not come back. Once
    // the node has been removed, the pointer dangles, so the last step only runs a frame.
    Step steps[] = {
        {"create active", [](Node*& x) { x = Node::Create("a"); x->AddComponent<Recorder>("a"); },
         {"a:awake", "a:enable"}},
        {"first frame", [this](Node*&) { Frames(1); }, {"a:start", "a:update", "a:late"}},
        {"second frame", [this](Node*&) { Frames(1); }, {"a:update", "a:routine", "a:late"}},
        {"deactivate", [](Node*& x) { x->SetActive(false); }, {"a:disable"}},
        {"inactive frame", [this](Node*&) { Frames(1); }, {}},
        {"reactivate; routine was dropped", [this](Node*& x) { x->SetActive(true); Frames(1); },
         {"a:enable", "a:update", "a:late"}},
        {"destroy marks only", [](Node*& x) { x->Destroy(); }, {}},
        {"end of frame removes", [this](Node*&) { Frames(1); }, {"a:disable", "a:destroy"}},
        {"gone", [this](Node*&) { Frames(1); }, {}},
    };
    for (auto& s : steps) {
        s.act(n);
        EXPECT_EQ(Take(), s.expected) << s.what;
    }
}

TEST_F(Lifecycle, InactiveObjectIsCreatedAtFirstActivation) {
    Node* parent = Node::Create("p");
    parent->SetActive(false);
    Node* child = Node::Create("c", parent);
    child->AddComponent<Recorder>("c");
    Frames(2);
    EXPECT_TRUE(Take().empty());
    // The child was never inactive itself; its parent alone held it back. Activation calls awake
    // and enable at once, without waiting for a frame.
    parent->SetActive(true);
    EXPECT_EQ(Take(), (Calls{"c:awake", "c:enable"}));
    Frames(1);
    EXPECT_EQ(Take(), (Calls{"c:start", "c:update", "c:late"}));
}

TEST_F(Lifecycle, ObjectsCreatedDuringUpdateStartNextFrame) {
    struct Spawner : eng::Component {
        // Without this flag a new node would be created on every frame.
        bool done = false;
        void Update() override {
            if (done) return;
            done = true;
            Node::Create("late")->AddComponent<Recorder>("late");
        }
    };
    Node::Create("s")->AddComponent<Spawner>();
    Frames(1);
    EXPECT_EQ(Take(), (Calls{"late:awake", "late:enable"}));
    Frames(1);
    EXPECT_EQ(Take(), (Calls{"late:start", "late:update", "late:late"}));
}

TEST_F(Lifecycle, DestroyedDuringTraversalGetsNoMoreCalls) {
    struct Killer : eng::Component {
        // A handle rather than a pointer, so the test in Update reads empty once the victim is
        // gone.
        eng::Handle<Node> victim;
        void Update() override {
            if (victim) victim->Destroy();
        }
    };
    auto* killer = Node::Create("k")->AddComponent<Killer>();
    Node* v = Node::Create("v");
    v->AddComponent<Recorder>("v");
    killer->victim = v->handle();
    Frames(1);  // v starts; killer (earlier in order) marks it before v's update
    // The start entry shows that all Start calls of a frame come before its first Update. After
    // being marked, the victim gets neither update nor late, only the closing pair at the end of
    // the frame.
    EXPECT_EQ(Take(), (Calls{"v:awake", "v:enable", "v:start", "v:disable", "v:destroy"}));
}

TEST_F(Lifecycle, HandlesReadEmptyOnceDestroyed) {
    Node* n = Node::Create("n");
    Node* child = Node::Create("child", n);
    auto* rec = child->AddComponent<Recorder>("r");
    eng::Handle<Node> hn = n->handle();
    eng::Handle<Node> hc = child->handle();
    auto hr = eng::HandleOf(rec);
    // Destroying the parent takes the child and the child's component with it, so all three
    // handles empty together.
    n->Destroy();
    EXPECT_TRUE(hn) << "still there until the end of the frame";
    Frames(1);
    EXPECT_FALSE(hn);
    EXPECT_FALSE(hc);
    EXPECT_FALSE(hr);
    EXPECT_EQ(hr.get(), nullptr);
    Take();
}

TEST_F(Lifecycle, DestroyingAComponentKeepsItsNode) {
    Node* n = Node::Create("n");
    auto h = eng::HandleOf(n->AddComponent<Recorder>("r"));
    Frames(1);
    Take();
    // Removes the component alone. The node stays valid, which is why it can still be asked for
    // its components afterwards.
    Node::Destroy(h.get());
    Frames(1);
    EXPECT_FALSE(h);
    EXPECT_EQ(n->GetComponent<Recorder>(), nullptr);
    EXPECT_EQ(Take(), (Calls{"r:disable", "r:destroy"}));
}

TEST_F(Lifecycle, DisablingAComponentStopsUpdatesButNotRoutines) {
    Node* n = Node::Create("n");
    auto* r = n->AddComponent<Recorder>("r");
    Frames(1);
    Take();
    r->SetEnabled(false);
    Frames(1);
    // This differs from deactivating the node, which drops its routines as well.
    EXPECT_EQ(Take(), (Calls{"r:disable", "r:routine"}));
}

TEST_F(Lifecycle, AppCallbacksReachLiveComponents) {
    struct App : eng::Component {
        std::vector<std::string> got;
        void OnApplicationPause(bool p) override { got.push_back(p ? "pause" : "resume"); }
        void OnApplicationFocus(bool f) override { got.push_back(f ? "focus" : "blur"); }
        void OnApplicationQuit() override { got.push_back("quit"); }
    };
    // No frame is run in this test: the callbacks arrive directly from the Send calls, in the
    // order sent.
    auto* a = Node::Create("a")->AddComponent<App>();
    engine().SendPause(true);
    engine().SendFocus(false);
    engine().SendPause(false);
    engine().SendQuit();
    EXPECT_EQ(a->got, (std::vector<std::string>{"pause", "blur", "resume", "quit"}));
}
