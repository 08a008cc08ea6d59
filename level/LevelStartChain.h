// The level-start dialog chain of the gameplay controller: once the board is ready and the
// rockets have flown, at most one guide or dialog opens for this level start, chosen by the level
// number, stored once-only flags and the state of other subsystems. It also runs the first-level
// swipe panel, the level-3 hint tutorial and the level-13 lucky-spin guide.
//
// One per gameplay scene, next to MainController, which forwards its calls of the same names.
#pragma once
#include <string>
#include <vector>

#include "engine/Node.h"
#include "foundation/DialogTypes.h"

namespace eng {
class Animator;
class Canvas;
class CanvasGroup;
class Image;
class Text;
}  // namespace eng

class LevelStartChain : public eng::Component {
public:
    static inline LevelStartChain* instance = nullptr;

    // What the chain asks of the rest of the game. The base class makes the direct calls; a test
    // installs a subclass to stand in for a few of them.
    class Game {
    public:
        virtual ~Game() = default;
        virtual int CurrentPlayingLevel();  // MainController.currentPlayingLevel (1-based)
        virtual void LockInputUI(bool on);
        virtual void ToggleCell(int line);
        virtual bool IsGameComplete();
        virtual void RefreshNumberAllItem();
        virtual void InitUnlockPickUp();
        virtual void InitUnlockPower();
        virtual void InitLockPower();
        virtual bool BoardHasBee();
        virtual bool LevelHasButterflyKey();
        virtual bool ButterGardenIntroSeen();
        virtual bool ButterGardenRunning();
        virtual void ButterGardenPrepare();  // the garden reloaded, its cocoons counted and placed on the board
        virtual bool IsSaleReady(DialogType type);
        virtual void ShowDialogSale(DialogType type);
        virtual bool CheckShowSaleInMain(int level);  // true when it opened a sale
        virtual bool PiggyIntroDue();
        virtual std::string GuideWord();  // the first unsolved answer of the tutorial
        virtual std::vector<std::string> ListAnswers();
        virtual void CallShowGuide();
        virtual void InvokeGuide();
        virtual void PanGuideDish(bool on);
        virtual void SpinButtonShow();
        virtual void SpinButtonClick();
        virtual void MoveShopFromRight();
        virtual void LineDrawerTouch(bool on);
        virtual void StopSquirrelGuide();
    };
    // The installed stand-in, or the real game when none is (nullptr puts the real one back).
    static Game& game();
    static void SetGame(Game* g);

    // --- in-memory state ---
    bool _hasEventDialogShow = false;
    bool LevelHasBee = false;

    // --- overlays (set by the scene; every one may be missing) ---
    eng::Handle<eng::CanvasGroup> panelShowGuide;
    eng::Handle<eng::Text> textGuide;
    eng::Handle<eng::Canvas> canvasPan, touchPointGuide;
    eng::Handle<eng::Node> guideHintDialog, arrowHint, handleHint, textFreeHint, hintButton;
    eng::Handle<eng::Image> guideHintImage;
    eng::Handle<eng::Text> contenGuideHintText;
    eng::Handle<eng::Animator> rightBlockAnimator;
    eng::Handle<eng::Node> guideSpin, arrowSpin, spinButton;
    eng::Handle<eng::Animator> guideSpinAnimator;
    eng::Handle<eng::Node> guildeQuest, achievementButton2, notificationDaily;
    eng::Handle<eng::Canvas> dailyHeaderCanvas;
    eng::Handle<eng::Node> guideShuffleDialog, suggestVideoDialog;
    eng::Handle<eng::Node> shuffleButton, videoButton;  // moved into those overlays
    eng::Handle<eng::Node> shopButton;
    // The hint tutorial's text by language (a scene table, not the UI text table).
    std::string howToUseHint_text_message[3] = {"Tap the hint button to reveal a letter!",
                                                "Touchez l'ampoule pour révéler une lettre !",
                                                "Tippe auf die Glühbirne, um einen Buchstaben aufzudecken!"};

    // --- operations ---
    void CheckShowDialog();
    void ShowGuideHowToPlay(int number);
    void OffGuideLevelOne();
    void ShowDialogGuideHint();
    // The scene holds the hint tutorial's overlay (the tutorial locks the board until it is done).
    bool CanShowGuideHint() { return guideHintDialog.get() != nullptr; }
    void CloseDialogGuideHint();
    void ShowGuideSpin();
    void HideGuideSpin();
    void ShowLuckySpinDialog();
    void ShowButtonLuckySpinBeforeGuide();
    void DecreaseLevelPassSession();
    bool HasShowBeeEvent();
    bool HasShowBeeReward();
    bool HasShowShopBee() const;
    bool IsTimeToShowRate(int currentLevel);
    bool IsValidToShowRemoveAds();
    bool CheckShowRefillCoin() const;
    bool CheckShowPiggyBankIntro();
    void CloseDialogGuideShuffle();
    void CloseDialogSuggestVideo();
    void ShowGuideQuest();
    void HideGuideQuest();
    void HideGuildeNotifiDaily();
    void RateIOS() {}
    bool IsShowGuideSpin() const;
    // The line of the word the first-level panel teaches: the last answer equal to it.
    static int LineOfWord(const std::vector<std::string>& answers, const std::string& word);

    std::string TypeName() const override { return "LevelStartChain"; }

protected:
    void Awake() override;
    void OnDestroy() override;

private:
    int PlayingLevel() const;
    void EventBump();
    void Open(DialogType type);
    void LiftSpinButton(bool on);
    void PutBack(eng::Node* button, eng::Node* overlay);
    eng::Handle<eng::Node> hintParent_, shuffleParent_, videoParent_;
    int hintSibling_ = 0, shuffleSibling_ = 0, videoSibling_ = 0;
};
