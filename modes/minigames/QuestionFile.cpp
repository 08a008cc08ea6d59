/*
 * Turns tab-separated question text into rows of columns that keep their source line, and fetches
 * that text from the asset folders.
 */
#include "modes/minigames/QuestionFile.h"

#include "engine/Files.h"
#include "engine/Resources.h"
#include "foundation/MyLog.h"
#include "puzzle/LevelGrid.h"

namespace QuestionFile {

std::vector<Row> Rows(const std::string& text, const std::string& headerFirst) {
    std::vector<Row> rows;
    int lineNo = 0;
    bool header = false;
    for (auto& raw : LevelGrid::Split(text, '\n')) {
        // Counted before the skips, so a reported number matches the line an editor shows.
        ++lineNo;
        std::string line(LevelGrid::Trim(raw, "\r"));
        if (line.empty() || line[0] == '#') continue;
        auto cols = LevelGrid::Split(line, '\t');
        // Drops just the first row that starts with `headerFirst`, wherever it stands; a later one
        // with the same first column counts as data.
        if (!header && cols[0] == headerFirst) {
            header = true;
            continue;
        }
        rows.push_back({lineNo, std::move(cols)});
    }
    return rows;
}

std::optional<std::string> Load(const std::string& path, const std::string& tag) {
    auto file = eng::Resources::FindFile(path);
    auto text = file ? eng::Files::ReadFile(*file) : std::nullopt;
    if (!text) MyLog::LogError(tag + " no question file " + path + ": the game has none of these questions");
    return text;
}

}  // namespace QuestionFile
