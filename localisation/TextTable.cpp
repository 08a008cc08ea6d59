/*
 * Reads tab-separated text into parallel lists of keys, cells and line numbers. A bad header ends
 * the parse, whereas a bad row is reported and skipped, so the rest still loads. Lines are split
 * on raw tabs first and cells unescaped afterwards, which is why a tab or line break inside a cell
 * has to be written as an escape; EscapeCell writes that form.
 */
#include "localisation/TextTable.h"

#include <unordered_set>

namespace l10n {

// Always fills out, even when it returns false. An unknown escape is kept as written: a\qb comes
// out unchanged.
bool UnescapeCell(std::string_view raw, std::string& out) {
    out.clear();
    out.reserve(raw.size());
    bool ok = true;
    // Plain runs between escapes are copied whole: the UI table is some 200 KB of them.
    for (size_t i = 0;;) {
        size_t slash = raw.find('\\', i);
        out.append(raw.substr(i, slash == std::string_view::npos ? std::string_view::npos : slash - i));
        if (slash == std::string_view::npos) break;
        // A backslash at the very end has no partner; the zero stands in for it and leads to the
        // unknown-escape branch.
        char n = slash + 1 < raw.size() ? raw[slash + 1] : '\0';
        if (n == 'n') out += '\n';
        else if (n == 't') out += '\t';
        else if (n == '\\') out += '\\';
        else {
            ok = false;
            out += '\\';
            // Steps over the backslash alone, so the character after it is copied with the next
            // plain run.
            i = slash + 1;
            continue;
        }
        i = slash + 2;
    }
    return ok;
}

// The reverse of UnescapeCell: unescaping the result gives the original text back.
std::string EscapeCell(std::string_view text) {
    std::string out;
    out.reserve(text.size());
    for (char c : text) {
        if (c == '\n') out += "\\n";
        else if (c == '\t') out += "\\t";
        else if (c == '\\') out += "\\\\";
        else out += c;
    }
    return out;
}

namespace {
void SplitTabs(std::string_view line, std::vector<std::string_view>& parts) {
    parts.clear();
    size_t start = 0;
    for (;;) {
        size_t tab = line.find('\t', start);
        // Empty cells count as parts, so two tabs in a row give an empty cell between them, and a
        // line with no tab gives one part.
        parts.push_back(line.substr(start, tab == std::string_view::npos ? std::string_view::npos : tab - start));
        if (tab == std::string_view::npos) break;
        start = tab + 1;
    }
}
}  // namespace

TextTable ParseTextTable(std::string_view content, std::vector<TextTableIssue>& issues) {
    TextTable table;
    if (content.size() >= 3 && content.substr(0, 3) == "\xEF\xBB\xBF") content.remove_prefix(3);
    std::unordered_set<std::string_view> seen;  // views into `content`
    std::vector<std::string_view> parts;
    int lineNo = 0;
    size_t pos = 0;
    bool header = true;
    while (pos < content.size()) {
        size_t end = content.find('\n', pos);
        std::string_view line = content.substr(pos, end == std::string_view::npos ? std::string_view::npos : end - pos);
        pos = end == std::string_view::npos ? content.size() : end + 1;
        ++lineNo;
        if (!line.empty() && line.back() == '\r') line.remove_suffix(1);
        // Blank lines are skipped after being counted, so reported numbers match the file.
        if (line.empty()) continue;
        SplitTabs(line, parts);
        if (header) {
            header = false;
            if (parts.size() < 2 || parts[0] != "key") {
                issues.push_back({lineNo, "", "the header must start with \"key\" and name at least one column"});
                return table;
            }
            for (size_t i = 1; i < parts.size(); ++i) table.columns.emplace_back(parts[i]);
            continue;
        }
        const std::string_view key = parts[0];
        // The key takes one part, so a table with three columns needs four parts per line.
        if (parts.size() != table.columns.size() + 1) {
            issues.push_back({lineNo, std::string(key),
                              "has " + std::to_string(parts.size() - 1) + " cells, expected " +
                                  std::to_string(table.columns.size())});
            continue;
        }
        if (key.empty()) {
            issues.push_back({lineNo, std::string(key), "has an empty key"});
            continue;
        }
        // The first row with a key wins. Rows rejected above never reach this insert, so a
        // malformed row does not block a later good one with the same key.
        if (!seen.insert(key).second) {
            issues.push_back({lineNo, std::string(key), "repeats a key already in the table"});
            continue;
        }
        // A bad escape is reported, but the row is still added with the text UnescapeCell
        // produced.
        std::vector<std::string> row(table.columns.size());
        for (size_t c = 0; c < row.size(); ++c)
            if (!UnescapeCell(parts[c + 1], row[c]))
                issues.push_back({lineNo, std::string(key), "column " + table.columns[c] + " has an unknown backslash escape"});
        // These three lists grow together, so one index names the same row in all of them.
        table.keys.emplace_back(key);
        table.cells.push_back(std::move(row));
        table.lines.push_back(lineNo);
    }
    if (header) issues.push_back({0, "", "the table is empty"});
    return table;
}

}  // namespace l10n
