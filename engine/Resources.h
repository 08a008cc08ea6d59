// Built-in resources by path ("English/World_0/SubWorld_0/Level_0", "Dictionary/Dictionary_EN").
// Looked up in the game's data folder, found next to its own executable, so an installed copy,
// a build folder and a moved install all run; providers can serve paths from packed files. A
// missing resource is a logged empty result, never a crash.
#pragma once
#include <filesystem>
#include <functional>
#include <optional>
#include <string>
#include <vector>

namespace eng::Resources {

// A provider answers the paths under its prefix (e.g. "English/" served from level packs). The
// longest matching prefix is asked first; a provider that answers std::nullopt passes the path on
// to shorter prefixes and then to the asset folders.
using Provider = std::function<std::optional<std::string>(const std::string& path)>;
void RegisterProvider(const std::string& prefix, Provider provider);
void ClearProviders();

// Text or bytes of a resource. `path` has no extension; files are tried as-is and with the
// extensions .txt, .json, .bytes. Missing: std::nullopt and one log line. Paths are relative
// and stay inside the roots: an absolute path or a ".." part is refused (logged).
std::optional<std::string> Load(const std::string& path);
// Same, without the log line (for probing).
std::optional<std::string> TryLoad(const std::string& path);
// The file behind a resource path, if it is a plain file (sounds, fonts, images, the packaged
// databases): every reader of shipped data finds its file through this.
std::optional<std::filesystem::path> FindFile(const std::string& pathWithExtension);

// Asset roots, searched in order; tests may replace them. Default: DataFolders().
std::vector<std::filesystem::path>& Roots();

// The folders that hold the shipped data, in search order: the first of <dir>/share/wordvesko
// (an install) and <dir>/assets (a build folder) for the executable's folder and its three
// parents, then $WV_DATA_DIR when set. Worked out from the running executable, never compiled in.
std::vector<std::filesystem::path> DataFolders();
// DataFolders() for an executable at `executable` and the given WV_DATA_DIR value (may be null).
std::vector<std::filesystem::path> DataFoldersFor(const std::filesystem::path& executable, const char* dataDirSetting);
// A folder counts as a data folder when it holds this file.
inline constexpr const char* DATA_MARKER = "localisation/ui_text.tsv";

}  // namespace eng::Resources
