/*
 * Passes the board's stored values through to CPlayerPrefs and keeps no state of its own. The
 * answer record is a single string that is cut at '|' on reading but must be handed over already
 * joined on writing.
 */
#include "puzzle/BoardPrefs.h"

#include "foundation/CPlayerPrefs.h"
#include "foundation/ConfigController.h"
#include "puzzle/LevelGrid.h"

namespace BoardPrefs {

// All three cursors must agree: the same level number in an earlier world or sub-world does not
// count.
bool IsLastLevel() {
    return ConfigController::CurrentWorld() == ConfigController::UnlockedWorld() &&
           ConfigController::CurrentSubWorld() == ConfigController::UnlockedSubWorld() &&
           ConfigController::CurrentLevel() == ConfigController::UnlockedLevel();
}

std::string GetDataLevelProgress() { return CPlayerPrefs::GetString("level_progress", ""); }
void SetDataLevelProgress(const std::string& s) { CPlayerPrefs::SetString("level_progress", s); }
void ClearDataLevelProgress() { CPlayerPrefs::SetString("level_progress", ""); }

std::vector<std::string> GetAnswerProgress() {
    std::string s = CPlayerPrefs::GetString("answer_progress", "");
    // Callers can rely on size 0 for no record, whatever Split makes of an empty string.
    if (s.empty()) return {};
    return LevelGrid::Split(s, '|');
}

void SetAnswerProgress(const std::string& s) {
    if (IsLastLevel()) CPlayerPrefs::SetString("answer_progress", s);
}

int GetInt(const char* key, int def) { return CPlayerPrefs::GetInt(key, def); }
void SetInt(const char* key, int v) { CPlayerPrefs::SetInt(key, v); }
bool GetBool(const char* key, bool def) { return CPlayerPrefs::GetBool(key, def); }
void SetBool(const char* key, bool v) { CPlayerPrefs::SetBool(key, v); }

}  // namespace BoardPrefs
