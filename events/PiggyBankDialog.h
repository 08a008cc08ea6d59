// The piggy bank: a one-time store offer that fills with coins as the player wins new levels
// from the 41st on, up to a cap. The model (opening, coins, open test, end), the icon with its
// coin ring on the home, gameplay and end-of-level screens, and the dialog that sells it.
#pragma once
#include <functional>
#include <string>
#include <vector>

#include "engine/Node.h"
#include "foundation/Dialog.h"
#include "shell/DialogControllerNew.h"

namespace eng {
class Animator;
class Button;
class Image;
class Slider;
class Text;
}  // namespace eng

namespace PiggyBank {
using PiggyBankData = DialogControllerNew::PiggyBankData;

void CheckOpenFirstPiggyBank();
PiggyBankData GetPiggyBankData();
void HandleUserUpdatePiggyBank();
void UpdateCoinPiggyBank();
bool IsPiggyBankOpen();
bool CheckShowDialogPiggyBank();
void EndEventPiggyBank();
// The end-of-level share of a newly won level: coins below the cap grow by the row's step.
void AddCoinByWinLevel();
bool IsFull();
}  // namespace PiggyBank

class IconPiggyBank : public eng::Cloneable<IconPiggyBank> {
public:
    eng::Handle<eng::Button> piggyBankButton;
    eng::Handle<eng::Node> full, normal;
    eng::Handle<eng::Text> starText;
    eng::Handle<eng::Image> sliderImg;
    eng::Handle<eng::Node> pointRotate;
    eng::Handle<eng::Animator> animator;
    bool _hasEffectFull = false;
    std::function<void()> _animDoneAction;

    bool CheckShow();
    void ShowByEndLevel(std::function<void()> callBack);
    void Hide();
    void ShowPiggyBankDialog();
    void AnimShowDone();
    void AnimFull(std::function<void()> callBack);
    void SetSlider(float value, float valueRotate);
    static float Fill(int coins);
    // Every icon alive, for the end of the event.
    static std::vector<IconPiggyBank*> All();

    std::string TypeName() const override { return "IconPiggyBank"; }

protected:
    void Awake() override;
    void OnDestroy() override;

private:
    void BindClick();
};

class PiggyBankDialog : public Dialog {
public:
    eng::Handle<eng::Slider> _sliderProgress;
    eng::Handle<eng::Node> tick1, tick2;
    eng::Handle<eng::Text> note1Text, note2Text, note3Text, goldEarnText;
    eng::Handle<eng::Node> normalPiggy, iconPig, full, isFullPiggy, iconPigFull, buyButton;
    eng::Handle<eng::Animator> animPiggyBank;
    eng::Handle<eng::Node> posMoveGold;
    int _start = 0, _middle = 2400, _end = 3000;
    float offset = 1800;
    bool isClose = false;

    void InitUI();
    void InitGoldMoveCoin();
    void Close() override;
    void ClickBuyProduct(bool isSale);
    void ShowToastConnectInterNet();
    void ChangeSlider(float delay, std::function<void()> callBack);

    std::string TypeName() const override { return "PiggyBankDialog"; }

protected:
    void Start() override;

private:
    void PlayIntro();
};
