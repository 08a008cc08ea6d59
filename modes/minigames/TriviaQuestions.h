// The built-in trivia questions, served as the resources "MiniGame/Questions/Stage_k/Level_n"
// (k = landmark 0..2, n = 0..QUESTIONS_PER_STAGE-1): a question and a one-word answer whose
// letters, shuffled, make the wheel.
#pragma once
#include <optional>
#include <string>

namespace TriviaQuestions {
inline constexpr int QUESTIONS_PER_STAGE = 30;
void Register();
std::optional<std::string> Find(int stage, int number);
}  // namespace TriviaQuestions
