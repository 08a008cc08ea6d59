// A daily quest card: its title, fill bar, count, reward and gift. Set up in the first free slot,
// its bar fills to the quest's progress and, when its step is reached, it claims by itself.
#pragma once
#include <array>
#include <functional>
#include <string>
#include <vector>

#include "engine/Node.h"
#include "events/QuestEventDaily.h"

namespace eng {
class Animator;
class Slider;
class Text;
}  // namespace eng

class ItemAchievementDaily : public eng::Cloneable<ItemAchievementDaily> {
public:
    eng::Handle<eng::Text> title, progressText, rewardText;
    eng::Handle<eng::Slider> slider;
    eng::Handle<eng::Node> tickIcon, preview, sfxChangeItem, gift;
    eng::Handle<eng::Animator> giftAnimator;
    std::string textTitleString = "{0}";  // {0}: the current target
    QuestEventDaily questEvent = QuestEventDaily::PassLevel;

    bool IsClaimed = true;      // the last claim's coins have landed
    bool lessThanEight = true;  // fewer than 8 claims were made when this card last claimed
    static constexpr std::array<int, 3> reward{5, 10, 15};

    void Init(const std::vector<eng::Handle<eng::Node>>& parents);
    void Refresh(bool needActionClaim);
    void RefreshTask();
    void ShowPreview(bool show);
    void Claim();
    // Fills the card from its quest; `anim` when the card is refreshed rather than set up.
    // `callback` runs when the bar's fill ends. False: the kind is not active, the card is hidden.
    bool UpdateItemQuestDaily(bool anim, std::function<void()> callback);
    // Whether bars animate (and cards claim) now: not while the first-open guide waits.
    static bool Animating();
    float BarValue() const;

    std::string TypeName() const override { return "ItemAchievementDaily"; }

private:
    void TakeSlot(const std::vector<eng::Handle<eng::Node>>& parents);
    void LeaveSlot();
    void ResetY();
    std::string RewardLabel() const;
};
