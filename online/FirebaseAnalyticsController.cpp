#include "online/FirebaseAnalyticsController.h"

#include "foundation/MyLog.h"
#include "platform/analytics/AnalyticsRecord.h"

void FirebaseAnalyticsController::GameDataError(const std::string& keyName) {
    if (!ConfigController::instance) return;
    std::string puzzle = GetCurrentPuzzleName();
    int level = GetCurrentLevelName();
    MyLog::Log("[Event FB] [GameData] game_data_error : puzzle_name=" + puzzle + " level_name=" + std::to_string(level) +
               " key_name = " + keyName);
    plat::AnalyticsRecord::LogEvent("game_data_error",
                                    {{"puzzle_name", puzzle}, {"level_name", level}, {"key_name", keyName}});
}

std::string FirebaseAnalyticsController::GetPuzzleName(PlayMode playMode) {
    switch (playMode) {
        case PlayMode::DAILY: return "daily";
        case PlayMode::MINIGAME: return "trivia";
        case PlayMode::VIP_PUZZLE: return "vip";
        default: return "main";
    }
}

std::string FirebaseAnalyticsController::GetCurrentPuzzleName() {
    return GetPuzzleName(ConfigController::instance ? ConfigController::instance->playMode : PlayMode::MAIN);
}

// Seam: the main and VIP tracks only; the daily and trivia levels come with their modes.
int FirebaseAnalyticsController::GetCurrentLevelName() {
    ConfigController* c = ConfigController::instance;
    if (!c) return 0;
    if (c->playMode == PlayMode::VIP_PUZZLE) return c->GetLevelCurrentVip() + 1;
    return c->GetLevelCurrent() + 1;
}
