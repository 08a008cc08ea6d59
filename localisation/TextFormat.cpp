/*
 * Both functions build a new string in one pass from left to right and do not scan what they
 * insert, so braces inside an argument stay as they are.
 */
#include "localisation/TextFormat.h"

namespace l10n {

std::string FormatText(std::string_view pattern, const std::vector<std::string>& args) {
    std::string out;
    out.reserve(pattern.size() + 16);
    for (size_t i = 0; i < pattern.size(); ++i) {
        char c = pattern[i];
        if (c == '{' && i + 1 < pattern.size() && pattern[i + 1] == '{') {
            out += '{';
            ++i;
            continue;
        }
        if (c == '}' && i + 1 < pattern.size() && pattern[i + 1] == '}') {
            out += '}';
            ++i;
            continue;
        }
        if (c == '{') {
            size_t j = i + 1;
            size_t index = 0;
            // Stops after six digits, which keeps index from overflowing; a longer number then
            // fails the closing-brace test and stays as written.
            while (j < pattern.size() && pattern[j] >= '0' && pattern[j] <= '9' && j - i <= 6)
                index = index * 10 + size_t(pattern[j++] - '0');
            // With arguments 12 and 40, "{0}/{1}" gives "12/40", while "{2}" falls through and is
            // copied character by character.
            if (j > i + 1 && j < pattern.size() && pattern[j] == '}' && index < args.size()) {
                out += args[index];
                i = j;
                continue;
            }
        }
        out += c;
    }
    return out;
}

std::string ReadableOnLight(std::string_view text) {
    static constexpr std::string_view kLight[] = {"<color=yellow>",  "<color=#fffc00>", "<color=#fff600>",
                                                  "<color=#f6ff00>", "<color=#ffff00>"};
    static constexpr std::string_view kDeep = "<color=#e8590c>";
    std::string out;
    out.reserve(text.size());
    size_t i = 0;
    while (i < text.size()) {
        bool swapped = false;
        for (std::string_view tag : kLight) {
            // The match is exact, including case, so "<color=Yellow>" stays. Near the end substr
            // returns a shorter piece, which cannot equal a tag.
            if (text.substr(i, tag.size()) == tag) {
                out += kDeep;
                i += tag.size();
                swapped = true;
                break;
            }
        }
        if (!swapped) out += text[i++];
    }
    return out;
}

}  // namespace l10n
