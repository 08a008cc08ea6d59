/*
 * Keeps the player's place in the game and answers questions about it. The current and the
 * furthest unlocked positions are world, chapter and level triples held in cached prefs fields,
 * and LinearIndex turns a triple into one zero-based level number. Awake must repair the stored
 * cursor before it computes levelMaxReached, and it leaves the repaired keys for Start to report.
 * The Vip positions use the same arithmetic but go to the prefs on each call. Session ids, reward
 * names and version comparison are independent helpers.
 */
#include "foundation/ConfigController.h"

#include <sstream>

#include "engine/Log.h"
#include "engine/PrefStore.h"
#include "engine/Random.h"
#include "foundation/CPlayerPrefs.h"
#include "foundation/Const.h"
#include "foundation/CursorRepair.h"
#include "foundation/OwedGrants.h"
#include "online/FirebaseAnalyticsController.h"
#include "shell/DialogControllerNew.h"
#include "localisation/LanguageControl.h"

namespace {

// Levels per chapter and chapters per world (the level config's counts).
constexpr int kNumLevels = 10;
constexpr int kNumSubWorld = 15;
constexpr int kLevelsPerWorld = kNumLevels * kNumSubWorld;

// World 1, chapter 2, level 3 gives 3 + 10 * (2 + 15 * 1) = 173, all parts counted from zero.
// SetLevelMaxReached undoes exactly this sum.
int LinearIndex(int world, int subWorld, int level) { return level + kNumLevels * (subWorld + kNumSubWorld * world); }

// A prefs integer with a write-through cache, where -1 means not read yet. Code that writes one of
// these keys without going through Set must call ResetCursorCache, or the old value keeps being
// returned.
struct CursorField {
    const char* key;
    int cache = -1;

    int Get() {
        if (cache == -1) cache = CPlayerPrefs::GetInt(key, 0);
        return cache;
    }
    void Set(int v) {
        cache = v;
        CPlayerPrefs::SetInt(key, v);
    }
};

CursorField currentWorld{"current_world"};
CursorField currentSubWorld{"current_sub_world"};
CursorField currentLevel{"current_level"};
CursorField unlockedWorld{"unlocked_world"};
CursorField unlockedSubWorld{"unlocked_sub_world"};
CursorField unlockedLevel{"unlocked_level"};

}  // namespace

void ConfigController::Awake() {
    DevTestMode = false;
    FinalTestMode = false;
    instance = this;
    ResetGroupABTestWhileUpdateApp = true;
    eng::Log::SetMinLevel(eng::LogLevel::Info);
    CPlayerPrefs::useRijndael(true);
    // Before anything reads the cursor: an unreadable one is replaced by the furthest readable
    // progress here, once, instead of failing on every read.
    CursorRepair::Report repair = CursorRepair::Run();
    if (!repair.keys.empty()) {
        eng::Log::Error("[ConfigController] " + repair.summary);
        // The repair changed the stored values, so anything cached before it has to be dropped for
        // UpdateLevelMaxReached to see the new ones.
        ResetCursorCache();
    }
    repairedKeys = std::move(repair.keys);
    UpdateLevelMaxReached();
}

void ConfigController::OnDestroy() {
    // Another controller may already have taken over in its own Awake, and its pointer must
    // survive the end of this one.
    if (instance == this) instance = nullptr;
}

void ConfigController::Start() {
    IsShowWatchVideoFromShop = false;
    // One-off grants an earlier run earned but did not live to pay (a kill between a chapter's win
    // and its claim, say) are paid now, once, with the wallet and the analytics up.
    OwedGrants::PayAll();
    // A store found damaged at open (and partly read back) and a cursor repaired at creation
    // happened before the analytics and the day-cycle keeper existed: tell them now.
    static uint64_t damageToldFor = 0;
    // The generation last reported is static, so a second controller does not report the same
    // damaged store again. A new generation that is damaged is reported once more.
    bool damaged = eng::PrefStore::LastOpen().damaged && damageToldFor != eng::PrefStore::Generation();
    if (damaged) damageToldFor = eng::PrefStore::Generation();
    if (repairedKeys.empty() && !damaged) return;
    for (const std::string& key : repairedKeys)
        if (FirebaseAnalyticsController::instance) FirebaseAnalyticsController::instance->GameDataError(key);
    // Shown once however many keys were repaired, and also for a damaged store with no repaired
    // key.
    if (DialogControllerNew::instance) DialogControllerNew::instance->ShowDialogSomeThinkWrong();
    repairedKeys.clear();
}

int ConfigController::CurrentWorld() { return currentWorld.Get(); }
void ConfigController::CurrentWorld(int v) { currentWorld.Set(v); }
int ConfigController::CurrentSubWorld() { return currentSubWorld.Get(); }
void ConfigController::CurrentSubWorld(int v) { currentSubWorld.Set(v); }
int ConfigController::CurrentLevel() { return currentLevel.Get(); }
void ConfigController::CurrentLevel(int v) { currentLevel.Set(v); }
int ConfigController::UnlockedWorld() { return unlockedWorld.Get(); }
void ConfigController::UnlockedWorld(int v) { unlockedWorld.Set(v); }
int ConfigController::UnlockedSubWorld() { return unlockedSubWorld.Get(); }
void ConfigController::UnlockedSubWorld(int v) { unlockedSubWorld.Set(v); }
int ConfigController::UnlockedLevel() { return unlockedLevel.Get(); }
void ConfigController::UnlockedLevel(int v) { unlockedLevel.Set(v); }

void ConfigController::ResetCursorCache() {
    for (CursorField* f : {&currentWorld, &currentSubWorld, &currentLevel, &unlockedWorld, &unlockedSubWorld, &unlockedLevel})
        f->cache = -1;
}

int ConfigController::GetLevelCurrent() const { return LinearIndex(CurrentWorld(), CurrentSubWorld(), CurrentLevel()); }

// The unlocked setters do not touch levelMaxReached. After changing them one by one, call this, or
// the number goes stale.
void ConfigController::UpdateLevelMaxReached() {
    levelMaxReached = LinearIndex(UnlockedWorld(), UnlockedSubWorld(), UnlockedLevel());
}

void ConfigController::SetLevelMaxReached(int levelMax) {
    // Splits the index back into its triple: 173 / 150 is world 1, 173 % 150 / 10 is chapter 2 and
    // 173 % 10 is level 3.
    UnlockedWorld(levelMax / kLevelsPerWorld);
    UnlockedSubWorld(levelMax % kLevelsPerWorld / kNumLevels);
    UnlockedLevel(levelMax % kNumLevels);
    levelMaxReached = levelMax;
}

int ConfigController::GetLevelCurrentVip() const {
    return LinearIndex(CPlayerPrefs::GetInt("current_worldVipPuzzle"), CPlayerPrefs::GetInt("current_sub_worldVipPuzzle"),
                       CPlayerPrefs::GetInt("current_levelVipPuzzle"));
}

int ConfigController::GetLevelMaxReachedVip() const {
    return LinearIndex(CPlayerPrefs::GetInt("unlocked_worldVipPuzzle"), CPlayerPrefs::GetInt("unlocked_sub_worldVipPuzzle"),
                       CPlayerPrefs::GetInt("unlocked_levelVipPuzzle"));
}

// Unlike SetLevelMaxReached, this also moves the current Vip position to the new furthest level.
void ConfigController::SetLevelMaxReachedVip(int levelMax) {
    int world = levelMax / kLevelsPerWorld, subWorld = levelMax % kLevelsPerWorld / kNumLevels, level = levelMax % kNumLevels;
    CPlayerPrefs::SetInt("unlocked_worldVipPuzzle", world);
    CPlayerPrefs::SetInt("unlocked_sub_worldVipPuzzle", subWorld);
    CPlayerPrefs::SetInt("unlocked_levelVipPuzzle", level);
    CPlayerPrefs::SetInt("current_worldVipPuzzle", world);
    CPlayerPrefs::SetInt("current_sub_worldVipPuzzle", subWorld);
    CPlayerPrefs::SetInt("current_levelVipPuzzle", level);
}

void ConfigController::SetLevelDailyMaxReached(int levelDailyMax) { CPlayerPrefs::SetInt("current_levelDaily", levelDailyMax); }

int ConfigController::TotalLevelInGame() const {
    return LanguageControl::CurrentType() == LanguageControl::Language::France ? Const::TOTAL_LEVEL_FRENCH_IN_GAME : Const::TOTAL_LEVEL_ENGLISH_IN_GAME;
}

int ConfigController::TotalLevelDailyInGame() const { return Const::TOTAL_LEVEL_DAILY_ENGLISH; }

std::string ConfigController::SessionId() {
    if (sessionId.empty()) sessionId = RandomID(6);
    return sessionId;
}

void ConfigController::SessionId(const std::string& id) { sessionId = id; }

std::string ConfigController::RandomID(int rangeLetter) {
    static constexpr char alphabet[] = "ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz1234567890";
    constexpr int n = sizeof alphabet - 1;
    std::string id;
    // n is 62, the alphabet without its closing zero, and the remainder keeps the index between 0
    // and 61: a draw of 130 gives 6, the letter G.
    for (int i = 0; i < rangeLetter; ++i) id.push_back(alphabet[eng::Random::Range(100, n * 100) % n]);
    return id;
}

std::string ConfigController::GetNameTypeReward(int typeReward) {
    static constexpr const char* names[] = {"hint", "hint", "coin", "pickup", "pickup", "flash", "flash", "bee", "spin"};
    return typeReward >= 0 && typeReward < int(std::size(names)) ? names[typeReward] : "";
}

// The shape depends on the count. One reward gives two entries, name and amount, while several
// give a single entry with the amount first: 5 hint and 10 coin become "5_hint_10_coin". An empty
// map gives an empty list.
std::vector<std::string> ConfigController::GetNameTypeReward(const RewardValueMap& reward) {
    if (reward.empty()) return {};
    if (reward.size() == 1) return {reward[0].first, std::to_string(reward[0].second)};
    std::string text;
    for (auto& [name, amount] : reward) text += std::to_string(amount) + "_" + name + "_";
    size_t a = text.find_first_not_of('_'), b = text.find_last_not_of('_');
    return {a == std::string::npos ? "" : text.substr(a, b - a + 1)};
}

int ConfigController::CompareVersion(const std::string& v1, const std::string& v2) {
    auto parts = [](const std::string& v) {
        std::vector<long> out;
        std::stringstream s(v);
        std::string piece;
        while (std::getline(s, piece, '.')) out.push_back(CPlayerPrefs::ParseInteger(piece).value_or(0));
        out.resize(4, 0);
        return out;
    };
    auto a = parts(v1), b = parts(v2);
    for (size_t i = 0; i < 4; ++i)
        if (a[i] != b[i]) return a[i] < b[i] ? -1 : 1;
    return 0;
}

int ConfigController::CountSwipeFalse() const {
    eng::Log::Info("[CountSwipeFalse] : " + std::to_string(countSwipeFalse));
    return countSwipeFalse;
}
