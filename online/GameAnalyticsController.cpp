#include "online/GameAnalyticsController.h"

#include <cmath>

#include "engine/Clock.h"
#include "engine/Random.h"
#include "foundation/CUtilsPrefsEvents.h"

std::string GameAnalyticsController::GetAfUserId() {
    std::string id = CUtils::GetAfUserId();
    if (id.empty()) {
        auto seconds = int64_t(std::floor(eng::Clock::UtcNow().ToUnixSeconds()));
        id = std::to_string(seconds) + std::to_string(eng::Random::Range(1000, 10000));
        CUtils::SetAfUserId(id);
    }
    return id;
}
