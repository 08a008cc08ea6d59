// Receives the animation events of the end-of-level dialog's effect animator and turns them
// into calls.
#pragma once
#include "engine/Node.h"

namespace eng {
class CanvasGroup;
class ParticleSystem;
}  // namespace eng

class EndLevelAnimationEventcontroller : public eng::Component {
public:
    eng::Handle<eng::ParticleSystem> particleSystem;
    eng::Handle<eng::Node> iconPiggy, acornLock;
    eng::Handle<eng::CanvasGroup> acornMasterSlider;

    void HidePiggyBank();
    void ShowEndChapterRoundEffect() {}
    void PlayParticle();
    void HideAcornMasterSlider();
    void OpenGift();
    void ShowBlockButton();

    std::string TypeName() const override { return "EndLevelAnimationEventcontroller"; }
};
