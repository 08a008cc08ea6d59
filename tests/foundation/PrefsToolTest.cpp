/*
 * Checks the command-line prefs tool against the preference store the game uses. Tool runs the
 * binary on the fixture's folder through a shell and returns its exit code and printed text, which
 * the tests compare with values written in this process or by an earlier run of the tool. Tests
 * about stored values are skipped when no prefs.db appears.
 */
#include <gtest/gtest.h>

#include <array>
#include <cstdio>

#include "tests/foundation/PrefsFixture.h"

namespace {

struct ToolRun {
    int code;
    std::string out;
};

// Runs the prefs tool on the fixture's data folder in its own process.
ToolRun Tool(const std::filesystem::path& dir, const std::string& args) {
    // The folder is quoted for the shell but args is not, so "set-int coins 900" arrives as three
    // arguments and "" as none.
    std::string cmd = std::string(WV_BINARY_DIR) + "/tools/prefs/wordvesko-prefs --data-dir '" + dir.string() + "' " +
                      args + " 2>/dev/null";
    FILE* p = popen(cmd.c_str(), "r");
    std::string out;
    std::array<char, 256> buf;
    while (p && fgets(buf.data(), int(buf.size()), p)) out += buf.data();
    int status = p ? pclose(p) : -1;
    // -1 means the pipe could not be opened or the command did not exit normally, so it cannot be
    // mistaken for an expected 0, 1 or 2.
    return {WIFEXITED(status) ? WEXITSTATUS(status) : -1, out};
}

}  // namespace

class PrefsToolTest : public PrefsFixture {
protected:
    void SetUp() override {
        PrefsFixture::SetUp();
        if (!std::filesystem::exists(std::string(WV_BINARY_DIR) + "/tools/prefs/wordvesko-prefs"))
            GTEST_SKIP() << "wordvesko-prefs not built";
    }
    // The store persists only once the file-backed store is in; until then these are skipped.
    bool StorePersists() { return std::filesystem::exists(dir / "prefs.db"); }
};

TEST_F(PrefsToolTest, ValuesSurviveIntoANewProcess) {
    eng::PrefStore::Open(dir / "prefs.db");
    CPlayerPrefs::SetInt("coins", 250);
    CPlayerPrefs::SetString("name", "Zoë");
    CPlayerPrefs::SetDouble("ad_revenue", 0.1);
    CPlayerPrefs::Save();
    if (!StorePersists()) GTEST_SKIP() << "preference store is in memory only";
    EXPECT_EQ(Tool(dir, "get-int coins").out, "250\n");
    EXPECT_EQ(Tool(dir, "get-string name").out, "Zoë\n");
    EXPECT_EQ(Tool(dir, "get-double ad_revenue").out, "0.1\n");
    ToolRun list = Tool(dir, "list");
    EXPECT_NE(list.out.find("coins\t250\n"), std::string::npos) << list.out;
    EXPECT_NE(list.out.find("ad_revenue\t[plain] 0.1\n"), std::string::npos) << list.out;
}

TEST_F(PrefsToolTest, WritesGoThroughTheGamesCipher) {
    EXPECT_EQ(Tool(dir, "set-int coins 900").code, 0);
    EXPECT_EQ(Tool(dir, "set-float f 2.5").code, 0);
    if (!StorePersists()) GTEST_SKIP() << "preference store is in memory only";
    EXPECT_EQ(Tool(dir, "get-int coins").out, "900\n");
    EXPECT_EQ(Tool(dir, "get-float f").out, "2.5\n");
    std::string raw = Tool(dir, "raw coins").out;
    EXPECT_NE(raw, "900\n");
    EXPECT_EQ(Tool(dir, "delete coins").code, 0);
    // A key that is gone gives exit code 1, distinct from the 2 for bad usage.
    EXPECT_EQ(Tool(dir, "get-int coins").code, 1);
}

TEST_F(PrefsToolTest, BadUsageExitsTwo) {
    for (const char* args : {"", "get-int", "set-int coins", "set-int coins many", "frobnicate x", "list extra"})
        EXPECT_EQ(Tool(dir, args).code, 2) << args;
}
