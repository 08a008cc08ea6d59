// The trivia time-out: keep the round's progress with coins (25, 50, then 100) or a video, or
// decline and lose the round.
#pragma once
#include <string>

#include "foundation/Dialog.h"

namespace eng {
class Text;
}
class RewardedButton;

class LoseMiniGameDialog : public Dialog {
public:
    static constexpr const char* TEMPLATE = "Dialog/LoseMiniGameDialog";

    eng::Handle<RewardedButton> rewardedButton;
    eng::Handle<eng::Text> numQuestion;  // "{0}" takes "solved/questions"
    eng::Handle<eng::Node> btnClose;
    eng::Handle<eng::Node> progressSlider, seprate, rectSize;
    std::string progressItem = "MiniGame/ProgressItem";  // the progress item template
    eng::Handle<eng::Node> progressContainer;
    eng::Handle<eng::Text> continueGoldTxt;
    int levelCurrentProcess = 0, numChange = 0, goldToReload = 0;

    int currentLandmark() const;
    void PayToContinue();
    // The settlement of a paid LOSE_MINI_GAME video.
    virtual void VideoRewarded();
    void Close() override;

    // What a refused continue, or the time-out without one, does (the board's lost animation).
    static void LoseRound();
    // Loads the trivia scene again for a fresh question of the same round.
    static void Continue();

    int rewarded = 0;  // settlement calls (read by the settlement tests)
    std::string TypeName() const override { return "LoseMiniGameDialog"; }

protected:
    void Start() override;

private:
    bool declined_ = false;
};
