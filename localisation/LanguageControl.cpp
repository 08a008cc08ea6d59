/*
 * Holds the current language id and its enum twin, and reads and writes the player's stored
 * choice. ApplyStoredChoice carries the choice from the store to the holder, so it has to run
 * after a holder's Awake; SetLanguage changes the holder alone and stores nothing.
 */
#include "localisation/LanguageControl.h"

#include "engine/Log.h"
#include "engine/PrefStore.h"

LanguageControl* LanguageControl::instance = nullptr;

LanguageControl::~LanguageControl() {
    if (instance == this) instance = nullptr;
}

// A later holder takes over; when it goes, instance becomes null and the earlier one is not put
// back.
void LanguageControl::Awake() { instance = this; }

void LanguageControl::OnDestroy() {
    if (instance == this) instance = nullptr;
}

void LanguageControl::SetLanguage(int id) {
    int mapped = MapStoredChoice(id);
    idLanguage = mapped;
    TYPE = Language(mapped);
}

int LanguageControl::CurrentId() { return instance ? instance->idLanguage : 0; }

LanguageControl::Language LanguageControl::CurrentType() {
    return instance ? instance->TYPE : Language::English;
}

int LanguageControl::GetStoredChoice() { return eng::PrefStore::Instance().GetInt(PREF_LANGUAGE, 0); }

void LanguageControl::SetStoredChoice(int id) { eng::PrefStore::Instance().SetInt(PREF_LANGUAGE, id); }

int LanguageControl::MapStoredChoice(int stored) { return stored == 1 || stored == 2 ? stored : 0; }

void LanguageControl::ApplyStoredChoice() {
    int id = MapStoredChoice(GetStoredChoice());
    if (!instance) {
        eng::Log::Warning("[Language] no language holder to apply the stored choice to");
        return;
    }
    instance->SetLanguage(id);
}
