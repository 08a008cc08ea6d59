// The gift a rewarded video pays on the end-of-level dialog: a fixed rotation of fourteen gifts,
// one step per qualifying level, replaced by the bee gift when the level's end earned one. The
// position lives in memory only; a new controller starts again at the first gift.
#pragma once
#include <string>
#include <vector>

#include "engine/Node.h"
#include "online/RewardedButton.h"

enum class ColorReward { GREEN = 0, BLUE = 1, YELLOW = 2, PURPLE = 3 };
enum class RewardUserType { NONE = 0, MINNOW = 1, DOLPHINS = 2, ADSWHALE = 3 };

class RewaredEndLevel {
public:
    RewaredEndLevel() = default;
    RewaredEndLevel(RewardValueType type, int value, ColorReward color)
        : rewardedType(type), valueReward(value), _colorReward(color) {}
    RewardValueType rewardedType = RewardValueType::STAR;
    int valueReward = 25;
    ColorReward rewardedColor() const { return _colorReward; }

private:
    ColorReward _colorReward = ColorReward::GREEN;
};

class RewardButtonControler : public eng::Component {
public:
    static inline RewardButtonControler* Instance = nullptr;

    // Gift icons: coins, hint, pick-up, spins, bee. Button looks: plain coins, hint, -, special.
    std::vector<std::string> sp_rewards{"coin", "hint", "pickup", "spin", "bee"};
    std::vector<std::string> sp_btn{"button", "button", "button", "button"};  // the raised button, in its own colour
    std::vector<RewaredEndLevel> lstRewardedEndLevel;

    void NextState();
    RewardValueType GetValueReward() const { return _current.rewardedType; }
    int GetNumGiftReward() const;
    std::string GetStrGiftReward() const;
    std::string GetSpriteGiftReward() const;
    std::string GetSpriteButton() const;
    bool CheckIsReward5s() const { return false; }
    static RewardUserType GetRewardTypeUser();
    int Position() const { return _countRewaredEndLevel; }
    const RewaredEndLevel& Current() const { return _current; }

    std::string TypeName() const override { return "RewardButtonControler"; }

protected:
    void Awake() override;
    void OnDestroy() override;

private:
    void Build();
    std::string Pick(const std::vector<std::string>& list, size_t index, const char* what) const;
    int _countRewaredEndLevel = 0;
    RewaredEndLevel _current;
};
