// The trivia question clock: 60 seconds a question, stopped by a win or by giving up, frozen
// while paused, refilled to the full time by a revealing booster; at time-out it offers a
// continue (three per landmark) or loses the round.
#pragma once
#include <functional>
#include <string>

#include "engine/Node.h"
#include "engine/Routine.h"

namespace eng {
class Image;
class Text;
}  // namespace eng

class MiniGameController : public eng::Component {
public:
    static inline MiniGameController* instance = nullptr;
    eng::Handle<eng::Image> timeImg;
    eng::Handle<eng::Text> timeTxt;
    bool isWin = false;
    eng::Handle<eng::Text> stageTxt;  // its text holds "{0}" for the landmark number
    bool _isPause = false;
    bool _isPauseByHint = false;
    float currentTime = 0;
    int timePauseInLv = 0;

    bool IsCanRun() const { return isCanRun; }
    void IsCanRun(bool v) { isCanRun = v; }
    bool isPause() const { return _isPause; }
    int currentLandmark() const;
    void currentLandmark(int v);

    void RunBackUpTime();
    void SetPause(bool isPause) { _isPause = isPause; }
    eng::Routine IRunTimeOneGame(float timeOneGame, std::function<void()> callback);
    void CheckShowHoldProgress();
    // The player gives up the question.
    void GiveUp();
    // Seconds of the current landmark's question.
    int QuestionSeconds() const;
    // Two digits: "09", "60".
    static std::string TwoDigits(int seconds);
    int RunningCountdowns() const { return RunningRoutines(); }

    std::string TypeName() const override { return "MiniGameController"; }

protected:
    void Awake() override;
    void Start() override;
    void OnDestroy() override;

private:
    void StartCountdown();
    void ShowSeconds(int s);
    void Lose();
    bool isCanRun = true;
    eng::RoutineHandle countdown_{};
    bool hasRefillCountdown_ = false;
};
