// The widgets of the booster buttons, the pick-up panel and the tutorial marks, built on the
// gameplay canvas and handed to the Boosters component. Looks only.
#pragma once

#include <functional>
#include <string>

#include "engine/Math.h"

namespace eng {
class Button;
class Canvas;
class Node;
class Text;
}
class Boosters;
class Compliment;
class LevelFigures;
class RewardInCell;
class Rockets;

namespace BoosterViews {
// The parts of one round booster button: its picture (as an owned item and as a coin buy), a red
// count badge, a gold price badge, a free label and the hidden lock count.
struct ButtonParts {
    eng::Node* root;
    eng::Text* count;
    eng::Node* badge;
    eng::Node* price;
    eng::Text* priceText;
    eng::Node* item;
    eng::Node* gold;
    eng::Node* freeLabel;
    eng::Node* lockLook;
    eng::Text* lockCount;
    eng::Canvas* canvas;
};
// One round booster button on a calm blue plate, as play and VIP play show them.
ButtonParts BoosterButton(const std::string& name, eng::Node* parent, eng::Vec2 pos, const std::string& picture,
                          int price, std::function<void()> onClick);
// The red SALE badge of a booster button, in its top left corner.
eng::Node* SaleBadge(eng::Node* button);
// A booster that is not open yet: the same round button in slate, its picture faded under a padlock.
eng::Button* LockedBoosterButton(const std::string& name, eng::Node* parent, eng::Vec2 pos, const std::string& picture,
                                 std::function<void()> onClick);
// A side button in the boosters' look (the calm blue plate) that is its picture over a short
// caption, for the play screens' spin and dictionary.
eng::Button* CaptionedButton(const std::string& name, eng::Node* parent, eng::Vec2 size, eng::Vec2 pos,
                             const std::string& picture, const std::string& caption, std::function<void()> onClick);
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
