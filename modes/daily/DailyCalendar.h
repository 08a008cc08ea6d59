// One month page of the daily calendar and its day cells. The page lays the month out Monday
// first, slides in and out through its animator ("InLeft", "InRight", "OutLeft", "OutRight"),
// and its entrance and exit clips end in InDone and Destroy.
#pragma once
#include <vector>

#include "engine/Clock.h"
#include "engine/Node.h"
#include "modes/daily/DailyChallengeData.h"

namespace eng {
class Animator;
class Button;
class Image;
class Slider;
class Text;
}  // namespace eng
class DailyChallengeDialog;

class DailyChallengeDateCell : public eng::Component {
public:
    eng::Handle<eng::Node> dateCell;  // the part that shows the date
    eng::Handle<eng::Text> dateText;
    eng::Handle<eng::Node> selectedFrame;
    eng::Handle<eng::Node> tick;
    eng::Handle<eng::Button> button;
    eng::Handle<eng::Node> playingImage;
    DailyChallengeDayData dayData;
    eng::Handle<DailyChallengeDialog> dailyChallengeDialog;

    void Init(const DailyChallengeDayData& day);
    void OnClick();
    void OffSelect(const eng::DateTime& date);

    std::string TypeName() const override { return "DailyChallengeDateCell"; }

protected:
    void Start() override;
    void OnDisable() override;

private:
    int token_ = 0;
};

class DailyCalendar : public eng::Component {
public:
    std::vector<eng::Handle<DailyChallengeDateCell>> cells;  // rows of 7, Monday first
    eng::Handle<eng::Slider> sliderProgress;                 // the month's completed days
    eng::Handle<eng::Image> onImage, offImage;
    eng::Handle<eng::Text> monthText;
    eng::Handle<eng::Animator> animator;
    DailyChallengeMonthData monthData;
    eng::Handle<eng::Text> mondayText, tuesdayText, wednesdayText, thursdayText, fridayText, saturdayText, sundayText;

    void Init(const DailyChallengeMonthData& month);
    // End of the entrance clip.
    void InDone();
    // End of the exit clip: the page goes.
    void Destroy();
    // The completed-days bar: min(1, completed days / 20).
    float CompletedShare() const;

    std::string TypeName() const override { return "DailyCalendar"; }

protected:
    void Start() override;
};
