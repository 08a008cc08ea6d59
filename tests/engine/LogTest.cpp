/*
 * Checks that messages below the minimum level do not reach a capture; the test sets level and
 * echo back itself, since both are global.
 */
#include <gtest/gtest.h>

#include "engine/Log.h"

TEST(Log, CaptureHonoursTheSeverityFilter) {
    eng::LogCapture cap;
    eng::Log::SetEcho(false);
    eng::Log::SetMinLevel(eng::LogLevel::Warning);
    eng::Log::Info("dropped");
    eng::Log::Warning("kept warning");
    eng::Log::Error("kept error");
    eng::Log::SetMinLevel(eng::LogLevel::Info);
    eng::Log::SetEcho(true);
    EXPECT_FALSE(cap.Contains("dropped"));
    EXPECT_TRUE(cap.Contains("kept warning"));
    EXPECT_EQ(cap.Count(eng::LogLevel::Error), 1);
}
