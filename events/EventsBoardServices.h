// The board's event calls forwarded to the collect-event hub and the butterfly key. The app's
// board services derive from this (or install it) so that found words feed the events.
#pragma once
#include "puzzle/BoardServices.h"

class EventsBoardServices : public BoardServices {
public:
    void QuestFindWords() override;
    void UpdateWordsGetBrainMaster() override;
    bool CanClaimWordItem() override;
    void AddItemCollectWord(const std::vector<eng::Vec2>& positions) override;
    bool HasMoveLeaf() override;
    void AddItemCollectLeaf(const std::vector<eng::Vec2>& positions) override;
    bool CheckAddLetterWord(const std::string& word) override;
    void AddItemCollectLetter() override;
    bool CanClaimKeyItem() override;
    void AddKey() override;
    int GetCostHint() override;
    void SpendHintEvent() override;
    bool IsShowEventButterGarden() override;
    bool IsCanBuildCocoon() override;
    std::string GetCocoonFlyPrefab() override;
    void CollectCocoon(Cell* cell) override;
    bool HasBtf(int level) override;
    void SetHasBtfInLevel(bool on) override;
    void ShowKey(int level, const std::vector<Cell*>& cells) override;
    void InitShowKey(int kind, Cell* cell) override;
    bool HasKeyCell() override;
    bool IsCanCollectKey(int line) override;
    void CountDownKey(int n, std::function<void()> done) override;
    bool HasButterfly() override;
    void MoveBtfToPosInActive() override;
    void CollectKey(Cell* cell) override;
};
