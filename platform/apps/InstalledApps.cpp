/*
 * Looks for a package first in the list from the environment and then as a desktop entry in each
 * data folder, stopping at the first match. Nothing is cached, so a change to the variables or
 * folders shows at the next call.
 */
#include "platform/apps/InstalledApps.h"

#include <cstdlib>
#include <filesystem>
#include <sstream>
#include <vector>

namespace plat::InstalledApps {
namespace {

// Trims blanks around each part and drops empty ones: " a.b , ,c" split at ',' gives "a.b" and
// "c". Null text gives an empty list.
std::vector<std::string> Split(const char* text, char sep) {
    std::vector<std::string> out;
    if (!text) return out;
    std::stringstream in(text);
    std::string part;
    while (std::getline(in, part, sep)) {
        size_t a = part.find_first_not_of(" \t"), b = part.find_last_not_of(" \t");
        if (a != std::string::npos) out.push_back(part.substr(a, b - a + 1));
    }
    return out;
}

// The XDG data folders, the user's first; relative entries are not valid and are skipped.
std::vector<std::filesystem::path> DataFolders() {
    std::vector<std::filesystem::path> out;
    const char* home = std::getenv("XDG_DATA_HOME");
    // An empty variable counts as unset, here and for XDG_DATA_DIRS below.
    if (home && *home) out.emplace_back(home);
    else if (const char* h = std::getenv("HOME"); h && *h) out.push_back(std::filesystem::path(h) / ".local" / "share");
    const char* dirs = std::getenv("XDG_DATA_DIRS");
    for (const std::string& d : Split(dirs && *dirs ? dirs : "/usr/local/share:/usr/share", ':')) out.emplace_back(d);
    std::vector<std::filesystem::path> absolute;
    for (auto& p : out)
        if (p.is_absolute()) absolute.push_back(p);
    return absolute;
}

}  // namespace

bool IsInstalled(const std::string& package) {
    // A package name is a file name here: nothing that could walk out of the folder.
    if (package.empty() || package.find('/') != std::string::npos || package.find("..") != std::string::npos) return false;
    for (const std::string& listed : Split(std::getenv("WV_INSTALLED_APPS"), ','))
        if (listed == package) return true;
    // With an error code, a folder that is missing or cannot be read counts as no match instead of
    // throwing.
    std::error_code ec;
    for (const auto& folder : DataFolders())
        if (std::filesystem::is_regular_file(folder / "applications" / (package + ".desktop"), ec)) return true;
    return false;
}

}  // namespace plat::InstalledApps
