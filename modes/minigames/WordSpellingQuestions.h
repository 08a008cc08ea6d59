// The word-spelling questions, read from the asset file minigames/word_spelling.tsv and served as
// the resources "MiniGame/WordSpelling/Question_0" ... "Question_210" (one JSON record each). The
// file gives each sentence with its right spelling first; the three options are shown in an order
// drawn by a shuffle seeded with the question number, the same on every run.
#pragma once
#include <optional>
#include <string>
#include <vector>

namespace WordSpellingQuestions {

inline constexpr const char* FILE_PATH = "minigames/word_spelling.tsv";

struct Question {
    std::string question;  // with one "_" for the gap
    std::string right;
    std::string wrong[2];
};

// The file's questions in play order; empty (and logged once) when it is missing or broken.
const std::vector<Question>& All();
// Parses the file's text; a malformed line is skipped and described in `problems`.
std::vector<Question> Parse(const std::string& text, std::vector<std::string>* problems = nullptr);
// The JSON record of a question as question n: the options in their seeded order.
std::string ToJson(const Question& q, int n);

// Registers the resource provider (idempotent).
void Register();
// The JSON record of question n, or none outside the file's questions.
std::optional<std::string> Find(int n);
int Count();

}  // namespace WordSpellingQuestions
