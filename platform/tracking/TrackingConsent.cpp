/*
 * Holds no state in memory: Allowed reads the file afresh at each call, so what OpenSettings
 * writes or Reset removes shows at the next question.
 */
#include "platform/tracking/TrackingConsent.h"

#include "engine/Files.h"
#include "engine/Log.h"

namespace plat::TrackingConsent {
namespace {
constexpr const char* FILE_NAME = "tracking_consent";
constexpr const char* ALLOWED = "allowed";
}  // namespace

bool Allowed() {
    auto text = eng::Files::ReadFile(eng::Files::DataDir() / FILE_NAME);
    // A missing or unreadable file counts as not allowed; only the start is compared, so a
    // trailing newline does no harm.
    return text && text->rfind(ALLOWED, 0) == 0;
}

void OpenSettings() {
    if (!eng::Files::WriteFile(eng::Files::DataDir() / FILE_NAME, ALLOWED)) {
        eng::Log::Warning("[Tracking] the answer could not be kept");
        return;
    }
    eng::Log::Info("[Tracking] tracking allowed in the settings");
}

void Reset() {
    std::error_code ec;
    std::filesystem::remove(eng::Files::DataDir() / FILE_NAME, ec);
}

}  // namespace plat::TrackingConsent
