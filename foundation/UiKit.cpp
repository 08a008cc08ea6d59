/*
 * Builds interface nodes in layers: Box and Stretch create and place a node, AddImage and Label
 * put a picture or text on one, and the button, title and progress bar builders combine these. The
 * builders keep no state; they return a pointer to the node or component they made, which the
 * caller can adjust further. Sizes and positions are computed once, at the call, so a parent whose
 * size is read must already have it.
 */
#include "foundation/UiKit.h"

#include <algorithm>

#include "engine/ui/Canvas.h"
#include "engine/ui/CanvasScaler.h"
#include "engine/ui/Image.h"
#include "engine/ui/ScreenCover.h"
#include "engine/ui/Selectable.h"
#include "engine/ui/Slider.h"
#include "engine/ui/Text.h"
#include "foundation/MyButton.h"
#include "foundation/ResolutionFixed3D.h"
#include "localisation/DataMultiLanguage.h"
#include "localisation/LanguageControl.h"

namespace UiKit {

// The language is read at each call, so a text already copied into a label does not follow a later
// language change; it has to be fetched again.
const std::string& Tr(const char* key) { return DataMultiLanguage::Get(key, LanguageControl::CurrentId()); }

eng::Canvas* MakeCanvas(eng::Node& root, const std::string& sortingLayer, int order, float match) {
    auto* canvas = root.AddComponent<eng::Canvas>();
    canvas->sortingLayerName = sortingLayer;
    canvas->sortingOrder = order;
    auto* scaler = root.AddComponent<eng::CanvasScaler>();
    // Zero is a real value (match the width), so any negative number stands for "not given" and
    // the screen class decides.
    scaler->matchWidthOrHeight = match >= 0 ? match : ResolutionFixed3D::CurrentCanvasMatch();
    scaler->maxAspect = ResolutionFixed3D::MAX_CANVAS_ASPECT;
    return canvas;
}

eng::Node* Stretch(const std::string& name, eng::Node* parent) {
    eng::Node* n = eng::Node::Create(name, parent);
    n->anchorMin = {0, 0};
    n->anchorMax = {1, 1};
    // With the anchors on the parent's corners, sizeDelta is added to the parent's size. Zero
    // means equal to it: inside a 300 x 200 parent the child is 300 x 200.
    n->sizeDelta = {0, 0};
    return n;
}

eng::Node* FullScreen(const std::string& name, eng::Node* parent) { return CoverScreen(Stretch(name, parent)); }

eng::Node* CoverScreen(eng::Node* layer) {
    // Passes a null layer through and adds no second ScreenCover when called twice on one layer.
    if (layer && !layer->GetComponent<eng::ScreenCover>()) layer->AddComponent<eng::ScreenCover>();
    return layer;
}

eng::Node* Box(const std::string& name, eng::Node* parent, eng::Vec2 size, eng::Vec2 pos) {
    eng::Node* n = eng::Node::Create(name, parent);
    n->sizeDelta = size;
    n->anchoredPosition = pos;
    return n;
}

eng::Image* AddImage(eng::Node* n, const std::string& sprite, eng::Color color) {
    auto* img = n->AddComponent<eng::Image>();
    img->sprite = sprite;
    img->color = color;
    // These pictures are used at many sizes; slicing keeps their borders and corners undistorted
    // while the middle stretches. A new frame-like sprite needs adding here, or its type set by
    // the caller, as TitleOnRibbon does.
    if (sprite == "panel" || sprite == "panel_small" || sprite == "button" || sprite == "bar")
        img->type = eng::Image::Type::Sliced;
    return img;
}

eng::Text* Label(const std::string& name, eng::Node* parent, const std::string& text, float fontSize, eng::Vec2 size,
                 eng::Vec2 pos, eng::Color color, eng::TextAnchor align) {
    eng::Node* n = Box(name, parent, size, pos);
    auto* t = n->AddComponent<eng::Text>();
    t->text = text;
    t->fontSize = fontSize;
    t->color = color;
    t->alignment = align;
    // Otherwise a caption could take the press meant for the button beneath it.
    t->raycastTarget = false;
    t->resizeTextForBestFit = true;
    // Text shrinks to fit its box but does not grow: a size of 40 may drop to 20 and stays at 40
    // when there is room.
    t->resizeTextMinSize = fontSize * 0.5f;
    t->resizeTextMaxSize = fontSize;
    return t;
}

eng::Text* Display(eng::Text* text, bool bold) {
    if (!text) return text;
    text->fontFamily = eng::FontFamily::Display;
    text->capitals = true;
    if (bold) text->fontStyle = eng::Text::FontStyle::Bold;
    return text;
}

eng::Text* Logo(eng::Text* text) {
    // Must follow Display, which switches capitals on. The test also covers null, since Display
    // returns its argument.
    if (Display(text)) text->capitals = false;
    return text;
}

eng::Button* PictureButton(const std::string& name, eng::Node* parent, const std::string& sprite, eng::Vec2 size,
                           eng::Vec2 pos, std::function<void()> onClick) {
    eng::Node* n = Box(name, parent, size, pos);
    AddImage(n, sprite);
    auto* b = n->AddComponent<eng::Button>();
    // Round picture buttons bounce on press and release instead.
    b->transition = eng::Selectable::Transition::None;
    n->AddComponent<RoundButtonClick>();
    // An empty std::function throws when called, so it is not subscribed.
    if (onClick) b->onClick.Subscribe(std::move(onClick));
    return b;
}

eng::Button* MakeButton(const std::string& name, eng::Node* parent, const std::string& caption, eng::Vec2 size,
                        eng::Vec2 pos, eng::Color color, std::function<void()> onClick) {
    if (caption == "X" || caption == "<") {
        // The smaller side gives a square: {120, 60} becomes 60 x 60. The colour argument is not
        // used on this path.
        float side = std::min(size.x, size.y);
        return PictureButton(name, parent, caption == "X" ? "close" : "back", {side, side}, pos, std::move(onClick));
    }
    eng::Node* n = Box(name, parent, size, pos);
    AddImage(n, "button", color);
    auto* b = n->AddComponent<eng::Button>();
    b->transition = eng::Selectable::Transition::Scale;
    if (onClick) b->onClick.Subscribe(std::move(onClick));
    // For a 200 x 60 button the text is 27 high at most, in a 180 x 48 box raised by 2.4; from a
    // height of 75 the lift stays at 3.
    if (!caption.empty()) {
        // Lifted a little: the button's lower lip is part of the picture.
        Display(Label("Text", n, caption, size.y * 0.45f, size - eng::Vec2{20, 12}, {0, std::min(3.f, size.y * 0.04f)},
                      eng::Color::White()));
    }
    return b;
}

eng::Text* TitleOnRibbon(eng::Node* panel, const std::string& text) {
    const eng::Vec2 size = panel->size();
    // A panel 600 wide gives 430, so the ribbon is 490 and leaves 55 free on either side. From 650
    // on the width stays at 480 and the ribbon at 540.
    const float width = std::min(size.x - 170, 480.f);
    // The ribbon is 88 high and centred 34 below the panel's top edge, so it rises 10 above that
    // edge. It is created before the title, which places the text after it among the panel's
    // children.
    auto* ribbon = AddImage(Box("TitleRibbon", panel, {width + 60, 88}, {0, size.y / 2 - 34}), "title_ribbon");
    ribbon->type = eng::Image::Type::Sliced;
    ribbon->raycastTarget = false;
    return Display(Label("Title", panel, text, 40, {width - 40, 60}, {0, size.y / 2 - 28}, eng::Color::White()));
}

eng::Slider* ProgressBar(const std::string& name, eng::Node* parent, eng::Vec2 size, eng::Vec2 pos) {
    eng::Node* n = Box(name, parent, size, pos);
    AddImage(n, "bar", eng::Color(0.80f, 0.76f, 0.88f, 1));
    // Stretched, so the slider's anchors alone give its width (a fixed size would add to it).
    eng::Node* fill = Stretch("Fill", n);
    AddImage(fill, "bar", Palette::Green)->raycastTarget = false;
    auto* s = n->AddComponent<eng::Slider>();
    s->interactable = false;
    s->fillRect = fill->handle();
    return s;
}

}  // namespace UiKit
