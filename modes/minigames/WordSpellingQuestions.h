// The 211 built-in word-spelling questions, served as the resources
// "MiniGame/WordSpelling/Question_0" ... "Question_210" (one JSON record each).
#pragma once
#include <optional>
#include <string>

namespace WordSpellingQuestions {
// Registers the resource provider (idempotent).
void Register();
// The JSON record of question n, or none outside 0..210.
std::optional<std::string> Find(int n);
int Count();
}  // namespace WordSpellingQuestions
