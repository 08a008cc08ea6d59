// The look shared by the game's prize wheels (the lucky spin and the trivia wheel): the stage
// the wheel stands on and the plates its amounts are written on. Views only.
#pragma once
#include <string>

#include "engine/Math.h"
#include "engine/Node.h"

namespace eng {
class Text;
}

namespace PrizeWheelView {

// Behind a wheel of `diameter` centred at `wheelPos` on a dialog panel: a night-violet stage of
// `stageSize` at `stagePos` with a fan of warm light, and (with `stand`, where the stage has room
// under the dish) the stand the wheel turns on. Build it before the wheel, so that it stays
// behind it.
void Stage(eng::Node* panel, eng::Vec2 stagePos, eng::Vec2 stageSize, eng::Vec2 wheelPos, float diameter,
           bool stand = true);

// An amount on a segment: white capitals on a small dark plate that reads on every segment's
// colour, turned with the segment (`rotation`, degrees) so it stands upright under the pointer.
eng::Text* Amount(eng::Node* wheel, const std::string& name, eng::Vec2 pos, float rotation, eng::Vec2 size);

}  // namespace PrizeWheelView
