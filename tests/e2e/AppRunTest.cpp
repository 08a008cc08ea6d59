// Whole-game runs of the headless binary.
#include <gtest/gtest.h>

#include <regex>
#include <set>
#include <sstream>

#include "e2e/GameRun.h"
#include "engine/Files.h"

using e2e::GameRun;
using e2e::RunGame;
using e2e::TempDir;

// Starts the built game as a separate process and judges it by its exit code and what it prints. A
// clean run gives 0, a script that cannot be read gives 1 and an unknown option gives 2. Runs that
// need a data directory get one from TempDir. The option and version checks take their expected
// values from the README and CMakeLists.txt, so those files and the binary must change together.
TEST(App, HeadlessRunOfSixHundredFramesExitsCleanly) {
    auto dir = TempDir("frames");
    EXPECT_EQ(RunGame("--headless --frames 600 --data-dir " + dir).exitCode, 0);
}

TEST(App, DumpTreePrintsValidJson) {
    auto dir = TempDir("dump");
    GameRun r = RunGame("--headless --frames 10 --dump-tree --data-dir " + dir);
    ASSERT_EQ(r.exitCode, 0);
    // The false argument turns exceptions off, so bad output gives a discarded value that the next
    // line can report with the text.
    auto j = nlohmann::json::parse(r.out, nullptr, false);
    ASSERT_FALSE(j.is_discarded()) << r.out;
    ASSERT_TRUE(j.is_array());
    ASSERT_FALSE(j.empty());
    EXPECT_TRUE(j[0].contains("path"));
    EXPECT_TRUE(j[0].contains("rect"));
}

TEST(App, WrongOptionPrintsUsageAndExitsTwo) {
    // The pipe carries standard output only, so 2>&1 is needed to catch a usage text printed to
    // standard error.
    std::string cmd = std::string(WV_BINARY_DIR) + "/app/wordvesko --no-such-option 2>&1";
    FILE* p = popen(cmd.c_str(), "r");
    ASSERT_NE(p, nullptr);
    std::string out;
    std::array<char, 1024> buf;
    size_t n;
    while ((n = fread(buf.data(), 1, buf.size(), p)) > 0) out.append(buf.data(), n);
    // pclose returns a wait status, not the exit code, so WEXITSTATUS has to unpack it.
    int status = pclose(p);
    EXPECT_EQ(WEXITSTATUS(status), 2);
    EXPECT_NE(out.find("usage:"), std::string::npos);
}

// The README's option table is what players read: --help must name every option in it, and
// --version must print the version the build was configured with.
TEST(App, HelpListsEveryReadmeOptionAndVersionIsTheProjects) {
    auto readme = *eng::Files::ReadFile(std::string(WV_SOURCE_DIR) + "/README.md");
    std::set<std::string> options;
    std::istringstream lines(readme);
    for (std::string line; std::getline(lines, line);) {
        if (line.rfind("| `--", 0) != 0) continue;
        // Keeps only the first cell, searching from position 1 to skip the opening bar. Options
        // mentioned in a description are therefore not collected.
        std::string first = line.substr(0, line.find('|', 1));
        for (std::smatch m; std::regex_search(first, m, std::regex("--[a-z-]+")); first = m.suffix()) options.insert(m.str());
    }
    // Without this floor, a changed table layout would leave the set empty and the loop below
    // would pass without checking anything.
    ASSERT_GE(options.size(), 9u) << "the README's option table moved";
    GameRun help = RunGame("--help");
    EXPECT_EQ(help.exitCode, 0);
    // The two leading spaces ask for the option at its indented place in the list, so a mention
    // after a single space does not count.
    for (auto& o : options) EXPECT_NE(help.out.find("  " + o), std::string::npos) << o << " is missing from --help";

    auto cmake = *eng::Files::ReadFile(std::string(WV_SOURCE_DIR) + "/CMakeLists.txt");
    std::smatch v;
    ASSERT_TRUE(std::regex_search(cmake, v, std::regex(R"(project\(WordVesko VERSION ([0-9.]+))")));
    GameRun version = RunGame("--version");
    EXPECT_EQ(version.exitCode, 0);
    EXPECT_EQ(version.out, "wordvesko " + v[1].str() + "\n");
}

TEST(App, BadScriptFailsToStartWithOneLine) {
    auto dir = TempDir("script");
    std::string script = dir + "/bad.txt";
    FILE* f = fopen(script.c_str(), "w");
    // "jump" is not a command the script reader accepts, so the run must stop with 1.
    fputs("jump 1 2\n", f);
    fclose(f);
    EXPECT_EQ(RunGame("--headless --script " + script + " --data-dir " + dir).exitCode, 1);
}
