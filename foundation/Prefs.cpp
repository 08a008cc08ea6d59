/*
 * Holds the writes that do more than store a number, and the values whose keys are put together at
 * run time. Writes of the main cursor go through WriteCursor, which keeps the cache of
 * ConfigController in step; booster counts go through WriteBooster, which also tells the shop, the
 * backup and the out-of-booster check. The per-level values share the key ending built by Address.
 * CPlayerPrefs holds the stored state, and no function here calls its Save.
 */
#include "foundation/Prefs.h"

#include <cctype>

#include "engine/Json.h"
#include "foundation/ConfigController.h"
#include "foundation/DataBackupIOS.h"
#include "foundation/MyLog.h"
#include "online/FirebaseAnalyticsController.h"
#include "shop/ShopCounterLabels.h"

namespace {

// The main cursor is cached by the game state; a direct write here with another value first
// brings the cache along, so the two never disagree.
void WriteCursor(const char* key, int v, int (*get)(), void (*set)(int), const char* property) {
    if (v != get()) {
        set(v);
        // The message advises using the named ConfigController property as the better optimised
        // way. It appears only when the value differs from the cache; an equal value goes straight
        // to the store.
        MyLog::LogWarning(std::string("Dùng ConfigController.") + property + " để tối ưu hơn");
    }
    CPlayerPrefs::SetInt(key, v);
}

void CheckOutOfHint() {
    // Without an analytics instance the check is simply skipped.
    if (FirebaseAnalyticsController::instance) FirebaseAnalyticsController::instance->CheckOutOfHint();
}

// Shop label update (before the write, against the count stored now), write, backup hook,
// out-of-booster check.
void WriteBooster(const char* key, int v, int (*stored)(), void (ShopCounterLabels::*label)(int),
                  void (*backup)(int)) {
    // The label gets the change, not the new count: 5 stored and 8 written passes 3. After the
    // write `stored` would return 8 and the change would come out as 0. With no shop open there is
    // no label to update.
    if (ShopCounterLabels* shop = ShopSeam::CurrentShop()) (shop->*label)(v - stored());
    CPlayerPrefs::SetInt(key, v);
    backup(v);
    CheckOutOfHint();
}

// The separators keep addresses apart: world 1, sub-world 12 and world 11, sub-world 2 would
// otherwise run together.
std::string Address(int world, int subWorld, int level) {
    return std::to_string(world) + "_" + std::to_string(subWorld) + "_" + std::to_string(level);
}

}  // namespace

void Prefs::currentWorld(int v) {
    // Both pointers name the same overloaded function; the parameter types of WriteCursor pick the
    // getter for the first and the setter for the second.
    WriteCursor("current_world", v, &ConfigController::CurrentWorld, &ConfigController::CurrentWorld, "CurrentWorld");
}
void Prefs::currentSubWorld(int v) {
    WriteCursor("current_sub_world", v, &ConfigController::CurrentSubWorld, &ConfigController::CurrentSubWorld,
                "CurrentSubWorld");
}
void Prefs::currentLevel(int v) {
    WriteCursor("current_level", v, &ConfigController::CurrentLevel, &ConfigController::CurrentLevel, "CurrentLevel");
}
void Prefs::unlockedWorld(int v) {
    WriteCursor("unlocked_world", v, &ConfigController::UnlockedWorld, &ConfigController::UnlockedWorld,
                "UnlockedWorld");
}
void Prefs::unlockedSubWorld(int v) {
    WriteCursor("unlocked_sub_world", v, &ConfigController::UnlockedSubWorld, &ConfigController::UnlockedSubWorld,
                "UnlockedSubWorld");
}
void Prefs::unlockedLevel(int v) {
    WriteCursor("unlocked_level", v, &ConfigController::UnlockedLevel, &ConfigController::UnlockedLevel,
                "UnlockedLevel");
}

// Has no cached cursor to bring along, only the backup, which gets the same value.
void Prefs::currentLevelDaily(int v) {
    CPlayerPrefs::SetInt("current_levelDaily", v);
    DataBackupIOS::SetLevelDaily(v);
}

void Prefs::numHint(int v) {
    // The lambda picks the reading overload of numHint and, having no captures, converts to the
    // plain function pointer WriteBooster takes. WriteBooster calls it before the write to learn
    // the old count.
    WriteBooster("num_hint", v, [] { return Prefs::numHint(); }, &ShopCounterLabels::UpdateHintText,
                 &DataBackupIOS::SetHint);
}
void Prefs::numPickUp(int v) {
    WriteBooster("num_pickup", v, [] { return Prefs::numPickUp(); }, &ShopCounterLabels::UpdatePickUpText,
                 &DataBackupIOS::SetPickUp);
}
// The label and the backup call this count Flash; it is the same number.
void Prefs::numPowUp(int v) {
    WriteBooster("num_powup", v, [] { return Prefs::numPowUp(); }, &ShopCounterLabels::UpdateFlashText,
                 &DataBackupIOS::SetFlash);
}
void Prefs::NumRocket(int v) {
    WriteBooster("num_rocket", v, [] { return Prefs::NumRocket(); }, &ShopCounterLabels::UpdateRocketText,
                 &DataBackupIOS::SetRocket);
}

// The Earn counters have neither a shop label nor a backup call here, but they share the check,
// which runs after the write so that the new count is already stored.
void Prefs::AcornNumHintEarn(int v) {
    CPlayerPrefs::SetInt("AcornNumHintEarn", v);
    CheckOutOfHint();
}
void Prefs::AcornNumPickUpEarn(int v) {
    CPlayerPrefs::SetInt("AcornNumPickUpEarn", v);
    CheckOutOfHint();
}
void Prefs::AcornNumPowUpEarn(int v) {
    CPlayerPrefs::SetInt("AcornNumPowUpEarn", v);
    CheckOutOfHint();
}

void Prefs::NumLuckySpin(int v) {
    CPlayerPrefs::SetInt("numLuckySpinInGame", v);
    DataBackupIOS::SetSpin(v);
}

// All three parts must match: level 5 of world 2 is not the last level when level 5 of world 3 is
// unlocked.
bool Prefs::IsLastLevel() {
    if (ConfigController::CurrentWorld() != ConfigController::UnlockedWorld()) return false;
    if (ConfigController::CurrentSubWorld() != ConfigController::UnlockedSubWorld()) return false;
    return ConfigController::CurrentLevel() == ConfigController::UnlockedLevel();
}

bool Prefs::IsLastLevelVip() {
    if (currentWorldVipPuzzle() != unlockedWorldVipPuzzle()) return false;
    if (currentSubWorldVipPuzzle() != unlockedSubWorldVipPuzzle()) return false;
    return currentLevelVipPuzzle() == unlockedLevelVipPuzzle();
}

// The key is made from the text NameOf gives, so a changed name would leave the old counter behind
// under its old key.
std::string Prefs::CurrencyUsedKey(VirtualCurrencyNameType type) {
    std::string key = NameOf(type);
    // The cast matters because tolower is undefined for a negative char.
    for (char& c : key) c = char(std::tolower(static_cast<unsigned char>(c)));
    return key + "_used";
}

// The key carries the type but no level, so the count runs on until a caller sets it again.
int Prefs::GetCurrencyUsedThisLevel(VirtualCurrencyNameType type) { return CPlayerPrefs::GetInt(CurrencyUsedKey(type), 0); }
void Prefs::SetCurrencyUsedThisLevel(VirtualCurrencyNameType type, int value) {
    CPlayerPrefs::SetInt(CurrencyUsedKey(type), value);
}

int Prefs::GetNumHint(int world, int subWorld, int level) {
    return CPlayerPrefs::GetInt("numhint_used_" + Address(world, subWorld, level), 0);
}
void Prefs::AddToNumHint(int world, int subWorld, int level) {
    // A level with no stored count reads as 0, so the first hint stores 1.
    CPlayerPrefs::SetInt("numhint_used_" + Address(world, subWorld, level), GetNumHint(world, subWorld, level) + 1);
}

// Nothing stored and an unreadable text both give an empty list; only the second is logged.
// Entries that are not texts are left out.
std::vector<std::string> Prefs::GetExtraWords(int world, int subWorld, int level) {
    std::string key = "extra_words_" + Address(world, subWorld, level);
    std::string text = CPlayerPrefs::GetString(key, "");
    std::vector<std::string> out;
    if (text.empty()) return out;
    auto j = eng::JsonParse(text, key);
    if (!j || !j->is_array()) {
        MyLog::LogError("[Prefs] unreadable word list under " + key);
        return out;
    }
    for (auto& w : *j)
        if (w.is_string()) out.push_back(w.get<std::string>());
    return out;
}

// Replaces the whole list, so a caller that adds a word must pass the earlier ones too.
void Prefs::SetExtraWords(int world, int subWorld, int level, const std::vector<std::string>& extraWords) {
    CPlayerPrefs::SetString("extra_words_" + Address(world, subWorld, level), eng::JsonDump(eng::Json(extraWords)));
}

// Only these three keys go; the candy and acorn values of past events stay stored.
void Prefs::ClearDataEvent() {
    for (const char* key : {"pumpkin", "jigsaw", "jigsawData"})
        if (CPlayerPrefs::HasKey(key)) CPlayerPrefs::DeleteKey(key);
}
