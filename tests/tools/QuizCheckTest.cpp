// The quiz checker: the rules a trivia or word-spelling record must meet, and the shipped
// questions through the game's own resource paths.
#include <gtest/gtest.h>

#include <set>

#include "engine/Resources.h"
#include "modes/minigames/TriviaQuestions.h"
#include "modes/minigames/WordSpelling.h"
#include "modes/minigames/WordSpellingQuestions.h"
#include "tools/levels/QuizChecker.h"

namespace {

// The lists differ on purpose. "cart" counts as a correct word, so it can't serve as a wrong
// option. "organ" is blocked but not offensive, so it may stand in a question but not as an
// answer, while "idiot" is refused in questions too.
levelcheck::Dictionary Words() {
    levelcheck::Dictionary d;
    d.words = {"yacht", "vacuum", "cat", "cart", "hello"};
    d.offensive = {"cum", "hell"};
    d.ownOffensive = {"idiot"};
    d.blocked = {"cum", "hell", "idiot", "organ"};
    return d;
}

// Options go in as raw JSON text, so callers pass them with their quotes and commas. The question
// is pasted in without escaping and must hold no double quote or backslash. The answer index
// counts from 0.
std::string Spelling(const std::string& options, int answer, const std::string& question = "They sailed on a _.") {
    return R"({"question":")" + question + R"(","answerOptions":[)" + options + R"(],"answerIndex":)" + std::to_string(answer) + "}";
}

// An empty list gives "", which is how the tests below say that a record has no problems.
// Otherwise each problem ends in a newline, and one search covers them all.
std::string Joined(const std::vector<std::string>& v) {
    std::string s;
    for (auto& x : v) s += x + "\n";
    return s;
}

TEST(QuizCheck, SpellingDistractorsMustBeRealMisspellings) {
    auto dict = Words();
    // The right spelling sits at index 1 here, so the check must follow the index and not take the
    // first option as the answer.
    EXPECT_EQ(Joined(levelcheck::CheckSpellingQuestion(Spelling(R"("yatch","yacht","yacth")", 1), dict)), "");
    // Each row's message is only a part of the expected text. Distances appear in it as plain
    // edits: "yacht" to "boat" takes three changed letters and one removed, hence 4.
    struct Case {
        const char* name;
        std::string json;
        const char* message;
    } cases[] = {
        {"a real word is a second right answer", Spelling(R"("cat","cart","caat")", 0, "The _ purrs."), "\"cart\" is a word in WordEN"},
        {"an early swap is a typing slip", Spelling(R"("yacht","ycaht","yaght")", 0), "\"ycaht\" swaps letters at the start"},
        {"far from the word", Spelling(R"("yacht","yotcha","boat")", 0), "\"boat\" is 4 edits from \"yacht\""},
        {"a misspelling that spells a bad word", Spelling(R"("vacuum","vaccum","vacuume")", 0, "Please _ the rug."),
         "\"vaccum\" holds \"cum\""},
        {"same option twice", Spelling(R"("yacht","yatch","yatch")", 0), "two options are the same"},
        {"a made-up letter heap", Spelling(R"("yacht","yatch","yaght")", 0), "\"yaght\" is no misspelling people make"},
        {"no gap", Spelling(R"("yacht","yatch","yaght")", 0, "Which is right?"), "exactly one gap"},
        {"right option misspelled", Spelling(R"("yatch","yacht","yaght")", 0), "right option \"yatch\" is not in WordEN"},
    };
    // The loop searches for the message and does not compare the whole output, because a record
    // may break several rules. The "no gap" row also uses "yaght", which the row above it shows to
    // be a fault of its own.
    for (auto& c : cases) {
        auto problems = Joined(levelcheck::CheckSpellingQuestion(c.json, dict));
        EXPECT_NE(problems.find(c.message), std::string::npos) << c.name << ": got\n" << problems;
    }
    // A bad word the right spelling already holds is no new fault of the misspelling.
    EXPECT_EQ(Joined(levelcheck::CheckSpellingQuestion(Spelling(R"("hello","helo","hallo")", 0, "Say _."), dict)), "");
}

TEST(QuizCheck, TriviaRecordsNeedAOneWordAnswerTheWheelHolds) {
    auto dict = Words();
    // The first argument is the letters on the wheel, the second the answer. The remaining fields
    // stay fixed, so a row differs only in what it tests. Nothing is escaped here either.
    auto trivia = [](const std::string& word, const std::string& answer, const std::string& question) {
        return R"({"isV2":false,"word":")" + word + R"(","answers":")" + answer + R"(","dataGrid":[],"question":")" + question + "\"}";
    };
    // A hint in brackets may follow the question mark. The wheel "tac" is "cat" in another order,
    // as the rules ask.
    EXPECT_EQ(Joined(levelcheck::CheckTriviaQuestion(trivia("tac", "cat", "Which pet purrs? (one word)"), dict)), "");
    // "liver" is not in the word list above and still passes, so this check does not require the
    // answer to be listed there.
    EXPECT_EQ(Joined(levelcheck::CheckTriviaQuestion(trivia("ivler", "liver", "Which organ makes bile?"), dict)), "")
        << "a word the game keeps out of answers may stand in a question";
    // Each row changes one thing about a good record. "tax" has an x where the answer has a c, and
    // "dry ice" fails on its space. "hell" has a permitted length, so it is the blocklist that
    // must catch it.
    struct Case {
        const char* name;
        std::string json;
        const char* message;
    } cases[] = {
        {"wheel is other letters", trivia("tax", "cat", "Which pet purrs?"), "is not the answer's letters"},
        {"wheel spells the answer", trivia("cat", "cat", "Which pet purrs?"), "spells the answer as it stands"},
        {"answer in the question", trivia("tac", "cat", "Which cat purrs?"), "gives the answer away"},
        {"no question mark", trivia("tac", "cat", "Name the pet that purrs"), "does not end with \"?\""},
        {"two words", trivia("yrd eci", "dry ice", "What is frozen carbon dioxide?"), "not 3 to 9 lower-case letters"},
        {"offensive question", trivia("tac", "cat", "Which idiot purrs?"), "holds \"idiot\""},
        {"blocked answer", trivia("llhe", "hell", "Where?"), "on the blocklist"},
    };
    for (auto& c : cases) {
        auto problems = Joined(levelcheck::CheckTriviaQuestion(c.json, dict));
        EXPECT_NE(problems.find(c.message), std::string::npos) << c.name << ": got\n" << problems;
    }
}

// The right spelling's place must be drawn: dealt in turn (0, 1, 2, 0 ...) it is refused.
TEST(QuizCheck, AnswerPlacesThatFollowTheQuestionNumberAreRefused) {
    auto dict = Words();
    TriviaQuestions::Register();
    eng::Resources::RegisterProvider("MiniGame/WordSpelling/", [](const std::string& path) -> std::optional<std::string> {
        // The number is whatever follows the last underscore, so a path ending in "_7" gives 7.
        // std::stoi throws if no digits are there.
        int n = std::stoi(path.substr(path.rfind('_') + 1));
        // Records run from 0 to 210, and a missing record marks what lies beyond. The total of 211
        // equals the shipped count checked in the next test.
        if (n >= 211) return std::nullopt;
        std::vector<std::string> o = {"\"yatch\"", "\"yaght\""};
        // With two wrong options in the list, n % 3 is 0, 1 or 2, and 2 is the end of the vector,
        // still a valid place to insert. For n = 7 the word goes in at 1, between the other two.
        o.insert(o.begin() + n % 3, "\"yacht\"");
        return Spelling(o[0] + "," + o[1] + "," + o[2], n % 3);
    });
    auto r = levelcheck::CheckQuizzes(dict);
    EXPECT_NE(Joined(r.problems).find("the right spelling's place follows the question number"), std::string::npos);
    // All the records ask for "yacht", so the repeated word is reported along with the pattern of
    // places.
    EXPECT_NE(Joined(r.problems).find("the same word is asked earlier"), std::string::npos);
    // Providers are registered globally. Left in place, the made-up records could be served to
    // later tests.
    eng::Resources::ClearProviders();
}

// The place of the right spelling must look drawn, yet depend on nothing but the question and its
// number. The JSON is read back with the game's own parser, so the index is checked against the
// options as the game sees them.
TEST(QuizCheck, ShippedSpellingOptionsAreInAStableDrawnOrder) {
    WordSpellingQuestions::Question q{"They sailed on a _.", "yacht", {"yatch", "yaght"}};
    std::set<int> places;
    for (int n = 0; n < 12; ++n) {
        // Two calls in a row must agree. A generator that carried its state from call to call
        // would fail here.
        EXPECT_EQ(WordSpellingQuestions::ToJson(q, n), WordSpellingQuestions::ToJson(q, n)) << "the same on every run";
        auto card = WordSpellingQuestion::FromJson(WordSpellingQuestions::ToJson(q, n));
        ASSERT_TRUE(card);
        EXPECT_EQ(card->answerOptions[size_t(card->answerIndex)], "yacht");
        places.insert(card->answerIndex);
    }
    // Twelve numbers must between them use all three places, so a fixed place fails.
    EXPECT_EQ(places.size(), 3u);
    EXPECT_EQ(WordSpellingQuestions::Count(), 211);
}

// What people really write, and letter heaps nobody does.
TEST(QuizCheck, RealMisspellingsFollowTheWaysPeopleMisspell) {
    // The false rows are each a single edit from their word, just as "rist" is from "wrist".
    // Distance alone therefore can't decide; the kind of mistake has to.
    struct Case {
        const char* right;
        const char* wrong;
        bool real;
    } cases[] = {
        {"accommodate", "accomodate", true},  // a double letter made single
        {"tomorrow", "tommorow", true},       // one doubled, one undoubled
        {"receive", "recieve", true},         // ie for ei
        {"wrist", "rist", true},              // a silent letter
        {"doubt", "dout", true},
        {"separate", "seperate", true},       // a slurred vowel
        {"irresistible", "irresistable", true},  // -ible as -able
        {"existence", "existance", true},     // -ence as -ance
        {"guard", "gaurd", true},             // two vowels swapped
        {"rhinoceros", "rhinoseros", true},   // a sound written another way
        {"height", "heigth", true},
        {"business", "buisness", true},
        {"thief", "thiefe", false},           // an e nobody adds
        {"quiet", "quiete", false},
        {"pronounce", "prenounce", false},    // the stressed vowel of a short word
        {"therefore", "threfore", false},     // letters shuffled
        {"yacht", "yaght", false},
    };
    for (auto& c : cases) EXPECT_EQ(levelcheck::IsRealMisspelling(c.right, c.wrong), c.real) << c.right << " / " << c.wrong;
}

// Swapping two neighbouring letters has no operation of its own. "recieve" to "receive" changes
// two letters and counts 2, while one missing c counts 1. From an empty string the distance is the
// other word's length.
TEST(QuizCheck, EditDistanceCountsInsertsDeletesAndChanges) {
    EXPECT_EQ(levelcheck::EditDistance("yacht", "yacht"), 0);
    EXPECT_EQ(levelcheck::EditDistance("acommodate", "accommodate"), 1);
    EXPECT_EQ(levelcheck::EditDistance("recieve", "receive"), 2);
    EXPECT_EQ(levelcheck::EditDistance("", "abc"), 3);
}

}  // namespace
