// The widgets of the booster buttons, the pick-up panel and the tutorial marks, built on the
// gameplay canvas and handed to the Boosters component. Looks only.
#pragma once

namespace eng {
class Node;
}
class Boosters;

namespace BoosterViews {
// Registers the target-overlay template (idempotent).
void RegisterTemplates();
// Builds the three buttons (hint in the middle, pick-up left, power-up right), the pick-up panel,
// the comet and the tutorial marks under `canvas`, and wires them into `boosters`.
void Build(eng::Node* canvas, Boosters* boosters);
}  // namespace BoosterViews
