#include "localisation/NotifyView.h"

#include "engine/ui/CanvasGroup.h"
#include "engine/ui/Image.h"
#include "engine/ui/Selectable.h"
#include "engine/ui/Text.h"
#include "foundation/UiKit.h"
#include "localisation/NotifyController.h"
#include "foundation/ScreenRatio.h"

namespace NotifyView {

namespace {
constexpr eng::Color kPanel{0.16f, 0.12f, 0.30f, 0.94f};
constexpr eng::Color kButton{0.30f, 0.72f, 0.36f, 1};

eng::Node* Child(const char* name, eng::Node* parent, eng::Vec2 size, eng::Vec2 pos) {
    eng::Node* n = eng::Node::Create(name, parent);
    n->sizeDelta = size;
    n->anchoredPosition = pos;
    return n;
}

eng::Text* Label(const char* name, eng::Node* parent, eng::Vec2 size, eng::Vec2 pos, float fontSize) {
    auto* t = Child(name, parent, size, pos)->AddComponent<eng::Text>();
    t->fontSize = fontSize;
    t->alignment = eng::TextAnchor::MiddleCenter;
    t->color = eng::Color::White();
    t->raycastTarget = false;
    t->resizeTextForBestFit = true;
    t->resizeTextMaxSize = fontSize;
    t->resizeTextMinSize = 14;
    return t;
}
}  // namespace

NotifyController* Build(eng::Node* parent) {
    eng::Node* root = eng::Node::Create("NotifyController", parent);
    // Its own canvas, above the dialogs and the toast: the app layer it hangs from has none.
    UiKit::MakeCanvas(*root, "EffectOnDialog", 60);
    if (parent) root->AddComponent<DDOLCameraUI>();  // follows every scene's camera and screen class
    auto* nc = root->AddComponent<NotifyController>();

    // Hangs from the top edge; its vertical anchored position is what slides.
    eng::Node* content = Child("content", root, {600, 110}, {0, 70});
    content->anchorMin = content->anchorMax = {0.5f, 1};
    content->AddComponent<eng::CanvasGroup>();
    content->AddComponent<eng::Image>()->color = kPanel;  // takes the swipe
    content->AddComponent<DragDirection>();
    nc->content = content->handle();

    nc->iconImg = eng::HandleOf(Child("icon", content, {72, 72}, {-250, 0})->AddComponent<eng::Image>());
    nc->iconImg->raycastTarget = false;
    nc->messageText = eng::HandleOf(Label("message", content, {380, 96}, {-20, 0}, 26));

    eng::Node* btn = Child("button", content, {130, 64}, {220, 0});
    nc->buttonImg = eng::HandleOf(btn->AddComponent<eng::Image>());
    nc->buttonImg->color = kButton;
    nc->button = eng::HandleOf(btn->AddComponent<eng::Button>());
    nc->textBtn = eng::HandleOf(Label("label", btn, {120, 56}, {0, 0}, 24));
    nc->iconQuest = "star";
    content->SetActive(false);  // until a banner comes
    return nc;
}

}  // namespace NotifyView
