// The gameplay controller (scene 2 for the main and daily modes, scene 4 for the trivia game): it
// sets each level up for the play mode, hands it to the wheel and the board, keeps the per-level
// state the board, the wheel and the dialogs read, runs the win flow of each mode, and owns the
// header, the side buttons and the extra-word button. One object serves every level of a visit.
#pragma once
#include <functional>
#include <optional>
#include <string>
#include <vector>

#include "engine/Event.h"
#include "engine/Math.h"
#include "engine/Node.h"
#include "engine/ui/CanvasGroup.h"
#include "events/AcornMasterController.h"
#include "foundation/BaseController.h"
#include "puzzle/GameLevel.h"
#include "puzzle/WordDefinitions.h"

namespace eng {
class Animator;
class Button;
class Canvas;
class Image;
class Text;
}  // namespace eng
class Cell;
class CollectEventButton;
class IconEvent;
class IconPiggyBank;
class MiniGameController;
class WinVeskoDialog;

class MainController : public BaseController {
public:
    MainController() { sceneName = "GamePlay"; }  // its entries are counted under this name
    static inline MainController* instance = nullptr;
    // Raised early in every set-up, before a level is chosen (the wheel, drag input and preview reset).
    static inline eng::Event<> OnInitStart;
    // Raised later in every set-up, before the level is loaded.
    static inline eng::Event<> OnStartGame;
    // Raised when the main mode's end-of-level dialog opens.
    static inline eng::Event<> OnEndGame;


    // Set by the gameplay scene: its start sets the first level up. A bare controller (a fixture's)
    // stays passive.
    bool initOnStart = false;

    // Theme colours of the filled cells and the empty cells.
    eng::Color FilledCell = eng::Color::FromRGBA8(0x54, 0x85, 0xf3);
    eng::Color CellEmpty = eng::Color::White();
    bool IsWin = false;
    int NumberLetter = 0;
    bool OnInterstitialShowed = false;
    bool LevelHasBee = false;
    // A bee gift was earned at this level's end: the end-level video offers bees.
    bool isEarnedBeeEndLevel = false;
    int ScoreStartLevel = 0;
    int ScoreThisLevel() const { return _scoreThisLevel; }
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
    std::vector<std::string> listAnswers;
    int world = 0, subWorld = 0, level = 0;
    int currentLevelProcess = 0;
    // The trivia game's companion on the same object (scene 4 only).
    eng::Handle<MiniGameController> miniGameController;
    // The cursor before the last IncreaseLevel (the end-of-level dialog's unlock step).
    bool isLastLevelOld = false;
    int numLevelsOld = 0, subWorldOld = 0, levelOld = 0;
    // The words the level just won added to the brain-master ladder (the end-of-level button's fill).
    int brainMasterWordsOld = 0;

    // Guide and booster states that lock the letter wheel.
    bool isShowPickUp = false;  // a pick-up or power-up target choice is open
    bool IsShowGuideSquirrel = false;
    bool isShowGuideReward = false;  // the rewarded-letter guide
    bool IsShowGuideReward() const { return isShowGuideReward; }
    int indexLineHasSquirrel = -1;
    eng::Handle<Cell> squirrelCell, cellHasReward;
    bool isGameComplete = false;
    bool isShowToast = false;
    eng::Handle<eng::Node> guideSpin;
    eng::Handle<eng::Node> guideShuffle;
    eng::Handle<eng::CanvasGroup> guideLevelOneOverlay;  // the first level's swipe overlay
    eng::Handle<eng::Node> rectShowEffectLetterCollect;  // target of the letter event's effect
    bool IsShowGuideShuffle() const { return guideShuffle && guideShuffle->activeSelf(); }
    void CloseDialogGuideShuffle() {
        if (guideShuffle) guideShuffle->SetActive(false);
    }

    // --- Scene objects (each may be absent) ---
    std::vector<eng::Handle<eng::Node>> uIGamePlay;
    std::vector<eng::Handle<eng::Node>> objHideIntroChapter;
    eng::Handle<eng::Node> boardObject, wheelObject;
    eng::Handle<eng::Node> bgBlock, dailyPuzzleBlock, dictionaryButton, backHomeButton, shopButton, videoRewardBtn;
    eng::Handle<eng::Text> levelText, levelNameText2, textAnswers;
    eng::Handle<eng::CanvasGroup> achievementButton2, canvasBlock;
    eng::Handle<eng::Node> introChapter, objSpinButton, canvaspickUp, canvaspowup;
    eng::Handle<eng::Animator> headerBlock, leftBlock, rightBlock, spinAnim;
    eng::Handle<eng::Text> textNumSpin;
    // The timer labels of the booster items won in the acorn event.
    std::vector<eng::Handle<AcornMasterItemShowTime>> acornMasterItemShowTimes;
    eng::Handle<eng::Button> removeAdsButton;
    eng::Handle<IconPiggyBank> iconPiggyBank;
    eng::Handle<IconEvent> iconEventLeftButterGarden;  // the garden's cocoons taken in the level
    eng::Handle<CollectEventButton> collectEventButton;  // the countdown chest's button
    eng::Handle<eng::Node> toastObj, buttonPickUp, buttonPowUp, buttonLockPickUp, buttonLockPowUp, beeButton;
    float changeChapterClip = 1.f;  // length of the chapter-change clip of bgBlock
    eng::Handle<eng::Text> priceRocket, pricePickUp, priceHint;
    // Win flow.
    eng::Handle<eng::Image> panelRewardInter;
    eng::Handle<eng::Node> contentRewardInter, starPosition, homeButtonEndlevel, panelShowGuide;
    eng::Handle<WinVeskoDialog> winDialog;
    // Extra-word button, its ring and the first-extra-word guide.
    eng::Handle<eng::Node> extraWordButton, pointRotate, pointIdle, extrawordDialogSuggest, arrowExtra;
    eng::Handle<eng::Image> extraProgress;
    eng::Handle<eng::Text> textMessagerExtraWord;
    eng::Handle<eng::Canvas> extraword_set;
    std::string extraDialogFirst_messager = "Extra words: find words that are not on the board and fill this ring for coins!";
    // Trivia question panel.
    eng::Handle<eng::Text> questionMiniGame, numQuestion;
    eng::Handle<eng::Node> rectSize, cellQuestionTrivia;
    std::vector<eng::Handle<eng::Node>> originImages;
    std::vector<eng::Handle<eng::Image>> lstImage;

    // Definitions looked up during this level (lower-case word -> formatted text).
    WordDefinitionCache dataDefinitios;
    std::string GetDefinitions(const std::string& word) const { return dataDefinitios.GetDefinitions(word); }

    eng::Event<> onWordRegionLoadDone;
    eng::Event<> onComplete;
    eng::Event<> onIncreaseLevel;

    // 1-based number of the level being played (the main cursor's at set-up).
    int currentPlayingLevel() const;
    const std::optional<GameLevel>& GetGameLevel() const { return gameLevel; }

    // --- Set-up ---
    void InitStart();
    void ResetVariables();
    void LoadGameLevel();
    void ConvertLevel();
    // The address a main cursor index loads (levels past the set replay an older one).
    static int ConvertLevelIndex(int index);
    void InitProcessMain();
    bool HasSquirrel() const;
    void InitUI();
    void InitHeaderUI();
    void WordRegionLoadDone();
    void AddWordPass(const std::string& word, bool hasCheckExtraWord);
    void AddWordCheat(const std::string& word);
    void AddAcorn(int value);
    void IncreaseLevel();
    void PushEventStartLevel();
    // The trivia pick of a stage [first, last] with its played list (ascending), r uniform in [0, 100000).
    static int PickTriviaLevel(int first, int last, std::vector<int>& played, int r);
    // Daily number of a day index (negative before the first daily puzzle).
    static int DailyLevelOf(int dayIndex, int total);
    static int DailyDateIndex();

    // --- Win flow ---
    void OnComplete();
    void EffectHideUI();
    void OpenRewardInterstitialPanel();
    void FirstShowInterstitial();
    void InterstitialAdsClosed();
    void HideWhenWin();
    void HideUIGamePlay();
    void BackHomeFromDaily();
    void OnBackHome();
    void TransitionTriviaToHome();
    // Loads a scene; while the app has no such scene yet, the first scene (the app's start) instead.
    static void LoadScene(int sceneIndex, bool useScreenFader);

    // --- Header and buttons ---
    void ShowHeaderUI();
    void HideHeaderUI();
    void ShowHideAll(bool isHide);
    static void ShowCanvasGroupObj(eng::CanvasGroup* cg);
    static void HideCanvasGroupObj(eng::CanvasGroup* cg);
    void HideMiddleHeader();
    void HideHeaderDailyEndGame();
    void ShowLeftRightButton();
    void HideLeftRightButton();
    void InitToastLock();
    void ShowToastLock(bool isPickUp);
    // The notice number of a locked booster: levels left before it unlocks.
    static int LevelsBeforeUnlock(bool isPickUp, int levelMaxReached);
    bool CheckClaimFreeToDay();
    void LoadAnimSpin();
    void ShowNumberSpins();
    static std::string SpinCountText(int spins);
    void ShowAllTimeAcornByEvent();
    void ShowTimeAcornByEvent(AcornItemEarn acornItemEarn);
    void CheckShowIconPiggyBankAndRemoveAds();
    void CheckShowBtnRemoveAds(bool isShowPiggy);
    void HidePiggybankAndRemoveAds();
    void EffectChangeChapter(std::function<void()> callBack);
    void ShowMiniQuestion(const GameLevel& miniGameQuestion, const std::string& question);
    // Slot x positions of a trivia panel of width w for n questions.
    static std::vector<float> TriviaSlotX(float w, int n);
    void PlayAmbienceSound();
    void ShowToast(float time);

    // --- Extra-word button ---
    void UpdateExtraWordButton(bool isStart);
    void OnShowExtrawordDialog();
    void ShowDialogExtrawordOnFirstWord();
    void CloseDialogExtraWordOnFirstWord();

    // --- Calls the board and boosters make; the scene's booster, rewarded-letter and
    // level-start components do the work ---
    void OffGuideLevelOne();
    void InitShowDicByWordOpend(int line);
    void ToggleCell(int line);
    void HideIntrolRewardInCell();
    void HideIntroReward5s();
    void ShowIntroReward5S(Cell* cell);
    void ShowReward5SInCell(Cell* cell);
    // The rewarded video of the hint-in-cell offer has paid.
    void ShowHintRewardInCell();
    bool HasOpenWord = false;  // a word was found while the UI is in English
    void NumHintChanging();
    void NumPickUpChanging(bool isShowIntrol);
    void NumPowUpChanging(bool isShowIntrol);
    void RefreshNumberAllItem();
    // The hint tutorial: open over the hint button until its first hint is used; closing it
    // grants its hints and frees the input.
    eng::Handle<eng::Node> guideHintDialog;
    void CloseDialogGuideHint();
    // The rewarded-letter cell shows the ad button that fits the "do not show again" choice.
    void ChangingStateCell();
    void OnDicInWordFirstClick();
    void ShowGuideHowToPlay(int numberLetter);

    void DumpInfo(nlohmann::json& out) const override;
    std::string TypeName() const override { return "MainController"; }

protected:
    void Awake() override;
    void Start() override;
    void OnDestroy() override;

private:
    bool IsMode(int mode) const;
    void LoadDaily();
    void LoadMiniGame();
    void NextLevelWithoutWinDialog();
    eng::Routine BackHomeRoutine();
    eng::Routine AmbienceRoutine();
    eng::Routine FlickerRoutine(eng::Handle<eng::Image> slot);

    std::optional<GameLevel> gameLevel;
    std::string triviaQuestion;
    int _currentPlayingLevel = 0;
    int _scoreThisLevel = 0;
    int _interstitialToken = 0;
    eng::RoutineHandle ambience_{};
    bool interstitialHandled_ = false;
    int levelsWon_ = 0;
};
