// Reward flights of the daily screens, with a plain credit when the scene has no flight utility.
#pragma once
#include <functional>

#include "engine/Math.h"
#include "foundation/CurrencyTypes.h"
#include "foundation/MonoUtils.h"

namespace DailyPay {
// Coins fly and are credited when they land (MonoUtils.MoveGolds), then `done` runs.
void FlyCoins(eng::Vec3 from, int amount, VirtualCurrencyFrom source, VirtualCurrencyValueType valueType,
              bool setDownIndicator, std::function<void()> done);
// Coins already credited: the flight only raises the label (MonoUtils.MoveGoldAndUpdateUI).
void FlyCreditedCoins(eng::Vec3 from, int amount, bool setDownIndicator, std::function<void()> done);
// Three icons of an item kind; nothing is credited.
void FlyItems(ItemFly kind, eng::Vec3 from, VirtualCurrencyFrom source, VirtualCurrencyValueType valueType,
              std::function<void()> done);
void RaiseCoinHeader(bool animated = false);
void LowerCoinHeader();
// `delay` seconds after a day's gift dialog closed, with no dialog showing: a waiting VIP reward,
// else (from level 13, a special event and its sale not running) the special sale.
void ChainAfterGiftDialog(float delay);
}  // namespace DailyPay
