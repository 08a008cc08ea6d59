// The butterfly garden's screens: the home button, the introduction, the garden with its hatch
// panel, flying and resting butterflies and background upgrades, and the collection that pays
// 500 coins once all nine are hatched.
#pragma once
#include <functional>
#include <string>
#include <vector>

#include "engine/Node.h"
#include "foundation/Dialog.h"

namespace eng {
class Animator;
class Button;
class CanvasGroup;
class Image;
class Slider;
class Text;
}  // namespace eng
class DialogController;

namespace ButterflyGarden {
// Upgrades allowed, divisor and offset of the upgrade bar, by butterflies hatched.
int GetMaxIdBG(int hatched);
int GetNumDevide(int hatched);
int GetNumMinus(int hatched);
// The upgrade bar's fill for `hatched` butterflies and `upgrades` made.
float UpgradeFill(int hatched, int upgrades);
int Hatched();   // butterflies hatched, 0..9
int Complete();  // butterflies complete, 0..9
}  // namespace ButterflyGarden

class ButtonButterGarden : public eng::Component {
public:
    eng::Handle<eng::Node> objButterGarden, objCircelButterGarden, particleButterGarden;
    eng::Handle<eng::Text> txtTimeButterGarden, numButterCanHashTxt;
    eng::Handle<eng::Image> imgButterGarden, imgFillButterGarden;
    eng::Handle<eng::Animator> animButterGarden;
    int numAddCocoon = 0;

    void UpdateUIButterGarden();
    void OpenDialogButterGarden();

    std::string TypeName() const override { return "ButtonButterGarden"; }

protected:
    void Start() override;
    void Update() override;

private:
    void Tick();
    float tick_ = 0;
    bool started_ = false;
};

class ButterflyGardenIntroDialog : public Dialog {
public:
    eng::Handle<eng::Text> timeText;
    std::string time;

    std::string TypeName() const override { return "ButterflyGardenIntroDialog"; }

protected:
    void Start() override;
    void Update() override;

private:
    void Tick();
    float tick_ = 0;
};

class ButterflyControl;

// One butterfly of the garden scene: it flies its waypoints in a closed loop or rests on a perch.
class ButterflyMove : public eng::Component {
public:
    bool isFly = true;
    float speedMove = 1;  // scene units per second are speedMove * 100
    float indexLayerIdle = 1;
    eng::Handle<eng::Animator> anim;

    void Init(ButterflyControl* control, std::vector<eng::Vec2> posMove, eng::Node* pointIdle);
    void HatchButterfly();
    bool Flying() const { return flying_; }

    std::string TypeName() const override { return "ButterflyMove"; }

protected:
    void Update() override;

private:
    void StartLeg();
    std::vector<eng::Vec2> _posMove;
    int _index = 1;
    eng::Vec2 posStart, posEnd, control_;
    float t_ = 0, legTime_ = 0, scaleFrom_ = 1, scaleTo_ = 1;
    bool flying_ = false;
    eng::Handle<ButterflyControl> _butterflyControl;
};

// The garden scene: its layers, waypoints and perches, and the butterflies hatched so far.
class ButterflyControl : public eng::Component {
public:
    eng::Vec2 posMax, posMin;
    eng::Handle<eng::Node> layerIdle, layer1, layer2, layer3;
    std::vector<std::string> butterflyMovePrefabs;  // nine templates, in butterfly order
    std::vector<eng::Vec2> pointMoveLayer1, pointMoveLayer3;
    std::vector<eng::Handle<eng::Node>> listPointIdle;

    std::vector<eng::Handle<ButterflyMove>> _butterflyMove;
    int _currentNumButterfly = 0;
    std::vector<eng::Handle<eng::Node>> layerList;
    int countPointIdle = 0;

    void Init(int count);
    void CollectNew();
    float GetButterflyScale(eng::Vec2 position) const;

    std::string TypeName() const override { return "ButterflyControl"; }

private:
    void InitLayer();
    void Make(int i);
};

class ButterflyGardenCollectionDialog;

// The hatch panel inside the garden dialog.
class HatchDialog : public eng::Component {
public:
    eng::Handle<ButterflyControl> butterflyControl;
    eng::Handle<ButterflyGardenCollectionDialog> butterCollectionDialog;
    eng::Handle<eng::Node> objContentScale, objEffects, posButterflyer;
    std::string hatchEffect;  // template
    std::vector<std::string> kenSpr, rauKenSpr;
    eng::Handle<eng::Image> kenImg, rauKenImg;
    eng::Handle<eng::Button> btnHatch;
    int _indexButerfly = 0;
    eng::Handle<eng::Node> effect, bft;

    void ShowDialog(int index);
    void HatchClick();
    void CloseDialog();

    std::string TypeName() const override { return "HatchDialog"; }
};

class ButterflyGardenCollectionDialog : public Dialog {
public:
    static constexpr const char* TEMPLATE = "Dialog/ButterflyGardenDialog";
    eng::Handle<ButterflyControl> butterflyControl;
    std::vector<eng::Handle<eng::CanvasGroup>> canvasItems;
    std::vector<eng::Handle<eng::Node>> effectBG;
    eng::Handle<eng::Text> txtTimeButterGarden, txtVal, txtUpgradeBG;
    eng::Handle<HatchDialog> hatchDialog;
    eng::Handle<eng::Image> imgKen, imgBuom, imgBGFill;
    eng::Handle<eng::Slider> slider;
    eng::Handle<eng::Node> objCircle, objUnlockUpgrade, objLockUpgrade, objHabitat, objHabitatScale;
    std::string starFly;  // template

    void UpgradeBG();
    void CloseHabitatDialog();
    void NextLevel();
    void HatchIdCocoon();
    void RunAfterHatch(eng::Vec3 position);
    void InitSlide();
    void InitUpgrade();

    std::string TypeName() const override { return "ButterflyGardenCollectionDialog"; }

protected:
    void Start() override;
    void Update() override;

private:
    float tick_ = 0;
};

class ButterflyCollectionDialog : public Dialog {
public:
    static constexpr const char* TEMPLATE = "Dialog/ButterflyGardenCollection";
    std::vector<eng::Handle<eng::Text>> textsName;
    std::vector<eng::Handle<eng::Image>> imageObjecBTF;
    eng::Handle<eng::Node> objBtnLock, objBtnUnLock, lightObj, transPosMove;
    eng::Color colorOn = eng::Color::White(), colorOff{0.25f, 0.25f, 0.3f, 1};

    void ClaimGold();

    std::string TypeName() const override { return "ButterflyCollectionDialog"; }

protected:
    void Start() override;

private:
    bool claimed_ = false;
};

class IconEvent;

namespace ButterflyGardenViews {
// Registers the three dialogs, the butterflies, the hatch effect and the flying star.
void RegisterTemplates();
void AssignSlots(DialogController& dialogs);
// The home screen's garden button.
ButtonButterGarden* BuildButton(eng::Node* parent);
// A cocoon revealed on a main level: counted for the garden and for the level, the level's count
// shown on the gameplay side icon.
void TakeCocoon();
// The gameplay side icon of the garden's cocoons (hidden until a cocoon is taken).
IconEvent* BuildCocoonIcon(eng::Node* parent);
}  // namespace ButterflyGardenViews
