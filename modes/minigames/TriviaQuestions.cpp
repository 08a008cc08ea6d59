/*
 * Serves trivia questions as JSON resources built on request from one parsed text file. Parse
 * groups the rows by stage and joins the groups, and a question's index in that joined list is its
 * number. All keeps the list after the first call, and StageEnds and Find both read it, so they
 * agree on the numbering. Register connects Find to the resource paths.
 */
#include "modes/minigames/TriviaQuestions.h"

#include <algorithm>
#include <cctype>
#include <cstdio>

#include "engine/Json.h"
#include "engine/Random.h"
#include "engine/Resources.h"
#include "foundation/MyLog.h"
#include "modes/minigames/QuestionFile.h"

namespace TriviaQuestions {
namespace {

// The wheel: the answer's letters in an order that does not spell it (when any order does not).
std::string Shuffled(const std::string& word, int number) {
    // Seeded by the question number, so a question gets the same wheel each time it is loaded. A
    // shuffle that gives the word back is repeated, up to ten in total; "aa" or a single letter
    // comes out unchanged.
    eng::Rng rng(uint64_t(number) * 2654435761u + 17);
    std::string w = word;
    for (int tries = 0; tries < 10 && (tries == 0 || w == word); ++tries)
        for (size_t i = w.size(); i > 1; --i) std::swap(w[i - 1], w[size_t(rng.Below(i))]);
    return w;
}

bool IsAnswer(const std::string& a) {
    return !a.empty() && std::all_of(a.begin(), a.end(), [](char c) { return c >= 'a' && c <= 'z'; });
}

}  // namespace

std::vector<Question> Parse(const std::string& text, std::vector<std::string>* problems) {
    std::vector<Question> byStage[STAGES];
    for (auto& [lineNo, cols] : QuestionFile::Rows(text, "stage")) {
        auto bad = [&, n = lineNo](const std::string& why) {
            if (problems) problems->push_back("line " + std::to_string(n) + ": " + why);
        };
        if (cols.size() != 3) {
            bad("expected stage, question and answer");
            continue;
        }
        // With STAGES at 3 this accepts exactly one character, '0' to '2'. The check also keeps
        // the index into byStage in range.
        if (cols[0].size() != 1 || cols[0][0] < '0' || cols[0][0] >= char('0' + STAGES)) {
            bad("stage \"" + cols[0] + "\" is not 0 to " + std::to_string(STAGES - 1));
            continue;
        }
        if (cols[1].empty() || !IsAnswer(cols[2])) {
            bad("needs a question and a lower-case one-word answer");
            continue;
        }
        byStage[cols[0][0] - '0'].push_back({cols[0][0] - '0', cols[1], cols[2]});
    }
    std::vector<Question> all;
    // Rows may stand in any stage order in the file. Rows of stages 1, 0, 1 become number 0 (the
    // stage 0 row), then 1 and 2 in file order.
    for (auto& s : byStage) all.insert(all.end(), s.begin(), s.end());
    return all;
}

const std::vector<Question>& All() {
    static const std::vector<Question> all = [] {
        auto text = QuestionFile::Load(FILE_PATH, "[Trivia]");
        if (!text) return std::vector<Question>{};
        std::vector<std::string> problems;
        auto q = Parse(*text, &problems);
        for (auto& p : problems) MyLog::LogError(std::string("[Trivia] ") + FILE_PATH + " " + p + " (skipped)");
        return q;
    }();
    return all;
}

std::vector<int> StageEnds() {
    const auto& all = All();
    if (all.empty()) return {};
    std::vector<int> ends(STAGES, -1);
    // The list is sorted by stage, so the last write for a stage is its highest number. Four
    // questions in stage 0, none in 1 and two in 2 give 3, -1, 5, and the next loop turns that
    // into 3, 3, 5.
    for (int n = 0; n < int(all.size()); ++n) ends[size_t(all[size_t(n)].stage)] = n;
    for (int k = 1; k < STAGES; ++k) ends[size_t(k)] = std::max(ends[size_t(k)], ends[size_t(k) - 1]);
    return ends;
}

std::optional<std::string> Find(int stage, int number) {
    const auto& all = All();
    if (number < 0 || number >= int(all.size()) || all[size_t(number)].stage != stage) return std::nullopt;
    const Question& item = all[size_t(number)];
    std::string row;
    for (char c : item.answer) {
        // One cell per letter, upper-case and followed by '0': "cat" becomes "C0|A0|T0".
        if (!row.empty()) row += '|';
        row += char(std::toupper(static_cast<unsigned char>(c)));
        row += '0';
    }
    eng::Json j = {{"isV2", false},
                   {"word", Shuffled(item.answer, number)},
                   {"answers", item.answer},
                   {"dataGrid", {row}},
                   {"question", item.question}};
    return eng::JsonDump(j);
}

void Register() {
    eng::Resources::RegisterProvider("MiniGame/Questions/", [](const std::string& path) -> std::optional<std::string> {
        int stage = -1, number = -1;
        char tail = 0;
        // The extra %c must stay unmatched: a path with text after the number converts three
        // values and is refused.
        if (std::sscanf(path.c_str(), "MiniGame/Questions/Stage_%d/Level_%d%c", &stage, &number, &tail) != 2)
            return std::nullopt;
        return Find(stage, number);
    });
}

}  // namespace TriviaQuestions
