// Small components that draw the boosters: the pick-up and power-up comet, the hint lamp that
// nudges an idle player, the hint icon's animation hooks, a reusable booster button and the
// target effect. Behaviour only; their looks come from the scene.
#pragma once
#include <functional>
#include <string>
#include <vector>

#include "engine/Node.h"

namespace eng {
class Animator;
class Button;
class Image;
class ParticleSystem;
class Text;
}  // namespace eng
class Cell;

// The comet of the pick-up and the power-up.
class CometEffectController : public eng::Component {
public:
    float originalSize = 1.5f;
    eng::Handle<eng::ParticleSystem> starBurst;
    // Particle start size := originalSize x scale.
    void SetStartSize(float scale);
    float StartSize() const { return _startSize; }
    std::string TypeName() const override { return "CometEffectController"; }

private:
    float _startSize = 1.5f;
};

// On the hint button: plays the lamp every 10 s while the player does not touch the screen.
class LampHint : public eng::Component {
public:
    static constexpr float DURATION = 10.0f;
    eng::Handle<eng::Animator> animator;
    eng::Handle<eng::Node> hint;  // the lamp only plays while this object is shown
    void ShowAnim();
    int plays = 0;  // lamp animations started
    std::string TypeName() const override { return "LampHint"; }

protected:
    void OnEnable() override;
    void OnDisable() override;
    void Update() override;

private:
    void Restart();
};

// Hooks of the hint icon's animation events.
class Hint : public eng::Component {
public:
    eng::Handle<eng::Node> parti;
    std::vector<std::string> setHintOnOff;  // sprites: on, off
    eng::Handle<eng::Image> hint;
    void Play();
    void End();
    std::string TypeName() const override { return "Hint"; }
};

enum class HintType { HINT_LAMP = 0, HINT_DIC = 1, HINT_GLASS = 2 };

// A booster button with its count or price (no screen of the game initialises one yet).
class HintButton : public eng::Component {
public:
    HintType _hintType = HintType::HINT_LAMP;
    eng::Handle<eng::Button> _button;
    eng::Handle<eng::Node> numberBlock, labelGold;
    eng::Handle<eng::Text> numberText, costText;
    bool _isLock = false;

    void Init(HintType hintType, int levelUnlock, int cost, int number, std::function<void(bool)> onClick);
    void UpdateButton(int number);
    bool Interactable();
    void Interactable(bool on);
    std::string TypeName() const override { return "HintButton"; }
};

// A reveal effect over a cell (kept for the scene; no flow initialises it).
class EffectTarget : public eng::Component {
public:
    eng::Handle<eng::Node> setBlock;
    eng::Handle<Cell> _cell;
    std::function<void()> _done, _openCell;
    void Init(Cell* cell, bool leftToRight, std::function<void()> openCell, std::function<void()> done);
    void ShowLetter();
    void DoneAnim();
    std::string TypeName() const override { return "EffectTarget"; }

protected:
    void Start() override;
};
