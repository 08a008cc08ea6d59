// Small builders for the game's views: canvases, stretched layers, panels, labels and buttons in
// the game's palette. Views only; behaviour lives in the components that use them.
#pragma once
#include <functional>
#include <string>

#include "engine/Math.h"
#include "engine/Node.h"
#include "engine/ui/UiTypes.h"

namespace eng {
class Button;
class Canvas;
class Image;
class Slider;
class Text;
}  // namespace eng

namespace UiKit {

namespace Palette {
inline constexpr eng::Color Panel{0.99f, 0.96f, 0.90f, 1};
inline constexpr eng::Color PanelEdge{0.42f, 0.27f, 0.62f, 1};
inline constexpr eng::Color Title{0.36f, 0.20f, 0.55f, 1};
inline constexpr eng::Color Body{0.25f, 0.22f, 0.30f, 1};
inline constexpr eng::Color Green{0.30f, 0.72f, 0.36f, 1};
inline constexpr eng::Color Orange{0.96f, 0.58f, 0.16f, 1};
inline constexpr eng::Color Red{0.88f, 0.30f, 0.30f, 1};
inline constexpr eng::Color Dim{0, 0, 0, 0};
}  // namespace Palette

// The text of a row of the UI text table in the current language.
const std::string& Tr(const char* key);

// A root canvas (screen overlay) with a scaler for the 640 x 1136 reference, matched by the
// screen class unless `match` (0 width .. 1 height) is given; never wider than 3:4, centred.
eng::Canvas* MakeCanvas(eng::Node& root, const std::string& sortingLayer, int order, float match = -1.f);
// A child that fills its parent.
eng::Node* Stretch(const std::string& name, eng::Node* parent);
// A stretched layer that covers the whole window, also beside a portrait canvas in a wide one
// (dims, faders, full-screen pictures and blockers).
eng::Node* FullScreen(const std::string& name, eng::Node* parent);
// Makes an existing layer cover the whole window.
eng::Node* CoverScreen(eng::Node* layer);
// A child of a fixed size at a position relative to the parent's centre.
eng::Node* Box(const std::string& name, eng::Node* parent, eng::Vec2 size, eng::Vec2 pos = {});
eng::Image* AddImage(eng::Node* n, const std::string& sprite, eng::Color color = eng::Color::White());
eng::Text* Label(const std::string& name, eng::Node* parent, const std::string& text, float fontSize, eng::Vec2 size,
                 eng::Vec2 pos = {}, eng::Color color = Palette::Body,
                 eng::TextAnchor align = eng::TextAnchor::MiddleCenter);
// A raised button in `color` with a caption in the display face. The captions "X" and "<" make
// the game's close and back controls instead: round picture buttons as tall as `size`.
eng::Button* MakeButton(const std::string& name, eng::Node* parent, const std::string& caption, eng::Vec2 size,
                        eng::Vec2 pos, eng::Color color, std::function<void()> onClick = {});
// A button that is its picture (coloured icons need no tint).
eng::Button* PictureButton(const std::string& name, eng::Node* parent, const std::string& sprite, eng::Vec2 size,
                           eng::Vec2 pos, std::function<void()> onClick = {});
// Sets a text in the rounded display face (titles, captions, tiles, wheel letters), drawn in
// capitals whatever case the text table writes: every title and caption of the game reads the same.
eng::Text* Display(eng::Text* text, bool bold = true);
// The game's name in its own letters (the logo is no caption): the display face as written.
eng::Text* Logo(eng::Text* text);
// A dialog title in the game's look: white on the violet ribbon across the top edge of `panel`,
// clear of a close button in its corner. The ribbon is the node before the title.
eng::Text* TitleOnRibbon(eng::Node* panel, const std::string& text);
// A progress bar for show (not draggable): a shaded lavender track and a green fill stretched so
// that the slider's anchors alone give its width. Its child "Fill" is the fill.
eng::Slider* ProgressBar(const std::string& name, eng::Node* parent, eng::Vec2 size, eng::Vec2 pos = {});

}  // namespace UiKit
