// The base of every dialog: show and hide animations over a dim background of its own, the
// canvas layer and order, and the notifications the dialog manager listens to. A dialog is made
// from a template, shown once, and destroyed when its close animation ends.
#pragma once
#include <string>

#include "engine/Event.h"
#include "engine/Node.h"
#include "foundation/DialogTypes.h"

namespace eng {
class Animator;
class Image;
class Text;
}  // namespace eng

class Dialog : public eng::Component {
public:
    eng::Handle<eng::Animator> anim;
    float hidingAnimation = 0;  // length of the hide clip; 0: no clip, closes at once
    float showAnimation = 0;    // length of the show clip
    eng::Handle<eng::Text> title, message;
    eng::Event<Dialog*> onDialogOpened;
    eng::Event<Dialog*> onDialogClosed;
    eng::Event<> onDialogCompleteClosed;
    eng::Event<> onDialogCompleteShowing;
    DialogType dialogType = DialogType::Setting;
    ShowDialogType showDialogType = ShowDialogType::SCALE_AND_FADE;
    eng::Handle<eng::Image> overlayBackground;
    std::string info;  // animator state last read by IsIdle
    int wasShowing = 0;
    bool isShowing = false;
    int idLanguage = 0;

    virtual void Show();
    virtual void Close();
    void Hide();
    bool IsShowing() const { return isShowing; }
    bool IsIdle();
    void InitCanvas(int sortingOrder);
    void PlayButton();
    virtual void OnDialogCompleteClosed();

    std::string TypeName() const override { return "Dialog"; }

protected:
    void Awake() override;
    void Start() override;
    void Update() override;
    void DoOpen();
    void DoClose();
    void ShowOverlayBackground(bool isShow = true);

private:
    eng::Event<>::Token completeClosedToken_ = 0;
};

class OkDialog : public Dialog {
public:
    eng::Event<> onOkClick;
    virtual void OnOkClick();
    std::string TypeName() const override { return "OkDialog"; }
};

class YesNoDialog : public Dialog {
public:
    eng::Event<> onYesClick;
    eng::Event<> onNoClick;
    virtual void OnYesClick();
    virtual void OnNoClick();
    std::string TypeName() const override { return "YesNoDialog"; }
};

class QuitGameDialog : public YesNoDialog {
public:
    void Quit();
    std::string TypeName() const override { return "QuitGameDialog"; }

protected:
    void Start() override;
};
