// Built-in resources by path ("English/World_0/SubWorld_0/Level_0", "Dictionary/Dictionary_EN").
// Looked up in the committed assets folder, then in the assets the build makes; providers can
// serve paths from packed files. A missing resource is a logged empty result, never a crash.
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
// The file behind a resource path, if it is a plain file (sounds, fonts, images).
std::optional<std::filesystem::path> FindFile(const std::string& pathWithExtension);

// Asset roots, searched in order. Defaults: the source assets folder, then the generated one.
std::vector<std::filesystem::path>& Roots();

}  // namespace eng::Resources
