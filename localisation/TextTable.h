// The text-table file format shared by the UI text table, the scene texts and the checker:
// UTF-8, one row per line, cells separated by tabs, a header line naming the columns
// ("key en fr de es pt ja"). Inside a cell a line break is written \n, a tab \t, a backslash \\.
#pragma once
#include <string>
#include <string_view>
#include <vector>

namespace l10n {

struct TextTableIssue {
    int line = 0;     // 1-based line in the file, 0 for the whole file
    std::string key;  // row key when known
    std::string message;
};

struct TextTable {
    std::vector<std::string> columns;  // header names after "key"
    std::vector<std::string> keys;     // in file order
    std::vector<std::vector<std::string>> cells;  // cells[row][column], unescaped
    std::vector<int> lines;            // file line of each row
};

// Parses a table. Rows with the wrong number of cells, empty or duplicate keys, and cells with
// an unknown escape are reported in `issues`; broken rows are left out, bad escapes kept
// literally. A missing or malformed header gives an empty table and one issue.
TextTable ParseTextTable(std::string_view content, std::vector<TextTableIssue>& issues);

// "\n" -> line break, "\t" -> tab, "\\" -> backslash. Returns false when some other backslash
// sequence was met (it is kept as written).
bool UnescapeCell(std::string_view raw, std::string& out);
std::string EscapeCell(std::string_view text);

}  // namespace l10n
