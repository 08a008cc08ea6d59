/*
 * Reads the grid text of a level into squares and cells and decides whether the board can be won.
 * ConvertDataGrid splits each row into a letter and a line part per square, and BuildCells turns
 * the lettered squares into cells and groups them by answer line. Parse runs this chain without
 * judging the result. Unplayable runs it with checks after each step and returns the first problem
 * as text, or an empty string.
 */
#include "puzzle/LevelGrid.h"

#include <algorithm>

#include "foundation/MyLog.h"

namespace LevelGrid {

std::string_view Trim(std::string_view s, std::string_view chars) {
    auto b = s.find_first_not_of(chars);
    // Nothing but cut characters, or no text at all, gives an empty view.
    if (b == std::string_view::npos) return {};
    auto e = s.find_last_not_of(chars);
    return s.substr(b, e - b + 1);
}

// Keeps empty pieces: "a||b" gives three, and an empty text gives one empty piece, so the result
// is never an empty list.
std::vector<std::string> Split(std::string_view s, char sep) {
    std::vector<std::string> out;
    size_t start = 0;
    while (true) {
        auto p = s.find(sep, start);
        if (p == std::string_view::npos) {
            out.emplace_back(s.substr(start));
            return out;
        }
        out.emplace_back(s.substr(start, p - start));
        start = p + 1;
    }
}

std::vector<std::string> SplitAnswers(std::string_view answers) {
    return Split(Trim(answers, LIST_CHAR_TRIM), '|');
}

std::vector<std::string> CodePoints(std::string_view s) {
    std::vector<std::string> out;
    for (size_t i = 0; i < s.size();) {
        auto c = static_cast<unsigned char>(s[i]);
        // The lead byte tells the length of the sequence. A stray continuation byte or an invalid
        // lead byte is taken as a single unit, so the loop always moves on.
        size_t n = c < 0x80 ? 1 : (c >> 5) == 0x6 ? 2 : (c >> 4) == 0xE ? 3 : (c >> 3) == 0x1E ? 4 : 1;
        // A sequence cut off by the end of the text is returned as the bytes that are left.
        if (i + n > s.size()) n = s.size() - i;
        out.emplace_back(s.substr(i, n));
        i += n;
    }
    return out;
}

// Takes one code point, not a word. ASCII letters and the two-byte letters led by 0xC3 change, so
// "é" (C3 A9) becomes "É" (C3 89); sharp s (C3 9F) lies below the range and stays, as does
// anything else.
std::string ToUpper(std::string_view letter) {
    std::string out(letter);
    if (out.size() == 1) {
        if (out[0] >= 'a' && out[0] <= 'z') out[0] = char(out[0] - 'a' + 'A');
    } else if (out.size() == 2 && static_cast<unsigned char>(out[0]) == 0xC3) {
        // U+00E0..U+00FE (but not U+00F7 division sign) upper-case to U+00C0..U+00DE.
        auto c = static_cast<unsigned char>(out[1]);
        if (c >= 0xA0 && c <= 0xBE && c != 0xB7) out[1] = char(c - 0x20);
    }
    return out;
}

std::vector<int> GetNumberCharacter(const std::vector<std::string>& answer) {
    std::vector<int> out;
    for (auto& a : answer) out.push_back(int(CodePoints(a).size()));
    return out;
}

// Zero stands for an empty grid or rows of unequal length, so a positive result promises that each
// row has that many tokens; ConvertDataGrid indexes its tokens on that promise.
int GetNumCol(const std::vector<std::string>& dataGrid) {
    if (dataGrid.empty()) {
        MyLog::Log("error load data Grid");
        return 0;
    }
    size_t numCol = Split(Trim(dataGrid[0], LIST_CHAR_TRIM), '|').size();
    for (auto& row : dataGrid)
        if (Split(Trim(row, LIST_CHAR_TRIM), '|').size() != numCol) {
            MyLog::Log("error load data Grid");
            return 0;
        }
    return int(numCol);
}

Squares ConvertDataGrid(const std::vector<std::string>& dataGrid) {
    Squares sq;
    int numRow = int(dataGrid.size());
    int numCol = GetNumCol(dataGrid);
    if (numCol < 1 || numRow < 1) {
        MyLog::Log("error load data Grid");
        return sq;
    }
    sq.numRow = numRow;
    sq.numCol = numCol;
    sq.dataWord.assign(numRow, std::vector<std::optional<std::string>>(numCol));
    sq.indexLineWord.assign(numRow, std::vector<std::string>(numCol));
    for (int i = 0; i < numRow; ++i) {
        auto tokens = Split(Trim(dataGrid[i], LIST_CHAR_TRIM), '|');
        for (int j = 0; j < numCol; ++j) {
            const std::string& token = tokens[j];
            if (token.empty()) {
                MyLog::Log("error Empty data col");
                ++sq.emptyTokens;
                continue;
            }
            auto cps = CodePoints(token);
            // A token of a single code point has no line part and becomes the blank "-", whichever
            // character it is. "A01" becomes letter "A" with line part "01".
            if (cps.size() == 1) {
                sq.dataWord[i][j] = "-";
                sq.indexLineWord[i][j] = "";
            } else {
                sq.dataWord[i][j] = cps[0];
                sq.indexLineWord[i][j] = token.substr(cps[0].size());
            }
        }
    }
    sq.dataShow.assign(numRow, std::vector<bool>(numCol, false));
    return sq;
}

std::optional<std::vector<int>> ParseLines(std::string_view part, bool isV2) {
    std::vector<int> lines;
    part = Trim(part, ".");
    if (!isV2) {
        for (char c : part) {
            if (c < '0' || c > '9') return std::nullopt;
            lines.push_back(c - '0');
        }
        return lines;
    }
    for (auto& piece : Split(part, '.')) {
        if (piece.empty()) continue;
        // Six digits reach 999999 at most, so the sum below cannot overflow an int.
        if (piece.size() > 6) return std::nullopt;  // no level has a million answers
        int v = 0;
        for (char c : piece) {
            if (c < '0' || c > '9') return std::nullopt;
            v = v * 10 + (c - '0');
        }
        lines.push_back(v);
    }
    return lines;
}

Cells BuildCells(const Squares& squares, bool isV2) {
    Cells out;
    for (int i = 0; i < squares.numRow; ++i)
        for (int j = 0; j < squares.numCol; ++j) {
            const auto& dw = squares.dataWord[i][j];
            if (!dw || *dw == "-") continue;
            Cell cell;
            cell.row = i;
            cell.col = j;
            cell.letter = ToUpper(*dw);
            auto lines = ParseLines(squares.indexLineWord[i][j], isV2);
            // The cell is kept without lines and its token reported, so the caller has to look at
            // badTokens.
            if (lines) cell.indexLineWord = std::move(*lines);
            else out.badTokens.push_back(*dw + squares.indexLineWord[i][j]);
            int index = int(out.cells.size());
            out.indexArrayCell.push_back(std::to_string(i) + "," + std::to_string(j));
            // Squares are visited row by row from left to right, so each line lists its cells in
            // reading order; Unplayable relies on this when it spells the answers.
            for (int line : cell.indexLineWord) out.cellMap[line].push_back(index);
            out.cells.push_back(std::move(cell));
        }
    MyLog::Log("NUMBER CELLS INSTANTIATE: " + std::to_string(out.cells.size()));
    return out;
}

Parsed Parse(const GameLevel& level) {
    Parsed p;
    p.answer = SplitAnswers(level.answers);
    p.squares = ConvertDataGrid(level.dataGrid);
    p.cells = BuildCells(p.squares, level.isV2);
    return p;
}

std::string Unplayable(const GameLevel& level) {
    const std::string most = std::to_string(MAX_GRID_SIDE);
    if (level.dataGrid.empty()) return "the grid has no rows";
    // The size limits come before ConvertDataGrid, which would otherwise allocate whatever size
    // the asset asks for.
    if (level.dataGrid.size() > size_t(MAX_GRID_SIDE))
        return "the grid has " + std::to_string(level.dataGrid.size()) + " rows (at most " + most + ")";
    for (const std::string& row : level.dataGrid) {
        // A square is a letter and its line numbers: a row far longer than the board is wide
        // is no row of this board, whatever its tokens.
        std::string_view r = Trim(row, LIST_CHAR_TRIM);
        // A row has one more token than it has bars, so MAX_GRID_SIDE bars already mean one square
        // too many.
        if (std::count(r.begin(), r.end(), '|') >= MAX_GRID_SIDE || r.size() > size_t(MAX_GRID_SIDE) * 64)
            return "the grid is wider than " + most + " squares";
    }
    Squares squares = ConvertDataGrid(level.dataGrid);
    if (!squares.Valid()) return "the grid rows have unequal token counts";
    Cells cells = BuildCells(squares, level.isV2);
    if (!cells.badTokens.empty()) return "the token \"" + cells.badTokens.front() + "\" has a line part that is no number";
    if (cells.cells.empty()) return "the grid has no letter squares";
    std::vector<std::string> answer = SplitAnswers(level.answers);
    const int n = int(answer.size());
    // Split returns at least one piece, so missing answers show up as a single empty one.
    if (n == 0 || (n == 1 && answer[0].empty())) return "there are no answers";
    for (const Cell& c : cells.cells)
        for (int line : c.indexLineWord)
            if (line < 0 || line >= n)
                return "the square (" + std::to_string(c.row) + "," + std::to_string(c.col) + ") names line " +
                       std::to_string(line) + " of " + std::to_string(n) + " answers";
    // The wheel's letters, counted (a VIP tile counts as its letters): every answer must be
    // spelled from them.
    std::map<std::string, int> wheel;
    for (const std::string& cp : CodePoints(level.word))
        if (cp != "|" && cp != " " && cp != "\t" && cp != "\r" && cp != "\n") ++wheel[ToUpper(cp)];
    for (int k = 0; k < n; ++k) {
        auto it = cells.cellMap.find(k);
        if (it == cells.cellMap.end()) return "answer " + std::to_string(k) + " \"" + answer[k] + "\" has no squares";
        std::string spelled, want;
        for (int ci : it->second) spelled += cells.cells[size_t(ci)].letter;
        std::map<std::string, int> need;
        for (const std::string& cp : CodePoints(answer[k])) {
            std::string up = ToUpper(cp);
            want += up;
            ++need[up];
        }
        if (spelled != want)
            return "the squares of answer " + std::to_string(k) + " spell \"" + spelled + "\", not \"" + answer[k] + "\"";
        // Counted for each answer alone, since the wheel's letters serve every answer afresh: the
        // wheel "hat" cannot spell "that", which needs T twice. A letter missing from the wheel
        // reads as zero.
        for (auto& [letter, count] : need)
            if (wheel[letter] < count) return "the wheel cannot spell answer " + std::to_string(k) + " \"" + answer[k] + "\"";
    }
    return {};
}

}  // namespace LevelGrid
