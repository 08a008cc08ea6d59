// Brain master: the ladder of ten reward boxes filled by found words, as a dialog where boxes
// fill, open and pay one after another; its progress button on home and at the end of a level;
// and the spinner on the current box's light.
#pragma once
#include <array>
#include <string>
#include <vector>

#include "foundation/Dialog.h"

namespace eng {
class Animator;
class Button;
class CanvasGroup;
class Image;
class Text;
}  // namespace eng

// Turns its object by speed degrees a second, counter-clockwise.
class CRotate : public eng::Component {
public:
    float speed = 10;
    std::string TypeName() const override { return "CRotate"; }

protected:
    void Update() override;
};

class BrainMasterButton;

class BrainMasterDialog : public Dialog {
public:
    static constexpr const char* TEMPLATE = "Dialog/BrainMasterDialog";
    static constexpr const char* ALL_DONE = "All done today. Reset tomorrow";

    // Box i pays entry i; the last box pays 9, 10 and 11. Kinds: 0 coins, 1 bees, 2 hints,
    // 3 power-ups, 4 double-reward minutes.
    std::array<int, 12> rewardTypes{0, 1, 4, 1, 0, 2, 0, 4, 1, 0, 2, 3};
    std::array<int, 12> rewardValues{10, 1, 5, 2, 25, 1, 40, 15, 3, 100, 1, 1};

    std::vector<eng::Handle<eng::Image>> boxes, progressBoxes;
    std::vector<eng::Handle<eng::Button>> boxesButton;
    std::vector<eng::Handle<eng::Node>> tickIcons, boxesContent;
    std::vector<eng::Handle<eng::Animator>> lines;
    std::string currentBoxSprite = "box_current", normalBoxSprite = "box";
    eng::Handle<eng::Button> closeButton;
    eng::Handle<eng::Node> confettiEffect;
    eng::Handle<eng::CanvasGroup> guideBlock, labelX2;
    eng::Handle<eng::Text> timeText, timeBrainX2Text, guideTitle, tapToContinueText;
    std::array<eng::Handle<eng::Text>, 4> guideTexts;
    float timeShowDialog = .5f;
    bool firstShowGuide = false, needShowAnimLabel = false, isHideButtonShop = true;

    BrainMasterDialog() { dialogType = DialogType::BrainMaster; }

    void Init();
    void InitCurrentState();
    void Claim(int id, int idReward, bool reUpdate);
    void OffPrevState();
    void CountTime();
    void ShowGuide(bool show);

    std::string TypeName() const override { return "BrainMasterDialog"; }

protected:
    void Start() override;
    void Update() override;
    void OnDestroy() override;

private:
    void Pay(int id, int idReward);
    void SetCloseInteractable(bool on);
    void PlaceSpinner(int step);
    float tick_ = 0;
};

class BrainMasterButton : public eng::Component {
public:
    eng::Handle<eng::Text> timeText, notiText;
    eng::Handle<eng::Image> slider;
    eng::Handle<eng::Node> x2Label, pointRotate, staticPoint, effectSliderFull, timeLabel, claimLabel, tickIcon;
    eng::Handle<eng::Node> giftAnimator;
    int WordsGetInLevel = 0;  // the words the level just won added to the balance
    bool isFull = false, onlyShowTime = true, isDone = false;

    void InitStart();
    // The end of a level: the fill grows by the level's words, then the gift shows when full.
    void Init();
    void ShowAnimTextClaim();
    void AnimFull();
    void SetSlider(float value, float valueRotate);
    static float FormatSlider(float value) { return value * .815f; }
    void CountTime();

    std::string TypeName() const override { return "BrainMasterButton"; }

protected:
    void Update() override;
    void OnDisable() override;

private:
    void ShowFill(float words);
    bool counting_ = false;
    float tick_ = 0;
    // The end-of-level fill animation: words from and to, seconds run.
    bool animating_ = false;
    float animFrom_ = 0, animTo_ = 0, animTime_ = 0;
};
