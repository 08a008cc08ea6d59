/*
 * Drives the small moving parts around the boosters: comet particle size, an idle nudge on the
 * hint lamp, the hint icon's animation hooks, a count-or-price button and a cell reveal effect.
 * The components do not call one another; they work on handles and callbacks supplied from outside
 * and skip the handles that are empty. LampHint runs on a repeating timer that is restarted on
 * enabling and on touch release, while Hint and EffectTarget wait for their methods to be called
 * from outside.
 */
#include "level/BoosterWidgets.h"

#include <string>

#include "engine/anim/Animator.h"
#include "engine/input/Input.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/Image.h"
#include "engine/ui/Selectable.h"
#include "engine/ui/Text.h"
#include "engine/world/ParticleSystem.h"
#include "foundation/ConfigController.h"
#include "foundation/Sound.h"
#include "level/WinVeskoDialog.h"
#include "puzzle/Cell.h"

void CometEffectController::SetStartSize(float scale) {
    // The value is kept even without a particle system, so StartSize() still answers. With
    // originalSize 1.5 and scale 2 both become 3.
    _startSize = originalSize * scale;
    if (auto* p = starBurst.get()) p->startSize = eng::MinMax(_startSize);
}

// ---- LampHint ----

void LampHint::OnEnable() { Restart(); }

void LampHint::OnDisable() { CancelInvoke("ShowAnim"); }

void LampHint::Restart() {
    // Cancelled first, or a second repeating timer would run beside the old one and the lamp would
    // play too often.
    CancelInvoke("ShowAnim");
    InvokeRepeating("ShowAnim", DURATION, DURATION, [this] { ShowAnim(); });
}

void LampHint::Update() {
    // Every touch puts the lamp back to sleep for another 10 s.
    if (hint && hint->activeInHierarchy() && eng::Input::GetMouseButtonUp(0)) Restart();
}

void LampHint::ShowAnim() {
    if (!node()->activeInHierarchy()) return;
    if (auto* a = animator.get()) a->SetTrigger("play");
    ++plays;
    int reached = ConfigController::instance ? ConfigController::instance->levelMaxReached : 0;
    // With levelMaxReached at 1 the sum is 2 and the lamp plays silently; from 2 on it also
    // sounds, unless the win dialog is up.
    if (reached + 1 > 2 && hint && hint->activeInHierarchy() && !WinVeskoDialog::instance && Sound::instance)
        Sound::instance->Play(Sound::Others::HintNoti, 0.5f);
}

// ---- Hint ----

void Hint::Play() {
    if (hint && !setHintOnOff.empty()) hint->sprite = setHintOnOff[0];
    if (parti)
        if (auto* p = parti->GetComponent<eng::ParticleSystem>()) p->Play();
}

void Hint::End() {
    if (hint && setHintOnOff.size() > 1) hint->sprite = setHintOnOff[1];
    node()->SetActive(false);
}

// ---- HintButton ----

void HintButton::Init(HintType hintType, int levelUnlock, int cost, int number, std::function<void(bool)> onClick) {
    int reached = ConfigController::instance ? ConfigController::instance->levelMaxReached : 0;
    // For levelUnlock 10, a levelMaxReached of 8 gives 9 and locks the button; 9 gives 10 and
    // opens it.
    _isLock = reached + 1 < levelUnlock;
    node()->SetActive(!_isLock);
    _hintType = hintType;
    if (costText) costText->text = std::to_string(cost);
    if (numberText) numberText->text = std::to_string(number);
    UpdateButton(number);
    if (!_button) _button = eng::HandleOf(node()->GetComponent<eng::Button>());
    if (auto* b = _button.get()) {
        // Init may run again on the same button; without the clear one tap would call the old and
        // the new callback.
        b->onClick.Clear();
        b->onClick.Subscribe(lifetime(), [this, onClick] {
            if (onClick) onClick(_isLock);
        });
    }
}

void HintButton::UpdateButton(int number) {
    if (labelGold) labelGold->SetActive(number <= 0);
    if (numberBlock) numberBlock->SetActive(number > 0);
    if (numberText) numberText->text = std::to_string(number);
}

bool HintButton::Interactable() {
    if (!_button) _button = eng::HandleOf(node()->GetComponent<eng::Button>());
    return _button && _button->interactable;
}

void HintButton::Interactable(bool on) {
    if (!_button) _button = eng::HandleOf(node()->GetComponent<eng::Button>());
    if (_button) _button->interactable = on;
}

// ---- EffectTarget ----

void EffectTarget::Start() {
    if (auto* c = node()->GetComponent<eng::Canvas>()) c->sortingLayerName = "UI";
}

void EffectTarget::Init(Cell* cell, bool leftToRight, std::function<void()> openCell, std::function<void()> done) {
    _cell = eng::HandleOf(cell);
    _openCell = std::move(openCell);
    // Both callbacks are stored before the block is checked, so ShowLetter and DoneAnim still work
    // without one.
    _done = std::move(done);
    eng::Node* block = setBlock.get();
    if (!block || !cell) return;
    // A turn of 180 degrees about the vertical axis mirrors the block.
    float sx = leftToRight ? 1.f : -1.f;
    float ys = cell->node()->localScale.y;
    // Cancels the cell's own scale: at 0.5 the block gets 2, or -2 on x when mirrored. A zero
    // scale falls back to 1 instead of dividing by it.
    float inv = ys != 0 ? 1.f / ys : 1.f;
    block->localScale = {sx * inv, inv, inv};
}

void EffectTarget::ShowLetter() {
    if (_openCell) _openCell();
}

void EffectTarget::DoneAnim() {
    if (_done) _done();
}
