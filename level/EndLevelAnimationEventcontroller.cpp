/*
 * Each handler looks up its target when the event fires and does nothing if it is gone or unset;
 * the gift and button events go on to the current win dialog.
 */
#include "level/EndLevelAnimationEventcontroller.h"

#include "engine/ui/CanvasGroup.h"
#include "engine/world/ParticleSystem.h"
#include "level/WinVeskoDialog.h"

void EndLevelAnimationEventcontroller::HidePiggyBank() {
    if (auto* n = iconPiggy.get()) n->SetActive(false);
}

void EndLevelAnimationEventcontroller::PlayParticle() {
    if (auto* p = particleSystem.get()) p->Play();
}

// Only the alpha changes, so the node stays active.
void EndLevelAnimationEventcontroller::HideAcornMasterSlider() {
    if (auto* cg = acornMasterSlider.get()) cg->alpha = 0;
}

void EndLevelAnimationEventcontroller::OpenGift() {
    if (auto* d = WinVeskoDialog::instance.get()) d->OnOpenGiftEndChapter();
}

void EndLevelAnimationEventcontroller::ShowBlockButton() {
    if (auto* d = WinVeskoDialog::instance.get()) d->ShowBlockButton();
}
