// The second analytics layer's rewarded-video milestones.
#include "online/GameAnalyticsController.h"
#include "online/UserDetectController.h"
#include "platform/analytics/AnalyticsRecord.h"

// Logs rw_count_2, rw_count_3 or rw_count_4 when the rewarded-view total is exactly 2, 3 or 4;
// other totals log nothing.
void GameAnalyticsController::CheckSendEventRewardCount() {
    int total = UserDetectController::TotalViewReward();
    if (total >= 2 && total <= 4) plat::AnalyticsRecord::LogEvent("rw_count_" + std::to_string(total));
}
