// The process-exit history: unsupported systems, the record cap, an empty history and a failing
// bridge.
#include <gtest/gtest.h>

#include "engine/Log.h"
#include "shell/ApplicationExitInfo.h"

namespace {
using Info = ApplicationExitInfo::ExitInfo;
// Checks GetExitReasons with the platform replaced by two hooks, one giving the API level and one
// giving the stored records. The level is looked at first; only on a supported system do the
// bridge's records count, cut to the caller's cap. The hooks are static, so they are reset before
// and after each test to keep one test's answers out of the next.
struct ExitInfoTest : ::testing::Test {
    void SetUp() override {
        eng::Log::SetEcho(false);
        ApplicationExitInfo::ResetForTests();
    }
    void TearDown() override { ApplicationExitInfo::ResetForTests(); }
};
}  // namespace

TEST_F(ExitInfoTest, BelowApiThirtyOrWithoutABridgeTheAnswerIsTheUnsupportedRecord) {
    // 29 is the last level below the limit, and the empty value stands for a system whose level is
    // not known. Both give one marker record, so a caller can tell them from a supported system
    // with no history.
    for (std::optional<int> api : {std::optional<int>(29), std::optional<int>(), std::optional<int>(12)}) {
        ApplicationExitInfo::sdkInt = [api] { return api; };
        auto r = ApplicationExitInfo::GetExitReasons(10);
        ASSERT_EQ(r.size(), 1u);
        EXPECT_EQ(r[0].Reason, -1);
        EXPECT_EQ(r[0].TimeStamp, -1);
        EXPECT_EQ(r[0].Description, "Not support Android < 11");
    }
    ApplicationExitInfo::sdkInt = nullptr;
    EXPECT_FALSE(ApplicationExitInfo::IsSupported());
}

TEST_F(ExitInfoTest, RecordsComeInTheSystemsOrderUpToTheCap) {
    ApplicationExitInfo::sdkInt = [] { return std::optional<int>(33); };
    ApplicationExitInfo::historicalExitReasons = [](int) {
        std::vector<Info> all;
        // Twelve records with rising times, the odd ones ANR. This bridge ignores the cap it is
        // passed, so the cut to ten must happen in GetExitReasons, which keeps the first ten: the
        // last one ends in 009.
        for (int i = 0; i < 12; ++i) all.push_back({i % 2 ? ApplicationExitInfo::REASON_ANR : 4, 1700000000000 + i, "x"});
        return std::optional<std::vector<Info>>(all);
    };
    auto r = ApplicationExitInfo::GetExitReasons(10);
    ASSERT_EQ(r.size(), 10u);
    EXPECT_EQ(r[1].Reason, 6);
    EXPECT_EQ(r[9].TimeStamp, 1700000000009);
    EXPECT_EQ(r[0].ToString().rfind("Reason: 4, TimeStamp: ", 0), 0u);
    EXPECT_EQ(r[0].GetTime().Year(), 2023);
}

TEST_F(ExitInfoTest, AnEmptyHistoryAndAFailingBridgeGiveNoRecords) {
    ApplicationExitInfo::sdkInt = [] { return std::optional<int>(31); };
    ApplicationExitInfo::historicalExitReasons = [](int) { return std::optional<std::vector<Info>>(std::vector<Info>{}); };
    EXPECT_TRUE(ApplicationExitInfo::GetExitReasons(10).empty());
    // An empty optional means the call failed, unlike the empty list above. Both give no records,
    // and only the flag tells them apart.
    ApplicationExitInfo::historicalExitReasons = [](int) { return std::optional<std::vector<Info>>(); };
    bool failed = false;
    EXPECT_TRUE(ApplicationExitInfo::GetExitReasons(10, &failed).empty());
    EXPECT_TRUE(failed);
}
