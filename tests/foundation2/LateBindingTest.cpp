// A late binding calls through once bound; unbound it answers the default and logs its name once.
#include <gtest/gtest.h>

#include "engine/Log.h"
#include "foundation/LateBinding.h"

TEST(LateBinding, UnboundCallsLogTheirNameOnceAndAnswerTheDefault) {
    LateBindings::ResetForTests();
    eng::Log::SetEcho(false);
    eng::LogCapture log;
    LateBinding<int(int)> twice("Test.twice");
    EXPECT_FALSE(twice);
    EXPECT_EQ(twice(4), 0);
    EXPECT_EQ(twice(5), 0);
    EXPECT_EQ(log.Count(eng::LogLevel::Error), 1);
    EXPECT_TRUE(log.Contains("[Binding] Test.twice is not bound"));
    ASSERT_EQ(LateBindings::UnboundSoFar().size(), 1u);

    twice = [](int v) { return 2 * v; };
    EXPECT_EQ(twice(4), 8);
    twice = nullptr;
    EXPECT_FALSE(twice);
    LateBindings::ResetForTests();
}
