// The home screen (scene 1): on entry it puts the level cursor on the newest level, fills the
// level label, a quotation, the date and the score, opens or locks each feature button by the
// player's progress, starts the once-only guides, runs the comeback and daily checks, shows the
// sale buttons with a one-second countdown refresh and starts the background downloads. Its
// public operations are bound to the scene's buttons.
#pragma once
#include <string>
#include <utility>
#include <vector>

#include "engine/Event.h"
#include "engine/Node.h"
#include "events/TypeEvent.h"
#include "foundation/BaseController.h"

namespace eng {
class Animator;
class CanvasGroup;
class Image;
class Text;
}  // namespace eng

class EventButton;

class HomeController : public BaseController {
public:
    static inline HomeController* instance = nullptr;
    using OnSubscriptionEvent = eng::Event<>;
    static inline OnSubscriptionEvent OnSubscription;

    // Feature gates on the shown level number (levelMaxReached + 1).
    static constexpr int DAILY_OPEN_ABOVE = 11, QUESTS_OPEN_ABOVE = 25, BONUS_GIFT_FROM = 11;
    static constexpr int SPECIAL_SPINS_FROM_INDEX = 12, MINIGAME_GUIDE_ABOVE = 301, VIP_OPEN_ABOVE = 81;
    static constexpr int LEVEL_SHOW_EDIT_PROFILE_BTN = 1, WORD_SPELLING_LAST = 210;
    static constexpr float CLICK_COOLDOWN = 1.5f;

    HomeController();

    // The quotation table: quotation -> author, in insertion order.
    std::vector<std::pair<std::string, std::string>> randomQuotes;
    bool isGuideShowing = false;
    bool canClick = true;

    // Scene references (missing _textNumLevel, bonusGiftButton, blackFridaySaleButton,
    // iconSpecialSale and spinAnim are skipped).
    eng::Handle<eng::Text> _textNumLevel, score, quotesText, quotesAuthor, dayText, monthText, lockMonthText,
        lockDayText, textAchievementCountDown, timeSpecialSale, titleSpecialSale, timeStarterSale,
        timeBlackFridaySale, numQuizText;
    eng::Handle<eng::Node> quotesTransform, btnDaily, dailyLock, guideDaily, arrowGuideDaily, achievementInHearder,
        btnVipPuzzle, vipLock, imageCenter, buttonPlayMain, effectShine, effectStar, specialSaleButton,
        starterSaleButton, blackFridaySaleButton, bonusGiftButton, buttonSpellingHome, newSetting, newGrammarQuiz,
        iconPiggyBank, btnButterGarden, brainMasterButton, spinHome, profileButton, btnContactUs, musicByWorld;
    eng::Handle<eng::CanvasGroup> guideQuest, middleUI;
    eng::Handle<eng::Image> iconSpecialSale;
    eng::Handle<eng::Animator> spinAnim;
    eng::Handle<eng::Node> leftUI, rightUI, bottomUI;
    // The buttons of the timed events, and the trivia one apart from them.
    std::vector<eng::Handle<EventButton>> eventButtons;
    eng::Handle<EventButton> triviaEventButton;

    // Settings: the contact form and the store's write-a-review page.
    static inline std::string contactUsUrl = "https://halvorex.com/contact";
    static inline std::string reviewUrl;  // empty: the store page

    // Buttons.
    void OnPlayClick();
    void PlayMainClick() {}
    void OnOpenLevelSelectClick();
    void LoadSceneChapter() { OnOpenLevelSelectClick(); }
    void OnDailyPuzzleClick();
    void OnClickSelectLevelVipPuzzle(bool isLoadScene);
    void OnProfileButtonClick();
    void ShowMiniGame();
    void OpenMiniGame();
    void ShowLuckySpinDialog();
    void ShowDailyReward();
    void ShowBrainMaster();
    void ShowDialogPromotion();
    void SaleIAPClick();
    void ContactUs();
    void ButtonReview();
    void CallOnLoggin();
    void OnLoginFBClick();
    void CallOnLogOut();
    void OnGotItClick();
    void CloseGuideDaily();
    void ShowOfferWall() {}
    void OnShopClick();
    void OnQuestsClick();
    void OnBlackFridayClick();
    void Test_2();
    void TestReloaddMMinigame();

    // Called by other parts while home is open.
    void UpdateEventButton(TypeEvent typeEvent);
    void UpdateButtonDaily();
    void LoadAnimSpin();
    void CheckVipPuzzle();
    void CheckShowVipBlock();
    void CheckShowBtnMyProfile() {}
    void AnimationShowUIHome(float duration);

    // Steps of the entry sequence, public for the screens that refresh them.
    void CheckSaleIAP();
    void RunTimeIAP();
    void CheckOpenPiggyBank();
    void UpdateStateMiniGame();
    bool CheckClaimFreeToDay();
    bool IsDailyUnlocked() const;
    // The return from the tracking settings: the reward is due when tracking is now allowed.
    void CheckTurnOnATT();

    std::string TypeName() const override { return "HomeController"; }
    void DumpInfo(nlohmann::json& out) const override;

protected:
    void Awake() override;
    void Start() override;
    void OnDestroy() override;

private:
    void SaveDataATT(bool allowed);
    void ShowDailyButton();
    void ShowQuestsHeader();
    void CountTime();
    void CheckUnlockEvent();
    void ShowBlackFridayButton();
    bool PriorityDialogOpen() const;
    void ComebackCheck();
    void Debounce();
    int LevelShown() const;
};
