/*
 * Creates the bot on a node of its own and a translucent finger dot under the canvas, and gives
 * the bot a handle to the dot.
 */
#include "shell/AutoPlayView.h"

#include "engine/ui/Canvas.h"
#include "engine/ui/Image.h"
#include "foundation/UiKit.h"
#include "shell/AutoPlayController.h"

namespace AutoPlayView {

AutoPlayController* Build(eng::Node* canvas) {
    auto* bot = eng::Node::Create("AutoPlayController")->AddComponent<AutoPlayController>();
    eng::Node* finger = UiKit::Box("PointTouchAuto", canvas, {44, 44});
    auto* layer = finger->AddComponent<eng::Canvas>();
    layer->overrideSorting = true;
    layer->sortingLayerName = "UI";
    layer->sortingOrder = 20;  // over the wheel and its line
    // The dot lies over the wheel, so it must not catch raycasts meant for the letters.
    UiKit::AddImage(finger, "circle", eng::Color(1, 1, 1, 0.55f))->raycastTarget = false;
    finger->SetActive(false);
    bot->pointTouchAuto = finger->handle();
    return bot;
}

}  // namespace AutoPlayView
