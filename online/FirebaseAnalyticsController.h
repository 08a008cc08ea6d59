// Seam of the analytics layer: only what the foundation calls so far. Events go to the local
// analytics record.
#pragma once
#include <string>

#include "engine/Node.h"
#include "foundation/ConfigController.h"
#include "foundation/CurrencyTypes.h"

class FirebaseAnalyticsController : public eng::Component {
public:
    static inline FirebaseAnalyticsController* instance = nullptr;
    static inline int levelStartShowBannerAds = 2;  // remote "level_start_show_banner"
    std::string SalePlacementIAP; void OpenShop();  // placement of the next shop events; FirebaseAnalyticsShop.cpp

    // A stored value could not be read: "game_data_error" with the key.
    void GameDataError(const std::string& keyName);

    static std::string GetPuzzleName(PlayMode playMode);
    static std::string GetCurrentPuzzleName();
    static int GetCurrentLevelName();

    // Wallet and booster reports (FirebaseAnalyticsCurrency.cpp).
    void EarnVirtualCurrency(VirtualCurrencyNameType type, int value, VirtualCurrencyFrom from,
                             const std::string& puzzleName, int levelName, const std::string& extend);
    void SpendVirtualCurrency(ItemName itemName, VirtualCurrencyNameType type, int value, VirtualCurrencyFrom from,
                              const std::string& extend);
    void CheckOutOfHint();
    static int GetLevelNamePlayingAfterWin();

protected:
    void Awake() override { if (!instance) instance = this; }
    void OnDestroy() override { if (instance == this) instance = nullptr; }
};
