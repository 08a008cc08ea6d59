// Keys derived ahead on worker threads must not outlive the crypto library at exit: a process
// that ends while the workers still derive ends cleanly.
#include <gtest/gtest.h>

#include <cstdlib>
#include <string>
#include <vector>

#include "foundation/KeyDerivation.h"

namespace {

TEST(KeyDerivationDeathTest, AnExitWhileKeysAreStillBeingDerivedEndsCleanly) {
    GTEST_FLAG_SET(death_test_style, "threadsafe");  // a fresh process: nothing derived yet
    for (int round = 0; round < 12; ++round) {
        SCOPED_TRACE(round);
        EXPECT_EXIT(
            {
                std::vector<std::string> passwords;
                for (int i = 0; i < 400; ++i) passwords.push_back("password-" + std::to_string(i));
                KeyDerivation::Prefetch(passwords, "salt");
                KeyDerivation::Get("password-0", "salt");
                std::exit(0);
            },
            testing::ExitedWithCode(0), "");
    }
}

TEST(KeyDerivation, AQueuedKeyAskedForIsTheSameAsOneDerivedAhead) {
    KeyDerivation::Clear();
    KeyDerivation::Prefetch({"a", "b"}, "salt");
    const auto key = KeyDerivation::Get("b", "salt").key;
    KeyDerivation::Clear();
    EXPECT_EQ(KeyDerivation::Get("b", "salt").key, key);
    EXPECT_NE(KeyDerivation::Get("a", "salt").key, key);
}

}  // namespace
