#include "engine/Files.h"

#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <sstream>
#include <system_error>

#include "engine/Log.h"

namespace eng::Files {
namespace {
std::filesystem::path DefaultDataDir() {
    if (const char* xdg = std::getenv("XDG_DATA_HOME"); xdg && *xdg) return std::filesystem::path(xdg) / "wordvesko";
    if (const char* home = std::getenv("HOME"); home && *home)
        return std::filesystem::path(home) / ".local" / "share" / "wordvesko";
    return std::filesystem::temp_directory_path() / "wordvesko";
}

std::filesystem::path& DataDirRef() {
    static std::filesystem::path dir = DefaultDataDir();
    return dir;
}
}  // namespace

const std::filesystem::path& DataDir() {
    std::error_code ec;
    std::filesystem::create_directories(DataDirRef(), ec);
    return DataDirRef();
}

void SetDataDir(const std::filesystem::path& dir) { DataDirRef() = dir; }

std::optional<std::string> ReadFile(const std::filesystem::path& path) {
    std::error_code ec;
    if (!std::filesystem::exists(path, ec)) return std::nullopt;
    std::ifstream in(path, std::ios::binary);
    if (!in) {
        Log::Warning("[Files] cannot read " + path.string());
        return std::nullopt;
    }
    std::ostringstream ss;
    ss << in.rdbuf();
    return std::move(ss).str();
}

bool WriteFile(const std::filesystem::path& path, std::string_view bytes) {
    std::error_code ec;
    if (path.has_parent_path()) std::filesystem::create_directories(path.parent_path(), ec);
    auto tmp = path;
    tmp += ".tmp";
    FILE* f = std::fopen(tmp.c_str(), "wb");
    if (!f) {
        Log::Warning("[Files] cannot write " + path.string());
        return false;
    }
    bool ok = std::fwrite(bytes.data(), 1, bytes.size(), f) == bytes.size();
    ok = std::fflush(f) == 0 && ok;
    ok = std::fclose(f) == 0 && ok;
    if (ok) {
        std::filesystem::rename(tmp, path, ec);
        ok = !ec;
    }
    if (!ok) {
        std::filesystem::remove(tmp, ec);
        Log::Warning("[Files] write failed, old file kept: " + path.string());
    }
    return ok;
}

}  // namespace eng::Files
