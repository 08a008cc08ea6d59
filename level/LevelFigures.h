// The gameplay controller's side of the squirrel and the bees: the squirrel's first-time guide
// (overlay and arrow, then the swipe step over the squirrel's word) and the bee button with the
// bee count. It sits on the gameplay controller's object.
#pragma once
#include <string>

#include "engine/Node.h"

namespace eng {
class Canvas;
class Text;
}  // namespace eng
class Cell;

class LevelFigures : public eng::Component {
public:
    static inline LevelFigures* instance = nullptr;

    // Squirrel guide.
    eng::Handle<Cell> squirrelCell;
    int indexLineHasSquirrel = -1;
    bool _onGuideSwipeSquirrel = false;
    eng::Handle<eng::Node> objGuildeSquirrel, rtArrow, panelShowGuide;
    eng::Handle<eng::Text> textGuide;
    eng::Handle<eng::Canvas> canvasPan, touchPointGuide;
    // Bee button.
    eng::Handle<eng::Node> beeButton, iconBee;
    eng::Handle<eng::Text> numbeeText;
    bool LevelHasBee = false;

    // Level set-up.
    void ResetForLevel();
    void ShowGuildeSquirrel(Cell* cell, eng::Node* squirrel);
    void HideGuildeSquirrel();
    void ShowGuideSquirrel(int indexLineWord);
    // The squirrel's share of MainController.OffGuideLevelOne: hides the guide panel and ends the
    // swipe step; true when the swipe step was running (the tutorial's finger must stop too).
    bool OffGuideSquirrel();
    void SetNumBee(bool activeIcon, bool needMove);

    std::string TypeName() const override { return "LevelFigures"; }

protected:
    void Awake() override;
    void OnDestroy() override;
};
