#include "modes/minigames/WordSpellingQuestions.h"

#include <array>
#include <set>
#include <vector>

#include "engine/Json.h"
#include "engine/Resources.h"
#include "foundation/Const.h"

namespace WordSpellingQuestions {
namespace {

struct Grammar {
    const char* question;
    const char* options[3];
    int answer;
};

// Sentences with a gap ("_") and whole-sentence choices.
constexpr Grammar kGrammar[] = {
    {"She _ to school every day.", {"go", "goes", "going"}, 1},
    {"They _ finished their homework yet.", {"hasn't", "haven't", "isn't"}, 1},
    {"I have lived here _ 2015.", {"for", "since", "from"}, 1},
    {"He is taller _ his brother.", {"then", "than", "that"}, 1},
    {"_ going to rain today.", {"Its", "It's", "Its'"}, 1},
    {"The dog wagged _ tail.", {"it's", "its", "its'"}, 1},
    {"We went to _ house for dinner.", {"there", "their", "they're"}, 1},
    {"_ coming to the party tonight.", {"Their", "There", "They're"}, 2},
    {"Can you lend me _ pencil?", {"a", "an", "the"}, 0},
    {"I saw _ elephant at the zoo.", {"a", "an", "two"}, 1},
    {"If I _ you, I would call her.", {"was", "were", "am"}, 1},
    {"She has _ books than her sister.", {"less", "fewer", "little"}, 1},
    {"Please _ the book on the table.", {"lay", "lie", "laid"}, 0},
    {"Whose turn is it? It is _ turn.", {"your", "you're", "yours"}, 0},
    {"_ the best player on the team.", {"Your", "You're", "Yours"}, 1},
    {"Yesterday we _ a great film.", {"see", "saw", "seen"}, 1},
    {"He has _ the letter already.", {"wrote", "written", "write"}, 1},
    {"The children _ playing outside.", {"is", "are", "was"}, 1},
    {"Neither of the answers _ right.", {"is", "are", "were"}, 0},
    {"I am good _ maths.", {"in", "at", "on"}, 1},
    {"She arrived _ Monday morning.", {"in", "at", "on"}, 2},
    {"We will meet _ noon.", {"at", "in", "on"}, 0},
    {"This cake is the _ I have ever tasted.", {"better", "best", "good"}, 1},
    {"He ran _ to catch the bus.", {"quick", "quickly", "quicker"}, 1},
    {"The news _ surprising.", {"was", "were", "are"}, 0},
    {"I would like _ water, please.", {"some", "a", "many"}, 0},
    {"How _ money do you have?", {"many", "much", "few"}, 1},
    {"She didn't say _ to me.", {"nothing", "anything", "something"}, 1},
    {"The weather will _ our plans.", {"affect", "effect", "afect"}, 0},
    {"I need to _ my room.", {"clean", "cleaning", "cleaned"}, 0},
    {"They _ to the beach last summer.", {"go", "gone", "went"}, 2},
    {"The keys are _ the drawer.", {"in", "at", "on"}, 0},
    {"He is interested _ history.", {"on", "at", "in"}, 2},
    {"Which sentence is correct?", {"She don't like tea.", "She doesn't like tea.", "She not like tea."}, 1},
    {"Which sentence is correct?", {"I have saw it.", "I seen it.", "I have seen it."}, 2},
    {"Which sentence is correct?", {"Me and him went home.", "He and I went home.", "Him and I went home."}, 1},
    {"Which sentence is correct?", {"There is many cars.", "There are many cars.", "There be many cars."}, 1},
    {"Which sentence is correct?", {"Who's bag is this?", "Whose bag is this?", "Whos bag is this?"}, 1},
    {"Which sentence is correct?", {"I could of helped.", "I could have helped.", "I could helped."}, 1},
    {"Which sentence is correct?", {"She sings good.", "She sings well.", "She sing well."}, 1},
};

// Words that are often misspelled; each gets two wrong spellings made from it.
constexpr const char* kWords[] = {
    "accommodate", "achieve",     "across",      "address",     "aggressive",  "apparent",    "argument",
    "balloon",     "beautiful",   "beginning",   "believe",     "bicycle",     "business",    "calendar",
    "caught",      "cemetery",    "certain",     "character",   "chocolate",   "coffee",      "colleague",
    "committee",   "completely",  "conscious",   "curious",     "definitely",  "desperate",   "different",
    "difficult",   "disappear",   "disappoint",  "embarrass",   "environment", "especially",  "exaggerate",
    "excellent",   "exercise",    "existence",   "experience",  "familiar",    "fascinate",   "February",
    "finally",     "foreign",     "forty",       "friend",      "fulfil",      "government",  "grammar",
    "grateful",    "guarantee",   "guard",       "happened",    "harass",      "height",      "humorous",
    "immediately", "independent", "intelligent", "interrupt",   "island",      "jewellery",   "judgement",
    "knowledge",   "laboratory",  "language",    "library",     "license",     "lightning",   "literature",
    "necessary",   "neighbour",   "noticeable",  "occasion",    "occurred",    "opinion",     "opportunity",
    "parallel",    "parliament",  "particular",  "peculiar",    "persuade",    "piece",       "possession",
    "potato",      "preferred",   "privilege",   "probably",    "professor",   "pronounce",   "publicly",
    "question",    "receive",     "recommend",   "reference",   "referred",    "relevant",    "religious",
    "remember",    "restaurant",  "rhythm",      "ridiculous",  "schedule",    "science",     "scissors",
    "secretary",   "separate",    "sergeant",    "similar",     "sincerely",   "soldier",     "special",
    "success",     "successful",  "sufficient",  "suggest",     "surprise",    "temperature", "tendency",
    "therefore",   "thorough",    "tomorrow",    "tongue",      "truly",       "twelfth",     "until",
    "unusual",     "vacuum",      "vegetable",   "vehicle",     "weather",     "Wednesday",   "weird",
    "whether",     "writing",     "yacht",       "address",     "annually",    "apology",     "appearance",
    "arctic",      "assassinate", "athlete",     "attached",    "awkward",     "bargain",     "basically",
    "bureau",      "category",    "changeable",  "cinnamon",    "collectible", "column",      "concede",
    "congratulate", "connoisseur", "consensus",  "courageous",  "criticism",   "daiquiri",    "deceive",
    "discipline",  "dilemma",     "ecstasy",     "eighth",      "eligible",    "entrepreneur", "equipment",
    "fluorescent", "forfeit",     "gauge",       "glamorous",   "hierarchy",   "hygiene",     "ignorance",
};

bool IsVowel(char c) { return std::string("aeiou").find(char(std::tolower(c))) != std::string::npos; }

// Wrong spellings of a word, in a fixed order of rules: an undone double letter, an ie/ei swap,
// a doubled consonant, a changed vowel, two swapped letters.
std::vector<std::string> Misspellings(const std::string& w) {
    std::vector<std::string> out;
    auto add = [&](std::string s) {
        if (s != w && std::find(out.begin(), out.end(), s) == out.end()) out.push_back(std::move(s));
    };
    for (size_t i = 1; i < w.size(); ++i)
        if (w[i] == w[i - 1]) {
            add(w.substr(0, i) + w.substr(i + 1));
            break;
        }
    if (auto p = w.find("ie"); p != std::string::npos) add(w.substr(0, p) + "ei" + w.substr(p + 2));
    if (auto p = w.find("ei"); p != std::string::npos) add(w.substr(0, p) + "ie" + w.substr(p + 2));
    for (size_t i = 2; i + 1 < w.size(); ++i)
        if (!IsVowel(w[i]) && IsVowel(w[i - 1]) && w[i + 1] != w[i] && w[i - 1] != w[i]) {
            add(w.substr(0, i + 1) + w[i] + w.substr(i + 1));
            break;
        }
    static const std::string swapTo = "eiaou";  // a->e, e->i, i->a, o->u, u->o
    for (size_t i = w.size() / 2; i < w.size(); ++i)
        if (auto v = std::string("aeiou").find(w[i]); v != std::string::npos) {
            std::string s = w;
            s[i] = swapTo[v];
            add(s);
            break;
        }
    for (size_t i = 1; i + 2 < w.size(); ++i)
        if (w[i] != w[i + 1]) {
            std::string s = w;
            std::swap(s[i], s[i + 1]);
            add(s);
            break;
        }
    return out;
}

const std::vector<std::string>& Table() {
    static const std::vector<std::string> table = [] {
        std::vector<std::string> t;
        for (auto& g : kGrammar) {
            eng::Json j = {{"question", g.question},
                           {"answerOptions", {g.options[0], g.options[1], g.options[2]}},
                           {"answerIndex", g.answer}};
            t.push_back(eng::JsonDump(j));
        }
        std::set<std::string> seen;
        for (const char* word : kWords) {
            if (int(t.size()) >= Const::TOTAL_WORDSPELLING_LEVELS) break;
            std::string w = word;
            if (!seen.insert(w).second) continue;
            auto wrong = Misspellings(w);
            if (wrong.size() < 2) continue;
            int answer = int(t.size()) % 3;
            std::vector<std::string> options = {wrong[0], wrong[1]};
            options.insert(options.begin() + answer, w);
            eng::Json j = {{"question", "The right spelling is _."}, {"answerOptions", options}, {"answerIndex", answer}};
            t.push_back(eng::JsonDump(j));
        }
        return t;
    }();
    return table;
}

}  // namespace

int Count() { return int(Table().size()); }

std::optional<std::string> Find(int n) {
    if (n < 0 || n >= Count()) return std::nullopt;
    return Table()[size_t(n)];
}

void Register() {
    eng::Resources::RegisterProvider("MiniGame/WordSpelling/", [](const std::string& path) -> std::optional<std::string> {
        static const std::string prefix = "MiniGame/WordSpelling/Question_";
        if (path.rfind(prefix, 0) != 0) return std::nullopt;
        std::string digits = path.substr(prefix.size());
        if (digits.empty() || digits.size() > 4 || digits.find_first_not_of("0123456789") != std::string::npos)
            return std::nullopt;
        return Find(std::stoi(digits));
    });
}

}  // namespace WordSpellingQuestions
