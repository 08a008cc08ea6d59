// The end-of-level dialog of the VIP track, an object of the VIP play scene shown by the
// controller: progress through the constellation (a block of 50 VIP levels) on a slider with
// four milestones, the milestone gold on the newest path, and continue to the next level.
#pragma once
#include <string>
#include <vector>

#include "foundation/Dialog.h"

namespace eng {
class Slider;
class Text;
class Image;
class CanvasGroup;
class Button;
}  // namespace eng

class WinVipPuzzleDialog : public Dialog {
public:
    static WinVipPuzzleDialog* Instance() { return _instance; }

    int numLevels = 10;
    bool isLastLevel = false;
    int subWorld = 0, level = 0;
    int wordMax = 0, subWordMax = 0, levelMax = 0;
    int _levelCurrentPlaying = 0;
    std::vector<eng::Handle<eng::Text>> txtLandMarkVipPuzzle;
    std::vector<eng::Handle<eng::Node>> posGoldMove;
    std::vector<eng::Handle<eng::Node>> lstShineGoldMove, checklist;
    std::vector<eng::Handle<eng::Text>> goldEarns;
    eng::Handle<eng::Slider> sliderVipPuzzle;
    eng::Handle<eng::Node> _blockButton;
    eng::Handle<eng::CanvasGroup> _cvBlockButton;
    eng::Handle<eng::Button> btnContinueVipPuzzle;
    eng::Handle<eng::CanvasGroup> cvTitle_1;
    eng::Handle<eng::Text> title_2;
    std::string title2Format = "+{0}";  // the reward title's template text
    std::vector<eng::Handle<eng::Text>> txtTitle;
    eng::Handle<eng::Image> imgStar;
    eng::Handle<eng::Text> strStar;
    int _lvUnlock = 0;
    int indexGoldMove = -1;
    int _goldReward = -1;

    int LevelCurrentPlaying() const { return _levelCurrentPlaying; }

    // The block position after winning: the won level's position when it was the newest, else
    // the newest path's progress (u mod 50).
    static int LvUnlockFor(bool isLastLevel, int subWorld, int level, int unlockedLinear);

    void RunSliderVipPuzzle();
    void OnContinueClick();
    void CheckUnlock();
    void InitUISliderVipPuzzle();
    void CheckEarnGift();
    void NextLevel();
    void EffectNextLevel();

    std::string TypeName() const override { return "WinVipPuzzleDialog"; }
    void DumpInfo(nlohmann::json& out) const override;

protected:
    void Awake() override;
    void Start() override;
    void OnEnable() override;
    // Back is continue once the buttons are up; this dialog is part of the scene and never closes alone.
    void Update() override;
    void OnDestroy() override;

private:
    void FadeInButtons();
    eng::Routine SliderStep();
    bool sliderRan_ = false;
    static inline WinVipPuzzleDialog* _instance = nullptr;
};
