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
    // ExtraWord.OnTextMoveToComplete and the controllers' extra-word progress refresh.
    static inline std::function<void()> onExtraWordHit;
    // The extra-word button that pulses when a word lands (the gameplay or the VIP controller's).
    static inline std::function<eng::Node*()> extraWordButton;

    eng::Handle<Cell> _cell;
    eng::Handle<eng::TrailRenderer> trailRenderer;

    void Init(Cell* cell);
    // `arrived` runs when the word lands (in place of onExtraWordHit when given).
    void StartEffectExtraWord(eng::Node* target, std::function<void()> arrived = nullptr);
    std::string TypeName() const override { return "EffectHint"; }

protected:
    void OnDestroy() override { _cell.reset(); }

private:
    std::function<void()> _arrived;
    void ScaleTrail();
    void Fly(eng::Vec3 end, float time, float curve, std::function<void()> done);
    eng::Routine HintFlight();
    eng::Routine ExtraWordFlight(eng::Handle<eng::Node> target);
    void ShowLetter();
    void ExtraWordHit();
    void HideAndDestroy();
};
