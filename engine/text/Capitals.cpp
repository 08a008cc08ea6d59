#include "engine/text/Capitals.h"

namespace eng {
namespace {

// The code point at text[pos] and its byte length; a broken byte reads as itself (length 1, -1).
char32_t Decode(std::string_view text, size_t pos, size_t& len) {
    auto b = static_cast<unsigned char>(text[pos]);
    int n = b < 0x80 ? 1 : (b >> 5) == 0x6 ? 2 : (b >> 4) == 0xE ? 3 : (b >> 3) == 0x1E ? 4 : 0;
    if (n == 0 || pos + size_t(n) > text.size()) {
        len = 1;
        return char32_t(-1);
    }
    char32_t cp = n == 1 ? b : n == 2 ? (b & 0x1F) : n == 3 ? (b & 0x0F) : (b & 0x07);
    for (int i = 1; i < n; ++i) {
        auto c = static_cast<unsigned char>(text[pos + size_t(i)]);
        if ((c >> 6) != 0x2) {
            len = 1;
            return char32_t(-1);
        }
        cp = (cp << 6) | (c & 0x3F);
    }
    len = size_t(n);
    return cp;
}

void Encode(char32_t cp, std::string& out) {
    if (cp < 0x80) {
        out += char(cp);
    } else if (cp < 0x800) {
        out += char(0xC0 | (cp >> 6));
        out += char(0x80 | (cp & 0x3F));
    } else if (cp < 0x10000) {
        out += char(0xE0 | (cp >> 12));
        out += char(0x80 | ((cp >> 6) & 0x3F));
        out += char(0x80 | (cp & 0x3F));
    } else {
        out += char(0xF0 | (cp >> 18));
        out += char(0x80 | ((cp >> 12) & 0x3F));
        out += char(0x80 | ((cp >> 6) & 0x3F));
        out += char(0x80 | (cp & 0x3F));
    }
}

bool Odd(char32_t c) { return c & 1; }

// The capital of a small letter; any other code point as it is.
char32_t Upper(char32_t c) {
    if (c >= U'a' && c <= U'z') return c - 32;
    if (c < 0xE0) return c;
    if (c <= 0xFE) return c == 0xF7 ? c : c - 32;  // à..þ, but not ÷
    if (c == 0xFF) return 0x178;                   // ÿ
    if (c == 0x131) return U'I';                   // dotless ı
    if (c == 0x17F) return U'S';                   // long ſ
    // Latin Extended-A: capital and small alternate, the capital first.
    if (c >= 0x100 && c <= 0x137) return Odd(c) ? c - 1 : c;
    if (c >= 0x139 && c <= 0x148) return Odd(c) ? c : c - 1;
    if (c >= 0x14A && c <= 0x177) return Odd(c) ? c - 1 : c;
    if (c >= 0x179 && c <= 0x17E) return Odd(c) ? c : c - 1;
    // Greek, with the final sigma and the accented vowels.
    if (c == 0x3C2) return 0x3A3;
    if (c >= 0x3B1 && c <= 0x3C9) return c - 32;
    if (c == 0x3AC) return 0x386;
    if (c >= 0x3AD && c <= 0x3AF) return c - 37;
    if (c == 0x3CC) return 0x38C;
    if (c == 0x3CD || c == 0x3CE) return c - 63;
    // Cyrillic.
    if (c >= 0x430 && c <= 0x44F) return c - 32;
    if (c >= 0x450 && c <= 0x45F) return c - 80;
    // Latin Extended Additional (Vietnamese and the rest), pairs again.
    if ((c >= 0x1E00 && c <= 0x1E95) || (c >= 0x1EA0 && c <= 0x1EFF)) return Odd(c) ? c - 1 : c;
    return c;
}

}  // namespace

std::string Utf8Upper(std::string_view text) {
    std::string out;
    out.reserve(text.size() + 2);
    for (size_t i = 0; i < text.size();) {
        size_t len = 1;
        char32_t cp = Decode(text, i, len);
        if (cp == char32_t(-1)) {
            out += text[i];
        } else if (cp == 0xDF) {
            out += "SS";
        } else {
            Encode(Upper(cp), out);
        }
        i += len;
    }
    return out;
}

}  // namespace eng
