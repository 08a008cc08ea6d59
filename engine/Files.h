// The app's data folder and whole-file reads and writes. Writes go to a temporary file that is
// flushed to disk and renamed over the target, so a crash never leaves a half-written file.
#pragma once
#include <filesystem>
#include <optional>
#include <string>
#include <string_view>

namespace eng::Files {

// The data folder: set from --data-dir, default the user's data directory
// ($XDG_DATA_HOME/wordvesko or ~/.local/share/wordvesko); created on demand.
const std::filesystem::path& DataDir();
void SetDataDir(const std::filesystem::path& dir);

// Whole file. Missing: std::nullopt; unreadable (or a directory): std::nullopt and a log line.
std::optional<std::string> ReadFile(const std::filesystem::path& path);
// Atomic replace (temp file, fsync, rename, fsync of the folder); creates missing parent
// folders. False (old file kept, no temp file left, log line) on failure.
bool WriteFile(const std::filesystem::path& path, std::string_view bytes);
// Appends and syncs, for line records; creates the file and its folders. False (logged) on failure.
bool AppendFile(const std::filesystem::path& path, std::string_view bytes);
// A file the game rewrites that cannot be read is renamed out of the way ("NAME.corrupt-DATE"),
// never written over, with one log line saying `why`. The new name, or empty when it stayed.
std::filesystem::path SetAside(const std::filesystem::path& path, const std::string& why);

}  // namespace eng::Files
