// Day-cycle keeper: the install-day rewarded-video milestones.
#include "engine/Clock.h"
#include "foundation/CUtilsPrefsEvents.h"
#include "online/UserDetectController.h"
#include "platform/analytics/AnalyticsRecord.h"
#include "shell/DialogControllerNew.h"

void DialogControllerNew::SendRewardCountEvent() {
    int64_t install = CUtils::GetDateInstallAppLocal();
    // Compares calendar dates, not 24 hours: an install at 23:50 has ten minutes left. A stored
    // value of 0 or less ends the check.
    if (install <= 0 || eng::DateTime::FromTicks(install).Date().Ticks() != eng::Clock::Now().Date().Ticks()) return;
    int total = UserDetectController::TotalViewReward();
    // Matches the totals exactly, so it must be called after each counted video; a jump past 3
    // sends nothing for 3.
    if (total != 3 && total != 5) return;
    EventTracking record = CUtils::GetEventTracking();
    const char* name = total == 3 ? "Rw_count_3_D0" : "Rw_count_5_D0";
    (total == 3 ? record.Rw_count_3_D0 : record.Rw_count_5_D0) = "1";
    CUtils::SetEventTracking(record);
    plat::AnalyticsRecord::LogEvent(name);
}
