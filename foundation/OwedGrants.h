// One-off grants the player has earned and not been paid yet: the chapter gift of a won chapter
// before its claim, the reward of a watched video before its dialog pays it. A grant is written
// down in the same save as what earned it and struck off in the same save as its payment, so a
// kill at any moment neither loses it nor pays it twice; whatever is still owed when the game
// starts again is paid then, once.
#pragma once
#include <optional>
#include <string>
#include <utility>
#include <vector>

#include "foundation/CurrencyTypes.h"

class OwedGrants {
public:
    struct Grant {
        std::string id;  // one per grant: "chapter:4", "video:END_LEVEL:12" ...
        int coins = 0;
        std::vector<std::pair<VirtualCurrencyNameType, int>> items;  // hints, bees, spins ...
        VirtualCurrencyFrom from = VirtualCurrencyFrom::NONE;
        VirtualCurrencyValueType valueType = VirtualCurrencyValueType::GAME;
    };

    // Writes the grant down (replacing one of the same id). With `save` it reaches the disk at
    // once; without, the caller's own save carries it with what earned it. A grant already paid
    // (its id among the last ones paid) is not owed again.
    static void Owe(const Grant& grant, bool save = true);
    static bool IsOwed(const std::string& id);
    static std::optional<Grant> Find(const std::string& id);
    static std::vector<Grant> All();
    // Credits what the grant holds and strikes it off, in one save; the coins are credited without
    // raising the labels (the caller's flight does that on landing) unless `updateLabels`. The grant
    // paid, or nothing when it was not owed (already paid, never earned).
    static std::optional<Grant> Pay(const std::string& id, bool updateLabels = false);
    // Drops a grant without paying it (the player turned it down).
    static void Forget(const std::string& id);
    // At start: pays every grant an earlier run left owed. How many it paid.
    static int PayAll();
    // The ids paid most recently, oldest first (a short record, so a grant is never paid twice).
    static std::vector<std::string> RecentlyPaid();

    static constexpr const char* PREF_OWED = "owed_grants";
    static constexpr const char* PREF_PAID = "grants_paid";
    static constexpr size_t KEEP_PAID = 64;
};
