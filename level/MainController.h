// The gameplay controller, as far as the wheel, the drag input and the word preview read it:
// the level-start event, the theme's cell colours and the guide and booster states that lock
// the wheel. The controller itself (level set-up, win flow) grows here.
#pragma once
#include "engine/Event.h"
#include "engine/Math.h"
#include "engine/Node.h"
#include "engine/ui/CanvasGroup.h"

class MainController : public eng::Component {
public:
    static inline MainController* instance = nullptr;
    // Raised when a level is being set up, before it is loaded.
    static inline eng::Event<> OnInitStart;

    eng::Color CellEmpty = eng::Color::White();                     // the theme's empty-cell colour
    eng::Color FilledCell = eng::Color::FromRGBA8(0xc9, 0x52, 0x35);  // the theme's filled-cell colour
    bool isShowPickUp = false;        // a pick-up or power-up target choice is open
    bool IsShowGuideSquirrel = false;
    bool isShowGuideReward = false;   // the rewarded-letter guide
    bool isGameComplete = false;
    eng::Handle<eng::Node> guideSpin;
    eng::Handle<eng::Node> guideShuffle;
    eng::Handle<eng::CanvasGroup> guideLevelOneOverlay;  // the first level's swipe overlay
    eng::Handle<eng::Node> rectShowEffectLetterCollect;

    bool IsShowGuideShuffle() const { return guideShuffle && guideShuffle->activeSelf(); }
    void CloseDialogGuideShuffle() {
        if (guideShuffle) guideShuffle->SetActive(false);
    }

    std::string TypeName() const override { return "MainController"; }

protected:
    void Awake() override {
        if (!instance) instance = this;
    }
    void OnDestroy() override {
        if (instance == this) instance = nullptr;
    }
};
