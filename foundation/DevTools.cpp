/*
 * Seeds stored progress for testing and collects level paths into a text file. DevelopmentOnly
 * does its work once in Start, while ModelData scans when PostDataModel is called, directly or
 * through ClickBtn.
 */
#include "foundation/DevTools.h"

#include <filesystem>

#include "engine/Files.h"
#include "engine/Log.h"
#include "engine/PrefStore.h"
#include "foundation/ConfigController.h"
#include "foundation/CurrencyController.h"
#include "foundation/MyLog.h"
#include "puzzle/GameLevel.h"

void DevelopmentOnly::Start() {
    auto* config = ConfigController::instance;
    if (!config || !config->FinalTestMode) return;
    std::string warning;
    for (int i = 0; i < 6; ++i) warning += "WARNING, DEVELOPMENT MODE ENABLED \n ";
    eng::Log::Warning(warning);
    auto& store = eng::PrefStore::Instance();
    // Wiping comes before the seeding below, which would otherwise be erased with the rest.
    if (clearAllPrefs) {
        store.DeleteAll();
        store.Save();
    }
    // Sets the exact amount rather than adding to it.
    if (setRuby) CurrencyController::SetBalance(ruby);
    if (unlockWorld) ConfigController::UnlockedWorld(worldValue);
    if (unlockSubWorld) ConfigController::UnlockedSubWorld(subWorldValue);
    if (unlockLevel) ConfigController::UnlockedLevel(levelValue);
    store.Save();
    config->IsModeEasy(isModeEasy);
}

std::string ModelData::OutputPath() { return (eng::Files::DataDir() / "Resources" / "data_levels.txt").string(); }

// An absent entry reads as 1, so the scan needs a stored 0 as well as isCheck. Writing 1 before
// scanning stops later clicks from repeating it.
void ModelData::ClickBtn() {
    auto& store = eng::PrefStore::Instance();
    if (store.GetInt("CheckPostDataModel", 1) != 0 || !isCheck) return;
    store.SetInt("CheckPostDataModel", 1);
    PostDataModel();
}

namespace {
// Counts separators plus one, so "a|b|c" gives 3 and an empty text still gives 1.
int Pieces(const std::string& text, char sep) {
    int n = 1;
    for (char c : text) n += c == sep;
    return n;
}
}  // namespace

int ModelData::PostDataModel() {
    int id = -1;
    std::vector<std::string> paths;
    // The error code keeps a failed directory creation from throwing; a failed write is only
    // logged, and the returned count stays the same.
    auto write = [&] {
        std::string out;
        for (auto& p : paths) out += p + "\n";
        std::error_code ec;
        std::filesystem::create_directories(std::filesystem::path(OutputPath()).parent_path(), ec);
        if (!eng::Files::WriteFile(OutputPath(), out)) MyLog::LogError("[ModelData] cannot write " + OutputPath());
    };
    // The default maxWorld of 12 gives 13 * 14 * 10 = 1820 candidates, below the cap; a larger
    // maxWorld can reach it.
    for (int w = 0; w <= maxWorld; ++w)
        for (int s = 0; s <= 13; ++s)
            for (int l = 0; l <= 9; ++l) {
                std::string path = "English/World_" + std::to_string(w) + "/SubWorld_" + std::to_string(s) +
                                   "/Level_" + std::to_string(l);
                auto level = GameLevel::Load(path);
                if (!level) continue;  // a missing level is skipped (and logged by the loader)
                int answers = Pieces(level->answers, '|');
                size_t letters = level->word.size();
                if (answers < 5 || answers > 7 || letters < 5 || letters > 6) continue;
                ++id;
                paths.push_back(path);
                // id starts at -1 and is the index of the last path, so 2000 means 2001 paths are
                // held.
                if (id >= 2000) {
                    write();
                    return int(paths.size());
                }
            }
    write();
    MyLog::Log("id : " + std::to_string(id));
    return int(paths.size());
}
