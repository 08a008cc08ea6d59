// The daily reward boxes: a row of mystery boxes, the first opened each day free and the others
// by rewarded video while the daily bonus-video cap allows; a paid-out row refills.
#pragma once
#include <string>
#include <utility>
#include <vector>

#include "foundation/Dialog.h"

namespace eng {
class Button;
}
class DayElementV2;

class DailyRewardDialogV2 : public Dialog {
public:
    static constexpr const char* TEMPLATE = "Dialog/DailyRewardDialogV2";

    int dayElementClickAds = 0;
    std::vector<eng::Handle<DayElementV2>> dayElementV2s;
    eng::Handle<eng::Button> thankButton;
    bool postImp = false;
    bool allowClose = true;

    int DayElementClickAds() const { return dayElementClickAds; }
    void DayElementClickAds(int v) { dayElementClickAds = v; }
    bool IsClaimNewDay() const { return isClaimNewDay_; }
    void IsClaimNewDay(bool v) { isClaimNewDay_ = v; }

    // The settlement of a paid DAILY_REWARD video: opens the box whose video was asked for.
    virtual void VideoRewarded();
    // After a payout, or a video closed unpaid: the other boxes offer videos.
    virtual void ShowAdsButtonWhenClickOpenItem();
    // Refills the row with boxes offered by video (nothing once the cap is used up).
    void InitWhenClaimRewardNewDay();
    // Every box paid: refill.
    void CheckCloseDialogClaim();
    void CheckBox();
    std::vector<std::pair<std::string, int>> GetVideoRewardValue() const { return {{"random", 1}}; }
    void Close() override;

    // Whether another bonus video may be watched today (shared daily cap).
    static bool CapAllows();
    // The next reward id of the day cycle's bag.
    static int NextRewardId();

    // How often the settlement reached the two entry points (read by the settlement tests).
    int rewarded = 0, adsButtonsShown = 0;

    std::string TypeName() const override { return "DailyRewardDialogV2"; }

protected:
    void Start() override;

private:
    bool isClaimNewDay_ = false;
};
