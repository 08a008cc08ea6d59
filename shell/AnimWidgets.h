// Small animation components of the scenes and dialog templates: a one-shot show effect,
// animation-event relays, a frames-per-second counter, a rotating gift light, a spinner and a
// slot-machine digit.
#pragma once
#include <string>

#include "engine/Event.h"
#include "engine/Math.h"
#include "engine/Node.h"

namespace eng {
class Animator;
class Image;
class Text;
}  // namespace eng

// Scales or fades its object in each time it is enabled.
class EffectShow : public eng::Component {
public:
    enum class TypeShow { NONE = 0, SCALE = 1, FADE_ALPHA = 2 };
    TypeShow typeShow = TypeShow::NONE;
    float timeShow = 0.3f;
    eng::Event<> eventDone;
    std::string TypeName() const override { return "EffectShow"; }

protected:
    void Awake() override;
    void OnEnable() override;

private:
    void SetAlpha(float a);
    eng::Color startColor_;
};

// Relays named animation events to four events.
class AnimEventTrigger : public eng::Component {
public:
    eng::Event<> event1, event2, event3, event4;
    void CallEvent1() { event1.Raise(); }
    void CallEvent2() { event2.Raise(); }
    void CallEvent3() { event3.Raise(); }
    void CallEvent4() { event4.Raise(); }
    std::string TypeName() const override { return "AnimEventTrigger"; }
};

// Shows the frame rate while the developer panel's switch is on.
class FPSAndPing : public eng::Component {
public:
    eng::Handle<eng::Text> m_text;
    float timer = 0;
    float refresh = 0.5f;
    float avgFramerate = 0;
    std::string display = "{0} FPS";
    std::string TypeName() const override { return "FPSAndPing"; }

protected:
    void Update() override;

private:
    float smoothDelta_ = 0;
};

// Turns while fading out and back in once, then switches its object off.
class LightEffectGift : public eng::Component {
public:
    float speed = 90;
    bool key = false;
    eng::Handle<eng::Image> light;
    std::string TypeName() const override { return "LightEffectGift"; }

protected:
    void Start() override;
    void Update() override;

private:
    eng::Routine Fade(float time);
};

// Turns about its right axis; the flat view shows it as a vertical squash.
class RotationSpin : public eng::Component {
public:
    float speed = 180;
    float angle = 0;  // degrees turned so far
    std::string TypeName() const override { return "RotationSpin"; }

protected:
    void Update() override;
};

// One digit of a slot machine: two strips of digits scroll while the animator spins; each top
// pass moves the digit on, and the pass that reaches the result while `stop` is set ends it.
class SpinNumber : public eng::Component {
public:
    bool isNumber3 = false;
    int result = 0;
    bool stop = false;
    eng::Handle<eng::Node> line0, line1;
    int value = 7;
    eng::Handle<eng::Animator> anim;

    void Spin();
    void CheckTop();
    void SetResult(int r);
    std::string TypeName() const override { return "SpinNumber"; }

protected:
    void Start() override;
};

// A row of slot digits (SpinNumber on two strips each, rolled by an animator) and the roll
// that lands them on a number, the first digit first.
namespace SlotDigits {
inline constexpr float kCell = 90;  // one digit's height on the strips
// `digits` digits centred at `pos` under `parent`, one cell 60 x 90 in the row's units; the last
// digit makes the sounds. The row is named "Slot".
eng::Node* Build(eng::Node* parent, int digits, eng::Vec2 pos, float scale);
// Spins every digit of the row and stops them on `value`'s digits, from the left, the first
// after `firstStop` seconds and each next one `gap` later; digits left of the number's first
// one are hidden.
void RollTo(eng::Node* row, int value, float firstStop = 0.5f, float gap = 0.25f);
}  // namespace SlotDigits
