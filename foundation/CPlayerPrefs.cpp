/*
 * Keeps typed preferences in the engine's string store, with the values enciphered. A setter turns
 * its value into text, and WriteText enciphers that under a key derived from the entry's name and
 * the salts; getters go back through ReadText and then parse. Doubles skip the cipher in both
 * directions. Passwords, derived keys and plain-text notes are cached, and all of them depend on
 * the salts, so a change of salt must go together with PrefsCipher::ClearCache. A getter that
 * meets an unreadable entry reports it through Recover, returns the caller's default and leaves
 * the entry in place.
 */
#include "foundation/CPlayerPrefs.h"

#include <algorithm>
#include <array>
#include <cerrno>
#include <charconv>
#include <clocale>
#include <cstdlib>
#include <limits>
#include <memory>
#include <unordered_map>
#include <vector>

#include <openssl/evp.h>

#include "engine/Log.h"
#include "engine/PrefStore.h"
#include "engine/Utf.h"
#include "foundation/KeyDerivation.h"
#include "online/FirebaseAnalyticsController.h"
#include "shell/DialogControllerNew.h"

// ---- settings ----------------------------------------------------------------------------------

namespace {

// Each salt can be replaced through the environment. An unset or empty variable keeps the shipped
// value, and so does a malformed one, which is also logged.
PrefsSettings LoadSettings() {
    PrefsSettings s;
    if (const char* salt = std::getenv("WV_PREFS_SALT"); salt && *salt) {
        auto v = CPlayerPrefs::ParseInteger(salt);
        // ParseInteger yields 64 bits, so the range is checked before the cast: 2147483648 parses
        // well but is refused here instead of wrapping to a negative salt.
        if (v && *v >= std::numeric_limits<int32_t>::min() && *v <= std::numeric_limits<int32_t>::max())
            s.salt = int32_t(*v);
        else
            eng::Log::Error("[CPlayerPrefs] WV_PREFS_SALT is not a 32-bit number; using the shipped salt");
    }
    if (const char* kdf = std::getenv("WV_PREFS_DERIVATION_SALT"); kdf && *kdf) {
        if (std::string_view(kdf).size() == 13)
            s.derivationSalt = kdf;
        else
            eng::Log::Error("[CPlayerPrefs] WV_PREFS_DERIVATION_SALT must be 13 bytes; using the shipped salt");
    }
    return s;
}

// Loaded on first use, so the environment is read once. After that the values change just through
// setSalt and ReloadForTests, which both clear the caches.
PrefsSettings& MutableSettings() {
    static PrefsSettings settings = LoadSettings();
    return settings;
}

bool rijndaelOn = true;

}  // namespace

const PrefsSettings& PrefsSettings::Current() { return MutableSettings(); }

void PrefsSettings::ReloadForTests() {
    MutableSettings() = LoadSettings();
    rijndaelOn = true;
    PrefsCipher::ClearCache();
}

// ---- cipher ------------------------------------------------------------------------------------

namespace {

using KeyDerivation::DerivedKey;

// The reference points into KeyDerivation's own storage and is good until KeyDerivation::Clear().
const DerivedKey& KeyFor(const std::string& password) {
    return KeyDerivation::Get(password, PrefsSettings::Current().derivationSalt);
}

bool IsBase64Char(char c) {
    return (c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z') || (c >= '0' && c <= '9') || c == '+' || c == '/';
}

// Strict decode (white space ignored); nullopt for anything that is not Base64.
std::optional<std::string> DecodeBase64(std::string_view in) {
    std::string s;
    s.reserve(in.size());
    for (char c : in)
        if (c != ' ' && c != '\t' && c != '\r' && c != '\n') s.push_back(c);
    // Base64 comes in groups of four characters, so any other length is damaged or was never
    // Base64.
    if (s.size() % 4 != 0) return std::nullopt;
    size_t pad = 0;
    if (!s.empty() && s.back() == '=') pad = (s.size() >= 2 && s[s.size() - 2] == '=') ? 2 : 1;
    // The last pad characters are known to be '=' and are left out of the check. An '=' anywhere
    // earlier is refused, since IsBase64Char does not accept it.
    for (size_t i = 0; i < s.size() - pad; ++i)
        if (!IsBase64Char(s[i])) return std::nullopt;
    std::string out(s.size() / 4 * 3, '\0');
    int n = EVP_DecodeBlock(reinterpret_cast<unsigned char*>(out.data()),
                            reinterpret_cast<const unsigned char*>(s.data()), int(s.size()));
    if (n < 0) return std::nullopt;
    // EVP_DecodeBlock counts padding as zero bytes, so they are cut off here. "QQ==" has a pad of
    // 2: three bytes are reported and one is kept.
    out.resize(size_t(n) - pad);
    return out;
}

struct CtxFree {
    void operator()(EVP_CIPHER_CTX* c) const { EVP_CIPHER_CTX_free(c); }
};

// Algorithms fetched once; the implicit fetch of every call shows in repeated reads.
const EVP_CIPHER* Aes() {
    static EVP_CIPHER* aes = EVP_CIPHER_fetch(nullptr, "AES-256-CBC", nullptr);
    // If the fetch fails, the built-in algorithm object is used, so callers do not get null. Md5
    // does the same.
    return aes ? aes : EVP_aes_256_cbc();
}
const EVP_MD* Md5() {
    static EVP_MD* md5 = EVP_MD_fetch(nullptr, "MD5", nullptr);
    return md5 ? md5 : EVP_md5();
}

// One context reused for every value: allocating one per read costs as much as the decipher.
EVP_CIPHER_CTX* Context() {
    // One context per thread, so threads do not disturb each other. Within a thread each call
    // resets the same object, so a caller must be done with it before Context() is called again.
    thread_local std::unique_ptr<EVP_CIPHER_CTX, CtxFree> ctx(EVP_CIPHER_CTX_new());
    EVP_CIPHER_CTX_reset(ctx.get());
    return ctx.get();
}

// The text goes from UTF-8 to UTF-16LE, then through AES, then to Base64. A "5" becomes 2 bytes,
// is padded to one block of 16 and ends up as 24 characters.
std::string EncryptWith(std::string_view utf8Text, const DerivedKey& k) {
    std::string plain = eng::Utf::Utf8ToUtf16Le(utf8Text);
    // Padding adds between 1 and 16 bytes, so one extra block is enough room for any length.
    std::string cipher(plain.size() + 16, '\0');
    EVP_CIPHER_CTX* ctx = Context();
    int n1 = 0, n2 = 0;
    EVP_EncryptInit_ex(ctx, Aes(), nullptr, k.key.data(), k.iv.data());
    EVP_EncryptUpdate(ctx, reinterpret_cast<unsigned char*>(cipher.data()), &n1,
                      reinterpret_cast<const unsigned char*>(plain.data()), int(plain.size()));
    EVP_EncryptFinal_ex(ctx, reinterpret_cast<unsigned char*>(cipher.data()) + n1, &n2);
    cipher.resize(size_t(n1 + n2));
    // Four characters for each started group of three bytes, plus one for the zero that
    // EVP_EncodeBlock writes at the end. For 16 bytes that is 18 / 3 * 4 + 1 = 25, of which the
    // resize below keeps 24.
    std::string out((cipher.size() + 2) / 3 * 4 + 1, '\0');
    int len = EVP_EncodeBlock(reinterpret_cast<unsigned char*>(out.data()),
                              reinterpret_cast<const unsigned char*>(cipher.data()), int(cipher.size()));
    out.resize(size_t(len));
    return out;
}

// The key may be passed in ready-made; with a null k it is derived from the password, and only
// after the cheap checks of form, so malformed text costs no derivation. Either the text or the
// error is set in the result.
PrefsCipher::Deciphered DecryptWith(std::string_view stored, const DerivedKey* k, const std::string& password) {
    auto bytes = DecodeBase64(stored);
    if (!bytes) return {std::nullopt, "not Base64"};
    // Padding makes even an empty value fill one block, so zero bytes can't be a stored value.
    if (bytes->empty() || bytes->size() % 16 != 0) return {std::nullopt, "not a whole number of cipher blocks"};
    if (!k) k = &KeyFor(password);
    // EVP_DecryptUpdate may need up to one block more than its input, hence the extra 16 bytes.
    std::string plain(bytes->size() + 16, '\0');
    EVP_CIPHER_CTX* ctx = Context();
    int n1 = 0, n2 = 0;
    EVP_DecryptInit_ex(ctx, Aes(), nullptr, k->key.data(), k->iv.data());
    EVP_DecryptUpdate(ctx, reinterpret_cast<unsigned char*>(plain.data()), &n1,
                      reinterpret_cast<const unsigned char*>(bytes->data()), int(bytes->size()));
    // A wrong key usually shows here, because the last block then rarely ends in valid padding.
    // Some can still pass, so the length check below and the parsers remain needed.
    if (EVP_DecryptFinal_ex(ctx, reinterpret_cast<unsigned char*>(plain.data()) + n1, &n2) != 1)
        return {std::nullopt, "bad padding (wrong password or damaged entry)"};
    size_t n = size_t(n1 + n2);
    if (n % 2 != 0) return {std::nullopt, "not UTF-16 text"};
    return {eng::Utf::Utf16LeToUtf8(reinterpret_cast<const unsigned char*>(plain.data()), n), nullptr};
}

// What the store keeps per key name: its password and its derived key. The last stored text's
// plain text is left as a note on the store's entry, which the store drops whenever the entry
// changes (a write of ours or one straight into the engine store): a read that finds its note
// needs no cipher work at all, and writing the value the note holds needs none either.
struct KeyState {
    std::string password;
    const DerivedKey* derived = nullptr;  // held by KeyDerivation until its Clear()
};

// References into an unordered_map survive later inserts, so a KeyState& handed out by StateOf
// stays good until ClearCache empties the map.
std::unordered_map<std::string, KeyState>& KeyStates() {
    static std::unordered_map<std::string, KeyState> states;
    return states;
}

KeyState& StateOf(const std::string& key) {
    auto [it, fresh] = KeyStates().try_emplace(key);
    // The password is computed once per key name, with the salt of that moment; the entry does not
    // notice a later change of salt by itself.
    if (fresh) it->second.password = PrefsCipher::Password(key, PrefsSettings::Current().salt);
    return it->second;
}

const DerivedKey& KeyOf(KeyState& s) {
    // Derivation waits for the first real use, because WarmUpIfNew needs just the passwords and
    // leaves the deriving to Prefetch.
    if (!s.derived) s.derived = &KeyFor(s.password);
    return *s.derived;
}

}  // namespace

namespace PrefsCipher {

// The MD5 digest of the key followed by the salt in decimal, written as lowercase hex: key "gold"
// with salt 7 hashes "gold7". Stored entries depend on this exact form, so changing it makes them
// unreadable.
std::string Password(std::string_view key, int32_t salt) {
    std::string input(key);
    input += std::to_string(salt);
    unsigned char digest[EVP_MAX_MD_SIZE];
    unsigned int len = 0;
    EVP_Digest(input.data(), input.size(), digest, &len, Md5(), nullptr);
    static constexpr char hex[] = "0123456789abcdef";
    std::string out;
    for (unsigned int i = 0; i < len; ++i) {
        out.push_back(hex[digest[i] >> 4]);
        out.push_back(hex[digest[i] & 0xF]);
    }
    while (out.size() < 32) out.insert(out.begin(), '0');
    return out;
}

std::string Encrypt(std::string_view utf8Text, const std::string& password) {
    return EncryptWith(utf8Text, KeyFor(password));
}

Deciphered Decrypt(std::string_view stored, const std::string& password) { return DecryptWith(stored, nullptr, password); }

// Fetches both algorithms ahead of the first read. The password itself is thrown away; computing
// it is what makes Md5() fetch.
void Preload() {
    Aes();
    Password("", 0);
}

// The three go together. Key states hold bare pointers into KeyDerivation, which would dangle if
// just the derived keys were cleared, and a note left behind would answer a read with text
// deciphered under the old salt.
void ClearCache() {
    KeyStates().clear();
    eng::PrefStore::Instance().DropNotes();
    KeyDerivation::Clear();
}
size_t CacheSize() { return KeyDerivation::Size(); }

}  // namespace PrefsCipher

// ---- numbers -----------------------------------------------------------------------------------

namespace {

std::string_view Trim(std::string_view s) {
    auto space = [](char c) { return c == ' ' || c == '\t' || c == '\r' || c == '\n' || c == '\v' || c == '\f'; };
    while (!s.empty() && space(s.front())) s.remove_prefix(1);
    while (!s.empty() && space(s.back())) s.remove_suffix(1);
    return s;
}

// std::to_chars ignores the locale and writes the shortest text that reads back as the same value,
// so 0.1f is stored as "0.1". The result is at most a few dozen characters, well within the
// buffer.
template <class T> std::string ToChars(T v) {
    char buf[64];
    auto r = std::to_chars(buf, buf + sizeof buf, v);
    return std::string(buf, r.ptr);
}

}  // namespace

std::string CPlayerPrefs::FormatFloat(float v) { return ToChars(v); }
std::string CPlayerPrefs::FormatDouble(double v) { return ToChars(v); }

std::optional<int64_t> CPlayerPrefs::ParseInteger(std::string_view text) {
    std::string_view s = Trim(text);
    // std::from_chars accepts no leading plus sign, so it is removed first.
    if (!s.empty() && s.front() == '+') s.remove_prefix(1);
    int64_t v = 0;
    auto r = std::from_chars(s.data(), s.data() + s.size(), v);
    // The whole text must be used up, so "12abc" and "1.0" are refused, as are an empty text and a
    // number beyond 64 bits.
    if (r.ec == std::errc() && r.ptr == s.data() + s.size() && !s.empty()) return v;
    return std::nullopt;
}

std::optional<double> CPlayerPrefs::ParseReal(std::string_view text) {
    std::string_view s = Trim(text);
    if (s.empty()) return std::nullopt;
    std::string_view body = s.front() == '+' ? s.substr(1) : s;
    double v = 0;
    // The locale-free reading comes first. "1,5" stops at the comma, fails the test for the end of
    // the text and goes on to strtod, which takes it if the current locale uses a decimal comma.
    auto r = std::from_chars(body.data(), body.data() + body.size(), v);
    if (r.ec == std::errc() && r.ptr == body.data() + body.size() && !body.empty()) return v;
    // Entries written before numbers were invariant used the device's decimal separator.
    std::string copy(s);
    char* end = nullptr;
    // strtod sets errno on a range error but does not clear it on success, so an old ERANGE would
    // otherwise reject a good number.
    errno = 0;
    double c = std::strtod(copy.c_str(), &end);
    if (end == copy.c_str() + copy.size() && errno != ERANGE) return c;
    return std::nullopt;
}

// ---- store -------------------------------------------------------------------------------------

namespace {

eng::PrefStore& Store() { return eng::PrefStore::Instance(); }

// A store just opened: the keys of its entries are derived ahead on worker threads, in the
// background, so the reads of the first frames find them ready.
void WarmUpIfNew() {
    // Starts at the largest value, so the first call finds a different generation and does the
    // work. Later calls on the same store end at the comparison, which keeps this cheap enough to
    // run on each read and write.
    static uint64_t seen = ~uint64_t(0);
    const uint64_t generation = eng::PrefStore::Generation();
    if (generation == seen) return;
    seen = generation;
    if (!rijndaelOn) return;
    std::vector<std::string> passwords;
    // One cipher block takes 24 Base64 characters, so a shorter text can't be an enciphered value.
    // Clear text that happens to pass the filter does no harm beyond one unneeded derivation.
    for (const std::string& key : Store().Keys()) {
        auto text = Store().TextOf(key);
        // Enciphered entries only (doubles and a few markers are kept in clear).
        if (!text || text->size() < 24 || text->size() % 4 != 0 ||
            text->find_first_not_of("ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz0123456789+/=") !=
                std::string_view::npos)
            continue;
        passwords.push_back(StateOf(key).password);
    }
    // The salt must be the one KeyFor uses, or the keys prepared here would not be those that
    // reads ask for.
    KeyDerivation::Prefetch(passwords, PrefsSettings::Current().derivationSalt);
}

// Null when the entry has no note. The cast relies on WriteText and ReadText both leaving a
// std::string there, so any new kind of note would need a change here.
const std::string* NoteOf(const eng::PrefStore::NotedText& e) { return static_cast<const std::string*>(e.note->get()); }

void WriteText(const std::string& key, const std::string& text) {
    WarmUpIfNew();
    if (!rijndaelOn) {
        Store().SetString(key, text);
        return;
    }
    // An unchanged value ends here, without cipher work and without touching the store. An entry
    // that has no note yet is written again even if its value is the same.
    if (auto e = Store().FindText(key))
        if (auto* plain = NoteOf(*e); plain && *plain == text) return;  // the store holds it already
    KeyState& s = StateOf(key);
    Store().SetString(key, EncryptWith(text, KeyOf(s)));
    // The note goes on after SetString, because that write drops the old one, and the entry is
    // looked up again to reach its present note.
    if (auto e = Store().FindText(key)) *e->note = std::make_shared<std::string>(text);
}

// Absent: text empty and no error. Present but unreadable: error set. The text is a view that
// lasts until the next change to the store.
struct Read {
    bool present = false;
    std::string_view text;
    const char* error = nullptr;
};

Read ReadText(const std::string& key) {
    WarmUpIfNew();
    auto e = Store().FindText(key);
    if (!e) return {};
    // With the cipher off, the stored text is returned as it stands, so an entry written while it
    // was on comes back as its Base64 text.
    if (!rijndaelOn) return {true, e->text, nullptr};
    if (auto* plain = NoteOf(*e)) return {true, *plain, nullptr};
    KeyState& s = StateOf(key);
    auto d = DecryptWith(e->text, &KeyOf(s), s.password);
    // No note is left after a failure, so the next read tries again and fails with the same
    // reason.
    if (!d.text) return {true, {}, d.error};
    auto plain = std::make_shared<std::string>(std::move(*d.text));
    *e->note = plain;
    // The view outlives the local pointer because the note on the entry shares ownership of the
    // string.
    return {true, *plain, nullptr};
}

// Report an unreadable entry; the caller then returns its default and the entry stays.
// The report itself reads preferences (the event names the level being played), and that read
// may be of this very key: a nested read of a key under report just returns its default, or
// the report would call itself until the stack runs out.
void Recover(const std::string& key, const char* type, const char* why, bool logLine = true) {
    // Works as a stack: a nested report on another key is pushed and popped before the outer one
    // ends, so pop_back removes the right key. The key goes on before the calls below, as those
    // are what may read it again.
    static std::vector<std::string> reporting;
    if (std::find(reporting.begin(), reporting.end(), key) != reporting.end()) return;
    reporting.push_back(key);
    if (FirebaseAnalyticsController::instance) FirebaseAnalyticsController::instance->GameDataError(key);
    if (logLine) eng::Log::Error(std::string("[CPlayerPrefs] cannot read \"") + key + "\" as " + type + ": " + why);
    if (DialogControllerNew::instance) DialogControllerNew::instance->ShowDialogSomeThinkWrong();
    reporting.pop_back();
}

}  // namespace

bool CPlayerPrefs::HasKey(const std::string& key) { return Store().HasKey(key); }
// The cached password and derived key stay, since they depend on the key's name and the salts, not
// on the value.
void CPlayerPrefs::DeleteKey(const std::string& key) { Store().DeleteKey(key); }
void CPlayerPrefs::DeleteAll() { Store().DeleteAll(); }
// While held_ is above zero nothing is written and the call still reports success, so true does
// not prove that the data was saved.
bool CPlayerPrefs::Save(bool fold) { return held_ > 0 || Store().Save(fold); }

void CPlayerPrefs::SetInt(const std::string& key, int val) { WriteText(key, std::to_string(val)); }
void CPlayerPrefs::SetBool(const std::string& key, bool value) { SetInt(key, value ? 1 : 0); }
void CPlayerPrefs::SetLong(const std::string& key, int64_t val) { WriteText(key, std::to_string(val)); }
void CPlayerPrefs::SetFloat(const std::string& key, float val) { WriteText(key, FormatFloat(val)); }
void CPlayerPrefs::SetString(const std::string& key, const std::string& val) { WriteText(key, val); }
// Stored in clear and without a note, so such an entry must be read with GetDouble. With the
// cipher on, GetFloat would refuse "1.5" as not being Base64.
void CPlayerPrefs::SetDouble(const std::string& key, double value) { Store().SetString(key, FormatDouble(value)); }

namespace {

// An absent key gives the default as a normal value, while an unreadable one gives nullopt after
// the report. GetBool needs that difference.
template <class Int> std::optional<Int> ReadInteger(const std::string& key, const char* type, Int defaultValue) {
    Read r = ReadText(key);
    if (!r.present) return defaultValue;
    if (r.error) {
        Recover(key, type, r.error);
        return std::nullopt;
    }
    auto v = CPlayerPrefs::ParseInteger(r.text);
    // The number is parsed as 64 bits and then held against the target type, so 3000000000 is
    // reported for an int instead of being cut down.
    if (!v || *v < std::numeric_limits<Int>::min() || *v > std::numeric_limits<Int>::max()) {
        Recover(key, type, "not a whole number in range");
        return std::nullopt;
    }
    return Int(*v);
}

}  // namespace

int CPlayerPrefs::GetInt(const std::string& key, int defaultValue) {
    return ReadInteger<int>(key, "int", defaultValue).value_or(defaultValue);
}

bool CPlayerPrefs::GetBool(const std::string& key, bool defaultValue) {
    // Absence is settled here because the read below passes 0 as its default, which would turn a
    // missing key into false even when the caller's default is true.
    if (!Store().HasKey(key)) return defaultValue;
    auto v = ReadInteger<int>(key, "bool", 0);
    // Just 1 counts as true; 0, 2 or any other whole number is false.
    return v ? *v == 1 : defaultValue;
}

int64_t CPlayerPrefs::GetLong(const std::string& key, int64_t defaultValue) {
    return ReadInteger<int64_t>(key, "long", defaultValue).value_or(defaultValue);
}

float CPlayerPrefs::GetFloat(const std::string& key, float defaultValue) {
    Read r = ReadText(key);
    if (!r.present) return defaultValue;
    if (r.error) {
        Recover(key, "float", r.error);
        return defaultValue;
    }
    auto v = ParseReal(r.text);
    if (!v) {
        Recover(key, "float", "not a number");
        return defaultValue;
    }
    return float(*v);
}

std::string CPlayerPrefs::GetString(const std::string& key, const std::string& defaultValue) {
    Read r = ReadText(key);
    if (!r.present) return defaultValue;
    if (r.error) {
        Recover(key, "string", r.error);
        return defaultValue;
    }
    // A copy is returned, because the view lasts only until the store changes.
    return std::string(r.text);
}

double CPlayerPrefs::GetDouble(const std::string& key, double defaultValue) {
    if (!Store().HasKey(key)) return defaultValue;
    std::string text = Store().GetString(key);
    // An empty entry reads as zero, not as the caller's default, and is not reported.
    if (text.empty()) return 0.0;
    auto v = ParseReal(text);
    if (!v) {
        // The last argument leaves out the log line; the analytics event and the dialog still
        // follow.
        Recover(key, "double", "not a number", false);
        return defaultValue;
    }
    return *v;
}

// Entries already stored are not enciphered again, so they stay tied to the salt they were written
// with.
void CPlayerPrefs::setSalt(int32_t salt) {
    MutableSettings().salt = salt;
    PrefsCipher::ClearCache();  // every password changes with the salt
}
// Switches later reads and writes of everything but doubles; entries already stored are not
// converted.
void CPlayerPrefs::useRijndael(bool on) { rijndaelOn = on; }
void CPlayerPrefs::useXor(bool) {}

// Unlike GetInt this does not call Recover, so no event or dialog follows. The caller can tell
// three outcomes apart: absent, present with a value, and present with an error.
CPlayerPrefs::IntEntry CPlayerPrefs::ReadInt(const std::string& key) {
    Read r = ReadText(key);
    if (!r.present) return {};
    if (r.error) return {true, std::nullopt, r.error};
    auto v = ParseInteger(r.text);
    if (!v || *v < std::numeric_limits<int>::min() || *v > std::numeric_limits<int>::max())
        return {true, std::nullopt, "not a whole number in range"};
    return {true, int(*v), nullptr};
}

// Also silent on failure. It returns the plain text before any parsing, copied so that it outlasts
// changes to the store.
PrefsCipher::Deciphered CPlayerPrefs::PeekText(const std::string& key) {
    Read r = ReadText(key);
    if (!r.present) return {std::nullopt, "no entry"};
    if (r.error) return {std::nullopt, r.error};
    return {std::string(r.text), nullptr};
}
