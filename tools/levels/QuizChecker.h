// Quiz checker: validates the trivia and word-spelling questions as the game serves them (the
// question files through their resource paths) against the content rules: enough questions per
// stage, one-word answers the wheel can hold, misspellings that are no real word, nothing a
// family game should not show, and answer positions that do not follow the question number.
#pragma once
#include <string>
#include <vector>

#include "tools/levels/Checker.h"

namespace levelcheck {

inline constexpr int MIN_TRIVIA_QUESTIONS = 300;
inline constexpr int MIN_TRIVIA_PER_STAGE = 100;

struct QuizReport {
    int triviaChecked = 0;
    int spellingChecked = 0;
    std::vector<std::string> problems;  // "where: problem"
    int positions[3] = {};              // how often the right spelling is option 0, 1, 2
};

// The problems of one word-spelling record (empty: valid): its JSON as served.
std::vector<std::string> CheckSpellingQuestion(const std::string& json, const Dictionary& dict);
// The problems of one trivia record (empty: valid).
std::vector<std::string> CheckTriviaQuestion(const std::string& json, const Dictionary& dict);

// Checks every shipped question (the game's question files must be registered as resources).
QuizReport CheckQuizzes(const Dictionary& dict);

// Edits (insert, delete, replace one letter) between two words.
int EditDistance(const std::string& a, const std::string& b);

// Whether `wrong` is `right` misspelled the way people misspell, in one or two steps: a letter
// doubled or undoubled, ie for ei, a silent or slurred letter left out, a vowel for another
// outside a short word's stressed first syllable (-able/-ible, -ence/-ance), two vowels swapped,
// or a sound written another way (ph/f, c/s, ou/ow, -le/-el ...).
bool IsRealMisspelling(const std::string& right, const std::string& wrong);

}  // namespace levelcheck
