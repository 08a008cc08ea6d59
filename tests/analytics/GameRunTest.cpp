// The headless game's own analytics record across two runs of one install.
#include <gtest/gtest.h>

#include "tests/e2e/GameRun.h"

namespace {

// Reads the log back in file order. The parse runs with exceptions off, so a line that is not JSON
// comes back discarded and is skipped. If the log cannot be opened, the loop never runs and the
// list is empty.
std::vector<nlohmann::json> Lines(const std::string& dir) {
    std::vector<nlohmann::json> lines;
    std::ifstream in(dir + "/analytics.jsonl");
    for (std::string text; std::getline(in, text);) {
        auto j = nlohmann::json::parse(text, nullptr, false);
        if (!j.is_discarded()) lines.push_back(j);
    }
    return lines;
}

// Adds each comparison as 0 or 1. A line without an "event" field, such as a user property line,
// reads as empty text and so does not match the names asked for here.
size_t Events(const std::vector<nlohmann::json>& lines, const std::string& name) {
    size_t n = 0;
    for (auto& l : lines) n += l.value("event", "") == name;
    return n;
}

TEST(AnalyticsGameRun, FirstRunReportsTheInstallAndTheNextOnlyLogsIn) {
    std::string dir = e2e::TempDir("analytics");
    e2e::WriteText(dir + "/remote_config.json", R"({"and_time_back_home": 12})");
    ASSERT_EQ(e2e::RunGame("--headless --data-dir " + dir + " --seconds 4").exitCode, 0);
    auto first = Lines(dir);
    EXPECT_EQ(Events(first, "first_open_manual_logged"), 1u);
    EXPECT_EQ(Events(first, "login"), 1u);
    EXPECT_EQ(Events(first, "install_version_100"), 1u);
    bool signUp = false;
    for (auto& l : first) signUp |= l.value("user_property", "") == "sign_up_method" && l.value("value", "") == "Google";
    EXPECT_TRUE(signUp);
    EXPECT_TRUE(std::filesystem::exists(dir + "/remote_config_active.json"));

    ASSERT_EQ(e2e::RunGame("--headless --data-dir " + dir + " --seconds 4").exitCode, 0);
    // The second run adds to the same log, so these counts cover both runs: "login" goes from 1 to
    // 2, while the events sent once per install stay at 1.
    auto second = Lines(dir);
    EXPECT_EQ(Events(second, "first_open_manual_logged"), 1u);
    EXPECT_EQ(Events(second, "login"), 2u);
    EXPECT_EQ(Events(second, "install_version_100"), 1u);
    std::filesystem::remove_all(dir);
}

}  // namespace
