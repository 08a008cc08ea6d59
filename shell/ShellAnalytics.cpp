/*
 * Forwards an event to the local analytics record, or drops it silently while the controller's
 * instance is null.
 */
#include "shell/ShellAnalytics.h"

#include "online/FirebaseAnalyticsController.h"
#include "platform/analytics/AnalyticsRecord.h"

namespace ShellAnalytics {
void SendEvent(std::string_view name, const nlohmann::json& params) {
    if (FirebaseAnalyticsController::instance) plat::AnalyticsRecord::LogEvent(name, params);
}
}  // namespace ShellAnalytics
