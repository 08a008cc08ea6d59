// The built-in trivia questions, served as the resources "MiniGame/Questions/Stage_k/Level_n"
// (k = landmark 0..2, n = 0..QUESTIONS_PER_STAGE-1): a question and a one-word answer whose
// letters, shuffled, make the wheel.
#pragma once
#include <optional>
#include <string>
#include <vector>

namespace TriviaQuestions {
inline constexpr int QUESTIONS_PER_STAGE = 30;
// The gameplay controller numbers the questions across the landmarks: landmark k holds the
// numbers after the previous landmark's end up to its own (29, 59, 89). The resources answer
// those numbers as well as each stage's own 0..29.
std::vector<int> LandmarkEnds();
void Register();
std::optional<std::string> Find(int stage, int number);
}  // namespace TriviaQuestions
