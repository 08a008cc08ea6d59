// The gameplay controller as the board sees it: its theme colours, win and input state, the
// passed words and the calls the board makes when it is ready, when a word is found and when the
// level ends. The level-play work grows this into the full controller; until then each call only
// records what happened and raises the matching event.
#pragma once
#include <string>
#include <vector>

#include "engine/Event.h"
#include "engine/Math.h"
#include "engine/Node.h"
#include "engine/ui/CanvasGroup.h"

class Cell;

class MainController : public eng::Component {
public:
    static inline MainController* instance = nullptr;
    // Raised when a level is being set up, before it is loaded (the wheel, drag input and preview reset).
    static inline eng::Event<> OnInitStart;

    // Theme colours of the filled cells and the empty cells.
    eng::Color FilledCell = eng::Color::FromRGBA8(0x54, 0x85, 0xf3);
    eng::Color CellEmpty = eng::Color::White();
    bool IsWin = false;
    int NumberLetter = 0;
    bool OnInterstitialShowed = false;
    // Shown over the game while input is locked; the hint flight starts from the hint button.
    eng::Handle<eng::Node> lockInputUI;
    eng::Handle<eng::Node> hintButton;
    eng::Handle<eng::Node> pointBeginPowup;  // where the flash booster's comet starts
    // The daily first-swipe guide: its text, the hint over the board and the notice after it.
    std::string letterSwipFirst;
    eng::Handle<eng::Node> swipsSuggestFirtDaily;
    eng::Handle<eng::Node> notificationDaily;
    // Words solved in this level, lower case, each once.
    std::vector<std::string> WordPass;

    // Guide and booster states that lock the letter wheel.
    bool isShowPickUp = false;  // a pick-up or power-up target choice is open
    bool IsShowGuideSquirrel = false;
    bool isShowGuideReward = false;  // the rewarded-letter guide
    bool isGameComplete = false;
    eng::Handle<eng::Node> guideSpin;
    eng::Handle<eng::Node> guideShuffle;
    eng::Handle<eng::CanvasGroup> guideLevelOneOverlay;  // the first level's swipe overlay
    eng::Handle<eng::Node> rectShowEffectLetterCollect;  // target of the letter event's effect
    bool IsShowGuideShuffle() const { return guideShuffle && guideShuffle->activeSelf(); }
    void CloseDialogGuideShuffle() {
        if (guideShuffle) guideShuffle->SetActive(false);
    }

    eng::Event<> onWordRegionLoadDone;
    eng::Event<> onComplete;
    eng::Event<> onIncreaseLevel;

    // 1-based number of the level being played.
    int currentPlayingLevel() const;

    void WordRegionLoadDone();
    void AddWordPass(const std::string& word, bool hasCheckExtraWord);
    void OnComplete();
    void IncreaseLevel();
    void InterstitialAdsClosed() {}
    void OpenRewardInterstitialPanel() {}
    void EffectHideUI() {}
    void OffGuideLevelOne() {}
    void InitShowDicByWordOpend(int /*line*/) {}
    void ToggleCell(int /*line*/) {}
    void HideIntrolRewardInCell() {}
    void HideIntroReward5s() {}
    void ShowIntroReward5S(Cell* /*cell*/) {}
    void ShowReward5SInCell(Cell* /*cell*/) {}
    // The rewarded video of the hint-in-cell offer has paid.
    void ShowHintRewardInCell() {}
    bool HasOpenWord = false;  // a word of the level was found
    void NumHintChanging() {}
    // The hint tutorial: open over the hint button until its first hint is used.
    eng::Handle<eng::Node> guideHintDialog;
    void CloseDialogGuideHint() {
        if (guideHintDialog) guideHintDialog->SetActive(false);
    }
    // The rewarded-letter cell shows the ad button that fits the "do not show again" choice.
    void ChangingStateCell();
    void OnDicInWordFirstClick() {}
    void ShowGuideHowToPlay(int /*numberLetter*/) {}

    std::string TypeName() const override { return "MainController"; }

protected:
    void Awake() override { instance = this; }
    void OnDestroy() override {
        if (instance == this) instance = nullptr;
    }
};
