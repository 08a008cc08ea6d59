// Runs the game binary as a child process and reads what it left behind.
#pragma once
#include <sys/wait.h>
#include <unistd.h>

#include <array>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <gtest/gtest.h>
#include <nlohmann/json.hpp>
#include <optional>
#include <string>
#include <vector>

namespace e2e {

struct GameRun {
    int exitCode;
    std::string out;  // stdout
    std::string err;  // stderr (when asked for)
};

// `env` is prepended to the command line ("SDL_VIDEODRIVER=x"); stderr is kept when `keepErr`.
inline GameRun RunGame(const std::string& args, const std::string& env = "", bool keepErr = false) {
    std::string errFile = std::filesystem::temp_directory_path() / ("wv-e2e-err-" + std::to_string(getpid()));
    std::string cmd = env + (env.empty() ? "" : " ") + std::string(WV_BINARY_DIR) + "/app/wordvesko " + args +
                      (keepErr ? " 2>" + errFile : " 2>/dev/null");
    GameRun r{-1, "", ""};
    FILE* p = popen(cmd.c_str(), "r");
    if (!p) return r;
    std::array<char, 4096> buf;
    size_t n;
    while ((n = fread(buf.data(), 1, buf.size(), p)) > 0) r.out.append(buf.data(), n);
    int status = pclose(p);
    r.exitCode = WIFEXITED(status) ? WEXITSTATUS(status) : -1;
    if (keepErr) {
        std::ifstream f(errFile);
        r.err.assign(std::istreambuf_iterator<char>(f), {});
        std::filesystem::remove(errFile);
    }
    return r;
}

// The folders TempDir made; removed when the test program exits (each holds a copy of the
// dictionary database, so leaving them behind fills a small disk within a few runs).
struct TempDirs {
    std::vector<std::filesystem::path> made;
    ~TempDirs() {
        std::error_code ec;
        for (auto& d : made) std::filesystem::remove_all(d, ec);
    }
};

inline std::string TempDir(const char* name) {
    static TempDirs dirs;
    auto d = std::filesystem::temp_directory_path() / (std::string("wv-e2e-") + name + "-" + std::to_string(getpid()));
    std::filesystem::remove_all(d);
    std::filesystem::create_directories(d);
    dirs.made.push_back(d);
    return d.string();
}

inline void WriteText(const std::string& path, const std::string& text) { std::ofstream(path) << text; }

// A new data folder of a returning player on level 5 (set through the prefs tool, so the stored
// values go through the game's own cipher).
inline std::string ReturningPlayer(const char* name) {
    auto dir = TempDir(name);
    std::string tool = std::string(WV_BINARY_DIR) + "/tools/prefs/wordvesko-prefs --data-dir " + dir + " ";
    EXPECT_EQ(std::system((tool + "set-int first_play 1 >/dev/null").c_str()), 0);
    EXPECT_EQ(std::system((tool + "set-int unlocked_level 4 >/dev/null").c_str()), 0);
    return dir;
}

// Width and height from a PNG's header; nullopt when the file is missing or no PNG.
inline std::optional<std::pair<int, int>> PngSize(const std::string& path) {
    std::ifstream f(path, std::ios::binary);
    unsigned char h[24] = {};
    if (!f.read(reinterpret_cast<char*>(h), sizeof h)) return std::nullopt;
    static const unsigned char kSig[8] = {0x89, 'P', 'N', 'G', '\r', '\n', 0x1a, '\n'};
    if (!std::equal(kSig, kSig + 8, h) || std::string(reinterpret_cast<char*>(h + 12), 4) != "IHDR") return std::nullopt;
    auto be = [&](int at) { return int(h[at]) << 24 | int(h[at + 1]) << 16 | int(h[at + 2]) << 8 | int(h[at + 3]); };
    return std::make_pair(be(16), be(20));
}

// The node at `path` ("Canvas/Panel/Button") in a --dump-tree document, or null.
inline const nlohmann::json* FindNode(const nlohmann::json& j, const std::string& path) {
    if (j.is_array()) {
        for (auto& e : j)
            if (auto* f = FindNode(e, path)) return f;
        return nullptr;
    }
    if (j.value("path", "") == path) return &j;
    if (j.contains("children"))
        return FindNode(j["children"], path);
    return nullptr;
}

}  // namespace e2e
