// Items granted for a limited time (acorn-earned hints, pick-ups and power-ups): their counts,
// their expiry moments and the refresh of the item buttons; and the timer label each item
// button carries, which also shows the time left of the hint sale.
#pragma once
#include <string>

#include "engine/Clock.h"
#include "engine/Node.h"

namespace eng {
class Text;
}

enum class AcornItemEarn { PICKUP = 0, POWUP = 1, BEE = 2, HINT = 3, GOLD = 4, SPIN = 5 };

class AcornMasterController : public eng::Component {
public:
    static inline AcornMasterController* instance = nullptr;
    // Items are live at most this long ahead; a moment further out counts as expired.
    static constexpr int MAX_LIVE_SECONDS = 1800;

    // Count of the kind, -1 for a kind without one.
    static int GetCount(AcornItemEarn kind);
    static void SetCount(AcornItemEarn kind, int value);
    static std::string GetMoment(AcornItemEarn kind);

    void AddTimeAcornItem(AcornItemEarn kind, int minutes);
    void CheckTimeHaveItem(AcornItemEarn kind);
    bool checkTimeEndItemAcorn(AcornItemEarn kind, eng::Text* label);
    bool CheckOffItemEarnAcorn(AcornItemEarn kind, int count, eng::Node* obj, eng::Text* label);
    static void CheckRefreshItem(AcornItemEarn kind);
    static void CheckRefreshAllItem();
    void CheckOffItem() {}

    std::string TypeName() const override { return "AcornMasterController"; }

protected:
    void Awake() override;
    void OnDestroy() override;

private:
    bool _duplicate = false;
};

// The timer label of one item button.
class AcornMasterItemShowTime : public eng::Cloneable<AcornMasterItemShowTime> {
public:
    AcornItemEarn acornItemEarn = AcornItemEarn::HINT;
    eng::Handle<eng::Text> textTime;

    void ShowTimeByEvent();
    void LoopTimeSaleHint();
    bool IsSale() const { return _isSale; }

    std::string TypeName() const override { return "AcornMasterItemShowTime"; }

protected:
    void OnDestroy() override;

private:
    void StartSale();
    void StartSequence();
    bool SequenceStep();  // false: the sequence ends
    void HideAndRefresh();

    bool _isSale = false;
    bool _firstStep = true;
    int _count = 0;
};
