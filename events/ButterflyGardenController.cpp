/*
 * Tracks an event in which cocoons are collected butterfly by butterfly. Init loads two lists, the
 * counts collected and the cocoon numbers set for each butterfly, and both are indexed by the
 * current butterfly kept in Prefs. GetNumMakeCocoon draws how many cocoons to make,
 * AddLstButterfliesGarden counts one in, and SetNextButterGarden moves on once the minimum is
 * reached. Init must run before the counts are read, as empty lists read as 0.
 */
#include "events/ButterflyGardenController.h"

#include <algorithm>

#include "engine/Random.h"
#include "foundation/CPlayerPrefs.h"
#include "foundation/CUtilsPrefsEvents.h"
#include "foundation/ConfigController.h"
#include "foundation/Const.h"
#include "foundation/Prefs.h"
#include "shell/DialogControllerNew.h"

namespace {
int LevelNumber() { return ConfigController::instance ? ConfigController::instance->GetLevelMaxReached() + 1 : 1; }
// An index past either end reads the nearest entry, and an empty list gives 0.
int At(const std::vector<int>& v, int i) { return v.empty() ? 0 : v[size_t(std::clamp(i, 0, int(v.size()) - 1))]; }
std::string SpriteAt(const std::vector<std::string>& v, int i) {
    return v.empty() ? std::string() : v[size_t(std::clamp(i, 0, int(v.size()) - 1))];
}
}  // namespace

void ButterfliesGardenController::Awake() {
    // The first controller to wake stays the instance; OnDestroy clears it only if it is the one
    // leaving.
    if (!instance) instance = this;
}

void ButterfliesGardenController::OnDestroy() {
    if (instance == this) instance = nullptr;
}

int ButterfliesGardenController::CurrentIndex() const {
    // An index of 9 after the last butterfly still maps to a real entry in a list of nine. An
    // empty list gives 0, so callers must check for it before indexing.
    return std::clamp(Prefs::CurrentButterflyGarden(), 0, std::max(0, int(LstButterfliesGarden.size()) - 1));
}

int ButterfliesGardenController::currentCocoon() const { return At(LstButterfliesGarden, CurrentIndex()); }
int ButterfliesGardenController::numCocoon() const { return At(LstCocoon, CurrentIndex()); }
int ButterfliesGardenController::GetCocoon(int id) const { return At(LstButterfliesGarden, std::clamp(id, 0, 8)); }
int ButterfliesGardenController::GetMaxCocoon(int id) const { return At(LstCocoon, std::clamp(id, 0, 8)); }

bool ButterfliesGardenController::IsInEventButterGarden() {
    eng::DateTime now = eng::Clock::Now();
    return LevelNumber() >= Const::LEVEL_START_BUTTERFLIES_GARDEN && now > Const::START_DATE_EVENT_BUTTER_GARDEN &&
           now < Const::END_DATE_EVENT_BUTTER_GARDEN;
}

bool ButterfliesGardenController::IsShowIntroButterGarden() {
    // An intro time from before this event's start does not count, so the intro has to be shown
    // again for a new event.
    return CUtils::GetTimeShowIntroButterGarden() > Const::START_DATE_EVENT_BUTTER_GARDEN;
}

bool ButterfliesGardenController::IsShowEventButterGarden() { return IsShowIntroButterGarden() && IsInEventButterGarden(); }

bool ButterfliesGardenController::IsCanBuildCocoon() {
    return IsShowEventButterGarden() && Prefs::CurrentButterflyGarden() < Const::NUM_BUTTERFLIES_GARDEN;
}

bool ButterfliesGardenController::IsCollectFullButter() {
    return Prefs::CurrentButterflyGarden() > Const::NUM_BUTTERFLIES_GARDEN - 1;
}

// Shows the two largest units: 90 minutes become 1h 30m and 75 seconds become 1m 15s. Under a
// minute only seconds remain.
std::string ButterfliesGardenController::FormatRemain(eng::TimeSpan r) {
    const std::string d = DialogControllerNew::DayUnit(), h = DialogControllerNew::HourUnit();
    if (r.Days() >= 1) return std::to_string(r.Days()) + d + " " + std::to_string(r.Hours()) + h;
    if (int(r.TotalHours()) >= 1) return std::to_string(int(r.TotalHours())) + h + " " + std::to_string(r.Minutes()) + "m";
    if (int(r.TotalMinutes()) >= 1) return std::to_string(int(r.TotalMinutes())) + "m " + std::to_string(r.Seconds()) + "s";
    return std::to_string(int(r.TotalSeconds())) + "s";
}

std::string ButterfliesGardenController::GetTimeButterGarden() {
    if (!IsInEventButterGarden()) return "";
    return FormatRemain(Const::END_DATE_EVENT_BUTTER_GARDEN - eng::Clock::Now());
}

std::string ButterfliesGardenController::GetCocoonFlyPrefab() const { return GetCocoonFlyPrefab(Prefs::CurrentButterflyGarden()); }
std::string ButterfliesGardenController::GetCocoonFlyPrefab(int id) const { return SpriteAt(lstCocoonFlySprite, id); }
std::string ButterfliesGardenController::GetButterEndlevelSprite(int id) const { return SpriteAt(lstButterEndlevelSprite, id); }

void ButterfliesGardenController::Init() {
    // Without per-butterfly pictures every butterfly uses the game's cocoon and butterfly (the
    // garden tints them by species); an empty name would draw a blank box in the grid.
    if (lstCocoonFlySprite.empty()) lstCocoonFlySprite.assign(size_t(Const::NUM_BUTTERFLIES_GARDEN), "cocoon");
    if (lstButterEndlevelSprite.empty()) lstButterEndlevelSprite.assign(size_t(Const::NUM_BUTTERFLIES_GARDEN), "butterfly");
    LstButterfliesGarden = CUtils::GetLstButterfliesGarden();
    LstCocoon = CUtils::GetLstCocoon();
}

void ButterfliesGardenController::ReloadAll() {
    for (const char* key : {"lst_cocoon", "lst_butter_garden", "IdBGButterGarden", "IsEndButterGarden", "IdCocoonHashed",
                            "NumTakeCocoonInLevel", "NumMakeCocoon", "CurrentButterflyGarden"})
        CPlayerPrefs::DeleteKey(key);
    // Reloads the lists after their keys are gone; otherwise the old counts would stay in memory
    // and could be written back.
    Init();
}

void ButterfliesGardenController::GetNumMakeCocoon() {
    if (!IsCanBuildCocoon()) {
        Prefs::NumMakeCocoon(0);
        return;
    }
    int current = Prefs::CurrentButterflyGarden();
    int c = currentCocoon();
    // The lower bound falls as the garden advances: 3 for butterfly 0, 2 for butterflies 1 to 3,
    // then 1.
    int low = current == 0 ? 3 : current <= 3 ? 2 : 1;
    int n = eng::Random::Range(low, low + 2);
    // Cuts the draw to the room left below the maximum; the next line turns a negative room into
    // 0.
    n = std::min(n, Const::MAX_COCOON_BUTTERFLIES_GARDEN - c);
    n = std::max(n, 0);
    // Once this draw can reach the minimum, the sum is stored as the butterfly's cocoon number.
    if (c + n >= Const::MIN_COCOON_BUTTERFLIES_GARDEN) SetCurrentNumCocoon(c + n);
    Prefs::NumMakeCocoon(n);
}

void ButterfliesGardenController::AddLstButterfliesGarden() {
    // Past butterfly 8 there is no entry to count into.
    if (Prefs::CurrentButterflyGarden() >= Const::NUM_BUTTERFLIES_GARDEN || LstButterfliesGarden.empty()) return;
    ++LstButterfliesGarden[size_t(CurrentIndex())];
    CUtils::SetLstButterfliesGarden(LstButterfliesGarden);
}

void ButterfliesGardenController::SetNextButterGarden() {
    if (Prefs::CurrentButterflyGarden() >= Const::NUM_BUTTERFLIES_GARDEN) return;
    int c = currentCocoon();
    if (c < Const::MIN_COCOON_BUTTERFLIES_GARDEN) return;
    // Must precede the advance, because SetCurrentNumCocoon writes to the entry of the current
    // butterfly. The number is fixed at what was really collected.
    SetCurrentNumCocoon(c);
    Prefs::CurrentButterflyGarden(Prefs::CurrentButterflyGarden() + 1);
}

void ButterfliesGardenController::SetCurrentNumCocoon(int val) {
    CUtils::SetLstCocoon(std::clamp(Prefs::CurrentButterflyGarden(), 0, 8), val);
    // Read back so the list in memory matches the stored one.
    LstCocoon = CUtils::GetLstCocoon();
}
