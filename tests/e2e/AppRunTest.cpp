// Whole-game runs of the headless binary.
#include <gtest/gtest.h>
#include <sys/wait.h>

#include <array>
#include <cstdio>
#include <filesystem>
#include <nlohmann/json.hpp>
#include <string>

namespace {
struct GameRun {
    int exitCode;
    std::string out;
};

GameRun RunGame(const std::string& args) {
    std::string cmd = std::string(WV_BINARY_DIR) + "/app/wordvesko " + args + " 2>/dev/null";
    GameRun r{-1, ""};
    FILE* p = popen(cmd.c_str(), "r");
    if (!p) return r;
    std::array<char, 4096> buf;
    size_t n;
    while ((n = fread(buf.data(), 1, buf.size(), p)) > 0) r.out.append(buf.data(), n);
    int status = pclose(p);
    r.exitCode = WIFEXITED(status) ? WEXITSTATUS(status) : -1;
    return r;
}

std::string TempDir(const char* name) {
    auto d = std::filesystem::temp_directory_path() / (std::string("wv-e2e-") + name + "-" + std::to_string(getpid()));
    std::filesystem::remove_all(d);
    std::filesystem::create_directories(d);
    return d.string();
}
}  // namespace

TEST(App, HeadlessRunOfSixHundredFramesExitsCleanly) {
    auto dir = TempDir("frames");
    EXPECT_EQ(RunGame("--headless --frames 600 --data-dir " + dir).exitCode, 0);
}

TEST(App, DumpTreePrintsValidJson) {
    auto dir = TempDir("dump");
    GameRun r = RunGame("--headless --frames 10 --dump-tree --data-dir " + dir);
    ASSERT_EQ(r.exitCode, 0);
    auto j = nlohmann::json::parse(r.out, nullptr, false);
    ASSERT_FALSE(j.is_discarded()) << r.out;
    ASSERT_TRUE(j.is_array());
    ASSERT_FALSE(j.empty());
    EXPECT_TRUE(j[0].contains("path"));
    EXPECT_TRUE(j[0].contains("rect"));
}

TEST(App, WrongOptionPrintsUsageAndExitsTwo) {
    std::string cmd = std::string(WV_BINARY_DIR) + "/app/wordvesko --no-such-option 2>&1";
    FILE* p = popen(cmd.c_str(), "r");
    ASSERT_NE(p, nullptr);
    std::string out;
    std::array<char, 1024> buf;
    size_t n;
    while ((n = fread(buf.data(), 1, buf.size(), p)) > 0) out.append(buf.data(), n);
    int status = pclose(p);
    EXPECT_EQ(WEXITSTATUS(status), 2);
    EXPECT_NE(out.find("usage:"), std::string::npos);
}

TEST(App, BadScriptFailsToStartWithOneLine) {
    auto dir = TempDir("script");
    std::string script = dir + "/bad.txt";
    FILE* f = fopen(script.c_str(), "w");
    fputs("jump 1 2\n", f);
    fclose(f);
    EXPECT_EQ(RunGame("--headless --script " + script + " --data-dir " + dir).exitCode, 1);
}
