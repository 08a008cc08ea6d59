// The widgets of the booster buttons, the pick-up panel and the tutorial marks, built on the
// gameplay canvas and handed to the Boosters component. Looks only.
#pragma once

namespace eng {
class Node;
}
class Boosters;
class Compliment;
class LevelFigures;
class RewardInCell;
class Rockets;

namespace BoosterViews {
// Everything of the boosters, rockets, rewarded letter, squirrel, bees and compliments in one go:
// adds their components to the gameplay controller's object (the compliment to the board's),
// builds their widgets on `canvas` and registers the bee dialogs.
void BuildAll(eng::Node* canvas, eng::Node* gameplay, eng::Node* board);
// Registers the target-overlay template (idempotent).
void RegisterTemplates();
// Builds the three buttons (hint in the middle, pick-up left, power-up right), the pick-up panel,
// the comet and the tutorial marks under `canvas`, and wires them into `boosters`.
void Build(eng::Node* canvas, Boosters* boosters);
// The rocket layer with its count label and start point.
void BuildRockets(eng::Node* canvas, Rockets* rockets);
// The rewarded-letter introduction: a dark overlay and an arrow.
void BuildRewardInCell(eng::Node* canvas, RewardInCell* reward);
// The bee button and the squirrel guide's overlay and arrow.
void BuildFigures(eng::Node* canvas, LevelFigures* figures);
// The compliment bubble template and the layer the bubbles float on.
void BuildCompliment(eng::Node* canvas, Compliment* compliment);
}  // namespace BoosterViews
