/*
 * Exercises the node tree and what is built on it: lookup, sibling order, rectangle layout,
 * cloning, templates, scenes, events and the JSON dump. Each test builds a small tree by hand or
 * through a template or scene, and runs frames where the timing matters. Nodes are passed around
 * as raw pointers, while a handle turns false once its node is destroyed. LoadScene and
 * LoadSceneAsync do their work when frames run, so where Frames stands between the checks is part
 * of what is tested.
 */
#include <nlohmann/json.hpp>

#include "EngineFixture.h"
#include "engine/Log.h"

using eng::Node;
using eng::Vec2;
using eng::Vec3;

namespace {
// Deriving from Cloneable is what makes Node::Clone take this component and its value along;
// Counter below is a plain Component.
struct Marker : eng::Cloneable<Marker> {
    int value = 0;
};
struct Counter : eng::Component {
    int updates = 0;
    void Update() override { ++updates; }
};
// Compares x and y to within 0.001 and leaves z out, since scaling and rotation bring small
// rounding errors.
void ExpectNear(Vec3 a, Vec3 b) {
    EXPECT_NEAR(a.x, b.x, 1e-3);
    EXPECT_NEAR(a.y, b.y, 1e-3);
}
}  // namespace

TEST_F(EngineTest, FindByNamePathAndTag) {
    Node* canvas = Node::Create("Canvas");
    Node* panel = Node::Create("Panel", canvas);
    Node* button = Node::Create("Button", panel);
    button->tag = "Play";
    // A name with slashes is a path, read from the roots by the engine and from below the node
    // itself by Node::Find. A bare name given to the engine is found at any depth.
    EXPECT_EQ(engine().Find("Canvas/Panel/Button"), button);
    EXPECT_EQ(canvas->Find("Panel/Button"), button);
    EXPECT_EQ(engine().Find("Button"), button);
    EXPECT_EQ(engine().FindWithTag("Play"), button);
    EXPECT_EQ(button->Path(), "Canvas/Panel/Button");
    // Deactivating the parent is enough to hide the button from the engine's search, though the
    // button's own flag is unchanged.
    panel->SetActive(false);
    EXPECT_EQ(engine().Find("Button"), nullptr) << "only active objects are found";
    EXPECT_EQ(canvas->FindDeep("Button"), button) << "a deep search from a node sees inactive ones";
}

TEST_F(EngineTest, SiblingIndexAndReparenting) {
    Node* p = Node::Create("p");
    Node* a = Node::Create("a", p);
    Node* b = Node::Create("b", p);
    Node* c = Node::Create("c", p);
    // The order goes from a, b, c to c, a, b here, and to b, c, a after the SetSiblingIndex call
    // below.
    c->SetAsFirstSibling();
    EXPECT_EQ(p->GetChild(0), c);
    EXPECT_EQ(a->GetSiblingIndex(), 1);
    b->SetSiblingIndex(0);
    EXPECT_EQ(p->GetChild(0), b);
    Node* q = Node::Create("q");
    a->SetParent(q);
    EXPECT_EQ(p->childCount(), 2);
    EXPECT_EQ(a->parent(), q);
    q->SetParent(a);  // under its own child: refused
    // The refusal leaves q a root and keeps the tree free of loops.
    EXPECT_EQ(q->parent(), nullptr);
}

TEST_F(EngineTest, RectTransformAnchorsPivotAndWorldPosition) {
    Node* root = Node::Create("root");
    root->SetSize({640, 1136});
    Node* child = Node::Create("child", root);
    // Anchored to the top-right corner, pivot at its own top-right.
    child->anchorMin = child->anchorMax = {1, 1};
    child->pivot = {1, 1};
    child->sizeDelta = {100, 50};
    child->anchoredPosition = {-10, -20};
    // The parent's top-right corner lies at (320, 568) from its centre, half of 640 by 1136.
    // Adding the offset (-10, -20) gives (310, 548).
    ExpectNear(child->localPosition(), {310, 548});
    // Stretched horizontally with 20 px margins.
    Node* bar = Node::Create("bar", root);
    bar->anchorMin = {0, 0.5f};
    bar->anchorMax = {1, 0.5f};
    bar->sizeDelta = {-40, 30};
    // When the anchors span the width, sizeDelta is added to that span: 640 - 40 = 600. SetSize
    // works backwards from the wanted width: 500 - 640 = -140.
    EXPECT_FLOAT_EQ(bar->size().x, 600);
    bar->SetSize({500, 30});
    EXPECT_FLOAT_EQ(bar->sizeDelta.x, -140);

    root->localScale = {2, 2, 1};
    root->anchoredPosition = {100, 0};
    // The parent's scale applies before its offset: 310 * 2 + 100 = 720, and 548 * 2 = 1096.
    ExpectNear(child->position(), {720, 1096});
    // SetPosition takes a world position, so it has to undo the parent's offset and scale to find
    // the anchored one.
    child->SetPosition({0, 0});
    ExpectNear(child->position(), {0, 0});
    root->localRotation = 90;
    Node* dot = Node::Create("dot", root);
    dot->anchoredPosition = {10, 0};
    // Angles are in degrees, counterclockwise. (10, 0) scaled by 2 is (20, 0), turned by 90 it is
    // (0, 20), and the root's offset moves it to (100, 20).
    ExpectNear(dot->position(), {100, 20});
}

TEST_F(EngineTest, ReparentKeepsWorldPlaceOnlyWhenAsked) {
    Node* a = Node::Create("a");
    a->anchoredPosition = {100, 100};
    a->localScale = {2, 2, 1};
    Node* b = Node::Create("b");
    b->anchoredPosition = {30, 40};
    // Keeping the world place and size under a parent of scale 2 means a local scale of 1 / 2 and
    // a local x of (30 - 100) / 2 = -35.
    b->SetParent(a, true);
    ExpectNear(b->position(), {30, 40});
    EXPECT_NEAR(b->localScale.x, 0.5f, 1e-5);
    Node* c = Node::Create("c");
    c->anchoredPosition = {30, 40};
    // Here the local values stay and are read in the new parent's space: 30 * 2 + 100 = 160 and 40
    // * 2 + 100 = 180.
    c->SetParent(a, false);
    ExpectNear(c->position(), {160, 180});
}

TEST_F(EngineTest, CloneCopiesTheSubtreeAndCloneableComponents) {
    Node* src = Node::Create("cell");
    src->AddComponent<Marker>()->value = 7;
    src->AddComponent<Counter>();  // not cloneable: left out
    Node::Create("label", src)->anchoredPosition = {5, 6};
    Node* parent = Node::Create("board");
    Node* copy = src->Clone(parent);
    EXPECT_EQ(copy->parent(), parent);
    ASSERT_NE(copy->GetComponent<Marker>(), nullptr);
    EXPECT_EQ(copy->GetComponent<Marker>()->value, 7);
    EXPECT_EQ(copy->GetComponent<Counter>(), nullptr);
    ASSERT_NE(copy->Find("label"), nullptr);
    EXPECT_EQ(copy->Find("label")->anchoredPosition, (Vec2{5, 6}));
}

TEST_F(EngineTest, TemplatesInstantiateFreshTrees) {
    // The builder only fills in a root node that Instantiate hands to it. The root is named after
    // the last part of the template path, here Coin.
    eng::Templates::Register("Prefabs/Coin", [](Node& root) {
        root.anchoredPosition = {50, 0};
        root.AddComponent<Counter>();
        Node::Create("shine", &root);
    });
    Node* parent = Node::Create("header");
    parent->anchoredPosition = {0, 100};
    Node* a = eng::Templates::Instantiate("Prefabs/Coin", parent);
    // The third argument makes the builder's position count as a world position: under a parent at
    // (0, 100), a lands at (50, 100) but b stays at (50, 0).
    Node* b = eng::Templates::Instantiate("Prefabs/Coin", parent, true);
    EXPECT_EQ(a->name, "Coin");
    ExpectNear(a->position(), {50, 100});
    ExpectNear(b->position(), {50, 0});
    EXPECT_NE(a, b);
    Frames(1);
    EXPECT_EQ(a->GetComponent<Counter>()->updates, 1);
    eng::LogCapture cap;
    EXPECT_EQ(eng::Templates::Instantiate("Prefabs/Nope", parent), nullptr);
    EXPECT_TRUE(cap.Contains("Prefabs/Nope"));
}

TEST_F(EngineTest, ScenesReplaceTheirRootsAndKeepPersistentOnes) {
    int builtHome = 0;
    eng::SceneManager::Register(1, "Home", [&] {
        ++builtHome;
        Node::Create("HomeRoot");
    });
    eng::SceneManager::Register(2, "Play", [] { Node::Create("PlayRoot"); });
    std::vector<int> loaded;
    auto token = eng::SceneManager::sceneLoaded().Subscribe([&](int i) { loaded.push_back(i); });
    eng::SceneManager::LoadSceneNow(1);
    Node* keep = Node::Create("Persistent");
    keep->DontDestroyOnLoad();
    // Unlike the raw pointer, a handle can still be tested after the node is gone.
    auto home = engine().FindRoot("HomeRoot")->handle();

    eng::SceneManager::LoadScene(2);
    EXPECT_TRUE(home) << "loads at the end of the frame";
    Frames(1);
    EXPECT_FALSE(home);
    EXPECT_NE(engine().FindRoot("PlayRoot"), nullptr);
    EXPECT_NE(engine().FindRoot("Persistent"), nullptr);
    EXPECT_EQ(eng::SceneManager::GetActiveSceneIndex(), 2);

    eng::SceneManager::LoadScene(1);
    Frames(1);
    eng::SceneManager::ReloadScene();
    Frames(1);
    // Home is built by its two loads and by the reload. The event fires for a reload as well,
    // which gives the second 1 at the end of the list.
    EXPECT_EQ(builtHome, 3);
    EXPECT_EQ(loaded, (std::vector<int>{1, 2, 1, 1}));
    // The event is not owned by this test and the handler writes to a local vector, so it has to
    // be removed before that vector goes away.
    eng::SceneManager::sceneLoaded().Unsubscribe(token);
}

TEST_F(EngineTest, AsyncLoadReportsProgressAndHoldsActivation) {
    eng::SceneManager::Register(3, "Select", [] { Node::Create("SelectRoot"); });
    auto op = eng::SceneManager::LoadSceneAsync(3);
    // With activation held back the load stops at 0.9: after ten frames the scene is still not
    // built and isDone is false. Setting the flag needs one more frame to take effect.
    op->allowSceneActivation = false;
    Frames(10);
    EXPECT_FLOAT_EQ(op->progress, 0.9f);
    EXPECT_FALSE(op->isDone);
    EXPECT_EQ(engine().FindRoot("SelectRoot"), nullptr);
    op->allowSceneActivation = true;
    Frames(1);
    EXPECT_TRUE(op->isDone);
    EXPECT_FLOAT_EQ(op->progress, 1.f);
    EXPECT_NE(engine().FindRoot("SelectRoot"), nullptr);
}

TEST_F(EngineTest, EventsNeverCallADestroyedSubscriber) {
    eng::Event<int> levelEnded;
    Node* n = Node::Create("listener");
    auto* c = n->AddComponent<Counter>();
    int got = 0, plain = 0;
    // The subscription is tied to the component's lifetime, so no Unsubscribe is needed: once the
    // node is destroyed, Raise(3) passes it by and got stays at 2.
    levelEnded.Subscribe(c->lifetime(), [&](int v) { got += v; });
    auto token = levelEnded.Subscribe([&](int) { ++plain; });
    EXPECT_TRUE(levelEnded.HasListeners());
    levelEnded.Raise(2);
    n->Destroy();
    Frames(1);
    levelEnded.Raise(3);
    EXPECT_EQ(got, 2);
    levelEnded.Unsubscribe(token);
    levelEnded.Raise(1);
    EXPECT_EQ(plain, 2);
    EXPECT_FALSE(levelEnded.HasListeners());
}

TEST_F(EngineTest, ListenerMayUnsubscribeWhileRaising) {
    eng::Event<> e;
    int a = 0, b = 0;
    eng::Event<>::Token ta = 0;
    // ta is declared beforehand because the lambda reads it by reference when called, after
    // Subscribe has filled it in. Removing the entry that is just running must not disturb the
    // rest of the raise: b still hears both.
    ta = e.Subscribe([&] { ++a; e.Unsubscribe(ta); });
    e.Subscribe([&] { ++b; });
    e.Raise();
    e.Raise();
    EXPECT_EQ(a, 1);
    EXPECT_EQ(b, 2);
}

TEST_F(EngineTest, DumpListsActiveNodesWithComponents) {
    Node* root = Node::Create("Canvas");
    Node::Create("Hidden", root)->SetActive(false);
    Node::Create("Shown", root)->AddComponent<Counter>();
    nlohmann::json j;
    root->Dump(j, false);
    // The inactive node is left out, so Shown comes first. ASSERT keeps the indexing below from
    // running on a list of another size.
    ASSERT_EQ(j["children"].size(), 1u);
    EXPECT_EQ(j["children"][0]["path"], "Canvas/Shown");
    // The dump writes the full C++ type name, so moving Counter to another namespace or renaming
    // it changes this text.
    EXPECT_EQ(j["children"][0]["components"][0], "(anonymous namespace)::Counter");
}
