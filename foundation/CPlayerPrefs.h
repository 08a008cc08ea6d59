// The one way the game reads and writes stored preferences. Every value but doubles is kept
// enciphered under a password made from its key; doubles stay in clear. A corrupt entry never
// reaches the caller: it is reported ("game_data_error"), the caller's default is returned and
// the entry is left as it is.
#pragma once
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

namespace PrefKeys {
inline constexpr const char* CURRENCY = "coins";
inline constexpr const char* LEAF = "leaf";
inline constexpr const char* CURRENT_LEVEL = "current_level";
inline constexpr const char* BEE = "bee";
inline constexpr const char* MAX_CURRENCY = "max_coins";
}  // namespace PrefKeys

// Deployment settings of the store. Entries written under other values cannot be read back, so
// they are read once per process: WV_PREFS_SALT (32-bit int) and WV_PREFS_DERIVATION_SALT
// (13 bytes), falling back to the shipped values.
struct PrefsSettings {
    int32_t salt = 1806392451;
    std::string derivationSalt = "WV-prefs-salt";

    static const PrefsSettings& Current();
    // Re-reads the environment and empties the cipher cache (tests).
    static void ReloadForTests();
};

// The string cipher of the store: per-key password, PBKDF2-HMAC-SHA1 (1,000 iterations) over
// the derivation salt, AES-256-CBC with PKCS#7 over UTF-16LE text, Base64 stored form.
namespace PrefsCipher {
// Lower-case hex MD5 of the key's UTF-8 bytes followed by the salt's decimal text.
std::string Password(std::string_view key, int32_t salt);
std::string Encrypt(std::string_view utf8Text, const std::string& password);
struct Deciphered {
    std::optional<std::string> text;  // UTF-8
    const char* error = nullptr;      // why it failed; never holds any part of the value
};
Deciphered Decrypt(std::string_view stored, const std::string& password);
// Loads the crypto library's algorithms (their first fetch loads its provider and settings);
// safe on any thread, so start-up can have it done on one before the first read.
void Preload();
// One derived key per password for the life of the process.
void ClearCache();
size_t CacheSize();
}  // namespace PrefsCipher

class CPlayerPrefs {
    static inline int held_ = 0;

public:
    static bool HasKey(const std::string& key);
    static void DeleteKey(const std::string& key);
    static void DeleteAll();
    // False (logged by the store, changes kept for the next Save) when the write failed. With
    // `fold` the store's log is folded back into its file afterwards (the save points that matter:
    // a win, a purchase, a pause, a scene start), so the file alone holds the whole save.
    static bool Save(bool fold = false);
    // While one lives, saves wait: changes that belong together (a purchase's goods and its
    // transaction id) reach the disk in one save, which its owner makes when it is done.
    class HeldSaves {
    public:
        HeldSaves() { ++held_; }
        ~HeldSaves() { --held_; }
        HeldSaves(const HeldSaves&) = delete;
        HeldSaves& operator=(const HeldSaves&) = delete;
    };

    static void SetInt(const std::string& key, int val);
    static void SetBool(const std::string& key, bool value);
    static void SetLong(const std::string& key, int64_t val);
    static void SetFloat(const std::string& key, float val);
    static void SetString(const std::string& key, const std::string& val);
    static void SetDouble(const std::string& key, double value);

    static int GetInt(const std::string& key, int defaultValue = 0);
    static bool GetBool(const std::string& key, bool defaultValue = false);
    static int64_t GetLong(const std::string& key, int64_t defaultValue = 0);
    static float GetFloat(const std::string& key, float defaultValue = 0.f);
    static std::string GetString(const std::string& key, const std::string& defaultValue = "");
    static double GetDouble(const std::string& key, double defaultValue = 0.0);

    // Nothing in the game calls these; kept for the store's callers outside it.
    static void setSalt(int32_t salt);
    static void useRijndael(bool on);
    static void useXor(bool on);

    // Developer tools: the deciphered text of an entry, without the recovery of the getters.
    static PrefsCipher::Deciphered PeekText(const std::string& key);
    // A stored int without the recovery of GetInt, for callers with a better fallback than a
    // default: absent (not present), the value, or why it cannot be read.
    struct IntEntry {
        bool present = false;
        std::optional<int> value;
        const char* error = nullptr;
    };
    static IntEntry ReadInt(const std::string& key);

    // Culture-invariant number texts; reading also accepts the current locale's form.
    static std::string FormatFloat(float v);
    static std::string FormatDouble(double v);
    static std::optional<int64_t> ParseInteger(std::string_view text);
    static std::optional<double> ParseReal(std::string_view text);
};
