/*
 * Decides whether a shown text is English wording that should have been translated. Add normalises
 * each row's two texts and stores them, whole or cut at their placeholders; IsEnglish normalises
 * the shown text the same way and compares it with both sides. A match in the player's language
 * outweighs an English one, so all rows should be added before asking.
 */
#include "localisation/EnglishLeft.h"

#include <cctype>

namespace l10n {

std::string EnglishLeft::Normalise(std::string_view text) {
    std::string out;
    bool space = false;
    for (size_t i = 0; i < text.size(); ++i) {
        char c = text[i];
        if (c == '<') {  // a rich-text tag
            size_t end = text.find('>', i);
            // A '<' without a closing '>' is kept as plain text. A dropped tag leaves no space
            // behind: "one<br>two" becomes "onetwo".
            if (end != std::string_view::npos) {
                i = end;
                continue;
            }
        }
        if (c == ' ' || c == '\n' || c == '\t' || c == '\r') {
            // A space is only noted here and written before the next visible character, which
            // trims both ends: " Hello <b>World</b> " gives "hello world".
            space = !out.empty();
            continue;
        }
        if (space) out += ' ';
        space = false;
        out += char(std::tolower(static_cast<unsigned char>(c)));
    }
    return out;
}

// Gives one part more than there are placeholders, empty ones included: "{0} of {1}" splits into
// "", " of " and "". Only one-digit placeholders count; "{10}" stays literal.
EnglishLeft::Pattern EnglishLeft::Split(const std::string& s) {
    Pattern p;
    std::string cur;
    for (size_t i = 0; i < s.size(); ++i) {
        if (s[i] == '{' && i + 2 < s.size() && std::isdigit(static_cast<unsigned char>(s[i + 1])) && s[i + 2] == '}') {
            p.parts.push_back(cur);
            cur.clear();
            i += 2;
            continue;
        }
        cur += s[i];
    }
    p.parts.push_back(cur);
    return p;
}

bool EnglishLeft::Matches(const Pattern& p, const std::string& text) {
    if (p.parts.size() == 1) return text == p.parts[0];
    const std::string& first = p.parts.front();
    const std::string& last = p.parts.back();
    // The length test keeps prefix and suffix from sharing characters: "ab{0}ba" must not match
    // "aba".
    if (text.size() < first.size() + last.size() || text.compare(0, first.size(), first) != 0 ||
        text.compare(text.size() - last.size(), last.size(), last) != 0)
        return false;
    size_t at = first.size();
    const size_t end = text.size() - last.size();
    // Taking the earliest place for each middle part leaves the most room for the rest, so no
    // retry is needed. For "won {0} of {1} coins" and "won 3 of 5 coins", " of " is found at 5 and
    // ends at 9, before the suffix at 10.
    for (size_t k = 1; k + 1 < p.parts.size(); ++k) {
        if (p.parts[k].empty()) continue;
        size_t found = text.find(p.parts[k], at);
        if (found == std::string::npos || found + p.parts[k].size() > end) return false;
        at = found + p.parts[k].size();
    }
    return true;
}

namespace {
// Letters of its own a pattern needs to tell anything ("{0}/{1}" or "x{0}" tell nothing).
bool Telling(const std::vector<std::string>& parts) {
    int letters = 0;
    for (auto& part : parts)
        for (char c : part) letters += std::isalpha(static_cast<unsigned char>(c)) ? 1 : 0;
    return letters >= 3;
}
}  // namespace

void EnglishLeft::Add(std::string_view english, std::string_view translated) {
    std::string en = Normalise(english), tr = Normalise(translated);
    if (!tr.empty()) {
        translated_.insert(tr);
        Pattern t = Split(tr);
        if (t.parts.size() > 1 && Telling(t.parts)) translatedPatterns_.push_back(std::move(t));
    }
    // Comes after the translation is stored, so wording that both languages share still counts as
    // translated.
    if (en.empty() || en == tr) return;
    Pattern p = Split(en);
    if (Telling(p.parts)) english_.push_back(std::move(p));
}

bool EnglishLeft::IsEnglish(std::string_view shown) const {
    std::string s = Normalise(shown);
    if (s.empty() || translated_.count(s)) return false;
    bool english = false;
    for (auto& p : english_)
        if (Matches(p, s)) {
            english = true;
            break;
        }
    if (!english) return false;
    // Words both languages share ("Velmora (Standard)" starts like its English row) read as the
    // player's language when a translated row matches too.
    for (auto& p : translatedPatterns_)
        if (Matches(p, s)) return false;
    return true;
}

}  // namespace l10n
