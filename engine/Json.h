// JSON helpers over nlohmann-json that never throw: parse to std::optional (with a log line),
// typed getters with defaults, dump that survives bad UTF-8, and file load/save through Files.
#pragma once
#include <cmath>
#include <filesystem>
#include <limits>
#include <nlohmann/json.hpp>
#include <optional>
#include <string>
#include <string_view>
#include <type_traits>

namespace eng {

using Json = nlohmann::json;

// std::nullopt and one warning naming `what` (a file name, a request) when the text is not JSON.
std::optional<Json> JsonParse(std::string_view text, std::string_view what = "text");
// Never throws: invalid UTF-8 in strings is replaced by U+FFFD. indent < 0: one line.
std::string JsonDump(const Json& j, int indent = -1);
// Missing file: std::nullopt quietly; a file that is not JSON: std::nullopt and a warning.
std::optional<Json> JsonLoadFile(const std::filesystem::path& path);
// Atomic write (Files::WriteFile); false (logged) on failure.
bool JsonSaveFile(const std::filesystem::path& path, const Json& j, int indent = 2);

// j[key] as T, or `def` when j is not an object, the key is missing or the value does not fit T.
// Numbers are strict: bools are not ints, an int must be in T's range (5.0 counts as 5), and a
// string never reads as a number.
template <class T>
T JsonGet(const Json& j, std::string_view key, T def) {
    if (!j.is_object()) return def;
    auto it = j.find(key);
    if (it == j.end()) return def;
    const Json& v = *it;
    if constexpr (std::is_same_v<T, bool>) {
        return v.is_boolean() ? v.get<bool>() : def;
    } else if constexpr (std::is_integral_v<T>) {
        using L = std::numeric_limits<T>;
        if (v.is_number_unsigned()) {
            auto u = v.get<uint64_t>();
            return u <= uint64_t(L::max()) ? T(u) : def;
        }
        if (v.is_number_integer()) {
            auto i = v.get<int64_t>();
            if constexpr (std::is_unsigned_v<T>) return i >= 0 && uint64_t(i) <= uint64_t(L::max()) ? T(i) : def;
            else return i >= int64_t(L::min()) && i <= int64_t(L::max()) ? T(i) : def;
        }
        if (v.is_number_float()) {
            double d = v.get<double>();
            bool fits = std::trunc(d) == d && d >= double(L::min()) && d <= double(L::max());
            return fits ? T(d) : def;
        }
        return def;
    } else if constexpr (std::is_floating_point_v<T>) {
        return v.is_number() ? T(v.get<double>()) : def;
    } else if constexpr (std::is_same_v<T, std::string>) {
        return v.is_string() ? v.get<std::string>() : def;
    } else if constexpr (std::is_same_v<T, Json>) {
        return v;
    } else {
        try {
            return v.get<T>();
        } catch (const Json::exception&) {
            return def;
        }
    }
}

// Text keys for string literals: JsonGet(j, "name", "none").
inline std::string JsonGet(const Json& j, std::string_view key, const char* def) {
    return JsonGet<std::string>(j, key, std::string(def));
}

}  // namespace eng
