// Button behaviours the screens attach to their buttons: the click sound, two-state pictures,
// toggles bound to stored switches, and buttons that change scene, open a dialog, rate the game,
// open the settings or the developer's other apps.
#pragma once
#include <functional>
#include <string>

#include "engine/Node.h"
#include "engine/ui/EventSystem.h"
#include "foundation/DialogTypes.h"

namespace eng {
class Button;
class Image;
}  // namespace eng

class MyButton : public eng::Component {
public:
    eng::Handle<eng::Button> button;
    virtual void OnButtonClick();
    std::string TypeName() const override { return "MyButton"; }

protected:
    void Start() override;
};

class TButton : public MyButton {
public:
    bool isOn = false;
    std::string on, off;  // sprites
    eng::Handle<eng::Image> buttonImage;
    // A switch look (optional): the track takes the state's colour and the knob its side, so
    // off reads as off at a glance.
    eng::Handle<eng::Image> track;
    eng::Color trackOn = eng::Color::White(), trackOff = eng::Color::White();
    eng::Handle<eng::Node> knob;
    float knobSide = 0;  // the knob's x when on; off puts it at -knobSide

    bool IsOn() const { return isOn; }
    void IsOn(bool value);
    void OnButtonClick() override;
    void UpdateButtons();
    void UseHaptic();
    std::string TypeName() const override { return "TButton"; }

protected:
    // Base click, flip and picture: the first steps of every toggle click.
    void ClickAndFlip();
};

class ButtonSoundToggle : public TButton {
public:
    void OnButtonClick() override;
    std::string TypeName() const override { return "ButtonSoundToggle"; }

protected:
    void Start() override;
};

class ButtonMusicToggle : public TButton {
public:
    void OnButtonClick() override;
    std::string TypeName() const override { return "ButtonMusicToggle"; }

protected:
    void Start() override;
};

class ButtonHapticFeedBackToggle : public TButton {
public:
    void OnButtonClick() override;
    std::string TypeName() const override { return "ButtonHapticFeedBackToggle"; }

protected:
    void Start() override;
};

class ButtonNotificationToggle : public TButton {
public:
    void OnButtonClick() override;
    void HandleShowNoti(bool) {}
    std::string TypeName() const override { return "ButtonNotificationToggle"; }

protected:
    void Start() override;
};

class ButtonLevelHardToggle : public TButton {
public:
    void OnButtonClick() override;
    std::string TypeName() const override { return "ButtonLevelHardToggle"; }

protected:
    void Start() override;
};

class ButtonGotoScene : public MyButton {
public:
    int sceneIndex = 0;
    bool useScreenFader = false;
    bool useKeyCode = false;
    std::string keyCode;  // key name ("escape" ...)
    void OnButtonClick() override;
    std::string TypeName() const override { return "ButtonGotoScene"; }

protected:
    void Update() override;
};

class ButtonOpenDialog : public MyButton {
public:
    DialogType dialogType = DialogType::Setting;
    DialogShow dialogShow = DialogShow::REPLACE_CURRENT;
    bool isOnSceneDaily = false;
    void OnButtonClick() override;
    std::string TypeName() const override { return "ButtonOpenDialog"; }
};

class ButtonPlay : public MyButton {
public:
    int gotoIndex = 1;
    bool useScreenFader = false;
    void OnButtonClick() override;
    std::string TypeName() const override { return "ButtonPlay"; }
};

class ButtonRate : public MyButton {
public:
    void OnButtonClick() override;
    std::string TypeName() const override { return "ButtonRate"; }
};

class ButtonSetting : public MyButton {
public:
    void OnButtonClick() override;
    std::string TypeName() const override { return "ButtonSetting"; }
};

class ButtonMoreGames : public MyButton {
public:
    // Setting: the store's host; the page lists the developer's apps.
    static inline std::string storeHost = "https://play.google.com";
    static inline std::string lastOpened;
    static std::string DeveloperPageUrl();
    void OnButtonClick() override;
    std::string TypeName() const override { return "ButtonMoreGames"; }
};

// The press-and-release bounce of round buttons.
class RoundButtonClick : public eng::Component, public eng::IPointerDownHandler, public eng::IPointerUpHandler {
public:
    float timeScale = .1f;
    void OnPointerDown(eng::PointerEventData&) override;
    void OnPointerUp(eng::PointerEventData&) override;
    std::string TypeName() const override { return "RoundButtonClick"; }

protected:
    void OnDestroy() override;

private:
    void Bounce(float to);
};
