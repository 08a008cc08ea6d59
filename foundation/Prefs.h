// The catalogue of the game's stored values: one read and one write per stored preference, each
// a single call to CPlayerPrefs under the row's key and default. Keys, types and defaults are a
// persisted format. The rows live in PrefsProgress.h, PrefsModes.h and PrefsEvents.h.
#pragma once
#include <array>
#include <string>
#include <vector>

#include "foundation/CurrencyTypes.h"
#include "foundation/PrefsEvents.h"
#include "foundation/PrefsModes.h"
#include "foundation/PrefsProgress.h"
#include "foundation/PrefsTable.h"

class Prefs {
public:
    WV_PREFS_PROGRESS(WV_PREF_ROW_PLAIN, WV_PREF_ROW_HOOKED)
    WV_PREFS_MODES(WV_PREF_ROW_PLAIN, WV_PREF_ROW_HOOKED)
    WV_PREFS_EVENTS(WV_PREF_ROW_PLAIN, WV_PREF_ROW_HOOKED)

    // Every row of the three areas, for tools and tests.
    static constexpr PrefInfo Progress[] = {WV_PREFS_PROGRESS(WV_PREF_ROW_INFO, WV_PREF_ROW_INFO)};
    static constexpr PrefInfo Modes[] = {WV_PREFS_MODES(WV_PREF_ROW_INFO, WV_PREF_ROW_INFO)};
    static constexpr PrefInfo Events[] = {WV_PREFS_EVENTS(WV_PREF_ROW_INFO, WV_PREF_ROW_INFO)};

    // On the newest unlocked main level (compares the cached cursor).
    static bool IsLastLevel();
    // The same for the VIP track (reads the store).
    static bool IsLastLevelVip();

    // Spend counter of one item type: "coin_used", "pick_up_used" ...
    static std::string CurrencyUsedKey(VirtualCurrencyNameType type);
    static int GetCurrencyUsedThisLevel(VirtualCurrencyNameType type);
    static void SetCurrencyUsedThisLevel(VirtualCurrencyNameType type, int value);

    // Hints used on one level address ("numhint_used_W_S_L").
    static int GetNumHint(int world, int subWorld, int level);
    static void AddToNumHint(int world, int subWorld, int level);

    // Extra words of one level address ("extra_words_W_S_L"), kept as a JSON array of texts.
    static std::vector<std::string> GetExtraWords(int world, int subWorld, int level);
    static void SetExtraWords(int world, int subWorld, int level, const std::vector<std::string>& extraWords);

    // Removes the keys of past events ("pumpkin", "jigsaw", "jigsawData") that are present.
    static void ClearDataEvent();
};
