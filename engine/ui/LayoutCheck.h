// A look over a screen's controls as a player's thumb meets them: no two buttons a player can tap
// lie on each other, and none lies partly off the screen. Tests and scripts run it on any screen
// ("expect-layout"); it reads the tree as it stands, so run it once the screen has settled.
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
    enum class Kind { Overlap, OffScreen } kind;
    Control a, b;  // b is empty for OffScreen
    std::string Describe() const;
};

struct Options {
    // Only controls under these nodes (none: the whole screen), so a dialog can be looked at
    // alone over the screen it dims.
    std::vector<Node*> roots;
    // Pixels two rects may share, or stand off the screen, before it counts (edges that touch).
    float tolerance = 1.f;
};

// Every tappable control, in draw order (topmost first). A control that covers the whole screen
// is a tap layer (a dim that closes its dialog), not a button, and is left out.
std::vector<Control> TappableControls(const Options& options = {});
// The overlaps (a control and one inside it, such as a badge button on a card, excepted) and the
// controls that stand off the screen.
std::vector<Issue> Check(const Options& options = {});
// One line per issue ("" when there are none).
std::string Report(const std::vector<Issue>& issues);

}  // namespace eng::LayoutCheck
