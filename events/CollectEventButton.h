// The countdown chest's two views: the chest button on the gameplay screen (time left, chest
// animations, full chest when ready, opens the dialog) and the chest dialog (countdown, pay to
// open now, draw and pay the reward).
#pragma once
#include <string>
#include <utility>

#include "engine/Node.h"
#include "events/QuestEventDaily.h"
#include "foundation/Const.h"
#include "foundation/Dialog.h"

namespace eng {
class Animator;
class CanvasGroup;
class Text;
}  // namespace eng

// Stays idle until Init is called: there is no Start, and OnEnable only sends triggers that were
// held back.
class CollectEventButton : public eng::Cloneable<CollectEventButton> {
public:
    eng::Handle<eng::Animator> anim;
    eng::Handle<eng::Text> timeText, goldText;
    eng::Handle<eng::Node> timeBlock, goldBlock, claimBlock;
    eng::Handle<eng::Node> arrowGuide, overlayGuide;
    eng::Handle<eng::CanvasGroup> canvasGroup;
    // Counted in ticks of the countdown, which come once a second.
    int _timeShuflleUI = 5;

    void Init();
    void OnCountTime(int time);
    void OnDoneCountDown();
    void OnOffCountDown();
    void ShowGuide();
    void HideGuide();
    void ShuffleUI();
    static std::string FomatTime(int time);
    void OnShowCollectEventClick();
    void Show();
    void Hide();
    bool IsShown() const;
    bool IsListening() const { return _isListenEvent; }

    std::string TypeName() const override { return "CollectEventButton"; }

protected:
    void OnEnable() override;
    void OnDestroy() override;

private:
    // Sets a trigger now, or remembers it while the animator's object is hidden.
    void Trigger(const std::string& name, bool& waiting);

    // Ticks since the last ShuffleUI.
    int _count = 0;
    bool _isListenEvent = false;
    // True from Init to the first tick; it tells a chest found ready from one that became ready.
    bool _ignoreAnimFull = false;
    // Triggers still owed to a hidden animator, one flag for each animation.
    bool _isWatingSetAnimFull = false, _isWaitingSetAnimIdle = false, _isWaitingSetAnimOpenGift = false;
    bool _setIdle = false, _isGuideShow = false, _isSetFull = false;
};

// Listens to the manager only once the time block has been shown; a chest that is ready at Start
// needs no ticks.
class CollectEventDialog : public Dialog {
public:
    static constexpr const char* TEMPLATE = "Dialog/CollectEventDialog";

    eng::Handle<eng::Node> counDownBlock, openGift, rewardBlock;
    eng::Handle<eng::Text> timeText, numText1, numText2, numText3;
    eng::Handle<eng::Node> comonReward;
    eng::Handle<eng::Text> valueText, messageText;
    // {0} stands for the amount and {1} for the item's word. Each may occur several times or not
    // at all.
    std::string messageTemplate = "You got {0} {1}!";
    eng::Handle<eng::Node> coinImage, beeImage, rocketImage, coinImageSmall, beeImageSmall, rocketImageSmall;
    eng::Handle<eng::Node> zoomlendImage;
    // An amount of 0 means that nothing has been drawn yet; TapToCollect tests for it before
    // paying.
    ItemAmount reward{VirtualCurrencyNameType::COIN, 0};
    // The price at the last tick. Until one arrives it is 1, which is also the lowest price.
    int coinToOpen = 1;

    void Init();
    void ShowTimeBlock();
    void ShowOpenGiftBlock();
    void ShowRewardBlock();
    void SetupReward();
    void OnCountTime(int time);
    static std::string FomatTime(int time) { return CollectEventButton::FomatTime(time); }
    void OpenGift();
    void TapToCollect();
    void Collect(RewardEventType type);
    void CheckOpenGiftNext();
    void Close() override;

    std::string TypeName() const override { return "CollectEventDialog"; }

protected:
    void Start() override;
    void OnDestroy() override;

private:
    void CloseAndLower();
    void RefreshCounts();

    bool _isListenEvent = false;
    int _coinReward = 0;
    // Set from the tap until the reward has landed, to block a second collection.
    bool _onProgessCollect = false;
};
