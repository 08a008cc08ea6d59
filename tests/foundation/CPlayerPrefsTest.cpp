/*
 * Checks the preference store from both ends: values go in through CPlayerPrefs, and the raw entry
 * is taken from the engine's PrefStore and deciphered by a separate OpenSSL routine. Doubles are
 * kept as plain text, while the other types tested are enciphered. Damaged entries are planted
 * straight in the engine store to drive the recovery path, which shows in the returned default,
 * the analytics record, the error panel and the log. The last tests cover the text kept per key,
 * the cache of derived keys and the salts taken from the environment.
 */
#include <gtest/gtest.h>

#include <clocale>
#include <cstdlib>
#include <functional>

#include <openssl/evp.h>

#include "platform/analytics/AnalyticsRecord.h"
#include "tests/foundation/PrefsFixture.h"

namespace {

// Deciphers a stored entry straight with OpenSSL, independent of the game's code: the raw
// UTF-16LE bytes, or "" when any step fails.
std::string DecipherByHand(const std::string& key, const std::string& stored, const std::string& kdfSalt = "WV-prefs-salt",
                           const std::string& salt = "1806392451") {
    // The password is the MD5 of the key name followed by the salt, spelled as 32 lower-case hex
    // digits. A change to how the game builds it makes every comparison through this helper fail.
    std::string input = key + salt;
    unsigned char md[16];
    unsigned int mdLen = 0;
    EVP_Digest(input.data(), input.size(), md, &mdLen, EVP_md5(), nullptr);
    // Two digits for each of 16 bytes, plus the closing zero that snprintf writes, make 33.
    char hex[33];
    for (int i = 0; i < 16; ++i) std::snprintf(hex + 2 * i, 3, "%02x", md[i]);
    // One derivation of 1000 rounds yields 48 bytes: the first 32 are the AES-256 key and the last
    // 16 the CBC initial vector.
    unsigned char kiv[48];
    PKCS5_PBKDF2_HMAC(hex, 32, reinterpret_cast<const unsigned char*>(kdfSalt.data()), int(kdfSalt.size()), 1000,
                      EVP_sha1(), 48, kiv);
    std::string bytes(stored.size(), '\0');
    int n = EVP_DecodeBlock(reinterpret_cast<unsigned char*>(bytes.data()),
                            reinterpret_cast<const unsigned char*>(stored.data()), int(stored.size()));
    if (n < 0) return "";
    // EVP_DecodeBlock counts padding as decoded zero bytes, so each '=' at the end is taken off
    // again. For 24 characters ending in "==" it returns 18, and 16 remain, which is one AES
    // block. The min keeps the iterator in range for text shorter than two characters.
    n -= int(std::count(stored.end() - std::min<size_t>(2, stored.size()), stored.end(), '='));
    // The spare 16 bytes leave OpenSSL room for one block beyond the input length.
    std::string plain(size_t(n) + 16, '\0');
    EVP_CIPHER_CTX* ctx = EVP_CIPHER_CTX_new();
    int a = 0, b = 0;
    EVP_DecryptInit_ex(ctx, EVP_aes_256_cbc(), nullptr, kiv, kiv + 32);
    EVP_DecryptUpdate(ctx, reinterpret_cast<unsigned char*>(plain.data()), &a,
                      reinterpret_cast<const unsigned char*>(bytes.data()), n);
    // The final step checks the block padding, which is where a wrong key normally shows. The
    // context is freed before the result is looked at, so both ways out release it.
    int ok = EVP_DecryptFinal_ex(ctx, reinterpret_cast<unsigned char*>(plain.data()) + a, &b);
    EVP_CIPHER_CTX_free(ctx);
    if (ok != 1) return "";
    plain.resize(size_t(a + b));
    return plain;
}

// Adding a zero byte after each character gives UTF-16LE for ASCII input alone: "250" becomes 32
// 00 35 00 30 00.
std::string Utf16(const std::string& ascii) {
    std::string out;
    for (char c : ascii) {
        out.push_back(c);
        out.push_back('\0');
    }
    return out;
}

// Goes past CPlayerPrefs, so the text comes back exactly as stored, without deciphering.
std::string Raw(const std::string& key) { return eng::PrefStore::Instance().GetString(key); }

// A check of shape, not a decode: the length is a multiple of four and the characters come from
// the alphabet, with '=' accepted at any position.
bool IsBase64(const std::string& s) {
    return !s.empty() && s.size() % 4 == 0 &&
           s.find_first_not_of("ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz0123456789+/=") == std::string::npos;
}

}  // namespace

// Tests that use the dialogs or config members call StartGame first; the rest run on the bare
// store.
class CPlayerPrefsTest : public PrefsFixture {};

TEST_F(CPlayerPrefsTest, StoredFormIsBase64OfAesOverUtf16UnderAPerKeyPassword) {
    CPlayerPrefs::SetInt("coins", 250);
    CPlayerPrefs::SetInt("bee", 250);
    ASSERT_TRUE(IsBase64(Raw("coins")));
    EXPECT_EQ(DecipherByHand("coins", Raw("coins")), Utf16("250"));
    EXPECT_EQ(DecipherByHand("bee", Raw("bee")), Utf16("250"));
    // Both entries hold 250, yet the stored texts must differ because the key name is part of the
    // password.
    EXPECT_NE(Raw("coins"), Raw("bee"));
    EXPECT_EQ(CPlayerPrefs::GetInt("coins"), 250);
}

TEST_F(CPlayerPrefsTest, EveryTypeKeepsItsStoredText) {
    CPlayerPrefs::SetBool("b", true);
    // This is one past 2 to the power 53, which a double cannot hold. A detour through floating
    // point would change the last digit.
    CPlayerPrefs::SetLong("l", -9007199254740993LL);
    CPlayerPrefs::SetFloat("f", 0.1f);
    CPlayerPrefs::SetString("s", "héllo wörld ✓ 😀");
    CPlayerPrefs::SetDouble("x", 0.1);
    EXPECT_EQ(DecipherByHand("b", Raw("b")), Utf16("1"));
    EXPECT_EQ(DecipherByHand("l", Raw("l")), Utf16("-9007199254740993"));
    // The float is written as its short form 0.1, not as the longer expansion 0.100000001.
    EXPECT_EQ(DecipherByHand("f", Raw("f")), Utf16("0.1"));
    // Character é is U+00E9, so its two bytes are E9 00 after 68 00 for h. The explicit length 4
    // keeps the zero bytes that would otherwise end the literal.
    EXPECT_EQ(DecipherByHand("s", Raw("s")).substr(0, 4), std::string("h\0\xE9\0", 4));
    // A double skips the cipher, so the raw entry is the readable number.
    EXPECT_EQ(Raw("x"), "0.1");

    EXPECT_EQ(CPlayerPrefs::GetInt("b"), 1);
    EXPECT_EQ(CPlayerPrefs::GetLong("l"), -9007199254740993LL);
    EXPECT_EQ(CPlayerPrefs::GetFloat("f"), 0.1f);
    EXPECT_EQ(CPlayerPrefs::GetString("s"), "héllo wörld ✓ 😀");
    EXPECT_EQ(CPlayerPrefs::GetDouble("x"), 0.1);
    // An entry records text and no type, so 42 written as an int can be read as a long or a
    // string.
    CPlayerPrefs::SetInt("i", 42);
    EXPECT_EQ(CPlayerPrefs::GetLong("i"), 42);
    EXPECT_EQ(CPlayerPrefs::GetString("i"), "42");
}

TEST_F(CPlayerPrefsTest, DoublesRoundTripExactly) {
    // The comparison is exact, so the text must carry enough digits to rebuild the same double,
    // also for a repeating fraction and for very small or large exponents.
    for (double v : {0.1, 1.0 / 3.0, -2.5e-300, 1e21, 123456789.125}) {
        CPlayerPrefs::SetDouble("d", v);
        EXPECT_EQ(CPlayerPrefs::GetDouble("d"), v) << Raw("d");
    }
}

// No entry named "none" is written, so each getter takes its absent path; with no default given
// the answer is zero, empty or false.
TEST_F(CPlayerPrefsTest, AbsentKeysGiveTheCallersDefault) {
    EXPECT_EQ(CPlayerPrefs::GetInt("none"), 0);
    EXPECT_EQ(CPlayerPrefs::GetInt("none", 7), 7);
    EXPECT_EQ(CPlayerPrefs::GetString("none"), "");
    EXPECT_EQ(CPlayerPrefs::GetString("none", "d"), "d");
    EXPECT_EQ(CPlayerPrefs::GetLong("none", 5), 5);
    EXPECT_EQ(CPlayerPrefs::GetFloat("none", 2.5f), 2.5f);
    EXPECT_EQ(CPlayerPrefs::GetDouble("none", 4.25), 4.25);
    EXPECT_TRUE(CPlayerPrefs::GetBool("none", true));
    EXPECT_FALSE(CPlayerPrefs::GetBool("none"));
}

TEST_F(CPlayerPrefsTest, GetBoolIsTrueOnlyForOne) {
    struct Case { int stored; bool def; bool expected; };
    // The default is set opposite to the expected answer in each case, so it cannot pass for the
    // stored value. A stored 2 with default true reads false: the entry exists, and it is not 1.
    for (Case c : {Case{1, false, true}, Case{2, true, false}, Case{0, true, false}, Case{-1, true, false}}) {
        CPlayerPrefs::SetInt("flag", c.stored);
        EXPECT_EQ(CPlayerPrefs::GetBool("flag", c.def), c.expected) << c.stored;
    }
    CPlayerPrefs::SetBool("flag", true);
    EXPECT_EQ(CPlayerPrefs::GetInt("flag"), 1);
}

TEST_F(CPlayerPrefsTest, HasKeyAndDeleteKeyTreatPlainAndEncipheredAlike) {
    CPlayerPrefs::SetInt("enc", 1);
    CPlayerPrefs::SetDouble("plain", 1.5);
    for (const char* key : {"enc", "plain"}) {
        EXPECT_TRUE(CPlayerPrefs::HasKey(key)) << key;
        CPlayerPrefs::DeleteKey(key);
        EXPECT_FALSE(CPlayerPrefs::HasKey(key)) << key;
    }
    CPlayerPrefs::SetInt("a", 1);
    CPlayerPrefs::SetDouble("b", 2);
    CPlayerPrefs::DeleteAll();
    // Asks the engine store itself, so an entry of either kind left behind would be seen.
    EXPECT_TRUE(eng::PrefStore::Instance().Keys().empty());
}

TEST_F(CPlayerPrefsTest, GetDoubleOfEmptyTextIsZeroNotTheDefault) {
    // Planted directly, because the entry must exist and be empty. Existing is enough to rule out
    // the default of 9.
    eng::PrefStore::Instance().SetString("d", "");
    EXPECT_EQ(CPlayerPrefs::GetDouble("d", 9.0), 0.0);
}

// A corrupt entry: the caller's default, one "game_data_error" with the key, the error panel,
// a log line that carries no stored value, and the entry left as it was.
TEST_F(CPlayerPrefsTest, UnreadableEntriesRecoverInEveryGetter) {
    // The report and the error panel need the game state, so it is started before any entry is
    // damaged.
    StartGame();
    // Enciphered under the password that belongs to "k", so deciphering succeeds and the failure
    // comes from reading "abc" as a number.
    const std::string notNumber = PrefsCipher::Encrypt("abc", PrefsCipher::Password("k", 1806392451));
    struct Case {
        const char* name;
        std::string stored;
        std::function<bool()> readsDefault;
    };
    // The cases fail at different steps. The percent and at signs are outside Base64, "AAAA"
    // decodes to three bytes where a block needs 16, "another" is the wrong password, and
    // 99999999999 is past the int limit of 2147483647. Each default is neither zero nor empty, so
    // a getter that fell back to its type's blank value would fail.
    std::vector<Case> cases = {
        {"long of enciphered abc", notNumber, [] { return CPlayerPrefs::GetLong("k", 77) == 77; }},
        {"int of enciphered abc", notNumber, [] { return CPlayerPrefs::GetInt("k", 5) == 5; }},
        {"float of enciphered abc", notNumber, [] { return CPlayerPrefs::GetFloat("k", 1.5f) == 1.5f; }},
        {"bool of enciphered abc", notNumber, [] { return CPlayerPrefs::GetBool("k", true) == true; }},
        {"int of non-Base64", "%%% not base64 %%%", [] { return CPlayerPrefs::GetInt("k", 3) == 3; }},
        {"string of non-Base64", "@@@@", [] { return CPlayerPrefs::GetString("k", "dflt") == "dflt"; }},
        {"string of a partial block", "AAAA", [] { return CPlayerPrefs::GetString("k", "dflt") == "dflt"; }},
        {"string under another password", PrefsCipher::Encrypt("x", "another"),
         [] { return CPlayerPrefs::GetString("k", "dflt") == "dflt"; }},
        {"int out of range", PrefsCipher::Encrypt("99999999999", PrefsCipher::Password("k", 1806392451)),
         [] { return CPlayerPrefs::GetInt("k", 4) == 4; }},
        {"double of junk", "1.2.3", [] { return CPlayerPrefs::GetDouble("k", 8.5) == 8.5; }},
    };
    for (auto& c : cases) {
        SCOPED_TRACE(c.name);
        // The old record is removed and the panel flag lowered for each case, so the one event and
        // the raised flag can come from this read alone.
        std::filesystem::remove(plat::AnalyticsRecord::File());
        dialogs->dialogSomeThinkWrongActive = false;
        // Written past CPlayerPrefs, which would encipher the text and so make it readable again.
        eng::PrefStore::Instance().SetString("k", c.stored);
        eng::LogCapture log;
        EXPECT_TRUE(c.readsDefault());
        auto events = plat::AnalyticsRecord::Read("game_data_error");
        // An ASSERT, because the next lines index the first event.
        ASSERT_EQ(events.size(), 1u);
        EXPECT_EQ(events[0]["params"]["key_name"], "k");
        EXPECT_EQ(events[0]["params"]["puzzle_name"], "main");
        EXPECT_EQ(events[0]["params"]["level_name"], 1);
        EXPECT_TRUE(dialogs->dialogSomeThinkWrongActive);
        EXPECT_EQ(Raw("k"), c.stored);
        for (auto& e : log.Entries()) EXPECT_EQ(e.message.find(c.stored), std::string::npos);
    }
}

// The report of an unreadable entry names the level being played, read through the very key
// that failed in each mode: it must not report itself again (before, the stack ran out).
TEST_F(CPlayerPrefsTest, AReportOfAnUnreadableCursorDoesNotCallItself) {
    StartGame();
    struct Case {
        PlayMode mode;
        const char* key;
    } cases[] = {
        {PlayMode::MAIN, "current_level"},
        {PlayMode::DAILY, "current_levelDaily"},
        {PlayMode::VIP_PUZZLE, "current_levelVipPuzzle"},
    };
    for (auto& c : cases) {
        SCOPED_TRACE(c.key);
        std::filesystem::remove(plat::AnalyticsRecord::File());
        config->playMode = c.mode;
        eng::PrefStore::Instance().SetString(c.key, "%% damaged %%");
        // The level cursor is cached. With a value still held, the lookup below could be answered
        // without touching the damaged entry.
        ConfigController::ResetCursorCache();
        // Called for its side effect. Reading the cursor fails and is reported, the report asks
        // for the level and reads the same key again, and exactly one event shows that the inner
        // failure added none.
        FirebaseAnalyticsController::GetCurrentLevelName();
        auto events = plat::AnalyticsRecord::Read("game_data_error");
        ASSERT_EQ(events.size(), 1u);
        EXPECT_EQ(events[0]["params"]["key_name"], c.key);
        // Clears the damage so the next mode meets just its own bad key.
        eng::PrefStore::Instance().DeleteKey(c.key);
    }
}

TEST_F(CPlayerPrefsTest, GetLongLogsTheErrorWhateverTheLogSwitch) {
    StartGame();
    CPlayerPrefs::SetString("when", "abc");
    // Capture starts after the write, so the single error counted below belongs to the read.
    eng::LogCapture log;
    EXPECT_EQ(CPlayerPrefs::GetLong("when", 12), 12);
    EXPECT_EQ(log.Count(eng::LogLevel::Error), 1);
    EXPECT_TRUE(log.Contains("\"when\""));
}

TEST_F(CPlayerPrefsTest, RecoveryWithoutGameStateSendsNothingAndStillReturnsTheDefault) {
    // StartGame is left out on purpose: the default must come back even when there is no level to
    // name in a report.
    CPlayerPrefs::SetString("k", "abc");
    EXPECT_EQ(CPlayerPrefs::GetInt("k", 6), 6);
    EXPECT_TRUE(plat::AnalyticsRecord::Read("game_data_error").empty());
}

TEST_F(CPlayerPrefsTest, ADoubleEntryReadAsEncipheredTextRecovers) {
    StartGame();
    CPlayerPrefs::SetDouble("rev", 0.25);
    // The plain text "0.25" has a period, which Base64 does not allow, so the string getter treats
    // the entry as unreadable.
    EXPECT_EQ(CPlayerPrefs::GetString("rev", "none"), "none");
    EXPECT_EQ(Raw("rev"), "0.25");
}

TEST_F(CPlayerPrefsTest, NumbersAreWrittenInvariantAndOldLocaleFormsStillRead) {
    // Machines without a German locale get one compiled into the test's folder.
    if (!std::setlocale(LC_NUMERIC, "de_DE.UTF-8")) {
        std::string cmd = "localedef -i de_DE -f UTF-8 '" + (dir / "de_DE.UTF-8").string() + "' >/dev/null 2>&1";
        if (std::system(cmd.c_str()) == 0) {
            ::setenv("LOCPATH", dir.c_str(), 1);
            // The C library searches LOCPATH for locales, so this second try can find the one just
            // built; the variable has to be set first.
            std::setlocale(LC_NUMERIC, "de_DE.UTF-8");
        }
    }
    // Looks at the decimal sign actually in force rather than at earlier return values. With a
    // period still in use, the checks below would prove nothing.
    if (std::string(std::localeconv()->decimal_point) != ",") GTEST_SKIP() << "no German locale on this machine";
    CPlayerPrefs::SetFloat("f", 1.5f);
    CPlayerPrefs::SetDouble("d", 2.25);
    EXPECT_EQ(DecipherByHand("f", Raw("f")), Utf16("1.5"));
    EXPECT_EQ(Raw("d"), "2.25");
    // Plants the comma form both ways: enciphered for the float and plain for the double, matching
    // how each type is stored.
    CPlayerPrefs::SetString("f", "1,5");
    eng::PrefStore::Instance().SetString("d", "2,25");
    EXPECT_EQ(CPlayerPrefs::GetFloat("f"), 1.5f);
    EXPECT_EQ(CPlayerPrefs::GetDouble("d"), 2.25);
    // The locale belongs to the whole process, so it is put back for the tests that follow.
    std::setlocale(LC_NUMERIC, "C");
    ::unsetenv("LOCPATH");
}

// Reads keep the last deciphered text per key; every way the stored text can change is seen.
TEST_F(CPlayerPrefsTest, RepeatedReadsFollowEveryChangeToTheStore) {
    auto& store = eng::PrefStore::Instance();
    // Built from the salt now in force, so text enciphered here is readable by the class.
    const std::string pw = PrefsCipher::Password("k", PrefsSettings::Current().salt);
    struct Step {
        const char* what;
        std::function<void()> change;
        int expected;
    };
    // The steps run in order on one key, each starting from what the last one left. Here -1 is the
    // default passed to the getter and marks an entry that is absent or unreadable. Writing 10
    // again after the delete checks that a return to an earlier value is noticed.
    const Step steps[] = {
        {"written through the class", [] { CPlayerPrefs::SetInt("k", 7); }, 7},
        {"the same value again", [] { CPlayerPrefs::SetInt("k", 7); }, 7},
        {"a new value", [] { CPlayerPrefs::SetInt("k", 8); }, 8},
        {"straight into the engine store", [&] { store.SetString("k", PrefsCipher::Encrypt("9", pw)); }, 9},
        {"a text that does not decipher", [&] { store.SetString("k", "abc"); }, -1},
        {"back through the class", [] { CPlayerPrefs::SetString("k", "10"); }, 10},
        {"deleted", [] { CPlayerPrefs::DeleteKey("k"); }, -1},
        {"written again after the delete", [] { CPlayerPrefs::SetInt("k", 10); }, 10},
        {"every entry dropped", [] { CPlayerPrefs::DeleteAll(); }, -1},
    };
    for (auto& s : steps) {
        s.change();
        // Two reads, because the first may decipher while the second can be answered from the kept
        // text; both must agree.
        for (int i = 0; i < 2; ++i) EXPECT_EQ(CPlayerPrefs::GetInt("k", -1), s.expected) << s.what;
        // A step that expects -1 leaves nothing that could be deciphered by hand.
        if (s.expected >= 0) {
            EXPECT_EQ(DecipherByHand("k", Raw("k")), Utf16(std::to_string(s.expected))) << s.what;
        }
    }
}

// A store just opened has its keys derived on worker threads while the reads start: every value
// reads back right whichever side derives it first, and each key is derived once.
TEST_F(CPlayerPrefsTest, KeysOfAnOpenedStoreAreDerivedAheadAndReadRight) {
    const auto file = dir / "prefs.db";
    eng::PrefStore::Open(file);
    for (int i = 0; i < 40; ++i) CPlayerPrefs::SetInt("key" + std::to_string(i), i * 3);
    CPlayerPrefs::SetDouble("plain", 2.5);
    // The entries have to be in the file before the store closes, since each round below reads
    // them back from there.
    ASSERT_TRUE(CPlayerPrefs::Save());
    eng::PrefStore::Close();
    for (int round = 0; round < 3; ++round) {
        // Emptied before the store opens, so each round derives its keys afresh instead of reusing
        // those of the round before.
        PrefsCipher::ClearCache();
        eng::PrefStore::Open(file);
        for (int i = 39; i >= 0; --i) EXPECT_EQ(CPlayerPrefs::GetInt("key" + std::to_string(i)), i * 3) << i;
        EXPECT_EQ(CPlayerPrefs::GetDouble("plain"), 2.5);
        // There are 41 entries but 40 derived keys, because the plain double needs none.
        EXPECT_EQ(PrefsCipher::CacheSize(), 40u);
        eng::PrefStore::Close();
    }
}

TEST_F(CPlayerPrefsTest, DerivationRunsOncePerKey) {
    PrefsCipher::ClearCache();
    CPlayerPrefs::SetInt("a", 1);
    // Repeated reads of "a" must add nothing to the cache; together with "b" it ends at two.
    for (int i = 0; i < 3; ++i) CPlayerPrefs::GetInt("a");
    CPlayerPrefs::SetInt("b", 1);
    EXPECT_EQ(PrefsCipher::CacheSize(), 2u);
}

TEST_F(CPlayerPrefsTest, SaltsAreDeploymentSettings) {
    ASSERT_EQ(::setenv("WV_PREFS_SALT", "42", 1), 0);
    ASSERT_EQ(::setenv("WV_PREFS_DERIVATION_SALT", "0123456789abc", 1), 0);
    // Settings are kept once read, so a changed environment takes effect after this call and not
    // before. The derivation salt set above has 13 characters, the same length as the built-in
    // one.
    PrefsSettings::ReloadForTests();
    CPlayerPrefs::SetInt("coins", 9);
    EXPECT_EQ(DecipherByHand("coins", Raw("coins"), "0123456789abc", "42"), Utf16("9"));

    // A wrong-length derivation salt falls back to the shipped one, with a log line.
    ASSERT_EQ(::setenv("WV_PREFS_DERIVATION_SALT", "short", 1), 0);
    ::unsetenv("WV_PREFS_SALT");
    eng::LogCapture log;
    PrefsSettings::ReloadForTests();
    EXPECT_EQ(PrefsSettings::Current().derivationSalt, "WV-prefs-salt");
    EXPECT_EQ(PrefsSettings::Current().salt, 1806392451);
    EXPECT_EQ(log.Count(eng::LogLevel::Error), 1);
    // The log line may say that the value was refused but must not show it.
    EXPECT_FALSE(log.Contains("short"));
    ::unsetenv("WV_PREFS_DERIVATION_SALT");
    // Reloads after both variables are gone, so later tests get the built-in salts back.
    PrefsSettings::ReloadForTests();
}
