// Analytics: the shop-opened event.
#include "foundation/MyLog.h"
#include "online/FirebaseAnalyticsController.h"
#include "platform/analytics/AnalyticsRecord.h"

// The level number becomes text only for the log line; the event record carries it as a number,
// paired with the puzzle name.
void FirebaseAnalyticsController::OpenShop() {
    std::string puzzle = GetCurrentPuzzleName();
    int level = GetCurrentLevelName();
    MyLog::Log("[Event FB] open_shop : puzzle_name=" + puzzle + " level_name=" + std::to_string(level));
    plat::AnalyticsRecord::LogEvent("open_shop", {{"puzzle_name", puzzle}, {"level_name", level}});
}
