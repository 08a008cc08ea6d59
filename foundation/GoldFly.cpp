#include "foundation/GoldFly.h"

#include "engine/tween/NodeTweens.h"
#include "foundation/CurrencyController.h"
#include "foundation/DialogController.h"
#include "foundation/Sound.h"

void GoldFly::Init(int valueGold, bool endGold, bool setDownIndicator) {
    ValueGold = valueGold;
    EndGold = endGold;
    SetDownIndicator = setDownIndicator;
}

void GoldFly::OnMoveComplete() {
    eng::Tweens::Scale(node(), 0.f, .15f);
    // The coins were credited when the flight left; the counter shows them now.
    if (EndGold && ValueGold > 0) CurrencyController::UpdateCoinUI(ValueGold);
    if (Sound::instance) Sound::instance->Play(Sound::Others::CoinMove, 1.f);
    Invoke("Delay", .15f, [this] { Delay(); });
    Invoke("Destroy", .2f, [this] { node()->Destroy(); });
}

void GoldFly::Delay() {
    if (!EndGold) return;
    if (SetDownIndicator && !(DialogController::instance && DialogController::instance->GetShopDialog()) &&
        MonoUtils::instance)
        MonoUtils::instance->SetIndicatorGold_PlayerDown();
    // Each series keeps its own completion: a shared slot would be overwritten when series overlap.
    if (auto fn = std::move(callBack)) fn();
}
