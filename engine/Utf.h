// UTF-8 <-> UTF-16LE byte strings (stored texts and UTF-16 files). Invalid input becomes U+FFFD.
#pragma once
#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

namespace eng::Utf {
std::string Utf8ToUtf16Le(std::string_view utf8);
std::string Utf16LeToUtf8(const unsigned char* bytes, size_t n);
inline std::string Utf16LeToUtf8(std::string_view bytes) {
    return Utf16LeToUtf8(reinterpret_cast<const unsigned char*>(bytes.data()), bytes.size());
}
// Code points of a UTF-8 text (for per-letter work such as the letter wheel).
std::vector<uint32_t> CodePoints(std::string_view utf8);
void AppendUtf8(std::string& out, uint32_t cp);
}  // namespace eng::Utf
