// A look over a screen as a player meets it: no two buttons a player can tap lie on each other,
// none lies partly off the screen, and every text reads whole: no word cut across lines, nothing
// spilling out of its box or off the screen, no picture, button or other text drawn over it.
// Tests and scripts run it on any screen ("expect-layout"); it reads the tree as it stands, so
// run it once the screen has settled.
#pragma once
#include <string>
#include <vector>

#include "engine/Math.h"
#include "engine/Node.h"

namespace eng::LayoutCheck {

// A button or toggle a tap can reach now: active, interactable (with every canvas group above),
// not faded out, taking raycasts, with a raycast target on it or under it.
struct Control {
    Node* node = nullptr;
    std::string path;
    Rect rect;  // screen pixels, origin top-left
};

struct Issue {
    enum class Kind { Overlap, OffScreen, BrokenWord, TextOutOfBox, TextCovered } kind;
    // Overlap: a over b. OffScreen: a. Text kinds: a is the text (rect: its letters on screen),
    // b what covers it (TextCovered) or the box it spills from (TextOutOfBox, rect only).
    Control a, b;
    std::string text;  // the text concerned, for the text kinds
    std::string Describe() const;
};

struct Options {
    // Only controls under these nodes (none: the whole screen), so a dialog can be looked at
    // alone over the screen it dims.
    std::vector<Node*> roots;
    // Pixels two rects may share, or stand off the screen, before it counts (edges that touch).
    float tolerance = 1.f;
    // Pixels of a text's letters something may cover, or that may spill, before it counts.
    float textTolerance = 2.f;
    bool texts = true;  // look at the texts too
};

// Every tappable control, in draw order (topmost first). A control that covers the whole screen
// is a tap layer (a dim that closes its dialog), not a button, and is left out.
std::vector<Control> TappableControls(const Options& options = {});
// The overlaps (a control and one inside it, such as a badge button on a card, excepted), the
// controls that stand off the screen, then the texts that do not read whole. A text under a
// full-screen layer (a dialog's dim), hidden whole by a layer drawn over its canvas or by a
// picture over its whole box (a lock on a button) is not read, so not looked at; nor is one a
// scroll view shows only in part.
std::vector<Issue> Check(const Options& options = {});
std::vector<Issue> CheckTexts(const Options& options = {});
// One line per issue ("" when there are none).
std::string Report(const std::vector<Issue>& issues);

}  // namespace eng::LayoutCheck
