// Seam of the analytics layer: only what the foundation calls so far. Events go to the local
// analytics record.
#pragma once
#include <string>

#include "foundation/ConfigController.h"

class FirebaseAnalyticsController {
public:
    static inline FirebaseAnalyticsController* instance = nullptr;

    FirebaseAnalyticsController() { if (!instance) instance = this; }
    ~FirebaseAnalyticsController() { if (instance == this) instance = nullptr; }
    FirebaseAnalyticsController(const FirebaseAnalyticsController&) = delete;
    FirebaseAnalyticsController& operator=(const FirebaseAnalyticsController&) = delete;

    // A stored value could not be read: "game_data_error" with the key.
    void GameDataError(const std::string& keyName);

    static std::string GetPuzzleName(PlayMode playMode);
    static std::string GetCurrentPuzzleName();
    static int GetCurrentLevelName();
};
