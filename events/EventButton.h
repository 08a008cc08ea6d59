// The round event button with a progress ring, placed by the home screen and the end-of-level
// dialog for the weekday collect events, the word-spelling quiz and the trivia mini game; and
// the small text that shows the letter of the weekday letter event.
#pragma once
#include <string>
#include <utility>

#include "engine/Clock.h"
#include "engine/Node.h"
#include "events/TypeEvent.h"
#include "events/WeekdayEvent.h"

namespace eng {
class Animator;
class Button;
class Image;
class Text;
}  // namespace eng

class EventButton : public eng::Cloneable<EventButton> {
public:
    TypeEvent typeEvent = TypeEvent::COLLECT_WORD;
    bool hasSlider = true, hasTime = true;
    eng::Handle<eng::Image> slider;
    eng::Handle<eng::Node> effectsliderFull, pointRotate;
    eng::Handle<eng::Node> timeLable;
    eng::Handle<eng::Text> timeText;
    eng::Handle<eng::Node> claimLable;
    eng::Handle<eng::Text> textClaim;
    eng::Handle<eng::Node> miniGameLable;
    eng::Handle<eng::Button> btn;
    eng::Handle<eng::Node> icon;
    eng::Handle<eng::Animator> animator;
    eng::Handle<eng::Node> giftFullAnimator;
    WeekdayEventData eventData{TypeEvent::COLLECT_WORD};
    // False on the end-of-level dialog's buttons (which also never count as home while that
    // dialog exists): only the home screen clears the count of the last level's items.
    bool onHomeScreen = true;

    void InitStart();
    void Init(bool isEndGame, int numItemCollect);
    void InitEndLevel();
    void ShowEndLevelButtonWordSpelling();
    bool IsFullWeekday() const;
    bool CheckLevelReadyPlayWordSpelling(bool isCheckWhileWin);
    std::pair<int, int> GetPointSlider(int L) const;
    float GetProgressSlider() const;
    void SetSlider(float value, float valueRotate);
    void ShowAnimFull(bool anim);
    void ShowAnim();
    void OffAnimFull();
    void ShowAnimTextClaim();
    void UpdateTime();
    static std::string FormatTime(eng::TimeSpan span) { return WeekdayEvent::FormatTime(span); }
    void OnClick();
    void ShowMiniGame();
    // Steps of today's event that the collected items cover, counted from the current step.
    static int ClaimableSteps(const std::vector<int>& needs, int step, int collected);
    static float RingFill(float progress) { return progress * 0.89f + 0.07f; }
    bool IsFull() const { return _isFull; }

    std::string TypeName() const override { return "EventButton"; }

protected:
    void Start() override;
    void OnDisable() override;
    void OnDestroy() override;

private:
    void RestartTick();
    void StopTick();
    bool BuildData();
    // Hides the ring's dot and shows the weekday button only while its event is on.
    bool ShowIfOn();
    void Follow();

    bool _isFull = false;
    eng::TimeSpan _timeSpan;
};

class LetterTextKey : public eng::Cloneable<LetterTextKey> {
public:
    std::string TypeName() const override { return "LetterTextKey"; }

protected:
    void Start() override;
};
