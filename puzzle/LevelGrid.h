// The answer split and grid parse of a level asset, as plain functions whose outputs are the
// board's tables: the board (WordRegion) builds its cells from them, the level checker reads them.
// Parse messages go to the debug log (MyLog), never to the player.
#pragma once
#include <map>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "puzzle/GameLevel.h"

namespace LevelGrid {

// The characters trimmed from both ends of `answers` and of every grid row.
inline constexpr std::string_view LIST_CHAR_TRIM = " |";

std::string_view Trim(std::string_view s, std::string_view chars);
// Splits on `sep`, keeping empty pieces ("a||b" gives three).
std::vector<std::string> Split(std::string_view s, char sep);

// `answers` trimmed of " " and "|" and split on "|": the answer list, index = answer line.
std::vector<std::string> SplitAnswers(std::string_view answers);
// The answer lengths in line order (in characters).
std::vector<int> GetNumberCharacter(const std::vector<std::string>& answer);

// Column count of the grid, or 0 after logging "error load data Grid" (no rows, unequal rows).
int GetNumCol(const std::vector<std::string>& dataGrid);

struct Squares {
    int numRow = 0;
    int numCol = 0;
    // Per square: its letter, "-" for an empty square, std::nullopt where the token was empty.
    std::vector<std::vector<std::optional<std::string>>> dataWord;
    // Per square: the answer-line part of its token ("" for an empty square).
    std::vector<std::vector<std::string>> indexLineWord;
    std::vector<std::vector<bool>> dataShow;
    int emptyTokens = 0;  // tokens that were empty (logged "error Empty data col")

    bool Valid() const { return numRow > 0 && numCol > 0; }
};
// Fills the square tables; an unusable grid gives numRow/numCol 0 and empty tables.
Squares ConvertDataGrid(const std::vector<std::string>& dataGrid);

struct Cell {
    int row = 0;
    int col = 0;
    std::string letter;              // upper case
    std::vector<int> indexLineWord;  // answer lines through this square, in token order
};

struct Cells {
    std::vector<Cell> cells;                // creation order: row by row, left to right
    std::map<int, std::vector<int>> cellMap;  // answer line -> indexes into `cells`, creation order
    std::vector<std::string> indexArrayCell;  // "row,col" per cell, creation order
    // Tokens whose line part is not made of decimal numbers; a valid asset has none.
    std::vector<std::string> badTokens;
};
// The token part of the board's cell creation. Logs "NUMBER CELLS INSTANTIATE: " + cell count.
Cells BuildCells(const Squares& squares, bool isV2);

// Reads a token's line part ("01" one-digit, "10.12" dotted). std::nullopt when a piece is not
// a decimal number.
std::optional<std::vector<int>> ParseLines(std::string_view part, bool isV2);

// The whole parse of one level: answers, squares and cells.
struct Parsed {
    std::vector<std::string> answer;
    Squares squares;
    Cells cells;
};
Parsed Parse(const GameLevel& level);

// The board's largest grid side: a larger grid's cells would be too small to read or touch
// (and building one costs seconds).
inline constexpr int MAX_GRID_SIDE = 10;
// Why the board cannot play a level (empty: it can): a grid that is empty, larger than the
// board, of unequal rows or with line parts that are no numbers; answer lines that name no
// answer, answers without cells or whose cells spell something else; answers the wheel cannot
// spell (the VIP track's "|" between tiles is no letter). Cheap on any input.
std::string Unplayable(const GameLevel& level);

// UTF-8 helpers for letters: code points of `s`, and the upper case of one letter (ASCII and
// Latin-1 accented letters).
std::vector<std::string> CodePoints(std::string_view s);
std::string ToUpper(std::string_view letter);

}  // namespace LevelGrid
