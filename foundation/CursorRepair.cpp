#include "foundation/CursorRepair.h"

#include <algorithm>
#include <climits>

#include "foundation/CPlayerPrefs.h"
#include "modes/DailyChallengeController.h"

namespace CursorRepair {
namespace {

constexpr int kNumLevels = 10, kNumSubWorld = 15;
// Far beyond the last shipped level, low enough that an index never overflows.
constexpr int kMaxWorld = INT_MAX / (kNumLevels * kNumSubWorld) - 1;

int Index(int world, int subWorld, int level) { return (world * kNumSubWorld + subWorld) * kNumLevels + level; }

// One world/sub-world/level cursor as stored: its fields and which of them could not be read.
struct Cursor {
    const char* keys[3];
    int field[3] = {0, 0, 0};
    bool bad[3] = {false, false, false};
    const char* why = nullptr;

    bool Damaged() const { return bad[0] || bad[1] || bad[2]; }
    // Damaged fields count as 0: the progress the readable fields still prove.
    int LowerBound() const { return Index(field[0], field[1], field[2]); }

    void Read() {
        static constexpr int kMax[3] = {kMaxWorld, kNumSubWorld - 1, kNumLevels - 1};
        for (int i = 0; i < 3; ++i) {
            auto e = CPlayerPrefs::ReadInt(keys[i]);
            if (!e.present) continue;  // absent is the new player's 0
            if (e.value && *e.value >= 0 && *e.value <= kMax[i]) {
                field[i] = *e.value;
                continue;
            }
            bad[i] = true;
            if (!why) why = e.error ? e.error : "out of range";
        }
        for (int i = 0; i < 3; ++i)
            if (bad[i]) field[i] = 0;
    }

    void Write(int index, std::vector<std::string>& replaced) const {
        const int value[3] = {index / (kNumLevels * kNumSubWorld), index % (kNumLevels * kNumSubWorld) / kNumLevels,
                              index % kNumLevels};
        for (int i = 0; i < 3; ++i) {
            CPlayerPrefs::SetInt(keys[i], value[i]);
            if (bad[i]) replaced.push_back(keys[i]);
        }
    }
};

// A current/unlocked pair: the unlocked one falls back to the furthest readable sign of progress,
// the current one to the unlocked one (where the player would have gone on).
void RepairPair(Cursor& current, Cursor& unlocked, int otherProgress, const char* name, Report& report) {
    current.Read();
    unlocked.Read();
    if (!current.Damaged() && !unlocked.Damaged()) return;
    int reached = Index(unlocked.field[0], unlocked.field[1], unlocked.field[2]);
    if (unlocked.Damaged()) {
        reached = std::max(unlocked.LowerBound(), otherProgress);
        if (!current.Damaged()) reached = std::max(reached, current.LowerBound());
        unlocked.Write(reached, report.keys);
    }
    if (current.Damaged()) current.Write(reached, report.keys);
    if (!report.summary.empty()) report.summary += "; ";
    report.summary += std::string(name) + " cursor unreadable (" + (current.why ? current.why : unlocked.why) +
                      "), going on from level " + std::to_string(reached + 1);
}

}  // namespace

Report Run() {
    Report report;

    Cursor current{{"current_world", "current_sub_world", "current_level"}};
    Cursor unlocked{{"unlocked_world", "unlocked_sub_world", "unlocked_level"}};
    // The furthest level of the last session start is kept apart from the cursor.
    auto sessionStart = CPlayerPrefs::ReadInt("LevelUnlockNow");
    RepairPair(current, unlocked, sessionStart.value ? std::max(0, *sessionStart.value) : 0, "main", report);

    Cursor vipCurrent{{"current_worldVipPuzzle", "current_sub_worldVipPuzzle", "current_levelVipPuzzle"}};
    Cursor vipUnlocked{{"unlocked_worldVipPuzzle", "unlocked_sub_worldVipPuzzle", "unlocked_levelVipPuzzle"}};
    RepairPair(vipCurrent, vipUnlocked, 0, "VIP", report);

    // The daily level counts the days played; the completed days in the daily record prove as many.
    auto daily = CPlayerPrefs::ReadInt("current_levelDaily");
    if (daily.present && (!daily.value || *daily.value < 0)) {
        auto record = CPlayerPrefs::PeekText("DailyChallengeData");
        int completed = record.text ? DailyChallengeController::TotalLevelCompletedOf(*record.text) : 0;
        CPlayerPrefs::SetInt("current_levelDaily", completed);
        report.keys.push_back("current_levelDaily");
        if (!report.summary.empty()) report.summary += "; ";
        report.summary += std::string("daily cursor unreadable (") + (daily.error ? daily.error : "out of range") +
                          "), going on from daily level " + std::to_string(completed + 1);
    }
    return report;
}

}  // namespace CursorRepair
