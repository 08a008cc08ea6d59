/*
 * Builds the full-screen cover as a tree of engine nodes: a root with its own canvas, a cover
 * stretched over it, and a picture, a count-down text and a close button under the cover. The
 * builder hands the root to the caller and keeps no pointer to it. The count-down text is found
 * again later by its node name, so that name must stay the same in both public functions.
 */
#include "platform/ads/AdPlaceholderView.h"

#include "engine/ui/Canvas.h"
#include "engine/ui/CanvasScaler.h"
#include "engine/ui/Image.h"
#include "engine/ui/Selectable.h"
#include "engine/ui/Text.h"

namespace plat::ads {
namespace {

eng::Node* Child(const std::string& name, eng::Node* parent, eng::Vec2 size, eng::Vec2 pos) {
    eng::Node* n = eng::Node::Create(name, parent);
    n->sizeDelta = size;
    n->anchoredPosition = pos;
    return n;
}

eng::Text* Caption(const std::string& name, eng::Node* parent, const std::string& text, float size, eng::Vec2 box,
                   eng::Vec2 pos) {
    auto* t = Child(name, parent, box, pos)->AddComponent<eng::Text>();
    t->text = text;
    t->fontSize = size;
    t->color = eng::Color::White();
    t->alignment = eng::TextAnchor::MiddleCenter;
    // Captions take no touches, so the X drawn over the close button leaves them to the button.
    t->raycastTarget = false;
    return t;
}

}  // namespace

// The root outlives scene loads, so whoever receives it has to destroy it.
eng::Node* BuildAdPlaceholder(const std::string& picture, std::function<void()> onClose) {
    eng::Node* root = eng::Node::Create("AdPlaceholder");
    root->DontDestroyOnLoad();
    auto* canvas = root->AddComponent<eng::Canvas>();
    canvas->sortingLayerName = "EffectOnDialog";  // above dialogs and their effects
    canvas->sortingOrder = 1000;
    root->AddComponent<eng::CanvasScaler>();

    eng::Node* cover = eng::Node::Create("Cover", root);
    // Anchors at opposite corners with a zero size delta make the cover follow the parent's size.
    cover->anchorMin = {0, 0};
    cover->anchorMax = {1, 1};
    cover->sizeDelta = {0, 0};
    auto* img = cover->AddComponent<eng::Image>();
    img->color = {0.08f, 0.08f, 0.12f, 1};  // opaque: it takes every touch while shown

    // Pictures and numbers only: the stand-in shows the player no words in any language, and
    // none of the game's own names for the place it is shown.
    eng::Node* mark = Child("Picture", cover, {200, 200}, {0, 100});
    auto* markImage = mark->AddComponent<eng::Image>();
    markImage->sprite = picture;
    markImage->preserveAspect = true;
    markImage->raycastTarget = false;
    // Starts empty; SetPlaceholderCountdown fills it in.
    Caption("Countdown", cover, "", 44, {200, 70}, {0, -80});

    eng::Node* close = Child("Close", cover, {90, 90}, {0, 0});
    // Pinned to the cover's (1, 1) corner; the offset of -70 on both axes then pulls it inwards.
    close->anchorMin = close->anchorMax = {1, 1};
    close->anchoredPosition = {-70, -70};
    close->AddComponent<eng::Image>()->color = {1, 1, 1, 0.25f};
    auto* button = close->AddComponent<eng::Button>();
    if (onClose) button->onClick.Subscribe(std::move(onClose));
    Caption("X", close, "X", 44, {90, 90}, {});
    return root;
}

// A null placeholder is ignored, and zero or less clears the text: 3 shows "3", 0 shows nothing.
void SetPlaceholderCountdown(eng::Node* placeholder, int seconds) {
    if (!placeholder) return;
    for (auto* t : placeholder->GetComponentsInChildren<eng::Text>(true))
        if (t->node()->name == "Countdown") t->text = seconds > 0 ? std::to_string(seconds) : "";
}

}  // namespace plat::ads
