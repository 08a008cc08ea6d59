/*
 * Looks up the world count for the UI language, using id 0 (46 worlds) while no LanguageControl
 * exists.
 */
#include "level/LevelConfig.h"

#include "localisation/LanguageControl.h"

int Utils::GetNumWorld() { return GetNumWorld(LanguageControl::instance ? LanguageControl::instance->idLanguage : 0); }
