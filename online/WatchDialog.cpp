/*
 * Doubles the gold configured for the shop video while isX2 is set.
 */
#include "online/WatchDialog.h"

#include "online/AdsController.h"

int WatchDialog::GetCoinReward() const { return isX2 ? 2 * AdsRemote::rewardShopGold : AdsRemote::rewardShopGold; }
