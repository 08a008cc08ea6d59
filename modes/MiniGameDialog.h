// The trivia hub: round pips, landmark badges, the gift wheel spun after each of the first two
// landmarks, the 500-coin final gift and the event countdown. Play goes to the trivia scene.
#pragma once
#include <string>
#include <vector>

#include "engine/Clock.h"
#include "engine/Routine.h"
#include "foundation/Const.h"
#include "foundation/Dialog.h"

namespace eng {
class Animator;
class Button;
class CanvasGroup;
class Image;
class Text;
}  // namespace eng

class MiniGameDialog : public Dialog {
public:
    static constexpr const char* TEMPLATE = "Dialog/MiniGameDialog";

    eng::Handle<eng::Text> durationTxt;
    eng::Handle<eng::Node> spinObj;
    eng::Handle<eng::CanvasGroup> spinInforGiftObj;
    eng::Handle<eng::Text> spinInforGiftTxt;  // "{0}" takes the amount
    eng::Handle<eng::Node> spinRayBlockObj, shineYellow;
    std::vector<eng::Handle<eng::Node>> lstImgSpin;  // 8 segment icons
    std::vector<eng::Handle<eng::Text>> giftTxts;    // 8 amount labels
    eng::Handle<eng::Animator> animLock;
    std::vector<eng::Handle<eng::Node>> activeAfter;
    eng::Handle<eng::Node> confetti;
    std::vector<eng::Handle<eng::Image>> sliderMiniGame;  // 9 round pips
    std::vector<eng::Handle<eng::Image>> processImgs;     // 3 landmark badges
    eng::Handle<eng::Node> rectStarEnd;
    eng::Handle<eng::Animator> animEndMinigame;
    float giftAnimationClip = 1.f;  // length of the final gift clip
    eng::Handle<eng::CanvasGroup> blockSpinCanvasGroup;
    std::vector<eng::Handle<eng::Node>> rewardItems;  // coins, hint, pick-up, power-up, bees, rockets
    eng::Handle<eng::Button> btnPlay, btnBack, btnTest, btnTestEndMini;
    eng::Handle<eng::Text> textSpin;
    eng::Handle<eng::Node> gift_end;
    bool isClose = true;
    std::vector<int> listReward;
    std::vector<TypeGift> listItem;
    int randSpin = 2;
    eng::TimeSpan remainTime;
    int currentSpin = 0;
    std::vector<float> rotateZ{22.5f, 67.5f, 112.5f, 157.5f, 202.5f, 247.5f, 292.5f, 337.5f};

    bool HasSound() const { return _hasSound; }
    int currentLandmark() const;
    void currentLandmark(int v);
    bool isStartLandmark() const;
    void isStartLandmark(bool v);

    void PlayMiniGame();
    void Back();
    void Close() override;
    void RunAnimSpin();
    void Test_1();

    void InitMiniGame();
    void SetSlider(int progress);
    void RunAnimSlide(int startValue, int endValue, float timeRunAnim, std::function<void()> callback);
    void LoadSpin();
    void ShowHideSpin(bool isShow);
    static int GetRandomSpin();
    void SpinRotate(int idResult, std::function<void()> callBack);
    void OpenGift();
    void SetRewardItem(int id);
    void ShowEffectOpenGift();
    static int GetFullProcess();
    // Rounds won at the end of the current landmark (0 once all are done).
    int GetCurrentFullProcess() const;
    eng::Routine CountdownTime();
    // "{0}d {1}h", "{0}h {1}m" or "{0}m {1}s".
    static std::string FormatRemain(eng::TimeSpan t);

    // The home screen's trivia button refresh (EventButton.Init of the trivia button).
    static inline std::function<void()> onRefreshTriviaButton;

    std::string TypeName() const override { return "MiniGameDialog"; }

protected:
    void Awake() override;
    void Start() override;

private:
    enum class Outcome { None, Wheel, Final };
    void RunOutcome(Outcome outcome, int shown, int won);
    // The finished landmark's badge flies to the wheel; then it spins, or with `viaUnlock` the lock
    // plays "unlock" 0.2 s later and its animation spins the wheel (AnimUnlockRay).
    void FlyBadgeAndSpin(int badge, bool viaUnlock = false);
    void FinalGift();
    void SetPlayInteractable(bool on);
    bool _hasSound = false;
};
