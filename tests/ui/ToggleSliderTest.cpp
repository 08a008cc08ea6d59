/*
 * Drives toggles and sliders with injected pointer input and direct calls, then checks their
 * values, the graphics they control and the events they send. Pointer positions are canvas offsets
 * from the screen centre (360, 640) times the canvas scale of 1.125. The last test reads widget
 * state back through a JSON dump and moves a slider by a tween.
 */
#include "UiFixture.h"
#include "engine/ui/Slider.h"
#include "engine/ui/Toggle.h"
#include "engine/tween/NodeTweens.h"

#include <nlohmann/json.hpp>

using eng::Node;

TEST_F(UiTest, TogglesInAGroupAreExclusive) {
    Node* root = MakeCanvas("Canvas");
    auto* group = root->AddComponent<eng::ToggleGroup>();
    std::vector<eng::Toggle*> ts;
    std::vector<std::string> events;
    for (int i = 0; i < 3; ++i) {
        Node* n = MakeImage(root, "T" + std::to_string(i), {-200.f + 200 * i, 0}, {100, 100});
        Node* check = MakeImage(n, "Check", {0, 0}, {50, 50});
        auto* t = n->AddComponent<eng::Toggle>();
        // The check mark is a separate image whose enabled flag follows the toggle, so it can be
        // tested without drawing.
        t->graphic = eng::HandleOf<eng::Graphic>(check->GetComponent<eng::Image>());
        t->SetGroup(group);
        // The index is captured by value because the loop variable changes; the shared list is
        // captured by reference to keep the order across toggles.
        t->onValueChanged.Subscribe([&events, i](bool on) { events.push_back(std::to_string(i) + (on ? "+" : "-")); });
        ts.push_back(t);
    }
    Frames();
    ts[0]->SetIsOn(true);
    Tap(360 + 200 * 1.125f, 640);  // the third
    // The group switches the old toggle off before the new one reports on, so a listener does not
    // hear of two being on at once.
    EXPECT_EQ(events, (std::vector<std::string>{"0+", "0-", "2+"}));
    EXPECT_FALSE(ts[0]->isOn());
    EXPECT_TRUE(ts[2]->isOn());
    EXPECT_TRUE(ts[2]->graphic->enabled());
    EXPECT_FALSE(ts[0]->graphic->enabled());
    // The last one on stays on unless the group allows none.
    Tap(360 + 200 * 1.125f, 640);
    EXPECT_TRUE(ts[2]->isOn());
    group->allowSwitchOff = true;
    Tap(360 + 200 * 1.125f, 640);
    EXPECT_FALSE(ts[2]->isOn());
    // With allowSwitchOff set, the same tap that had no effect before now leaves the group empty.
    EXPECT_FALSE(group->AnyTogglesOn());
}

TEST_F(UiTest, SliderFollowsThePointerAlongItsTrack) {
    Node* root = MakeCanvas("Canvas");
    Node* sn = MakeImage(root, "Slider", {0, 0}, {400, 40});
    Node* area = Node::Create("Fill Area", sn);
    area->anchorMin = {0, 0};
    area->anchorMax = {1, 1};
    Node* fill = MakeImage(area, "Fill", {0, 0}, {0, 0});
    fill->anchorMin = {0, 0};
    fill->anchorMax = {0, 1};
    auto* s = sn->AddComponent<eng::Slider>();
    s->fillRect = fill->handle();
    s->maxValue = 4;
    s->wholeNumbers = true;
    std::vector<float> seen;
    s->onValueChanged.Subscribe([&](float v) { seen.push_back(v); });
    Frames();
    // The track runs from -200 to 200, so +100 is (100 + 200) / 400 = 0.75 of the way, and 0.75 *
    // 4 gives 3.
    Press(360 + 100 * 1.125f, 640);  // three quarters along
    EXPECT_FLOAT_EQ(s->value(), 3);
    // The slider shows its value by moving the fill's right anchor: 3 of 4 is 0.75.
    EXPECT_FLOAT_EQ(fill->anchorMax.x, .75f);
    MoveTo(360 - 300 * 1.125f, 640);  // dragged past the left end: clamps, no threshold
    EXPECT_FLOAT_EQ(s->value(), 0);
    Release();
    // The press and the drag each notify once, with the clamped value; letting go adds no event.
    EXPECT_EQ(seen, (std::vector<float>{3, 0}));
    // 9 is clamped to the maximum of 4, and the count of events below stays at 2.
    s->SetValueWithoutNotify(9);
    EXPECT_FLOAT_EQ(s->value(), 4);
    EXPECT_EQ(seen.size(), 2u);
}

TEST_F(UiTest, WidgetStateShowsInTreeDumpsAndSlidersTween) {
    Node* root = MakeCanvas("Canvas");
    Node* tn = MakeImage(root, "Sound", {0, 0}, {100, 100});
    auto* t = tn->AddComponent<eng::Toggle>();
    t->SetIsOn(true);
    t->interactable = false;
    Node* sn = MakeImage(root, "Progress", {0, 200}, {300, 20});
    auto* s = sn->AddComponent<eng::Slider>();
    // The fixture installs only the UI hooks, so tweens need their own before one is started.
    eng::Tweens::Install();
    eng::Tweens::SliderValue(s, 1.f, .5f);
    // Slightly longer than the 0.5 s tween, so it has ended and the exact end value can be
    // compared.
    eng::Engine::Instance().StepSeconds(.6f);
    EXPECT_FLOAT_EQ(s->value(), 1);
    nlohmann::json j;
    root->Dump(j, false);
    // Children are dumped in creation order: the toggle first, the slider second.
    EXPECT_EQ(j["children"][0]["isOn"], true);
    EXPECT_EQ(j["children"][0]["interactable"], false);
    EXPECT_FLOAT_EQ(j["children"][1]["value"].get<float>(), 1);
}
