// A flying reward icon. When its path move arrives it shrinks away, plays the coin sound, and
// for the last icon of a series lowers the gold indicator and runs the series' completion.
#pragma once
#include <functional>

#include "engine/Node.h"
#include "foundation/CurrencyTypes.h"
#include "foundation/MonoUtils.h"

class GoldFly : public eng::Cloneable<GoldFly>, public IMoveComplete {
public:
    int ValueGold = 0;
    bool EndGold = false;
    bool SetDownIndicator = false;
    VirtualCurrencyFrom virtualCurrencyFrom = VirtualCurrencyFrom::NONE;
    VirtualCurrencyValueType virtualCurrencyValueType = VirtualCurrencyValueType::GAME;
    // The completion of this icon's own series (last icon only).
    std::function<void()> callBack;

    void Init(int valueGold, bool endGold, bool setDownIndicator);
    void OnMoveComplete() override;
    void Delay();

    std::string TypeName() const override { return "GoldFly"; }
};
