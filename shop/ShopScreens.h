// What the shop and sale screens ask of screens that are built elsewhere (the gameplay screen's
// mini game, the VIP screens' buttons and counters, the Black Friday dialog). Each hook is
// skipped while unset; the app wires them where those screens live. The mini-game pair falls
// back to the running trivia mini game when unset.
#pragma once
#include <functional>
#include <string>

#include "shop/PlacementIAP.h"

namespace ShopScreens {
// The running trivia mini game's pause flag (MainController.miniGameController._isPause).
inline std::function<void(bool paused)> pauseMiniGame;
// Stops the running trivia mini game and plays its lose animation.
inline std::function<void()> loseMiniGame;
// The VIP gameplay screen's settings button, when that screen is loaded.
inline std::function<void(bool shown)> vipSettingsButton;
// The item and spin counters of the current play screen (gameplay, else VIP gameplay).
inline std::function<void()> refreshPlayCounters;
// The VIP level-select screen, when loaded: its back button shown and its shop button the opposite.
inline std::function<bool()> isVipSelectScreen;
inline std::function<void(bool backShown)> vipSelectBackButton;
// The Black Friday dialog's buy, when it is the current dialog; false when it is not.
inline std::function<bool(PlacementIAP placement, bool isRemoveAds)> blackFridayBuy;

// The special sale's banner sprites of the shop and of its dialog (empty: none loaded), and the
// release of each (the background downloader, AssetBundleController).
inline std::function<std::string()> bannerSaleInShop;
inline std::function<void()> clearBannerSaleInShop;
inline std::function<std::string()> bannerSaleInDialog;
inline std::function<void()> clearBannerSaleInDialog;

// The hooks when set, else the running trivia mini game itself.
void PauseMiniGame(bool paused);
void LoseMiniGame();
inline void RefreshPlayCounters() {
    if (refreshPlayCounters) refreshPlayCounters();
}

inline void Reset() {
    pauseMiniGame = nullptr;
    loseMiniGame = nullptr;
    vipSettingsButton = nullptr;
    refreshPlayCounters = nullptr;
    isVipSelectScreen = nullptr;
    vipSelectBackButton = nullptr;
    blackFridayBuy = nullptr;
    bannerSaleInShop = nullptr;
    clearBannerSaleInShop = nullptr;
    bannerSaleInDialog = nullptr;
    clearBannerSaleInDialog = nullptr;
}
}  // namespace ShopScreens
