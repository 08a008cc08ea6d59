/*
 * Checks trivia and word-spelling records and gathers every finding as a line of text.
 * CheckQuizzes loads the records by resource path, passes each JSON text to CheckTriviaQuestion or
 * CheckSpellingQuestion, puts the path before their findings, and then compares questions with one
 * another for repeats, counts and answer positions. Spelling leans on a small generator:
 * MisspellingsOf lists what one slip can make of a word, and IsRealMisspelling applies it up to
 * twice. The generator expects lower-case letters, so its callers lower the words first.
 */
#include "tools/levels/QuizChecker.h"

#include <algorithm>
#include <cctype>
#include <map>
#include <set>
#include <string_view>

#include "engine/Files.h"
#include "engine/Resources.h"
#include "foundation/Const.h"
#include "modes/minigames/MiniGameParts.h"
#include "modes/minigames/TriviaQuestions.h"
#include "modes/minigames/WordSpelling.h"
#include "modes/minigames/WordSpellingQuestions.h"

namespace levelcheck {
namespace {

std::string Lower(std::string s) {
    // The cast matters: std::tolower is undefined for a negative char, which a byte above 0x7f is
    // where char is signed.
    for (auto& c : s) c = char(std::tolower(static_cast<unsigned char>(c)));
    return s;
}

// An empty string fails, although all_of alone would accept it.
bool Letters(const std::string& s) {
    return !s.empty() && std::all_of(s.begin(), s.end(), [](char c) { return std::isalpha(static_cast<unsigned char>(c)); });
}

// The words of a text, lower case.
std::vector<std::string> Words(const std::string& text) {
    std::vector<std::string> out;
    std::string w;
    // The added space ends the last word, which would otherwise stay in `w` and be lost. An
    // apostrophe also splits: "isn't" gives "isn" and "t".
    for (char c : text + " ") {
        if (std::isalpha(static_cast<unsigned char>(c))) {
            w += char(std::tolower(static_cast<unsigned char>(c)));
        } else if (!w.empty()) {
            out.push_back(w);
            w.clear();
        }
    }
    return out;
}

// What the fonts of the dialogs surely hold, and nothing that breaks a line or a format.
bool IsVowel(char c) { return std::string_view("aeiouy").find(c) != std::string_view::npos; }

// `w` is `right` with a vowel and a consonant swapped at its start (ycaht for yacht): a slip of
// the keys that nobody makes when spelling, unlike ie for ei or a doubled letter undone.
bool EarlySwap(const std::string& w, const std::string& right) {
    if (w.size() != right.size() || w.size() < 3) return false;
    // i is 0 or 1 and the test reads index i + 1, hence the minimum of three letters. For "ycaht"
    // against "yacht", i = 1 matches: c and a are crossed, one is a vowel and the other not, and
    // both "y" and "ht" agree.
    for (size_t i = 0; i < 2; ++i)
        if (w[i] == right[i + 1] && w[i + 1] == right[i] && w[i] != w[i + 1] && IsVowel(w[i]) != IsVowel(w[i + 1]) &&
            w.compare(i + 2, std::string::npos, right, i + 2, std::string::npos) == 0 && w.compare(0, i, right, 0, i) == 0)
            return true;
    return false;
}

// ---- how people misspell ----

bool IsVowelAt(const std::string& s, size_t i) { return IsVowel(s[i]) && (s[i] != 'y' || i > 0); }
// Takes a signed index so that callers can ask about i - 1 at the start of a word; a place outside
// the word is no consonant. A leading y counts as a consonant, a later one as a vowel.
bool IsConsonantAt(const std::string& s, long i) {
    return i >= 0 && i < long(s.size()) && std::isalpha(static_cast<unsigned char>(s[size_t(i)])) && !IsVowelAt(s, size_t(i));
}
// Leaves out y, unlike IsVowel, so vowel replacements and swaps do not touch it.
bool IsPlainVowel(char c) { return std::string_view("aeiou").find(c) != std::string_view::npos; }

// The vowel groups of a word (a silent final e is none), as [begin, end) spans.
std::vector<std::pair<size_t, size_t>> VowelGroups(const std::string& s) {
    std::vector<std::pair<size_t, size_t>> g;
    for (size_t i = 0; i < s.size();) {
        if (!IsVowelAt(s, i)) {
            ++i;
            continue;
        }
        size_t j = i;
        while (j < s.size() && IsVowelAt(s, j)) ++j;
        // "cheese" gives only [2, 4): its last e stands alone at the end and is dropped. A final
        // "ee" is kept, and so is the one-letter word "e".
        if (!(j == s.size() && j - i == 1 && s[i] == 'e' && i > 0)) g.push_back({i, j});
        i = j;
    }
    return g;
}

// Spellings of one sound, either way round.
constexpr std::pair<std::string_view, std::string_view> SOUND_ALIKES[] = {
    {"c", "k"}, {"c", "s"}, {"ck", "k"}, {"ph", "f"}, {"gh", "f"}, {"s", "z"}, {"ch", "k"}, {"ch", "sh"}, {"y", "i"},
    {"x", "z"}, {"xc", "x"}, {"qu", "k"}, {"esp", "exp"}, {"ou", "ow"}, {"aut", "aught"}, {"tch", "ch"}, {"cht", "tch"},
    {"ge", "dge"}, {"tion", "sion"}, {"w", "wh"}, {"le", "el"}, {"le", "al"}, {"el", "al"}, {"ht", "th"}, {"eur", "ure"},
    {"lf", "lv"}, {"ight", "ite"}, {"tu", "du"}, {"augh", "af"}, {"er", "ur"}, {"ir", "ur"}, {"er", "ir"}, {"ere", "eir"},
    // vowel pairs and the single vowels they sound like
    {"ou", "o"}, {"ou", "u"}, {"ui", "u"}, {"ui", "i"}, {"au", "a"}, {"au", "o"}, {"oa", "o"}, {"ea", "e"}, {"ea", "a"},
    {"ee", "e"}, {"ie", "i"}, {"ie", "e"}, {"ei", "e"}, {"io", "o"}, {"io", "i"}, {"ia", "a"}, {"ia", "i"}, {"ue", "u"},
    {"eu", "u"}, {"ai", "a"}, {"ua", "u"}, {"ua", "a"}, {"eau", "eu"},
};
// Word endings written another way.
constexpr std::pair<std::string_view, std::string_view> ENDINGS[] = {{"y", "ey"}, {"y", "ie"}, {"o", "oe"}, {"ach", "ache"}};

// A letter people leave out at s[i]: silent (wr, kn, gn, mb, bt, mn, rh, gh, wh, ps, sc, gu, isl,
// stl, tch, dg), a vowel slurred between consonants after the first syllable, a consonant in a
// cluster of three, or a consonant that comes again two letters on (libary, probaly).
bool Skippable(const std::string& s, size_t i, bool inFirstGroup) {
    // At either end of the word the missing neighbour is '\0', which matches no letter below.
    char c = s[i], nx = i + 1 < s.size() ? s[i + 1] : '\0', pv = i ? s[i - 1] : '\0';
    long li = long(i);
    auto in = [](char ch, std::string_view set) { return ch && set.find(ch) != std::string_view::npos; };
    // The vowel rule needs a consonant on both sides and a place beyond the first group: in
    // "different" the e at index 4 stands between f and r, so it may go, giving "diffrent".
    return (c == 'w' && nx == 'r') || (c == 'k' && nx == 'n') || (c == 'g' && nx == 'n') || (c == 'b' && (pv == 'm' || nx == 't')) ||
           (c == 'n' && (pv == 'm' || nx == 'm')) || (c == 'h' && (in(pv, "rgcwxl") || i == 0)) || (c == 'p' && (in(nx, "sbn") || pv == 'm')) ||
           (c == 'c' && pv == 's') || (c == 'u' && pv == 'g') || (c == 's' && nx == 'l') ||
           (c == 't' && (nx == 'c' || (pv == 's' && in(nx, "le")))) || (c == 'd' && in(nx, "gk")) ||
           (IsPlainVowel(c) && IsConsonantAt(s, li - 1) && IsConsonantAt(s, li + 1) && !inFirstGroup) ||
           (IsConsonantAt(s, li) && IsConsonantAt(s, li - 1) && IsConsonantAt(s, li + 1)) ||
           (IsConsonantAt(s, li) && ((i + 2 < s.size() && s[i + 2] == c) || (i >= 2 && s[i - 2] == c)));
}

// Every spelling one such step away from `s`.
std::set<std::string> MisspellingsOf(const std::string& s) {
    std::set<std::string> out;
    // The groups are taken once from the unchanged word; each step below builds a new string, so
    // their indexes stay valid throughout the loop.
    auto groups = VowelGroups(s);
    for (size_t i = 0; i < s.size(); ++i) {
        char c = s[i], nx = i + 1 < s.size() ? s[i + 1] : '\0';
        // A doubled letter loses one ("letter" to "leter"); a single consonant is doubled. The
        // look back at s[i - 1] stops the second letter of a pair from making a triple.
        if (nx == c) out.insert(s.substr(0, i) + s.substr(i + 1));
        else if (IsConsonantAt(s, long(i)) && (i == 0 || s[i - 1] != c)) out.insert(s.substr(0, i + 1) + c + s.substr(i + 1));
        // Taking substr(i + 2) cannot run past the end here or in the next line, since both
        // require a real letter at i + 1.
        if (s.compare(i, 2, "ie") == 0 || s.compare(i, 2, "ei") == 0) out.insert(s.substr(0, i) + nx + c + s.substr(i + 2));
        if (IsPlainVowel(c) && IsPlainVowel(nx) && c != nx) out.insert(s.substr(0, i) + nx + c + s.substr(i + 2));
        bool inFirst = !groups.empty() && groups[0].first <= i && i < groups[0].second;
        // A single vowel in a short word's first syllable carries the stress: nobody mistakes it.
        bool stressed = inFirst && groups.size() <= 2 && groups[0].second - groups[0].first == 1;
        // "lemon" has two groups, so its e stays while its o may change, as in "leman". "separate"
        // has three (the final e is silent), so even its first vowel may change.
        if (IsPlainVowel(c) && !stressed)
            for (char v : std::string_view("aeiou"))
                if (v != c) out.insert(s.substr(0, i) + v + s.substr(i + 1));
        if (Skippable(s, i, inFirst)) out.insert(s.substr(0, i) + s.substr(i + 1));
        // Slips an extra vowel between two consonants: at the l of "athlete" this yields
        // "athelete".
        if (IsConsonantAt(s, long(i) - 1) && IsConsonantAt(s, long(i)))
            for (char v : std::string_view("aeiou")) out.insert(s.substr(0, i) + v + s.substr(i));
    }
    // Each pair is tried in both directions and at every place it occurs, one replacement at a
    // time, so "phone" gives "fone" and a word with two c's gives a separate spelling for each.
    for (auto [a, b] : SOUND_ALIKES)
        for (auto [from, to] : {std::pair{a, b}, std::pair{b, a}})
            for (size_t k = s.find(from); k != std::string::npos; k = s.find(from, k + 1))
                out.insert(s.substr(0, k) + std::string(to) + s.substr(k + from.size()));
    // Endings go one way only, from the first form to the second ("potato" to "potatoe"), and need
    // at least one letter before them.
    for (auto [from, to] : ENDINGS)
        if (s.size() > from.size() && s.compare(s.size() - from.size(), from.size(), from) == 0)
            out.insert(s.substr(0, s.size() - from.size()) + std::string(to));
    // Keeps a word from being listed as a misspelling of itself.
    out.erase(s);
    return out;
}

// Accepts 0x20 to 0x7e except braces. Bytes of non-ASCII text fail whether char is signed or not,
// and an empty string passes.
bool PlainText(const std::string& s) {
    return std::all_of(s.begin(), s.end(), [](char c) { return c >= 0x20 && c < 0x7f && c != '{' && c != '}'; });
}

}  // namespace

bool IsRealMisspelling(const std::string& right, const std::string& wrong) {
    std::set<std::string> front{Lower(right)};
    std::string w = Lower(wrong);
    // `front` holds the right word in the first pass and all its one-step spellings in the second.
    // Each new set is searched before it is merged, so a match ends the work early; a word with no
    // match costs the full second pass.
    for (int step = 0; step < 2; ++step) {
        std::set<std::string> next;
        for (auto& s : front) {
            auto one = MisspellingsOf(s);
            if (one.count(w)) return true;
            next.insert(one.begin(), one.end());
        }
        front = std::move(next);
    }
    return false;
}

int EditDistance(const std::string& a, const std::string& b) {
    // One row of the usual edit-distance table is enough: before row i is worked out, d[j] is the
    // distance from the first i - 1 letters of `a` to the first j of `b`.
    std::vector<int> d(b.size() + 1);
    for (size_t j = 0; j <= b.size(); ++j) d[j] = int(j);
    for (size_t i = 1; i <= a.size(); ++i) {
        int diag = d[0];
        d[0] = int(i);
        for (size_t j = 1; j <= b.size(); ++j) {
            // The old d[j] must be saved before it is overwritten, because the next column needs
            // it as its diagonal. Two crossed letters cost 2 here, so "recieve" is 2 from
            // "receive".
            int up = d[j];
            d[j] = std::min({d[j] + 1, d[j - 1] + 1, diag + (a[i - 1] != b[j - 1])});
            diag = up;
        }
    }
    return d[b.size()];
}

std::vector<std::string> CheckSpellingQuestion(const std::string& json, const Dictionary& dict) {
    auto q = WordSpellingQuestion::FromJson(json);
    if (!q) return {"not a word-spelling record (question, answerOptions, answerIndex)"};
    std::vector<std::string> bad;
    if (std::count(q->question.begin(), q->question.end(), '_') != 1) bad.push_back("the question needs exactly one gap \"_\"");
    if (!PlainText(q->question)) bad.push_back("the question has characters outside plain text");
    // This and the index check return at once, because the code below reads answerOptions at 0 to
    // 2 and at answerIndex.
    if (q->answerOptions.size() != 3) return {"needs 3 options, has " + std::to_string(q->answerOptions.size())};
    if (q->answerIndex < 0 || q->answerIndex > 2) return {"answer index " + std::to_string(q->answerIndex) + " is not 0 to 2"};
    // Compared in lower case, so options that differ only in capitals count as the same.
    std::set<std::string> distinct;
    for (auto& o : q->answerOptions) distinct.insert(Lower(o));
    if (distinct.size() != 3) bad.push_back("two options are the same");
    std::string right = Lower(q->answerOptions[size_t(q->answerIndex)]);
    if (!Letters(right) || !dict.words.count(right)) bad.push_back("the right option \"" + right + "\" is not in WordEN");
    if (dict.blocked.count(right)) bad.push_back("the right option \"" + right + "\" is on the blocklist");
    for (int i = 0; i < 3; ++i) {
        if (i == q->answerIndex) continue;
        std::string w = Lower(q->answerOptions[size_t(i)]);
        std::string tag = "wrong option \"" + q->answerOptions[size_t(i)] + "\"";
        if (!Letters(w)) bad.push_back(tag + " is not letters only");
        // A real word would be a second right answer.
        if (dict.words.count(w)) bad.push_back(tag + " is a word in WordEN");
        // The two findings exclude each other: an early swap is reported as such and not tested
        // again as a misspelling.
        if (EarlySwap(w, right)) bad.push_back(tag + " swaps letters at the start: a typing slip, not a misspelling");
        else if (Letters(w) && !IsRealMisspelling(right, w))
            bad.push_back(tag + " is no misspelling people make: no doubled letter, ie/ei, silent letter, vowel or sound-alike explains it");
        int d = EditDistance(w, right);
        if (d < 1 || d > 3) bad.push_back(tag + " is " + std::to_string(d) + " edits from \"" + right + "\" (a misspelling is 1 to 3)");
        // A fragment that the right spelling also contains is no finding, since the misspelling
        // did not bring it in.
        for (auto& o : dict.offensive)
            if (w.find(o) != std::string::npos && right.find(o) == std::string::npos)
                bad.push_back(tag + " holds \"" + o + "\", which the right spelling does not");
    }
    return bad;
}

std::vector<std::string> CheckTriviaQuestion(const std::string& json, const Dictionary& dict) {
    auto q = MiniGameQuestion::FromJson(json);
    if (!q) return {"not a trivia record (a level with a question)"};
    std::vector<std::string> bad;
    const std::string& a = q->answers;
    if (a.size() < 3 || a.size() > 9 || !std::all_of(a.begin(), a.end(), [](char c) { return c >= 'a' && c <= 'z'; }))
        bad.push_back("answer \"" + a + "\" is not 3 to 9 lower-case letters");
    if (dict.blocked.count(a)) bad.push_back("answer \"" + a + "\" is on the blocklist");
    // Sorting both makes this a comparison of letters with their counts: the wheel "tca" and the
    // answer "cat" both become "act", while a missing or extra letter differs.
    std::string wheel = q->word, sorted = a;
    std::sort(wheel.begin(), wheel.end());
    std::sort(sorted.begin(), sorted.end());
    if (wheel != sorted) bad.push_back("the wheel \"" + q->word + "\" is not the answer's letters");
    if (q->word == a && a.size() > 1) bad.push_back("the wheel spells the answer as it stands");
    // A question ends with "?", maybe followed by a hint in brackets: "... in 1928? (surname)".
    std::string ask = q->question;
    if (!ask.empty() && ask.back() == ')' && ask.rfind(" (") != std::string::npos) ask.erase(ask.rfind(" ("));
    if (ask.empty() || ask.back() != '?') bad.push_back("the question does not end with \"?\"");
    if (!PlainText(q->question)) bad.push_back("the question has characters outside plain text");
    // Whole words are compared, so the answer "art" is given away by "art" but not by "party".
    for (auto& w : Words(q->question)) {
        if (w == a) bad.push_back("the question gives the answer away");
        // The game's bad-word list also blocks answers that are innocent in a question ("organ");
        // our own list of offensive words and slurs is refused anywhere.
        if (dict.ownOffensive.count(w)) bad.push_back("the question holds \"" + w + "\"");
    }
    return bad;
}

QuizReport CheckQuizzes(const Dictionary& dict) {
    QuizReport r;
    // Trivia: every number of every stage, as the trivia scene loads it.
    auto ends = TriviaQuestions::StageEnds();
    if (ends.size() != size_t(TriviaQuestions::STAGES)) r.problems.push_back(std::string(TriviaQuestions::FILE_PATH) + ": no questions");
    std::set<std::string> questions;
    // ends[k] is the last number of stage k, counted on across stages. With ends of 119 and 249,
    // stage 0 runs from 0 to 119 (120 questions) and stage 1 starts at 120 (130 questions).
    for (int k = 0, first = 0; k < int(ends.size()); first = ends[size_t(k)] + 1, ++k) {
        int count = ends[size_t(k)] - first + 1;
        if (count < MIN_TRIVIA_PER_STAGE)
            r.problems.push_back("trivia stage " + std::to_string(k) + ": " + std::to_string(count) + " questions (at least " +
                                 std::to_string(MIN_TRIVIA_PER_STAGE) + ")");
        for (int n = first; n <= ends[size_t(k)]; ++n) {
            std::string path = MiniGameQuestion::PathOf(k, n);
            auto text = eng::Resources::TryLoad(path);
            // Counted before the load is tested, so missing files are part of the total as well as
            // being reported.
            ++r.triviaChecked;
            if (!text) {
                r.problems.push_back(path + ": missing");
                continue;
            }
            for (auto& p : CheckTriviaQuestion(*text, dict)) r.problems.push_back(path + ": " + p);
            // insert reports false when the text is already there; the comparison ignores case but
            // nothing else. A record that does not parse was reported just above and is skipped
            // here.
            if (auto q = MiniGameQuestion::FromJson(*text); q && !questions.insert(Lower(q->question)).second)
                r.problems.push_back(path + ": the same question comes earlier");
        }
    }
    if (r.triviaChecked < MIN_TRIVIA_QUESTIONS)
        r.problems.push_back("trivia: " + std::to_string(r.triviaChecked) + " questions (at least " +
                             std::to_string(MIN_TRIVIA_QUESTIONS) + ")");

    // Word spelling: the numbers the quiz plays, in order.
    std::set<std::string> rights;
    // For each shift, how many right answers sit at (n + shift) % 3, the place a simple rotation
    // would give them.
    int cycling[3] = {};
    for (int n = 0; n < Const::TOTAL_WORDSPELLING_LEVELS; ++n) {
        std::string path = WordSpellingQuestion::PathOf(n);
        auto text = eng::Resources::TryLoad(path);
        ++r.spellingChecked;
        if (!text) {
            r.problems.push_back(path + ": missing");
            continue;
        }
        for (auto& p : CheckSpellingQuestion(*text, dict)) r.problems.push_back(path + ": " + p);
        auto q = WordSpellingQuestion::FromJson(*text);
        // Only well-formed records reach the tallies, so `total` below can be smaller than
        // spellingChecked.
        if (!q || q->answerIndex < 0 || q->answerIndex > 2 || q->answerOptions.size() != 3) continue;
        ++r.positions[q->answerIndex];
        // For n = 4 and answerIndex 2, only shift 1 counts, as (4 + 1) % 3 is 2. Exactly one shift
        // grows per question.
        for (int shift = 0; shift < 3; ++shift) cycling[shift] += q->answerIndex == (n + shift) % 3;
        if (!rights.insert(Lower(q->answerOptions[size_t(q->answerIndex)])).second)
            r.problems.push_back(path + ": the same word is asked earlier");
    }
    // Numbers start at 0, so a record at the total itself is one past the last number played.
    if (eng::Resources::TryLoad(WordSpellingQuestion::PathOf(Const::TOTAL_WORDSPELLING_LEVELS)))
        r.problems.push_back("word spelling: more questions than the quiz plays (" +
                             std::to_string(Const::TOTAL_WORDSPELLING_LEVELS) + ")");
    // The right spelling's place is drawn, not dealt in turn.
    int total = r.positions[0] + r.positions[1] + r.positions[2];
    // Each place must hold from a fifth to half of the answers: of 100, 20 and 50 pass while 19
    // and 51 are reported. With no tallied question the loop is skipped.
    for (int i = 0; i < 3 && total; ++i)
        if (r.positions[i] * 5 < total || r.positions[i] * 2 > total)
            r.problems.push_back("word spelling: the right spelling is option " + std::to_string(i) + " in " +
                                 std::to_string(r.positions[i]) + " of " + std::to_string(total) + " questions");
    // A random place matches any one rotation about a third of the time; more than half is
    // reported.
    for (int shift = 0; shift < 3 && total; ++shift)
        if (cycling[shift] * 2 > total) r.problems.push_back("word spelling: the right spelling's place follows the question number");
    return r;
}

}  // namespace levelcheck
