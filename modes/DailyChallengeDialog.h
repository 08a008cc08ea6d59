// The daily-challenge calendar: one month page at a time from January 2025 to the current month,
// the selected day with its play button (a past unfinished day plays after a rewarded video) and
// the month's four gifts with their item bar.
#pragma once
#include <functional>
#include <vector>

#include "engine/Clock.h"
#include "engine/Event.h"
#include "engine/ui/EventSystem.h"
#include "foundation/Dialog.h"
#include "modes/daily/DailyChallengeData.h"

namespace eng {
class Animator;
class Button;
class CanvasGroup;
class Image;
class Slider;
class Text;
}  // namespace eng
class DailyCalendar;
class RewardedButton;

class DailyChallengeDialog : public Dialog,
                             public eng::IPointerDownHandler,
                             public eng::IBeginDragHandler,
                             public eng::IEndDragHandler,
                             public eng::IDragHandler {
public:
    static constexpr const char* TEMPLATE = "Dialog/DailyChallengeDialog";
    static constexpr const char* PAGE_TEMPLATE = "DailyChallenge/CalendarPage";

    int CurrentIndexMonth = 1, CurrentIndexYear = 2025;
    DailyChallengeMonthData monthData;
    std::string calendarObject = PAGE_TEMPLATE;
    eng::Handle<eng::Node> calendarHolder;
    eng::Handle<DailyCalendar> _calendar;
    eng::Handle<eng::Slider> sliderProgress;
    std::vector<eng::Handle<eng::Text>> targetTexts;
    std::vector<eng::Handle<eng::Animator>> giftBoxAnimators;
    std::vector<eng::Handle<eng::Node>> notis;
    std::vector<eng::Handle<eng::CanvasGroup>> topImages;
    std::vector<eng::Handle<eng::Node>> previewLabel;
    eng::Handle<eng::Text> currentItemText;
    eng::Handle<eng::Text> dateText, monthText;
    eng::Handle<eng::Button> playButton;
    eng::Handle<eng::Text> playButtonText;
    eng::Handle<eng::Text> messageButtonText;
    eng::Handle<eng::Node> adsItem;
    eng::Handle<RewardedButton> rewardedButton;
    eng::Handle<eng::Button> previousButton, nextButton;
    eng::Handle<eng::Image> closeButton;
    eng::Vec2 startSwipePosition, endSwipePosition;
    eng::Handle<eng::Node> posGift;  // where gift coin flights start when a box has no node

    // A cell was tapped; every live cell updates its selection frame.
    static inline eng::Event<eng::DateTime> OnOneCellClick;

    void InitUI(bool moveLeft);
    void CellClick(const DailyChallengeDayData& day);
    void OnNextClick();
    void OnPreviousClick();
    virtual void OnPlayClick(bool isFromAds);
    void OnGiftClick(int id);
    void ClaimGift();
    void HidePreview(int id);
    static float CalculateSliderValue(int items);
    void SetButton();
    // The play button: plays the day, or a locked past day's video first.
    void OnPlayButton();
    void Close() override;

    void OnPointerDown(eng::PointerEventData&) override;
    void OnBeginDrag(eng::PointerEventData& e) override;
    void OnEndDrag(eng::PointerEventData& e) override;
    void OnDrag(eng::PointerEventData&) override {}

    // Kept for the settlement tests of the rewarded video.
    int plays = 0;
    bool lastFromAds = false;

    std::string TypeName() const override { return "DailyChallengeDialog"; }

protected:
    void Start() override;

private:
    DailyCalendar* MakePage();
    void SelectFirstDay();
    bool ShowPrevious() const;
    bool ShowNext() const;
    void FadeCloseButton(float to, float seconds);
    bool lockedDay_ = false;
    bool closing_ = false;
};
