// A button that offers a reward for watching a video: it shows, hides or greys itself out by
// whether its reward may be offered now, and on a tap records the reward context and asks the
// ads facade for a video under the reward's placement. Paying happens in the scene controller's
// settlement and the screen that owns the reward.
#pragma once
#include <string>

#include "engine/Node.h"
#include "foundation/ConfigController.h"

// The end-of-level reward kinds the reward chooser picks.
enum class RewardValueType { DEFAULT = 0, STAR = 1, HINT = 2, PICK_UP = 3, SPIN = 4 };

class RewardedButton : public eng::Component {
public:
    eng::Handle<eng::Node> content;  // the visible part; may be unset
    bool ignoreUpdateButtonFromPause = false;
    VideoRewardType videoRewardType = VideoRewardType::BONUS_GIFT;
    std::string disableButtonImage, enableButtonImage;  // sprites of a lucky-spin button
    bool _addListenner = false;
    int IndexItemAcorn = 0;
    bool _isReward5s = false;

    bool IsReward5s() const { return _isReward5s; }
    void IsReward5s(bool v) { _isReward5s = v; }

    void UpdateButton();
    void OnClick();
    bool IsUnLock() const;
    void VideoAdsRewardedUser() { UpdateButton(); }
    void VideoRewardedClosed() { UpdateButton(); }

    // The placement a tap of this type asks for ("" for a type no button offers).
    static std::string PlacementOf(VideoRewardType type, bool isReward5s);
    // Time left of a type's pace as "mm:ss" (below an hour) or "hh:mm:ss"; "" when none remains
    // or the type has no pace.
    static std::string GetTimeLeftReward(VideoRewardType type);
    // Time left until 23:59:59 today in the same form; at the end of the day it sets the type's
    // cap back to 0 and answers "".
    static std::string GetTimeLeftRewardFullCap(VideoRewardType type);

    std::string TypeName() const override { return "RewardedButton"; }

protected:
    void Awake() override;
    void OnEnable() override;
    void OnDisable() override;
    void OnApplicationPause(bool paused) override;

private:
    void Subscribe(bool on);
    int tokens_[3] = {0, 0, 0};
};
