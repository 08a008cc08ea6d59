// The rewarded letter in a cell: after repeated misses by a player short of coins the board marks
// one hidden cell with an ad button (the first time with an introduction over a dark overlay);
// a paid rewarded video reveals that cell. Main mode only. It sits on the gameplay controller's
// object, which forwards its rewarded-letter calls here.
#pragma once
#include <string>

#include "engine/Node.h"

class Cell;

class RewardInCell : public eng::Component {
public:
    static inline RewardInCell* instance = nullptr;

    eng::Handle<Cell> cellHasReward;
    eng::Handle<eng::Node> objGuildeRewradInCell;  // tapping it closes the introduction
    eng::Handle<eng::Node> rtArrowRewardInCell;

    // The introduction is on screen (it locks the letter wheel).
    bool IsShowGuideReward() const;
    void IsShowGuideReward(bool on);

    // Level set-up: no cell carries the letter any more.
    void ResetForLevel();
    void ShowIntroReward5S(Cell* cellPos);
    void ShowReward5SInCell(Cell* cellPos);
    void ShowHintRewardInCell();
    void HideIntrolRewardInCell();
    void HideIntroReward5s();
    void ChangingStateCell();
    void HideAdsCell();

    std::string TypeName() const override { return "RewardInCell"; }

protected:
    void Awake() override;
    void OnDestroy() override;

private:
    bool _guide = false;
};
