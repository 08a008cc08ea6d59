/*
 * Checks that MyLog hands messages to the engine log, as text and with their level, while its
 * switch is on, and drops them while it is off.
 */
#include <gtest/gtest.h>

#include "engine/Log.h"
#include "foundation/MyLog.h"

TEST(MyLog, WritesOnlyWhileTheSwitchIsOn) {
    eng::Log::SetEcho(false);
    eng::LogCapture log;
    ASSERT_FALSE(MyLog::EnableLog());
    MyLog::Log("[ADS] off");
    MyLog::LogWarning("off");
    MyLog::LogError("off");
    EXPECT_TRUE(log.Entries().empty());

    MyLog::SetEnableLog();
    MyLog::Log("[ADS] on");
    MyLog::LogWarning(42);
    MyLog::LogError(std::string("bad"));
    // SetLog turns the switch off again, so "after" must not become a fourth entry.
    MyLog::SetLog();
    MyLog::Log("after");
    eng::Log::SetEcho(true);

    ASSERT_EQ(log.Entries().size(), 3u);
    EXPECT_EQ(log.Entries()[0].level, eng::LogLevel::Info);
    EXPECT_EQ(log.Entries()[0].message, "[ADS] on");
    EXPECT_EQ(log.Entries()[1].level, eng::LogLevel::Warning);
    EXPECT_EQ(log.Entries()[1].message, "42");
    EXPECT_EQ(log.Entries()[2].level, eng::LogLevel::Error);
    EXPECT_FALSE(MyLog::EnableLog());
}
