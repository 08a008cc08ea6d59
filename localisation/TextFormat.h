// Composite formatting of UI texts: "{0}", "{1}"... take the text of the n-th argument, in any
// order; "{{" and "}}" give braces. A placeholder with no argument, or any other brace, is left
// as written, so a broken translation shows visibly instead of failing.
#pragma once
#include <charconv>
#include <concepts>
#include <string>
#include <string_view>
#include <type_traits>
#include <vector>

namespace l10n {

std::string FormatText(std::string_view pattern, const std::vector<std::string>& args);

namespace detail {
inline std::string ArgText(std::string_view s) { return std::string(s); }
inline std::string ArgText(const char* s) { return s ? std::string(s) : std::string(); }
inline std::string ArgText(const std::string& s) { return s; }
template <class T>
    requires(std::is_arithmetic_v<T> && !std::same_as<T, bool> && !std::same_as<T, char>)
std::string ArgText(T v) {
    char buf[64];
    auto r = std::to_chars(buf, buf + sizeof buf, v);  // plain decimal, shortest form for floats
    return std::string(buf, r.ptr);
}
}  // namespace detail

// The table's highlight colours are bright yellows meant for dark grounds; on the cream panels
// they cannot be read. This turns those colour tags into a deep orange and leaves the rest as is.
std::string ReadableOnLight(std::string_view text);

// Format("Vous avez collecté {0}/{1} mots", 12, 40)
template <class... A>
std::string Format(std::string_view pattern, const A&... args) {
    return FormatText(pattern, std::vector<std::string>{detail::ArgText(args)...});
}

}  // namespace l10n
