/*
 * Start-up decisions on the wallet and the test group, kept apart from the loading screen that
 * calls them. The testing flag has to be set before the group step, which reads it.
 */
#include "shell/LoadingStartup.h"

#include "engine/Log.h"
#include "foundation/CPlayerPrefs.h"
#include "foundation/ConfigController.h"
#include "foundation/CurrencyController.h"
#include "foundation/MyLog.h"
#include "online/RealtimeDBController.h"

namespace {
const char* GroupName(ABTestGroup g) {
    switch (g) {
        case ABTestGroup::A: return "A";
        case ABTestGroup::B: return "B";
        default: return "NONE";
    }
}
}  // namespace

void LoadingStartup::InitWallet() {
    // A missing key marks the first run: a balance of 50 is stored as a maximum of 50, and later
    // starts leave it alone.
    if (!CPlayerPrefs::HasKey(PrefKeys::MAX_CURRENCY)) CurrencyController::SetMaxBalance(CurrencyController::GetBalance());
}

void LoadingStartup::CheckEnableABTest(ConfigController& config) {
    config.EnableABTest = false;
    eng::Log::Info(std::string("[AOA] EnableABTest: ") + (config.EnableABTest ? "True" : "False"));
}

void LoadingStartup::CheckInitGroup(ConfigController& config, bool isNewUser) {
    if (isNewUser) config.SetABGroup();
    // A returning player's group is the one the realtime database reports.
    if (!config.EnableABTest) config.SetNoneABTestGroup();
    MyLog::Log(std::string("ABTest: group = ") + GroupName(RealtimeDBController::abTestGroup));
}
