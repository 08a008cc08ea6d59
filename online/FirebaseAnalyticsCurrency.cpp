// Earn and spend reports of the wallet and the out-of-booster report.
#include <cctype>

#include "foundation/CUtilsPrefs.h"
#include "foundation/CurrencyController.h"
#include "foundation/MyLog.h"
#include "foundation/Prefs.h"
#include "online/FirebaseAnalyticsController.h"

namespace {

// Changes its own copy of the text. The cast matters because std::tolower is undefined for
// negative values, which a plain char above 127 can have.
std::string Lower(std::string s) {
    for (char& c : s) c = char(std::tolower(static_cast<unsigned char>(c)));
    return s;
}

int BalanceOf(VirtualCurrencyNameType type) {
    switch (type) {
        case VirtualCurrencyNameType::SPIN: return Prefs::NumLuckySpin();
        case VirtualCurrencyNameType::HINT: return Prefs::numHint();
        case VirtualCurrencyNameType::PICK_UP: return Prefs::numPickUp();
        case VirtualCurrencyNameType::FLASH: return Prefs::numPowUp();
        case VirtualCurrencyNameType::BEE: return CurrencyController::GetBee();
        case VirtualCurrencyNameType::ROCKET: return Prefs::NumRocket();
        // Coins end up here, and so does any type without a case. A new currency needs its own
        // case, or its reports would carry the coin balance.
        default: return CurrencyController::GetBalance();
    }
}

// Joins source and detail with a colon, in lower case: "SHOP" with "Pack" gives "shop:pack".
// Without a detail there is no colon.
std::string Placement(VirtualCurrencyFrom from, const std::string& extend) {
    std::string p = Lower(NameOf(from));
    if (!extend.empty()) p += ":" + Lower(extend);
    return p;
}

}  // namespace

void FirebaseAnalyticsController::EarnVirtualCurrency(VirtualCurrencyNameType type, int value, VirtualCurrencyFrom from,
                                                      const std::string& puzzleName, int levelName,
                                                      const std::string& extend) {
    std::string name = Lower(NameOf(type));
    // Reads the stored balance as it is now and doesn't add `value`, so the figure depends on
    // whether the caller has already credited the reward.
    int balance = BalanceOf(type);
    std::string placement = Placement(from, extend);
    MyLog::Log("[Event FB] earn_virtual_currency : virtual_currency_name=" + name + " value=" + std::to_string(value) +
               " balance=" + std::to_string(balance) + " placement=" + placement + " puzzle_name=" + puzzleName +
               " level_name=" + std::to_string(levelName));
    SendEvent("earn_virtual_currency", {{"virtual_currency_name", name},
                                        {"value", value},
                                        {"balance", balance},
                                        {"placement", placement},
                                        {"puzzle_name", puzzleName},
                                        {"level_name", levelName}});
}

void FirebaseAnalyticsController::SpendVirtualCurrency(ItemName itemName, VirtualCurrencyNameType type, int value,
                                                       VirtualCurrencyFrom from, const std::string& extend) {
    // Relies on the enum order: types up to FLASH have a per-level counter. With 2 already used,
    // spending 3 stores 5, which LevelEnd reports for the main puzzle and then resets.
    if (int(type) <= int(VirtualCurrencyNameType::FLASH))
        Prefs::SetCurrencyUsedThisLevel(type, Prefs::GetCurrencyUsedThisLevel(type) + value);
    Parameters params = {{"item_name", Lower(NameOf(itemName))},
                         {"virtual_currency_name", Lower(NameOf(type))},
                         {"value", value},
                         {"balance", BalanceOf(type)},
                         {"puzzle_name", GetCurrentPuzzleName()},
                         {"level_name", GetCurrentLevelName()}};
    // Sent only when both a source and a detail are known. Earn reports always carry a placement.
    if (from != VirtualCurrencyFrom::NONE && !extend.empty()) params.push_back({"placement", Placement(from, extend)});
    MyLog::Log(std::string("[Event FB] spend_virtual_currency : ") + NameOf(itemName));
    SendEvent("spend_virtual_currency", params);
}

// Reported once per run of empty boosters with fewer than 100 coins; rockets do not count.
void FirebaseAnalyticsController::CheckOutOfHint() {
    // Wallet boosters and the separately kept Acorn ones both count, so one left in either store
    // prevents the report.
    bool anyBooster = Prefs::numHint() != 0 || Prefs::AcornNumHintEarn() != 0 || Prefs::numPickUp() != 0 ||
                      Prefs::AcornNumPickUpEarn() != 0 || Prefs::numPowUp() != 0 || Prefs::AcornNumPowUpEarn() != 0;
    if (anyBooster) {
        // Ends the empty run, so the next one can be reported again.
        Prefs::OnOutOfHint(false);
        return;
    }
    int balance = CurrencyController::GetBalance();
    if (balance >= 100 || Prefs::OnOutOfHint()) {
        // Clears the flag at 100 coins or more and otherwise keeps it set. At 100 a new report
        // becomes possible later; at 99 with the flag set, nothing is sent again.
        Prefs::OnOutOfHint(balance < 100);
        return;
    }
    ConfigController* c = ConfigController::instance;
    PlayMode mode = c ? c->playMode : PlayMode::MAIN;
    int level = 0;
    switch (mode) {
        // Stored progress counts from 0 and the report from 1: 11 is sent as 12, and a missing
        // controller gives 1.
        case PlayMode::MAIN: level = (c ? c->levelMaxReached : 0) + 1; break;
        case PlayMode::DAILY: level = Prefs::currentLevelDaily() + 1; break;
        case PlayMode::MINIGAME: level = CUtils::GetProcessMiniGame() + 1; break;
        case PlayMode::VIP_PUZZLE: level = (c ? c->GetLevelMaxReachedVip() : 0) + 1; break;
        // A mode without a level number sends nothing, yet the run is marked as reported.
        default: Prefs::OnOutOfHint(true); return;
    }
    OutOfHint(GetPuzzleName(mode), level);
    Prefs::OnOutOfHint(true);
}

void FirebaseAnalyticsController::OutOfHint(const std::string& puzzleName, int levelName) {
    SendEvent("out_of_hint", {{"puzzle_name", puzzleName}, {"level_name", levelName}});
}
