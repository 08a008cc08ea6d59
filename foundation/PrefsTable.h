// The shape of a stored-value catalogue row and the typed read/write behind every accessor.
// Catalogues are lists of rows (name, key, type, default); the accessors and the constexpr
// tables tools and tests walk are both generated from the same list, so they cannot drift.
#pragma once
#include <cstdint>
#include <string>

#include "foundation/CPlayerPrefs.h"

enum class PrefType { Int, Bool, Long, Text };

struct PrefInfo {
    const char* name;    // accessor as the game calls it
    const char* key;     // stored key, a persisted format
    PrefType type;
    int64_t number;      // default of Int, Bool and Long rows
    const char* text;    // default of Text rows
};

namespace prefs_detail {

constexpr int64_t Num(int v) { return v; }
constexpr int64_t Num(bool v) { return v ? 1 : 0; }
constexpr int64_t Num(const char*) { return 0; }
constexpr const char* Txt(int) { return nullptr; }
constexpr const char* Txt(bool) { return nullptr; }
constexpr const char* Txt(const char* s) { return s; }

template <PrefType> struct Traits;
template <> struct Traits<PrefType::Int> {
    using T = int;
    using Arg = int;
    static int Read(const char* key, int64_t d, const char*) { return CPlayerPrefs::GetInt(key, int(d)); }
    static void Write(const char* key, int v) { CPlayerPrefs::SetInt(key, v); }
};
template <> struct Traits<PrefType::Bool> {
    using T = bool;
    using Arg = bool;
    static bool Read(const char* key, int64_t d, const char*) { return CPlayerPrefs::GetBool(key, d != 0); }
    static void Write(const char* key, bool v) { CPlayerPrefs::SetBool(key, v); }
};
template <> struct Traits<PrefType::Long> {
    using T = int64_t;
    using Arg = int64_t;
    static int64_t Read(const char* key, int64_t d, const char*) { return CPlayerPrefs::GetLong(key, d); }
    static void Write(const char* key, int64_t v) { CPlayerPrefs::SetLong(key, v); }
};
template <> struct Traits<PrefType::Text> {
    using T = std::string;
    using Arg = const std::string&;
    static std::string Read(const char* key, int64_t, const char* d) { return CPlayerPrefs::GetString(key, d ? d : ""); }
    static void Write(const char* key, const std::string& v) { CPlayerPrefs::SetString(key, v); }
};

}  // namespace prefs_detail

#define WV_PREF_ROW_INFO(Name, key, TY, def) \
    PrefInfo{#Name, key, PrefType::TY, prefs_detail::Num(def), prefs_detail::Txt(def)},

// Getter and setter of a row with no side effect.
#define WV_PREF_ROW_PLAIN(Name, key, TY, def)                                                         \
    static prefs_detail::Traits<PrefType::TY>::T Name() {                                             \
        return prefs_detail::Traits<PrefType::TY>::Read(key, prefs_detail::Num(def), prefs_detail::Txt(def)); \
    }                                                                                                 \
    static void Name(prefs_detail::Traits<PrefType::TY>::Arg v) { prefs_detail::Traits<PrefType::TY>::Write(key, v); }

// Getter of a row whose setter has side effects (defined by hand).
#define WV_PREF_ROW_HOOKED(Name, key, TY, def)                                                        \
    static prefs_detail::Traits<PrefType::TY>::T Name() {                                             \
        return prefs_detail::Traits<PrefType::TY>::Read(key, prefs_detail::Num(def), prefs_detail::Txt(def)); \
    }                                                                                                 \
    static void Name(prefs_detail::Traits<PrefType::TY>::Arg v);

// Rows of the utility class's stored values: a getter and a setter (the same name for the
// property-style pairs).
#define WV_CPREF_ROW_INFO(Getter, Setter, key, TY, def) \
    PrefInfo{#Getter, key, PrefType::TY, prefs_detail::Num(def), prefs_detail::Txt(def)},
#define WV_CPREF_ROW_DECL(Getter, Setter, key, TY, def)                                               \
    inline prefs_detail::Traits<PrefType::TY>::T Getter() {                                           \
        return prefs_detail::Traits<PrefType::TY>::Read(key, prefs_detail::Num(def), prefs_detail::Txt(def)); \
    }                                                                                                 \
    inline void Setter(prefs_detail::Traits<PrefType::TY>::Arg v) { prefs_detail::Traits<PrefType::TY>::Write(key, v); }
