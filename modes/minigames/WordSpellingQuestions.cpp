/*
 * Supplies the spelling quiz with its questions as JSON resources, made on request from a parsed
 * text file. All parses the file on first use and keeps the list, where a question's index is its
 * number. Find turns one entry into JSON through ToJson, and Register ties that to the resource
 * paths.
 */
#include "modes/minigames/WordSpellingQuestions.h"

#include "engine/Json.h"
#include "engine/Random.h"
#include "engine/Resources.h"
#include "foundation/Const.h"
#include "foundation/MyLog.h"
#include "modes/minigames/QuestionFile.h"

namespace WordSpellingQuestions {

std::vector<Question> Parse(const std::string& text, std::vector<std::string>* problems) {
    std::vector<Question> out;
    for (auto& [lineNo, cols] : QuestionFile::Rows(text, "question")) {
        // A skipped row takes no number, so the questions after it move down by one.
        if (cols.size() != 4 || cols[0].find('_') == std::string::npos || cols[1].empty() || cols[2].empty() || cols[3].empty()) {
            if (problems) problems->push_back("line " + std::to_string(lineNo) + ": expected a sentence with \"_\" and three spellings");
            continue;
        }
        out.push_back({cols[0], cols[1], {cols[2], cols[3]}});
    }
    return out;
}

std::string ToJson(const Question& q, int n) {
    std::vector<std::string> options = {q.right, q.wrong[0], q.wrong[1]};
    // Seeded by the question number, so the options of a question keep their order from one load
    // to the next.
    eng::Rng rng(0x5BE11ull ^ (uint64_t(n) * 0x9E3779B97F4A7C15ull));
    for (size_t i = options.size(); i > 1; --i) std::swap(options[i - 1], options[size_t(rng.Below(i))]);
    // Found after the shuffle, since the right spelling starts at 0 and may have moved: an order
    // of wrong, right, wrong gives 1.
    int answer = int(std::find(options.begin(), options.end(), q.right) - options.begin());
    eng::Json j = {{"question", q.question}, {"answerOptions", options}, {"answerIndex", answer}};
    return eng::JsonDump(j);
}

const std::vector<Question>& All() {
    static const std::vector<Question> all = [] {
        auto text = QuestionFile::Load(FILE_PATH, "[WordSpelling]");
        if (!text) return std::vector<Question>{};
        std::vector<std::string> problems;
        auto q = Parse(*text, &problems);
        for (auto& p : problems) MyLog::LogError(std::string("[WordSpelling] ") + FILE_PATH + " " + p + " (skipped)");
        // A wrong count is only logged and the questions are still served; a number past the end
        // finds nothing.
        if (int(q.size()) != Const::TOTAL_WORDSPELLING_LEVELS)
            MyLog::LogError("[WordSpelling] " + std::to_string(q.size()) + " questions, the quiz expects " +
                            std::to_string(Const::TOTAL_WORDSPELLING_LEVELS));
        return q;
    }();
    return all;
}

int Count() { return int(All().size()); }

std::optional<std::string> Find(int n) {
    if (n < 0 || n >= Count()) return std::nullopt;
    return ToJson(All()[size_t(n)], n);
}

void Register() {
    eng::Resources::RegisterProvider("MiniGame/WordSpelling/", [](const std::string& path) -> std::optional<std::string> {
        static const std::string prefix = "MiniGame/WordSpelling/Question_";
        if (path.rfind(prefix, 0) != 0) return std::nullopt;
        std::string digits = path.substr(prefix.size());
        // Four digits at most keep std::stoi within range, and the digit test rules out signs and
        // trailing text. "0012" is accepted and means 12.
        if (digits.empty() || digits.size() > 4 || digits.find_first_not_of("0123456789") != std::string::npos)
            return std::nullopt;
        return Find(std::stoi(digits));
    });
}

}  // namespace WordSpellingQuestions
