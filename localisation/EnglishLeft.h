// Tells an English text left on a French or German screen: the shown text is a table row's
// English wording (placeholders filled with anything, markup and line breaks aside, any case)
// whose text in the player's language reads otherwise. Scripts ask it on a screen
// ("expect-translated") to prove a walk shows no English.
#pragma once
#include <string>
#include <string_view>
#include <unordered_set>
#include <vector>

namespace l10n {

class EnglishLeft {
public:
    // One row: its English text and its text in the player's language. Rows that read the same
    // in both (names, "OK") and English texts with fewer than three letters of their own are
    // not English left.
    void Add(std::string_view english, std::string_view translated);
    // Whether `shown` is an English text left untranslated.
    bool IsEnglish(std::string_view shown) const;

    // Markup and placeholders' surroundings as compared: tags dropped, white space folded to
    // single spaces, trimmed, ASCII letters in lower case.
    static std::string Normalise(std::string_view text);

private:
    struct Pattern {
        std::vector<std::string> parts;  // the literal text around the placeholders
    };
    static bool Matches(const Pattern& p, const std::string& text);
    static Pattern Split(const std::string& normalised);

    std::vector<Pattern> english_;
    std::vector<Pattern> translatedPatterns_;
    std::unordered_set<std::string> translated_;  // exact texts of the player's language
};

}  // namespace l10n
