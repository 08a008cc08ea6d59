// The screen between two main-mode levels: it folds the level's score into the total, shows the
// won level's place in its chapter on a ring and a bar, pays the chapter gift at a chapter's end
// (doubled by a video), offers the rotating video gift on the other levels, flies the level's
// event items, may open one follow-up dialog, and hands over to the next level.
//
// It is a fixed object of the gameplay scene, shown and hidden by activating it and kept between
// levels; InitStart resets what must be fresh. Other screens test `instance` to know it is up.
#pragma once
#include <functional>
#include <map>
#include <string>
#include <vector>

#include "engine/Event.h"
#include "events/TypeEvent.h"
#include "foundation/ConfigController.h"
#include "foundation/Dialog.h"

namespace eng {
class Animator;
class CanvasGroup;
class Image;
class ParticleSystem;
class Slider;
class Text;
}  // namespace eng
class EventButton;
class RewardedButton;
class GoldEndChapterText;
class IntroChapter;

class WinVeskoDialog : public Dialog {
public:
    static inline eng::Handle<WinVeskoDialog> instance;
    // Fired first in InitStart; the event buttons re-initialise themselves on it.
    static inline eng::Event<> OnStart;
    static constexpr int levelEnableISRW = 13;

    // --- state ---
    int level = 0, numLevels = 0, subWorld = 0, scoreUser = 0;
    bool isLastLevel = false;
    std::string strLevelNext;
    bool isShowWeekdayDialog = false;  // kept between openings
    int videoRewarded = 0;             // rewarded videos settled on this dialog

    // --- scene objects (the template wires them; every one may be missing) ---
    eng::Handle<eng::CanvasGroup> canvasGroup;  // the dialog's own group
    eng::Handle<eng::Text> textScores;
    eng::Handle<eng::Node> titleImage, _blockButton;
    eng::Handle<eng::Animator> _EffectAnimatorEndLevel;
    eng::Handle<eng::CanvasGroup> centerEffect;
    eng::Handle<eng::ParticleSystem> effectRoundHandle, effectSliderMain, effectStar;
    eng::Handle<eng::Node> _handlePoint;
    eng::Handle<eng::Image> _fillSlider;
    eng::Handle<eng::Slider> sliderEndChapter;
    eng::Handle<eng::Text> txt_progress_endchapter;
    eng::Handle<eng::CanvasGroup> canvasGroupSlides;
    eng::Handle<RewardedButton> endLevelRewardedButton, endChapterRewardedButton;
    eng::Handle<eng::Text> endChapterVideoText, goldEndChapterText, textGoldEarnEndChapter, textGoldEarnEndEvent;
    eng::Handle<eng::Node> ImageDeleteGoldRewardEvent, imgX3, posStartMoveGold;
    eng::Handle<GoldEndChapterText> goldRow;
    eng::Handle<eng::Node> btnContinue, btnContinue_2, btnSkip;
    eng::Handle<eng::Text> continueText, continueText_2, skipText;
    eng::Handle<eng::Node> btnX2EndLevel, btnX2EndChapter;
    std::vector<eng::Handle<eng::Node>> effectBtnNext;
    eng::Handle<eng::Node> particleWhite, confetti, shopButton, rightWinDialogBlock;
    eng::Handle<eng::Node> vipButton;
    eng::Handle<eng::Image> imageCenter, pointCenter, sliderFillImage;
    eng::Handle<eng::Node> questButton;
    eng::Handle<eng::Text> textQuestCountDown;
    eng::Handle<eng::CanvasGroup> guideQuest;
    eng::Handle<eng::Node> iconPiggyBank, wordspellingEventButton, posTarget, brainMasterButton;
    std::vector<eng::Handle<EventButton>> eventButtons;  // the weekday-event buttons
    std::vector<eng::Handle<eng::Node>> eventButtonsHideTimeAcorn;
    eng::Handle<IntroChapter> introChapter;  // the chapter card; unset: IntroChapter::instance

    // --- properties ---
    bool IsChapterEnd() const { return _isChapterEnd; }
    int LevelCurrentPlaying() const { return _levelCurrentPlaying; }
    void LevelCurrentPlaying(int v) { _levelCurrentPlaying = v; }
    int GoldReward() const { return _goldReward; }
    void GoldReward(int v) { _goldReward = v; }
    bool HasShowDialogPiggyBank() const { return _hasShowDialogPiggyBank; }
    bool IsFirstShowFullPiggyBank() const { return _isFirstShowFullPiggyBank; }
    bool IsClaimEndChapter() const { return _isClaimEndChapter; }
    int CountClickContinue() const { return _countClickContinue; }
    bool IgnoreNextStateRewardBtn() const { return _ignoreNextStateRewardBtn; }

    // --- operations ---
    void InitStart();
    void OnContinueClick();
    virtual void VideoRewarded();
    void MoveGoldDone();
    void NextLevel();
    void OnOpenGiftEndChapter();
    void ShowBlockButton();
    void UpdateGoldRewardEndlevel();
    RewardValueMap GetVideoRewardValueEndLevel() const;
    void ShowDialogBrainMaster();
    static int NumLevelInChapter(int levelPlaying);
    // 0-based place of level L in its chapter, and the count shown on the progress text.
    static int PositionInChapter(int levelPlaying);
    static int ProgressCount(int levelPlaying);
    // The level range of the chapter after level L: its first and last level.
    static std::pair<int, int> NextChapterRange(int levelPlaying);
    // Whether winning level L (1-based; `level` of `numLevels` in its sub-world) ends a chapter:
    // only the newest level does.
    static bool EndsChapter(int levelPlaying, bool isLastLevel, int level, int numLevels);
    // The chapter gift in coins (tripled while the chapter-reward event runs), and the name it is
    // owed under from the win until it is paid.
    static int ChapterGift();
    static std::string ChapterGiftId(int levelPlaying);
    static std::string valueCoreShow(long long number);
    static void ShowHideBtn(eng::CanvasGroup* canvasGroup, bool show);

    // --- follow-up features ---
    void UpdateWeekdayEventButton();
    void HideUIEndChapter(bool hide);
    void CountTime();
    void CheckShowIconPiggyBank(std::function<void()> callBack);
    bool CheckShowDialogPiggyBank();
    void CheckShowDialog();

    std::string TypeName() const override { return "WinVeskoDialog"; }

protected:
    void Awake() override;
    void Start() override;
    void Update() override;
    void OnEnable() override;
    void OnDisable() override;

private:
    void ResetControls();
    void InitDataSlider();
    void InitGift();
    void CheckUnlock();
    void EffectScaleFirstEndGame();
    void ShowEffectDataSlider();
    void CollectAcornDone();
    void ShowEffectLoop();
    void EffectNextLevel();
    void ChapterChanged();
    void PayChapterGift(int amount);
    void QuestButtonAtOpening();
    void StartItemFlights();
    void FlyItem(eng::Node* tmpl, eng::Node* target, std::function<void()> arrived);
    eng::Node* ContinueTarget() const;
    void ShowScore(long long value);
    void SetScoreColor(eng::Color c);
    int PlayingLevel() const;
    eng::Node* Dim() const;

    int _goldReward = 0;
    bool _isChapterEnd = false;
    int _countClickContinue = 0;
    bool _isClaimEndChapter = false;
    bool _chapterGiftOwed = false;  // the win wrote this opening's chapter gift down as owed
    int _levelCurrentPlaying = 0;
    bool _ignoreNextStateRewardBtn = false;
    bool _hasShowDialogPiggyBank = false;
    bool _isFirstShowFullPiggyBank = false;
    bool _isLeaving = false;  // NextLevel ran for this opening
    int _openings = 0;
    long long _scoreStart = 0;  // the score the player had when the level started
    int _scoreLevel = 0;        // this level's score        // tells late callbacks of an earlier opening apart
};
