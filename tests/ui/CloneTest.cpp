/*
 * Builds one row with scroll view, slider, toggle and button, wires them by handles and a
 * listener, then clones the row and tests both. Handles to nodes inside the row must lead to the
 * copy's own nodes, while the toggle group, which sits on the canvas outside it, stays common to
 * both. The click listener must stay with the original.
 */
#include "UiFixture.h"
#include "engine/ui/ScrollRect.h"
#include "engine/ui/Slider.h"
#include "engine/ui/Toggle.h"

using eng::Node;

TEST_F(UiTest, ClonedWidgetsPointIntoTheirOwnSubtreeAndKeepNoListeners) {
    Node* root = MakeCanvas("Canvas");
    Node* proto = MakeImage(root, "Row", {0, 0}, {400, 100});
    Node* view = MakeImage(proto, "View", {0, 0}, {400, 100});
    Node* content = Node::Create("Content", view);
    auto* scroll = view->AddComponent<eng::ScrollRect>();
    scroll->content = content->handle();
    Node* fill = MakeImage(proto, "Fill", {0, 0}, {0, 0});
    auto* slider = proto->AddComponent<eng::Slider>();
    slider->fillRect = fill->handle();
    Node* check = MakeImage(proto, "Check", {0, 0}, {10, 10});
    auto* toggle = proto->AddComponent<eng::Toggle>();
    toggle->graphic = eng::HandleOf<eng::Graphic>(check->GetComponent<eng::Image>());
    auto* group = root->AddComponent<eng::ToggleGroup>();
    toggle->SetGroup(group);
    toggle->SetIsOn(true);
    auto* button = proto->AddComponent<eng::Button>();
    int originalClicks = 0;
    button->onClick.Subscribe([&] { ++originalClicks; });

    Node* copy = proto->Clone(root);
    copy->anchoredPosition = {0, 300};
    Frames();
    auto* cs = copy->Find("View")->GetComponent<eng::ScrollRect>();
    EXPECT_EQ(cs->content.get(), copy->Find("View/Content"));
    EXPECT_EQ(copy->GetComponent<eng::Slider>()->fillRect.get(), copy->Find("Fill"));
    auto* ct = copy->GetComponent<eng::Toggle>();
    EXPECT_EQ(ct->graphic.get(), copy->Find("Check")->GetComponent<eng::Image>());
    EXPECT_EQ(ct->group(), group);  // a group outside the copy is shared
    // Turning the copy on turns the original off: they are in one group.
    ct->SetIsOnWithoutNotify(false);
    // Switched off just above so that this is a real change, whatever state the copy took from the
    // original, which was on when cloned.
    ct->SetIsOn(true);
    EXPECT_FALSE(toggle->isOn());
    // The copy's button has no listeners of its own yet.
    copy->GetComponent<eng::Button>()->Press();
    EXPECT_EQ(originalClicks, 0);
    // Shows that the original's listener still works, so the 0 above does not come from a dead
    // subscription.
    button->Press();
    EXPECT_EQ(originalClicks, 1);
}
