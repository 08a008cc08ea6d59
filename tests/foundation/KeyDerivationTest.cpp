// Keys derived ahead on worker threads must not outlive the crypto library at exit: a process
// that ends while the workers still derive ends cleanly.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdlib>
#include <string>
#include <vector>

#include <openssl/evp.h>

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

// The derivation is hand-rolled for speed: it must give the library's PBKDF2-HMAC-SHA1 bytes for
// passwords and salts on either side of a SHA-1 block (a password over 64 bytes is hashed first).
TEST(KeyDerivation, KeysAreTheLibrarysPbkdf2) {
    const std::string longSalt(70, 's');
    const struct {
        std::string password, salt;
    } cases[] = {
        {"", "salt"},
        {"p", ""},
        {"0123456789abcdef0123456789abcdef", "the game's salt"},
        {std::string(64, 'k'), "salt"},
        {std::string(65, 'k'), "salt"},
        {std::string(200, 'x'), longSalt},
        {"short", std::string(55, 'n')},
        {"short", std::string(56, 'n')},
    };
    KeyDerivation::Clear();
    for (const auto& c : cases) {
        SCOPED_TRACE(c.password.size());
        SCOPED_TRACE(c.salt.size());
        unsigned char want[48];
        ASSERT_EQ(PKCS5_PBKDF2_HMAC(c.password.data(), int(c.password.size()),
                                    reinterpret_cast<const unsigned char*>(c.salt.data()), int(c.salt.size()), 1000,
                                    EVP_sha1(), sizeof want, want),
                  1);
        const auto& got = KeyDerivation::Get(c.password, c.salt);
        EXPECT_TRUE(std::equal(got.key.begin(), got.key.end(), want));
        EXPECT_TRUE(std::equal(got.iv.begin(), got.iv.end(), want + 32));
        // Where the CPU's SHA instructions are used, the portable code must agree too.
        const auto portable = KeyDerivation::DeriveNow(c.password, c.salt, false);
        EXPECT_TRUE(std::equal(portable.key.begin(), portable.key.end(), want));
        EXPECT_TRUE(std::equal(portable.iv.begin(), portable.iv.end(), want + 32));
        KeyDerivation::Clear();  // the next case may reuse a password with another salt
    }
}

}  // namespace
