/*
 * Turns marked-up text into a flat list of styled spans. The parser walks the text once, and at
 * each '<' that could open a tag it hands the body to the tag reader, which changes the set of
 * open styles or yields an icon. Literal text is held back until a good tag or the end of the
 * text, then written with the style in force before that tag. A refused tag leaves the style alone
 * and stays in the literal text. Adjoining spans of equal style are joined as they are added.
 */
#include "engine/text/RichText.h"

#include <algorithm>
#include <cctype>
#include <charconv>

namespace eng {
namespace {

struct NamedColor {
    std::string_view name;
    Color color;
};

// Names must be lower case here, because ParseColor lowers its input before comparing.
constexpr NamedColor kNamedColors[] = {
    {"red", Color::FromRGBA8(255, 0, 0)},        {"green", Color::FromRGBA8(0, 200, 0)},
    {"blue", Color::FromRGBA8(0, 0, 255)},       {"white", Color::FromRGBA8(255, 255, 255)},
    {"black", Color::FromRGBA8(0, 0, 0)},        {"yellow", Color::FromRGBA8(255, 235, 4)},
    {"orange", Color::FromRGBA8(255, 165, 0)},   {"purple", Color::FromRGBA8(160, 32, 240)},
    {"grey", Color::FromRGBA8(128, 128, 128)},   {"gray", Color::FromRGBA8(128, 128, 128)},
    {"cyan", Color::FromRGBA8(0, 255, 255)},     {"magenta", Color::FromRGBA8(255, 0, 255)},
    {"brown", Color::FromRGBA8(165, 42, 42)},    {"pink", Color::FromRGBA8(255, 105, 180)},
    {"lime", Color::FromRGBA8(0, 255, 0)},       {"navy", Color::FromRGBA8(0, 0, 128)},
    {"silver", Color::FromRGBA8(192, 192, 192)}, {"gold", Color::FromRGBA8(255, 200, 40)},
};

// Works byte by byte, so the result is as long as the input; ApplyTag relies on that to use one
// offset in both the lowered and the original body. The cast matters: tolower on a negative char
// is undefined.
std::string Lower(std::string_view s) {
    std::string r(s);
    for (auto& c : r) c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
    return r;
}

std::string_view Trim(std::string_view s) {
    while (!s.empty() && (s.front() == ' ' || s.front() == '\t')) s.remove_prefix(1);
    while (!s.empty() && (s.back() == ' ' || s.back() == '\t')) s.remove_suffix(1);
    return s;
}

// Tag values may be quoted: <color="red">.
std::string_view Unquote(std::string_view s) {
    s = Trim(s);
    // The size check keeps a lone quote from counting as both the opening and the closing one.
    // Mismatched quotes stay in the value.
    if (s.size() >= 2 && (s.front() == '"' || s.front() == '\'') && s.back() == s.front())
        s = s.substr(1, s.size() - 2);
    return s;
}

int HexDigit(char c) {
    if (c >= '0' && c <= '9') return c - '0';
    if (c >= 'a' && c <= 'f') return c - 'a' + 10;
    if (c >= 'A' && c <= 'F') return c - 'A' + 10;
    return -1;
}

// Accepts numbers above 0 and up to 1000. The end check makes the whole value count, so "20px" is
// refused where parsing stops at the 'p'; !(v > 0) also turns away NaN.
std::optional<float> ParsePositive(std::string_view s) {
    s = Unquote(s);
    float v = 0;
    auto [end, ec] = std::from_chars(s.data(), s.data() + s.size(), v);
    if (ec != std::errc() || end != s.data() + s.size() || !(v > 0) || v > 1000) return std::nullopt;
    return v;
}

// Zero is a good index. A negative one must be refused, since spriteIndex below 0 marks a text
// span.
std::optional<int> ParseIndex(std::string_view s) {
    s = Unquote(s);
    int v = 0;
    auto [end, ec] = std::from_chars(s.data(), s.data() + s.size(), v);
    if (ec != std::errc() || end != s.data() + s.size() || v < 0) return std::nullopt;
    return v;
}

// The styles open at one point of the text. Colours and sizes are stacks, so closing an inner tag
// brings back the outer value; bold has no value and needs just a depth.
struct Style {
    std::vector<Color> colors;
    std::vector<float> sizes;
    int bold = 0;
};

class Builder {
public:
    void Text(std::string_view t, const Style& st) {
        if (t.empty()) return;
        TextSpan s;
        if (!st.colors.empty()) s.color = st.colors.back();
        if (!st.sizes.empty()) s.size = st.sizes.back();
        s.bold = st.bold > 0;
        if (!spans.empty()) {
            auto& last = spans.back();
            // Joins text split by tags that changed nothing: "a<b></b>c" becomes one span "ac". An
            // icon's span must not take text, hence the sprite check.
            if (last.spriteIndex < 0 && last.color == s.color && last.size == s.size && last.bold == s.bold) {
                last.text += t;
                return;
            }
        }
        s.text = std::string(t);
        spans.push_back(std::move(s));
    }
    void Sprite(int index, const Style& st) {
        TextSpan s;
        s.spriteIndex = index;
        if (!st.sizes.empty()) s.size = st.sizes.back();
        if (!st.colors.empty()) s.color = st.colors.back();
        spans.push_back(std::move(s));
    }
    std::vector<TextSpan> spans;
};

// Applies one tag body (between < and >); false when it is not a tag we know.
bool ApplyTag(std::string_view body, Style& st, Builder& out) {
    if (body.empty() || body.front() == ' ' || body.front() == '\t') return false;  // "a < b > c" is prose
    std::string lower = Lower(Trim(body));
    std::string_view b = lower;
    // Tags need not close in the order they opened: each kind has its own stack or count, so
    // "</b>" ends bold even if a size was opened after it.
    if (b == "b") { ++st.bold; return true; }
    if (b == "/b") {
        // A closing tag with nothing open is refused, so it shows as typed.
        if (st.bold == 0) return false;
        --st.bold;
        return true;
    }
    if (b == "/color") {
        if (st.colors.empty()) return false;
        st.colors.pop_back();
        return true;
    }
    if (b == "/size") {
        if (st.sizes.empty()) return false;
        st.sizes.pop_back();
        return true;
    }
    // Matches the key in the lowered body but cuts the value from the original, so the value keeps
    // its case. Spaces around '=' are allowed; "colorful=red" fails because 'f', not '=', follows
    // the key.
    auto valueOf = [&](std::string_view key) -> std::optional<std::string_view> {
        if (b.substr(0, key.size()) != key) return std::nullopt;
        auto rest = Trim(body).substr(key.size());
        rest = Trim(rest);
        if (rest.empty() || rest.front() != '=') return std::nullopt;
        return rest.substr(1);
    };
    if (auto v = valueOf("color")) {
        auto c = ParseColor(Unquote(*v));
        if (!c) return false;
        st.colors.push_back(*c);
        return true;
    }
    if (auto v = valueOf("size")) {
        auto s = ParsePositive(*v);
        if (!s) return false;
        st.sizes.push_back(*s);
        return true;
    }
    if (b.substr(0, 6) == "sprite") {
        auto rest = Trim(Trim(body).substr(6));
        // Drops the slash of the self-closing form, as in <sprite index=3/>.
        if (!rest.empty() && rest.back() == '/') rest = Trim(rest.substr(0, rest.size() - 1));
        if (Lower(rest.substr(0, 5)) != "index") return false;
        rest = Trim(rest.substr(5));
        if (rest.empty() || rest.front() != '=') return false;
        auto idx = ParseIndex(rest.substr(1));
        if (!idx) return false;
        out.Sprite(*idx, st);
        return true;
    }
    return false;
}

}  // namespace

std::optional<Color> ParseColor(std::string_view s) {
    s = Trim(s);
    if (s.empty()) return std::nullopt;
    if (s.front() == '#') {
        auto hex = s.substr(1);
        // All digits are checked first, so the lambdas below can't get -1 from HexDigit. A bare
        // "#" passes this loop but matches no length and is refused.
        for (char c : hex)
            if (HexDigit(c) < 0) return std::nullopt;
        auto byte = [&](size_t i) { return static_cast<uint8_t>(HexDigit(hex[i]) * 16 + HexDigit(hex[i + 1])); };
        if (hex.size() == 6) return Color::FromRGBA8(byte(0), byte(2), byte(4));
        if (hex.size() == 8) return Color::FromRGBA8(byte(0), byte(2), byte(4), byte(6));
        if (hex.size() == 3) {
            // One digit stands for the same digit twice, and 17 times it gives that: "#f80"
            // becomes 255, 136, 0.
            auto nib = [&](size_t i) { return static_cast<uint8_t>(HexDigit(hex[i]) * 17); };
            return Color::FromRGBA8(nib(0), nib(1), nib(2));
        }
        return std::nullopt;
    }
    std::string name = Lower(s);
    for (auto& nc : kNamedColors)
        if (nc.name == name) return nc.color;
    return std::nullopt;
}

// pos must be inside the text. The lead byte's top bits give the length, 0xC3 meaning 2, but a
// sequence cut short or with a bad continuation byte counts as 1. The result is at least 1, so
// loops stepping by it move on.
size_t Utf8Length(std::string_view t, size_t pos) {
    auto c = static_cast<unsigned char>(t[pos]);
    size_t n = c < 0x80 ? 1 : (c >> 5) == 0x6 ? 2 : (c >> 4) == 0xE ? 3 : (c >> 3) == 0x1E ? 4 : 1;
    if (pos + n > t.size()) return 1;
    for (size_t i = 1; i < n; ++i)
        if ((static_cast<unsigned char>(t[pos + i]) & 0xC0) != 0x80) return 1;
    return n;
}

std::vector<TextSpan> PlainText(std::string_view text) {
    if (text.empty()) return {};
    TextSpan s;
    s.text = std::string(text);
    return {s};
}

std::vector<TextSpan> ParseRichText(std::string_view text) {
    Builder out;
    Style st;
    constexpr size_t kMaxTag = 64;  // longer "tags" are prose with a '<' in it
    size_t i = 0, literalStart = 0;
    while (i < text.size()) {
        if (text[i] != '<') { ++i; continue; }
        size_t close = text.find('>', i + 1);
        size_t reopen = text.find('<', i + 1);
        // A second '<' before the '>' rules this one out: in "a < b <b>c" the first '<' is prose
        // and the second gets its own turn.
        bool candidate = close != std::string_view::npos && (reopen == std::string_view::npos || reopen > close) &&
                         close - i <= kMaxTag;
        if (candidate) {
            // ApplyTag changes st at once, but the text before the tag still needs the old style.
            // That text can't be written earlier, because a refused tag has to remain part of it.
            Style before = st;
            Builder probe;  // sprites go to the output only if the tag is good
            if (ApplyTag(text.substr(i + 1, close - i - 1), st, probe)) {
                out.Text(text.substr(literalStart, i - literalStart), before);
                for (auto& s : probe.spans) out.spans.push_back(s);
                i = close + 1;
                literalStart = i;
                continue;
            }
            st = before;
        }
        // literalStart stays put, so the '<' goes out with the text around it.
        ++i;  // a literal '<'
    }
    // Writes what follows the last good tag. Styles still open simply end with the text.
    out.Text(text.substr(literalStart), st);
    return out.spans;
}

}  // namespace eng
