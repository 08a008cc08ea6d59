// The quiz question files: tab-separated rows under a header row, '#' lines for notes.
#pragma once
#include <optional>
#include <string>
#include <vector>

namespace QuestionFile {

struct Row {
    int line = 0;  // 1-based, for the problems a parser names
    std::vector<std::string> cols;
};

// The data rows of `text`: blank and '#' lines and the header (first column `headerFirst`) skipped.
std::vector<Row> Rows(const std::string& text, const std::string& headerFirst);

// The file's text from the asset folders; missing: none, with one log line under `tag`.
std::optional<std::string> Load(const std::string& path, const std::string& tag);

}  // namespace QuestionFile
