// The game state's start-up operations that combine it with values kept elsewhere: the language
// choice, the A/B group, the one-time clean-up of past events and the trivia level.
#include "engine/Log.h"
#include "engine/PrefStore.h"
#include "engine/Random.h"
#include "foundation/CUtilsPrefs.h"
#include "foundation/CUtilsPrefsEvents.h"
#include "foundation/ConfigController.h"
#include "localisation/LanguageControl.h"
#include "online/RealtimeDBController.h"

void ConfigController::LoadGameWithLanguageCurrent() {
    // Any stored choice but French or German starts in English; the stored value stays as it is.
    int id = LanguageControl::MapStoredChoice(CUtils::GetIDLanguage());
    if (LanguageControl::instance) LanguageControl::instance->SetLanguage(id);
}

void ConfigController::SetABGroup() {
    ABTestGroup group = eng::Random::Range(0, 20000) % 2 == 1 ? ABTestGroup::B : ABTestGroup::A;
    RealtimeDBController::abTestGroup = group;
    CUtils::SetGroupABTest(int(group));
}

void ConfigController::SetNoneABTestGroup() {
    RealtimeDBController::abTestGroup = ABTestGroup::NONE;
    CUtils::SetGroupABTest(int(ABTestGroup::NONE));
}

void ConfigController::CheckClearDataEventOld() {
    eng::PrefStore& store = eng::PrefStore::Instance();
    if (store.HasKey("clear_data_event_old_done_1")) store.DeleteKey("clear_data_event_old_done_1");
    if (CUtils::GetClearDataEventOldDone()) {
        eng::Log::Info("[Event] Clear data event old: not clear");
        return;
    }
    eng::Log::Info("[Event] Clear data event old: ok");
    CUtils::ClearDataEventOld();
    CUtils::SetClearDataEventOldDone(true);
}

int ConfigController::GetLevelCurrentTrivia() const { return CUtils::GetProcessMiniGame() + 1; }
