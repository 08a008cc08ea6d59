// The trivia questions, read from the asset file minigames/trivia.tsv and served as the resources
// "MiniGame/Questions/Stage_k/Level_n" (k = landmark 0..2): a question and a one-word answer whose
// letters, shuffled, make the wheel. Question numbers run on across the stages: stage k holds
// the numbers after the last one of stage k - 1, up to StageEnds()[k].
#pragma once
#include <optional>
#include <string>
#include <vector>

namespace TriviaQuestions {

inline constexpr const char* FILE_PATH = "minigames/trivia.tsv";
inline constexpr int STAGES = 3;

struct Question {
    int stage = 0;
    std::string question, answer;
};

// The file's questions in number order; empty (and logged once) when it is missing or broken.
const std::vector<Question>& All();
// Parses the file's text; a malformed line is skipped and described in `problems`.
std::vector<Question> Parse(const std::string& text, std::vector<std::string>* problems = nullptr);

// The last question number of each stage (what the trivia scene's stage table holds); empty
// when there are no questions. A stage without questions repeats the previous end.
std::vector<int> StageEnds();

void Register();
std::optional<std::string> Find(int stage, int number);

}  // namespace TriviaQuestions
