// The app's data folder and whole-file reads and writes. Writes go to a temporary file that is
// flushed and renamed over the target, so a crash never leaves a half-written file.
#pragma once
#include <filesystem>
#include <optional>
#include <string>

namespace eng::Files {

// The data folder: set from --data-dir, default the user's data directory (created on demand).
const std::filesystem::path& DataDir();
void SetDataDir(const std::filesystem::path& dir);

// Missing or unreadable file: std::nullopt (and a log line for unreadable).
std::optional<std::string> ReadFile(const std::filesystem::path& path);
// Atomic replace; false (old file kept, log line) on failure.
bool WriteFile(const std::filesystem::path& path, std::string_view bytes);

}  // namespace eng::Files
