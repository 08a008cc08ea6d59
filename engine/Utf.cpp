/*
 * Converts between UTF-8, little-endian UTF-16 kept as bytes, and code points. Utf8ToUtf16Le does
 * the validating, and CodePoints runs through it so that both treat bad input alike. Utf16LeToUtf8
 * pairs up surrogates and encodes with AppendUtf8.
 */
#include "engine/Utf.h"

namespace eng::Utf {
namespace {
// Low byte first: 0x20AC is stored as AC 20. The unit must fit in 16 bits.
void AppendUtf16(std::string& out, uint32_t unit) {
    out.push_back(char(unit & 0xFF));
    out.push_back(char(unit >> 8));
}
}  // namespace

// Invalid UTF-8 becomes U+FFFD, as the platform's text encoders do.
std::string Utf8ToUtf16Le(std::string_view s) {
    std::string out;
    out.reserve(s.size() * 2);
    size_t i = 0;
    while (i < s.size()) {
        unsigned char c = s[i];
        uint32_t cp = 0xFFFD;
        // The lead byte gives the length; 0 marks a stray continuation byte or a lead above 0xF7.
        size_t len = c < 0x80 ? 1 : (c >> 5) == 6 ? 2 : (c >> 4) == 14 ? 3 : (c >> 3) == 30 ? 4 : 0;
        if (len == 0 || i + len > s.size()) {
            // Skips one byte, so decoding picks up again at the next. E2 82 at the end of the text
            // gives two U+FFFD.
            i += 1;
        } else {
            cp = len == 1 ? c : len == 2 ? (c & 0x1F) : len == 3 ? (c & 0x0F) : (c & 0x07);
            bool ok = true;
            for (size_t k = 1; k < len; ++k) {
                unsigned char cc = s[i + k];
                if ((cc >> 6) != 2) { ok = false; break; }
                cp = (cp << 6) | (cc & 0x3F);
            }
            // Smallest code point for each length, to reject overlong forms: C0 80 decodes to 0,
            // below 0x80.
            static constexpr uint32_t minimum[] = {0, 0, 0x80, 0x800, 0x10000};
            if (!ok || cp < minimum[len] || cp > 0x10FFFF || (cp >= 0xD800 && cp <= 0xDFFF)) {
                cp = 0xFFFD;
                i += 1;
            } else {
                i += len;
            }
        }
        if (cp >= 0x10000) {
            // U+1F600 leaves 0xF600, which splits into D83D and DE00.
            cp -= 0x10000;
            AppendUtf16(out, 0xD800 | (cp >> 10));
            AppendUtf16(out, 0xDC00 | (cp & 0x3FF));
        } else {
            AppendUtf16(out, cp);
        }
    }
    return out;
}

// Does no checking: the caller passes a valid code point. U+20AC becomes E2 82 AC.
void AppendUtf8(std::string& out, uint32_t cp) {
    if (cp < 0x80) {
        out.push_back(char(cp));
    } else if (cp < 0x800) {
        out.push_back(char(0xC0 | (cp >> 6)));
        out.push_back(char(0x80 | (cp & 0x3F)));
    } else if (cp < 0x10000) {
        out.push_back(char(0xE0 | (cp >> 12)));
        out.push_back(char(0x80 | ((cp >> 6) & 0x3F)));
        out.push_back(char(0x80 | (cp & 0x3F)));
    } else {
        out.push_back(char(0xF0 | (cp >> 18)));
        out.push_back(char(0x80 | ((cp >> 12) & 0x3F)));
        out.push_back(char(0x80 | ((cp >> 6) & 0x3F)));
        out.push_back(char(0x80 | (cp & 0x3F)));
    }
}

// Lone surrogates become U+FFFD.
std::string Utf16LeToUtf8(const unsigned char* p, size_t n) {
    std::string out;
    out.reserve(n / 2);
    // An odd last byte is ignored.
    for (size_t i = 0; i + 1 < n; i += 2) {
        uint32_t u = p[i] | (p[i + 1] << 8);
        if (u >= 0xD800 && u <= 0xDBFF && i + 3 < n) {
            uint32_t lo = p[i + 2] | (p[i + 3] << 8);
            if (lo >= 0xDC00 && lo <= 0xDFFF) {
                AppendUtf8(out, 0x10000 + ((u - 0xD800) << 10) + (lo - 0xDC00));
                // Steps over the low surrogate; the loop adds the other two bytes.
                i += 2;
                continue;
            }
        }
        // After a lone high surrogate, the next unit is still decoded on its own.
        AppendUtf8(out, (u >= 0xD800 && u <= 0xDFFF) ? 0xFFFD : u);
    }
    return out;
}

std::vector<uint32_t> CodePoints(std::string_view s) {
    std::string u16 = Utf8ToUtf16Le(s);
    std::vector<uint32_t> out;
    const auto* p = reinterpret_cast<const unsigned char*>(u16.data());
    for (size_t i = 0; i + 1 < u16.size(); i += 2) {
        uint32_t u = p[i] | (p[i + 1] << 8);
        if (u >= 0xD800 && u <= 0xDBFF && i + 3 < u16.size()) {
            uint32_t lo = p[i + 2] | (p[i + 3] << 8);
            // `lo` needs no check, since Utf8ToUtf16Le writes surrogates in pairs.
            out.push_back(0x10000 + ((u - 0xD800) << 10) + (lo - 0xDC00));
            i += 2;
        } else {
            out.push_back(u);
        }
    }
    return out;
}

}  // namespace eng::Utf
