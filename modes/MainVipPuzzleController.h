// The controller of the VIP play scene: plays one level of the VIP track (its own cursor beside
// the main one), sets up the header and the boosters, advances the cursor at the win, pays the
// quick-break coins, hides the play area and shows the VIP win dialog. Back and the end of the
// track lead to the VIP level select.
#pragma once
#include <functional>
#include <map>
#include <optional>
#include <string>
#include <vector>

#include "engine/Event.h"
#include "engine/Math.h"
#include "engine/Node.h"
#include "events/AcornMasterController.h"
#include "foundation/BaseController.h"
#include "puzzle/Cell.h"
#include "puzzle/GameLevel.h"

namespace eng {
class Text;
class Image;
class CanvasGroup;
class Animator;
class Button;
class Canvas;
}  // namespace eng

class MainVipPuzzleController : public BaseController {
public:
    MainVipPuzzleController() { sceneName = "VipGamePlay"; }  // its entries are counted under this name
    static inline MainVipPuzzleController* instance = nullptr;
    using onStart = std::function<void()>;
    static inline eng::Event<> OnStart;

    // The hint price: the collect-event hub's (a hint sale halves it), 100 without the hub.
    static int CostHint();

    // The resource path of a VIP level asset.
    static std::string LevelPath(int world, int subWorld, int level);
    // The VIP level asset from the track's own packs; missing or broken: nullopt (a broken one logged).
    static std::optional<GameLevel> LoadLevel(int world, int subWorld, int level);
    // The last multi-letter tile of a VIP wheel word, upper case; nullopt when every tile is one letter.
    static std::optional<std::string> DoubleStrOf(const std::string& word);
    // The cursor after winning (world, subWorld, level); false at the end of the track.
    static bool NextAddress(int& world, int& subWorld, int& level);

    // --- level state ---
    int world = 0, subWorld = 0, level = 0;
    bool isGameComplete = false;
    std::optional<GameLevel> gameLevel;
    int currentPlayingLevel = 0;
    std::vector<std::string> _wordPass;
    std::map<std::string, std::string> dataDefinitios;
    std::optional<std::string> doubleStr;
    bool IsShowToastLock = false;
    eng::Color FilledCell = eng::Color::FromRGBA8(0x8a, 0x5c, 0xf0);
    eng::Color CellEmpty = eng::Color::FromRGBA8(0xee, 0xe8, 0xff);
    bool HasOpenWord = false;
    bool isGuideVip = false;
    int _numberLetter = 0;
    int numLevelsOld = 10, subWorldOld = 0, levelOld = 0;
    bool isLastLevelOld = false;
    bool wasIncreasedLevel = false;
    bool _onInterstitalShowed = false;
    bool isShowQuickBreak = false;

    // --- scene references ---
    eng::Handle<eng::Text> levelNameText;
    eng::Handle<eng::Node> dictionaryButton, extraWordButton;
    eng::Handle<eng::Image> extraProgress;
    eng::Handle<eng::Node> pointRotate, pointIdle, removeAdsButton;
    eng::Handle<eng::CanvasGroup> achievementButton2;
    eng::Handle<eng::Node> objSpinButton, spinButton;
    eng::Handle<eng::Text> textNumSpin;
    // The timer labels of the booster items won in the acorn event.
    std::vector<eng::Handle<AcornMasterItemShowTime>> acornMasterItemShowTimes;
    eng::Handle<eng::Animator> spinAnim;
    eng::Handle<eng::Node> btnSetting, videoRewardBtn, hintButton;
    eng::Handle<eng::Node> lockInputUI;
    eng::Handle<eng::CanvasGroup> canvasBlock;
    eng::Handle<eng::Animator> leftBlock, rightBlock;
    std::vector<eng::Handle<eng::Node>> uIGamePlay;
    eng::Handle<eng::Node> winDialog;
    eng::Handle<eng::Image> panelRewardInter;
    eng::Handle<eng::Node> contentRewardInter, starPosition;
    eng::Handle<eng::Image> objGuildeVip;
    eng::Handle<eng::Text> txtDoubleStrGuilde;

    // --- boosters and guides ---
    bool isShowPickUp = false;
    eng::Handle<eng::Text> text_show_gold_use_target, text_show_gold_use_rocket, textGoldUseHint;
    eng::Handle<eng::Node> targetPanel;
    std::string cellTarget = "Vip/CellTarget";
    eng::Handle<eng::Node> cellTargetBlock;
    eng::Handle<eng::Node> targetButton;
    eng::Handle<eng::Node> closeTargetButton;
    eng::Handle<eng::Node> pointBeginTarget, pointBeginPowup;
    eng::Handle<eng::Text> textPickOneLetter;
    eng::Handle<eng::Node> pickUpOneLetterContainer;
    eng::Handle<eng::Node> _numHintSugesst, _numGoldHintSugesst, _numPickUpSugesst, _numGoldPickUpSugesst,
        _numPowUpSugesst, _numGoldPowUpSugesst;
    eng::Handle<eng::Text> _textNumHint, _textNumPickUp, _textNumPowUp, _textNumPickUpLock, _textNumPowerLock;
    eng::Handle<eng::Node> numpowerLock, numpickupLock;
    eng::Handle<eng::Node> imageWhenShowRocketUnlock, imageHandlePowup, imageHandlePickUp;
    eng::Handle<eng::Text> textmessageUnlockPowup;
    eng::Handle<eng::Node> messagerPowUp;
    eng::Handle<eng::Canvas> canvaspickUp, canvaspowup;
    std::vector<eng::Handle<eng::Canvas>> canvasOffWhenPickUpClicks;
    eng::Handle<eng::Node> imageHintGold, imageHintSale, imageHintItem, imagePickUpGold, imagePickUpItem,
        imagePowupGold, imagePowupItem;
    eng::Handle<eng::Node> objTimePickupAcorn;
    bool _animTargetPlayed = false;
    eng::Handle<eng::Node> effectTarget;
    eng::Handle<eng::Node> toastObj;
    eng::Handle<eng::Text> messagerIntoast;
    eng::Handle<eng::Node> buttonPickUp, buttonPowUp, buttonLockPickUp, buttonLockPowUp;
    bool isShowGuideReward = false;
    eng::Handle<eng::Node> rtArrowRewardInCell, objGuildeRewradInCell;
    eng::Handle<Cell> cellHasReward;
    std::vector<eng::Handle<eng::Node>> cellTargets;  // overlays of the open target panel

    const std::vector<std::string>& WordPass() const { return _wordPass; }
    int NumberLetter() const { return _numberLetter; }
    bool OnInterstitialShowed() const { return _onInterstitalShowed; }
    bool IsShowGuideReward() const { return isShowGuideReward; }

    // --- called by the board, the wheel, the drag input and dialogs ---
    void IncreaseLevel();
    void OpenRewardInterstitialPanel();
    void InterstitialAdsClosed();
    void OnComplete();
    void WordRegionLoadDone();
    void AddWordPass(const std::string& word, bool HasCheckExtraWord);
    void UpdateExtraWordButton(bool isStart);
    void ShowGuideVip();
    void HideGuideVip();
    void HideUIGamePlay();
    void HideWhenWin();
    void LoadAnimSpin();
    void ShowNumberSpins();
    bool CheckClaimFreeToDay();
    void ShowAllTimeAcornByEvent();
    void ShowTimeAcornByEvent(AcornItemEarn acornItemEarn);
    void RefreshNumberAllItem();
    void CheckShowBtnRemoveAds();
    std::string GetDefinitions(const std::string& word) const;
    void AddWordDefinitions(const std::string& word, const std::string& definitions);
    void ShowCanvasGroupObj(eng::CanvasGroup* cg);
    // Whether to push the remove-ads offer after the interstitial just shown (nothing asks yet).
    bool IsValidToShowRemoveAds();

    // --- buttons ---
    void OnDictionaryClick();
    void OnShowExtrawordDialog();
    void ShowLuckySpinDialog();
    void OnShowSaleRemoveAds();
    void OnBackHome();

    // --- boosters and guides (MainVipPuzzleControllerBoosters.cpp) ---
    void OnTargetClick();
    void CellTargetClick(int id);
    void OnCloseTargetPanelClick();
    void OnRocketClick();
    void NumHintChanging();
    void NumPickUpChanging();
    void NumPowUpChanging();
    void InitToastLock();
    void ShowToastLock(bool isPickUp);
    void InitLockPower();
    void InitPickUpClick();
    void InitShowDicByWordOpend(int indexAnswer);
    void OnDicInWordFirstClick();
    void ToggleCanvasWhenPickUpClick(bool isActive);
    // Raises the dictionary buttons of the cells of answer `number` and lowers the others'.
    void ToggleCell(int number);
    void ShowIntroReward5S(Cell* cellPos);
    void ShowReward5SInCell(Cell* cellPos);
    void ShowHintRewardInCell();
    void HideIntrolRewardInCell();
    void HideIntroReward5s();
    void ChangingStateCell();
    void HideAdsCell();
    // Cells the rocket reveals: all of fewer than 4, else 3 to min(n, 6) - 1 distinct ones.
    static std::vector<int> RandomCellShow(int candidates);

    std::string TypeName() const override { return "MainVipPuzzleController"; }
    void DumpInfo(nlohmann::json& out) const override;

protected:
    void Awake() override;
    void Start() override;
    void OnDestroy() override;

private:
    void InitUI();
    void LevelStartReport();
    void EffectHideUI();
    void CloseTargetPanel();
    void RevealTarget(eng::Handle<Cell> cell);
    void DoRocket();
    eng::Routine AmbienceLoop();
    eng::Routine GuideFinger(eng::Handle<eng::Node> finger, std::vector<eng::Vec3> path);
    int interstitialToken_ = 0;
};

// Builds the VIP play scene (scene 5) under the current world.
void BuildVipPlayScene();
