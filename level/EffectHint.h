// The glowing flight of a hint to its cell (up from the hint button, then along a curve), and
// the flight of a found extra word to the extra-word button.
#pragma once
#include <functional>
#include <string>

#include "engine/Node.h"

namespace eng {
class TrailRenderer;
}
class Cell;

class EffectHint : public eng::Component {
public:
    eng::Handle<Cell> _cell;
    eng::Handle<eng::TrailRenderer> trailRenderer;

    void Init(Cell* cell);
    // On landing the extra-word handler and the play screen's ring follow, and the button pulses.
    void StartEffectExtraWord(eng::Node* target);
    std::string TypeName() const override { return "EffectHint"; }

protected:
    void OnDestroy() override { _cell.reset(); }

private:
    void ScaleTrail();
    void Fly(eng::Vec3 end, float time, float curve, std::function<void()> done);
    eng::Routine HintFlight();
    eng::Routine ExtraWordFlight(eng::Handle<eng::Node> target);
    void ShowLetter();
    void ExtraWordHit();
    void HideAndDestroy();
};
