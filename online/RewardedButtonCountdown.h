// Companions of the rewarded buttons: the in-level ad button with its 45-second count-down, the
// nudge animation of idle ad buttons, and the placement marker.
#pragma once
#include <string>

#include "engine/Event.h"
#include "engine/Node.h"
#include "engine/Routine.h"

namespace eng {
class Animator;
class Button;
class Text;
}  // namespace eng

class RewardedButton;

// Shows up during play from the 14th level on, counts 45 s down while its video is on offer, then
// steps aside for 5 s and comes back. A claim or the level end interrupts it.
class CountdownAdsRewardButton : public eng::Component {
public:
    static constexpr int COUNTDOWN_SECONDS = 45;

    eng::Handle<eng::Animator> animator;
    eng::Handle<eng::Text> timerText;
    float showingClip = 0.5f, hidingClip = 0.5f;  // lengths of the show and hide clips
    eng::Handle<eng::Button> button;
    eng::Handle<eng::Node> arrowGuide;
    bool isGuide = false;
    bool _registerEvent = false;
    bool waitShowing = false;
    bool isShowing = false;
    int timeLeft = 0;
    int pulses = 0;  // pulses so far in this run

    void InitStart();
    void EndGame();
    void HideButton();
    void HideGuide();
    void OnAdsRewardReady();
    void OnAdsRewardNotReady();
    // "mm:ss".
    static std::string FormatTime(int seconds);

    std::string TypeName() const override { return "CountdownAdsRewardButton"; }

protected:
    void Awake() override;
    void OnDestroy() override;

private:
    void StartShowing();
    void Show();
    void Hide();
    void ShowGuide();
    void Pulse();
    eng::Routine CountDown();
    void Register(bool on);
    eng::RoutineHandle countdown_{};
    bool counting_ = false;
    int tokens_[4] = {0, 0, 0, 0};
    int initToken_ = 0;
};

// Fires the animator trigger "play" every 12 s; each release of a touch restarts the cycle.
class WatchAdsAnim : public eng::Component {
public:
    static constexpr float DURATION = 12.0f;
    eng::Handle<eng::Animator> animator;
    // A touch was released: start the 12-second cycle again.
    void Restart();
    std::string TypeName() const override { return "WatchAdsAnim"; }

protected:
    void Start() override;
    void Update() override;

private:
    float elapsed_ = 0;
    bool touching_ = false;
};

// Marks a rewarded button's placement; nothing reads the impression flag.
class PlacementAds : public eng::Component {
public:
    eng::Handle<RewardedButton> rewardedButton;
    bool _hasShowImp = false;
    std::string TypeName() const override { return "PlacementAds"; }

protected:
    void Start() override;
};
