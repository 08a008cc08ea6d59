// The data folder of a run: made if missing, proved writable and held with a lock file for the
// life of the process, so two games never share one folder (each would save over the other).
#pragma once
#include <filesystem>
#include <string>

namespace eng::DataFolder {

enum class Claim { Ok, Held, Unusable };

// Takes "wordvesko.lock" in `dir`. Held: another process has it. Unusable: the folder cannot be
// made or written (`why` says so). The lock goes with the process, however it ends.
Claim Take(const std::filesystem::path& dir, std::string& why);
// Gives the lock back (the app's quit path, tests).
void Release();

}  // namespace eng::DataFolder
