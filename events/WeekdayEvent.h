// The weekday event's step tables (WeekdayEventData) and its dialog: the day's progress, the
// claim of a reached step with its reward flight, and the close back into the event button.
#pragma once
#include <string>
#include <vector>

#include "engine/Clock.h"
#include "engine/tween/Tween.h"
#include "events/TypeEvent.h"
#include "foundation/Const.h"
#include "foundation/Dialog.h"

namespace eng {
class Animator;
class Canvas;
class CanvasGroup;
class Image;
class Slider;
class Text;
}  // namespace eng

struct WeekdayEventData {
    bool IS_VALID = false;
    TypeEvent TYPE_EVENT = TypeEvent::COLLECT_WORD;
    const std::vector<VirtualCurrencyNameType>* COLLECT_TYPE_BONUS = nullptr;
    const std::vector<int>* COLLECT_COIN_BONUS = nullptr;
    int INDEX_DAY_IN_WEEK_START = -1;
    const std::vector<int>* VALUE_COLLECT_NEED_EARN_BY_STEP = nullptr;

    explicit WeekdayEventData(TypeEvent type);
    explicit WeekdayEventData(DialogType dialogType);
    static DialogType DialogOf(TypeEvent type);
};

class WeekdayEvent : public Dialog {
public:
    eng::Handle<eng::Node> posGoldFly;
    eng::Handle<eng::Text> progressText, messageText, timeText, numGoldEarnText, continueText;
    eng::Handle<eng::Slider> progressSlider;
    eng::Handle<eng::Node> timeLabel, claimPanel, letGoButton;
    eng::Handle<eng::Image> boxTop, boxBottom;
    std::vector<std::string> boxTopSprites, boxBottomSprites;
    eng::Handle<eng::Animator> earnGoldAnimator;
    eng::Handle<eng::Node> goldObject, spinObject, hintObject, pickUpObject, powUpObject, beeObject, rocketObject;
    std::vector<eng::Handle<eng::Canvas>> overrideSortingComponents;
    eng::Handle<eng::Node> letterShowRect;
    eng::Vec2 posLetterScreen[2];
    WeekdayEventData eventData{TypeEvent::COLLECT_WORD};
    bool canClose = true;

    int GetNumberItemNeedEarnInStep() const;
    int GetRewardEarn() const;
    void ActiveObjectEarnGold();
    void InitGiftInSlider();
    void InitStateClaimByEvent(bool isStart);
    void OnClaimClick();
    void OnLetGoClick();
    void CloseDialog();
    void Close() override;
    void InitAfterClaim();
    void UpdateTime();
    static std::string FormatTime(eng::TimeSpan span);
    // The message of a step still needing items, and the completion title.
    static std::string NeedMessage(TypeEvent type, int current, int target);
    static std::string CompletionMessage(TypeEvent type);

    std::string TypeName() const override { return "WeekdayEvent"; }

protected:
    void Start() override;
    void OnDestroy() override;

private:
    void SetMessage(const std::string& text, bool fade);
    void SetSlider(float value, float time);
    void Later(float delay, std::function<void()> fn);
    void ShowClaim();
    // The step's reward stored with its claim; its flight, a moment later, only shows it.
    void PayReward(TypeEvent type, VirtualCurrencyNameType kind, int amount, int step);
    void FlyReward(VirtualCurrencyNameType kind, int amount);
    void RefreshButtons();
    // The home and end-of-level buttons of this event follow its new state.
    void RefreshOwnerButtons();

    std::vector<eng::Tween> tweenManager;
    std::function<void()> _afterClose;
};
