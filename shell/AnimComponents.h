// Small components the templates attach for ambient motion (turns, pulses, slides, a clock,
// scrolling water), sprite animation (reels, frame players, a mosaic) and the relays that
// animation events call. None keeps game state.
#pragma once
#include <functional>
#include <string>
#include <vector>

#include "engine/Event.h"
#include "engine/Math.h"
#include "engine/Node.h"
#include "engine/tween/Ease.h"

namespace eng {
class Animator;
class Image;
class RawImage;
class SpriteRenderer;
class TrailRenderer;
}  // namespace eng

// Steps its z angle through a list, one angle every `speed` seconds, round and round.
class AnimRotate : public eng::Component {
public:
    float speed = 0.5f;
    std::vector<float> lstNewRotate;
    std::string TypeName() const override { return "AnimRotate"; }

protected:
    void Start() override;

private:
    eng::Routine Turn();
};

// A reel of pictures: the image slides to `point`, then the next picture takes its place.
class AnimSprite : public eng::Component {
public:
    eng::Handle<eng::Image> img;
    std::vector<std::string> sps;
    eng::Handle<eng::Node> point;
    float speed = 0.1f;
    int _count = 0;
    std::string TypeName() const override { return "AnimSprite"; }

protected:
    void Start() override;

private:
    void Next();
};

// Lifts its object by pos_them x cap_so_nhan on screens other than the tall and the odd ones.
class ChangePosNotIpX : public eng::Component {
public:
    float pos_them = 0, cap_so_nhan = 1;
    std::string TypeName() const override { return "ChangePosNotIpX"; }

protected:
    void Start() override;
};

// A clock face showing the device's time (hour hand on the hour), read every 30 s.
class RenderClockRealTimeNow : public eng::Component {
public:
    eng::Handle<eng::Node> kim_gio, kim_phut;
    void ShowNow();
    std::string TypeName() const override { return "RenderClockRealTimeNow"; }

protected:
    void Start() override;
};

// Cuts a picture into a 20 x 20 mosaic of images, one per cell.
class RenImg : public eng::Component {
public:
    std::string texture2D;
    static constexpr int kCells = 20;
    std::string TypeName() const override { return "RenImg"; }

protected:
    void Start() override;
};

// Pulses forever: up by scaleMore over timeScale, down again, and so on.
class ScaleObject : public eng::Component {
public:
    float scaleMore = 0.2f, timeScale = 0.5f;
    std::string TypeName() const override { return "ScaleObject"; }

protected:
    void OnEnable() override;
    void OnDisable() override;
    void OnDestroy() override;

private:
    void Pulse(bool up);
};

// A light behind a gift: its alpha breathes between 1 and 0.5 while enabled.
class GiftLightEffect : public eng::Component {
public:
    eng::Handle<eng::Image> img;
    std::string TypeName() const override { return "GiftLightEffect"; }

protected:
    void Awake() override;
    void OnEnable() override;
    void OnDisable() override;

private:
    void Breathe(bool down);
};

class ResetAnimatorToDefault : public eng::Component {
public:
    eng::Handle<eng::Animator> _animator;
    void ResetToDeafultState();
    std::string TypeName() const override { return "ResetAnimatorToDefault"; }

protected:
    void Awake() override;
};

// Settings of another component's tweens.
class TweenArgs : public eng::Component {
public:
    enum class LoopType { None, Loop, PingPong };
    float speed = 0.7f;
    LoopType loopType = LoopType::None;
    eng::Ease easeType = eng::Ease::Linear;
    std::string TypeName() const override { return "TweenArgs"; }
};

// Scrolls its raw image's texture: the offset moves by `scroll` every second.
class Water2D : public eng::Component {
public:
    eng::Vec2 scroll{0.01f, 0};
    eng::Handle<eng::RawImage> image;
    std::string TypeName() const override { return "Water2D"; }

protected:
    void Start() override;
    void LateUpdate() override;
};

// Plays `stepCall` frames of a sprite list, one every timePerFrame, then raises its event once.
class AnimationPlayer : public eng::Component {
public:
    std::vector<std::string> sprites;
    eng::Handle<eng::SpriteRenderer> spriteRenderer;
    eng::Handle<eng::Image> img;
    float timePerFrame = 0.1f;
    int stepCall = 0;
    eng::Event<> onComplete;
    int index = 0, startStep = 0;
    bool isCalled = false;
    std::string TypeName() const override { return "AnimationPlayer"; }

protected:
    void OnEnable() override;

private:
    eng::Routine Play();
};

// Relays for animation events.
class AnimCallback : public eng::Component {
public:
    std::function<void()> action1, action2, action3;
    void CallAction1() { if (action1) action1(); }
    void CallAction2() { if (action2) action2(); }
    void CallAction3() { if (action3) action3(); }
    std::string TypeName() const override { return "AnimCallback"; }
};

class AnimCallBack : public eng::Component {
public:
    std::function<void()> action1, action2, action3;
    void CallAction1() { if (action1) action1(); }
    void CallAction2() { if (action2) action2(); }
    void CallAction3() { if (action3) action3(); }
    std::string TypeName() const override { return "AnimCallBack"; }
};

class CallBackAnim : public eng::Component {
public:
    std::function<void()> event1, event2, event3;
    void CallEvent1() { if (event1) event1(); }
    void CallEvent2() { if (event2) event2(); }
    void CallEvent3() { if (event3) event3(); }
    std::string TypeName() const override { return "CallBackAnim"; }
};

class AnimationCompleteEvent : public eng::Component {
public:
    std::function<void()> response;
    void OnAnimationDone() { if (response) response(); }
    std::string TypeName() const override { return "AnimationCompleteEvent"; }
};

// Now and then (every 6 to 15 s) a quick grow-and-shrink, to draw the eye.
class AnimScale : public eng::Component {
public:
    float minTime = 6, maxTime = 15;
    std::string TypeName() const override { return "AnimScale"; }

protected:
    void Start() override;

private:
    eng::Routine Loop(float delay, float period);
};

// A shine that slides across its object from posStart to posEnd every repeatRate seconds.
class EffectLight : public eng::Component {
public:
    eng::Handle<eng::Node> light;
    eng::Vec2 posStart, posEnd;
    float delayStart = 1, repeatRate = 5, durationMove = 2;
    std::string TypeName() const override { return "EffectLight"; }

protected:
    void Start() override;
    void OnDestroy() override;

private:
    void Slide();
};

class RandomRotate : public eng::Component {
public:
    std::string TypeName() const override { return "RandomRotate"; }

protected:
    void Start() override;
};

// Lets go of a chapter-change snapshot when hidden.
class RawImageChangeChapter : public eng::Component {
public:
    eng::Handle<eng::RawImage> rawImage;
    std::string TypeName() const override { return "RawImageChangeChapter"; }

protected:
    void Start() override;
    void OnDisable() override;
};

// Targets of animation events: clear a trail, swap in an effect, show the daily collect button.
class AnimationEvents : public eng::Component {
public:
    eng::Handle<eng::TrailRenderer> lineRen;
    eng::Handle<eng::Node> effectShow;
    void AnimatiClearLine();
    void ActiveEffect();
    void OffGift();
    void ShowBtnCollect();
    std::string TypeName() const override { return "AnimationEvents"; }
};
