/*
 * Turns level assets into lists of readable problems and compares the levels with one another.
 * LoadDictionary, then LoadCommonWords, fill one Dictionary that CheckLevel only reads, so the
 * worker threads can share it. CheckAll runs CheckLevel over the three tracks in parallel, keeps a
 * sorted form of each level's answers and wheel, and looks for repeats on one thread after the
 * workers have joined. Stats stands apart: it loads the assets again and tabulates their sizes
 * without judging them. Paths come from LevelPath, so the split of an index into folders lives in
 * one place.
 */
#include "tools/levels/Checker.h"

#include <sqlite3.h>

#include <algorithm>
#include <atomic>
#include <cstdio>
#include <fstream>
#include <map>
#include <set>
#include <thread>

#include "engine/Resources.h"
#include "modes/DailyChallengeController.h"
#include "puzzle/GameLevel.h"
#include "puzzle/LevelGrid.h"

namespace levelcheck {
namespace {

// Works on bytes, so an accented letter in UTF-8 fails just as a capital, a digit or a space does.
// The empty test is needed because all_of accepts an empty range.
bool IsLowerLetters(const std::string& s) {
    return !s.empty() && std::all_of(s.begin(), s.end(), [](char c) { return c >= 'a' && c <= 'z'; });
}

// Folds ASCII capitals only and leaves other bytes alone, so the result does not depend on the
// locale and multi-byte characters stay whole.
std::string Lower(std::string s) {
    for (auto& c : s)
        if (c >= 'A' && c <= 'Z') c = char(c - 'A' + 'a');
    return s;
}

struct Parsed {
    bool ok = false;
    GameLevel level;
    std::vector<std::string> answers;
};

}  // namespace

// Needs both the database and the blocklist: if either cannot be opened the result is empty and
// `error` says why. Words keep the case they have in their source, and CheckLevel looks them up
// exactly.
std::optional<Dictionary> LoadDictionary(const std::string& dbPath, const std::string& blocklistPath,
                                         std::string& error) {
    Dictionary d;
    sqlite3* db = nullptr;
    if (sqlite3_open_v2(dbPath.c_str(), &db, SQLITE_OPEN_READONLY, nullptr) != SQLITE_OK) {
        error = "cannot open dictionary " + dbPath;
        // SQLite usually hands back a handle even when opening fails, so it must be closed on this
        // path too. Closing a null handle does nothing.
        sqlite3_close(db);
        return std::nullopt;
    }
    sqlite3_stmt* st = nullptr;
    if (sqlite3_prepare_v2(db, "SELECT Word FROM WordEN", -1, &st, nullptr) != SQLITE_OK) {
        error = "no WordEN table in " + dbPath;
        sqlite3_close(db);
        return std::nullopt;
    }
    // A NULL column gives a null pointer, from which no string may be built, so such rows are
    // passed over. The text belongs to the statement and lasts only until the next step; the
    // insert makes its own copy.
    while (sqlite3_step(st) == SQLITE_ROW)
        if (auto t = sqlite3_column_text(st, 0)) d.words.insert(reinterpret_cast<const char*>(t));
    sqlite3_finalize(st);
    sqlite3_close(db);
    std::ifstream in(blocklistPath);
    if (!in) {
        error = "cannot read blocklist " + blocklistPath;
        return std::nullopt;
    }
    // Three blocks under comment headers: the game's bad words, our own, and no-fair answers.
    int headers = 0;
    // Neighbouring comment lines count as one header, so a header may run over several lines. A
    // blank line ends it: a comment, a blank line and another comment make two headers, which
    // would shift the blocks after them.
    bool inHeader = false;
    for (std::string line; std::getline(in, line);) {
        while (!line.empty() && (line.back() == '\r' || line.back() == ' ')) line.pop_back();
        bool comment = !line.empty() && line[0] == '#';
        if (comment && !inHeader) ++headers;
        inHeader = comment;
        if (line.empty() || comment) continue;
        // A word under the second header lands in all three sets, one under the third in `blocked`
        // alone. Words above the first header have a count of 0 and are treated like the first
        // block.
        d.blocked.insert(line);
        if (headers < 3) d.offensive.insert(line);
        if (headers == 2) d.ownOffensive.insert(line);
    }
    return d;
}

// A file that cannot be opened leaves `dict` as it was. One with only blank lines succeeds and
// adds nothing, and while `common` is empty CheckLevel skips its common-word rule.
bool LoadCommonWords(const std::string& path, Dictionary& dict, std::string& error) {
    std::ifstream in(path);
    if (!in) {
        error = "cannot read common word list " + path;
        return false;
    }
    // With Windows line ends getline may leave a '\r' on the word, and an entry stored with it
    // would not match an answer.
    for (std::string line; std::getline(in, line);) {
        while (!line.empty() && (line.back() == '\r' || line.back() == ' ')) line.pop_back();
        if (!line.empty()) dict.common.insert(line);
    }
    return true;
}

// "Ab|C|ing" gives "ab", "c" and "ing". Lower case matters because SpelledByTiles lower-cases the
// word but compares the tiles as they are.
std::vector<std::string> Tiles(const std::string& word) {
    std::vector<std::string> out;
    for (auto& t : LevelGrid::Split(LevelGrid::Trim(word, " \t\r\n"), '|')) out.push_back(Lower(t));
    return out;
}

namespace {
// Tries each unused tile at position `at` and recurses on the rest, backing out of dead ends.
// Taking the first fit would not do: for "abc" with tiles "a", "ab" and "c", "a" fits but leaves
// "bc" unspelled, so the search returns and takes "ab", then "c".
bool Spelled(const std::string& w, const std::vector<std::string>& tiles, std::vector<char>& used, size_t at) {
    if (at == w.size()) return true;
    for (size_t t = 0; t < tiles.size(); ++t) {
        // An empty tile would match anywhere without using a letter, so it is skipped. A tile
        // longer than what is left of the word fails the compare, since compare stops at the
        // word's end; `at` therefore never passes w.size().
        if (used[t] || tiles[t].empty() || w.compare(at, tiles[t].size(), tiles[t]) != 0) continue;
        used[t] = 1;
        bool ok = Spelled(w, tiles, used, at + tiles[t].size());
        // The tile is freed on success as well as failure, so the next branch starts from the same
        // state and the caller gets `used` back unchanged.
        used[t] = 0;
        if (ok) return true;
    }
    return false;
}
}  // namespace

bool SpelledByTiles(const std::string& word, const std::vector<std::string>& tiles) {
    std::vector<char> used(tiles.size(), 0);
    return !word.empty() && Spelled(Lower(word), tiles, used, 0);
}

// A world holds 150 levels in 15 subworlds of 10. Index 1234 gives World_8 (1200 to 1349),
// SubWorld_3 (34 / 10) and Level_4. Daily levels all sit in one folder under their plain index.
std::string LevelPath(Track track, int index) {
    if (track == Track::DAILY) return "DailyPuzzle/World_0/SubWorld_0/Level_" + std::to_string(index);
    return std::string(track == Track::VIP ? "VipPuzzle" : "English") + "/World_" + std::to_string(index / 150) + "/SubWorld_" + std::to_string(index % 150 / 10) +
           "/Level_" + std::to_string(index % 10);
}

// Problems add up, so one run shows everything wrong with a level. Only JSON that does not parse
// and a grid that is not valid end the check early, because the steps after them would have
// nothing sound to index.
std::vector<std::string> CheckLevel(const std::string& json, Track track, int index, const Dictionary& dict) {
    std::vector<std::string> bad;
    auto level = GameLevel::FromJson(json);
    if (!level) return {"not a level asset (JSON object with isV2, word, answers, dataGrid)"};

    // Wheel: 2 to 9 letters, one character each; on the VIP track 2 to 9 tiles of 1 to 3 letters,
    // at least one holding several (its win titles and its guide show it).
    std::vector<std::string> tiles;
    // Holds one entry per letter on every track. VIP tiles are broken up into it, so the letter
    // count below serves both kinds of wheel.
    std::vector<std::string> wheel;
    if (track == Track::VIP) {
        tiles = Tiles(level->word);
        if (tiles.size() < 2 || tiles.size() > 9) bad.push_back("wheel has " + std::to_string(tiles.size()) + " tiles (2 to 9)");
        bool multi = false;
        for (auto& t : tiles) {
            if (t.empty() || t.size() > 3) bad.push_back("tile \"" + t + "\" is not 1 to 3 letters");
            multi |= t.size() > 1;
            for (char c : t) wheel.emplace_back(1, c);
        }
        if (!multi) bad.push_back("no tile holds several letters");
    } else {
        wheel = LevelGrid::CodePoints(LevelGrid::Trim(level->word, " \t\r\n"));
        if (wheel.size() < 2 || wheel.size() > 9) bad.push_back("wheel has " + std::to_string(wheel.size()) + " letters (2 to 9)");
    }
    // How often each letter is on the wheel; "Aabc" gives a 2, b 1 and c 1. Characters outside a
    // to z are reported and left out, which keeps the index within 0 to 25.
    int wheelCount[26] = {};
    for (auto& cp : wheel) {
        std::string l = Lower(cp);
        if (l.size() != 1 || l[0] < 'a' || l[0] > 'z') {
            bad.push_back("wheel character \"" + cp + "\" is not a letter");
            continue;
        }
        ++wheelCount[l[0] - 'a'];
    }

    // Answers.
    auto answers = LevelGrid::SplitAnswers(level->answers);
    int n = int(answers.size());
    std::set<std::string> seen;
    for (int k = 0; k < n; ++k) {
        const std::string& a = answers[k];
        std::string tag = "answer " + std::to_string(k) + " \"" + a + "\"";
        if (a.empty()) {
            bad.push_back("answer " + std::to_string(k) + " is empty");
            continue;
        }
        if (a.find(',') != std::string::npos) bad.push_back(tag + " contains \",\"");
        if (!IsLowerLetters(a)) bad.push_back(tag + " is not lower-case letters");
        if (a.size() < 2) bad.push_back(tag + " is shorter than 2 letters");
        // insert reports whether the answer was new, so a duplicate is flagged at its second place
        // and `seen` ends up holding each non-empty answer once.
        if (!seen.insert(a).second) bad.push_back(tag + " appears twice");
        if (!dict.words.count(a)) bad.push_back(tag + " is not in WordEN");
        if (dict.blocked.count(a)) bad.push_back(tag + " is on the blocklist");
        // Compares letter counts: with one e on the wheel, the second e of "eel" raises its need
        // to 2 and the answer fails. The range test comes first in the condition so that no other
        // byte is used as an index.
        int need[26] = {};
        bool spelled = true;
        for (char c : Lower(a)) {
            if (c < 'a' || c > 'z' || ++need[c - 'a'] > wheelCount[c - 'a']) spelled = false;
        }
        if (!spelled) bad.push_back(tag + " cannot be spelled from the wheel letters");
        if (track == Track::VIP) {
            // Having the letters is not enough on this track: tiles "st" and "a" hold the letters
            // of "sat", yet "st" cannot be split. Testing `spelled` first avoids a second message
            // for the same missing letter.
            if (spelled && !SpelledByTiles(a, tiles)) bad.push_back(tag + " cannot be spelled from the tiles");
            if (a.size() < 3) bad.push_back(tag + " is shorter than 3 letters");
            if (!dict.common.empty() && !dict.common.count(a)) bad.push_back(tag + " is not a common word");
        }
    }
    if (track == Track::VIP) {
        std::string asShown;
        for (auto& t : tiles) asShown += t;
        // The tiles are joined in the order the asset lists them, so only that order counts; an
        // answer they form after shuffling is fine.
        if (seen.count(asShown)) bad.push_back("the tiles spell the answer \"" + asShown + "\" as they stand");
    }
    if (n < 1) bad.push_back("no answers");
    // The flag must agree with the answer count: 10 answers need false, 11 need true. It is also
    // handed to BuildCells below, so it takes part in how the grid is read.
    if (level->isV2 != (n > 10)) bad.push_back("isV2 must be " + std::string(n > 10 ? "true" : "false") + " with " + std::to_string(n) + " answers");

    // Grid, through the board's own parse.
    auto squares = LevelGrid::ConvertDataGrid(level->dataGrid);
    if (!squares.Valid()) {
        bad.push_back(level->dataGrid.empty() ? "grid has no rows" : "grid rows have unequal token counts");
        return bad;
    }
    if (squares.emptyTokens) bad.push_back("grid has " + std::to_string(squares.emptyTokens) + " empty tokens");
    if (squares.numRow > 10 || squares.numCol > 10)
        bad.push_back("grid is " + std::to_string(squares.numCol) + "x" + std::to_string(squares.numRow) + " (at most 10x10)");
    auto cells = LevelGrid::BuildCells(squares, level->isV2);
    for (auto& t : cells.badTokens) bad.push_back("token \"" + t + "\" has a line part that is not decimal");
    int R = squares.numRow, C = squares.numCol;
    // Maps a grid position to its index in cells.cells, with -1 for a gap. The run check below
    // walks this table to find neighbouring letters.
    std::vector<std::vector<int>> at(R, std::vector<int>(C, -1));
    for (int i = 0; i < int(cells.cells.size()); ++i) at[cells.cells[i].row][cells.cells[i].col] = i;
    if (cells.cells.size() < 4) bad.push_back("only " + std::to_string(cells.cells.size()) + " cells (at least 4)");

    // The grid must be cropped tightly: each of its four outer edges needs at least one cell. One
    // corner cell can serve two edges.
    bool anyFirstRow = false, anyLastRow = false, anyFirstCol = false, anyLastCol = false;
    for (auto& c : cells.cells) {
        anyFirstRow |= c.row == 0, anyLastRow |= c.row == R - 1, anyFirstCol |= c.col == 0, anyLastCol |= c.col == C - 1;
        std::string where = "cell (" + std::to_string(c.row) + "," + std::to_string(c.col) + ")";
        if (c.indexLineWord.empty()) bad.push_back(where + " lies on no answer line");
        // A set drops duplicates, so a smaller size than the list means that some line number is
        // repeated.
        std::set<int> lines(c.indexLineWord.begin(), c.indexLineWord.end());
        if (lines.size() != c.indexLineWord.size()) bad.push_back(where + " names a line twice");
        for (int l : c.indexLineWord)
            if (l < 0 || l >= n) bad.push_back(where + " names line " + std::to_string(l) + " of " + std::to_string(n));
    }
    if (!cells.cells.empty() && !(anyFirstRow && anyLastRow && anyFirstCol && anyLastCol))
        bad.push_back("grid has an empty border row or column");

    // Every line: a straight run, left to right or top to bottom, spelling its answer.
    std::vector<int> lineDir(n, 0);  // 1 across, 2 down
    // The line covering each cell, kept apart by direction because a crossing cell belongs to one
    // line across and another down. -1 means no line runs that way through the cell.
    std::vector<std::vector<int>> across(R, std::vector<int>(C, -1)), down(R, std::vector<int>(C, -1));
    for (int k = 0; k < n; ++k) {
        auto it = cells.cellMap.find(k);
        if (it == cells.cellMap.end()) {
            bad.push_back("line " + std::to_string(k) + " has no cells");
            continue;
        }
        const auto& lc = it->second;
        std::string spelled;
        for (int ci : lc) spelled += cells.cells[ci].letter;
        std::string want;
        // Cell letters are compared in upper case, so the lower-case answer is converted one
        // character at a time.
        for (auto& cp : LevelGrid::CodePoints(answers[k])) want += LevelGrid::ToUpper(cp);
        if (spelled != want) bad.push_back("line " + std::to_string(k) + " spells \"" + spelled + "\", not the answer \"" + answers[k] + "\"");
        // A single cell fits both directions, so it could not be given one. Such a line claims no
        // place in `across` or `down`.
        if (lc.size() < 2) continue;
        const auto& a = cells.cells[lc[0]];
        bool horiz = true, vert = true;
        for (size_t p = 0; p < lc.size(); ++p) {
            const auto& c = cells.cells[lc[p]];
            // The p-th cell must lie exactly p steps from the first, so (2,3), (2,4), (2,5) runs
            // across. A gap, a bend or reversed order breaks both tests.
            horiz &= c.row == a.row && c.col == a.col + int(p);
            vert &= c.col == a.col && c.row == a.row + int(p);
        }
        if (!horiz && !vert) {
            bad.push_back("line " + std::to_string(k) + " is not one straight run of cells");
            continue;
        }
        lineDir[k] = horiz ? 1 : 2;
        for (int ci : lc) {
            // A taken slot means that two lines share this cell in the same direction. Each shared
            // cell gives its own message, and the later line takes the slot over.
            auto& slot = (horiz ? across : down)[cells.cells[ci].row][cells.cells[ci].col];
            if (slot >= 0) bad.push_back("lines " + std::to_string(slot) + " and " + std::to_string(k) + " overlap in one direction");
            slot = k;
        }
    }

    // No unintended words: every run of two or more letters is exactly one answer line.
    auto checkRuns = [&](bool horiz) {
        int outer = horiz ? R : C, inner = horiz ? C : R;
        for (int o = 0; o < outer; ++o)
            for (int s = 0; s < inner;) {
                auto cellAt = [&](int i) { return horiz ? at[o][i] : at[i][o]; };
                if (cellAt(s) < 0) {
                    ++s;
                    continue;
                }
                int e = s;
                while (e + 1 < inner && cellAt(e + 1) >= 0) ++e;
                if (e > s) {
                    auto lineAt = [&](int i) { return horiz ? across[o][i] : down[i][o]; };
                    int line = lineAt(s);
                    bool exact = line >= 0 && int(cells.cellMap[line].size()) == e - s + 1;
                    for (int i = s; i <= e && exact; ++i) exact = lineAt(i) == line;
                    if (!exact) {
                        std::string word;
                        for (int i = s; i <= e; ++i) word += cells.cells[cellAt(i)].letter;
                        bad.push_back(std::string(horiz ? "row " : "column ") + std::to_string(o) + " holds \"" + word +
                                      "\", which is no answer line");
                    }
                }
                s = e + 1;
            }
    };
    checkRuns(true);
    checkRuns(false);

    // What the game's features need of levels.
    std::set<int> ownCellLines;  // lines with a cell on that line alone
    for (auto& c : cells.cells)
        if (c.indexLineWord.size() == 1) ownCellLines.insert(c.indexLineWord[0]);
    if (track == Track::MAIN) {
        // The rules below count levels from 1, so index 6 is level 7, the first that must pass the
        // star rule.
        int number = index + 1;
        if (number == 1 && n < 2) bad.push_back("level 1 needs at least 2 answers");
        if (number % 7 == 0 && std::none_of(answers.begin(), answers.end(), [](auto& a) {
                return LevelGrid::CodePoints(LevelGrid::Trim(a, " \t")).size() <= 5;
            }))
            bad.push_back("star level " + std::to_string(number) + " has no answer of 5 letters or fewer");
        if (number >= 68 && ownCellLines.size() < 2) bad.push_back("squirrel level needs single-line cells on 2 lines");
    } else if (track == Track::DAILY && ownCellLines.size() < 3) {
        bad.push_back("daily level needs 3 answers with cells on exactly one line");
    }
    return bad;
}

// Asks the game's own calendar, so the checker's cut-off follows the same day-to-level mapping as
// play does.
int DailyFreshFrom() {
    return DailyChallengeController::GetDateIndex(eng::DateTime(DAILY_FRESH_YEAR, DAILY_FRESH_MONTH, DAILY_FRESH_DAY));
}

Report CheckAll(int mainCount, int dailyCount, int vipCount, const Dictionary& dict, int threads) {
    // hardware_concurrency may return 0 when the number is unknown; at least one worker is needed
    // or no level would be checked.
    if (threads <= 0) threads = int(std::max(1u, std::thread::hardware_concurrency()));
    struct Item {
        Track track;
        int index;
        std::vector<std::string> problems;
        std::string answerSet, wheel;
        int answers = 0;
    };
    // Filled completely before the threads start, since they hold references into it. The order
    // main, daily, VIP matters too: the comparisons below look only at items already passed.
    std::vector<Item> items;
    for (int i = 0; i < mainCount; ++i) items.push_back({Track::MAIN, i, {}, {}, {}, 0});
    for (int i = 0; i < dailyCount; ++i) items.push_back({Track::DAILY, i, {}, {}, {}, 0});
    for (int i = 0; i < vipCount; ++i) items.push_back({Track::VIP, i, {}, {}, {}, 0});
    std::atomic<size_t> next{0};
    auto work = [&] {
        // Each fetch_add claims a batch of 64 that no other thread gets, so items are written
        // without a lock. With 130 items the batches are 0 to 63, 64 to 127 and 128 to 129; the
        // next claim starts at 192 and ends the loop.
        for (size_t k; (k = next.fetch_add(64)) < items.size();)
            for (size_t j = k; j < std::min(items.size(), k + 64); ++j) {
                Item& it = items[j];
                auto text = eng::Resources::TryLoad(LevelPath(it.track, it.index));
                // A missing asset makes the level invalid but leaves its answerSet empty, which
                // keeps it out of the repeat checks.
                if (!text) {
                    it.problems.push_back("missing level asset");
                    continue;
                }
                it.problems = CheckLevel(*text, it.track, it.index, dict);
                if (auto lv = GameLevel::FromJson(*text)) {
                    auto a = LevelGrid::SplitAnswers(lv->answers);
                    it.answers = int(a.size());
                    // Sorting makes the key independent of order: answers tea, eat and eat, tea
                    // both give "eat|tea|".
                    std::sort(a.begin(), a.end());
                    for (auto& s : a) it.answerSet += s + "|";
                    if (it.track == Track::VIP) {
                        auto t = Tiles(lv->word);
                        std::sort(t.begin(), t.end());
                        for (auto& x : t) it.wheel += x + "|";
                    } else {
                        it.wheel = Lower(lv->word);
                        std::sort(it.wheel.begin(), it.wheel.end());
                    }
                }
            }
    };
    std::vector<std::thread> ts;
    for (int t = 0; t < threads; ++t) ts.emplace_back(work);
    for (auto& t : ts) t.join();

    Report r;
    r.mainChecked = mainCount;
    r.dailyChecked = dailyCount;
    r.vipChecked = vipCount;
    const int freshFrom = DailyFreshFrom();
    std::map<std::string, int> firstSet[3];
    std::set<std::string> wheels[3];
    for (auto& it : items) {
        int tr = int(it.track);
        r.totalAnswers += it.answers;
        if (!it.answerSet.empty()) {
            // emplace keeps the entry already there, so a repeat is reported against the first
            // level with that set. Main levels from UNIQUE_ANSWER_SETS on, and daily levels, may
            // repeat within their track; that is only tallied.
            auto [pos, fresh] = firstSet[tr].emplace(it.answerSet, it.index);
            if (!fresh) {
                ++r.repeatedAnswerSets;
                if ((it.track == Track::MAIN && it.index < UNIQUE_ANSWER_SETS) || it.track == Track::VIP)
                    it.problems.push_back("same answer set as " + LevelPath(it.track, pos->second));
            }
            // A daily puzzle from the fresh day on replays no main level (items come in track order).
            if (it.track == Track::DAILY && it.index >= freshFrom) {
                auto copy = firstSet[int(Track::MAIN)].find(it.answerSet);
                if (copy != firstSet[int(Track::MAIN)].end()) {
                    ++r.repeatedAnswerSets;
                    it.problems.push_back("replays " + LevelPath(Track::MAIN, copy->second) + " (same answer set)");
                }
            }
            // The VIP track copies no main or daily level.
            for (Track other : {Track::MAIN, Track::DAILY}) {
                if (it.track != Track::VIP) break;
                auto copy = firstSet[int(other)].find(it.answerSet);
                if (copy == firstSet[int(other)].end()) continue;
                ++r.repeatedAnswerSets;
                it.problems.push_back("copy of " + LevelPath(other, copy->second) + " (same answer set)");
            }
            if (!wheels[tr].insert(it.wheel).second) ++r.repeatedWheels;
        }
        // Comes after the comparisons, since they can add problems to a level that passed
        // CheckLevel. A level counts once however many problems it has.
        if (!it.problems.empty()) ++r.invalidLevels;
        for (auto& p : it.problems) r.problems.push_back(LevelPath(it.track, it.index) + ": " + p);
    }
    return r;
}

std::string Stats(int mainCount, int dailyCount, int vipCount) {
    struct Acc {
        // The minima start high and the maxima at 0, so the first Add replaces them.
        int levels = 0, minL = 99, maxL = 0, minA = 99, maxA = 0, maxW = 0, maxH = 0;
        double sumL = 0, sumA = 0, sumW = 0, sumH = 0;
        void Add(const GameLevel& lv, bool tiles = false) {
            // A VIP wheel counts its tiles.
            int L = tiles ? int(Tiles(lv.word).size()) : int(LevelGrid::CodePoints(LevelGrid::Trim(lv.word, " ")).size());
            int A = int(LevelGrid::SplitAnswers(lv.answers).size());
            int H = int(lv.dataGrid.size());
            // The width is the token count of the first row alone; a level without rows counts as
            // 0 wide.
            int W = H ? int(LevelGrid::Split(LevelGrid::Trim(lv.dataGrid[0], LevelGrid::LIST_CHAR_TRIM), '|').size()) : 0;
            ++levels;
            minL = std::min(minL, L), maxL = std::max(maxL, L), sumL += L;
            minA = std::min(minA, A), maxA = std::max(maxA, A), sumA += A;
            maxW = std::max(maxW, W), maxH = std::max(maxH, H), sumW += W, sumH += H;
        }
        std::string Line(const std::string& name) const {
            char buf[256];
            // Returns before the averages divide by zero and before the starting minima could be
            // printed.
            if (!levels) return name + ": no levels\n";
            std::snprintf(buf, sizeof buf, "%-12s %6d  letters %d-%d avg %.2f  answers %2d-%-2d avg %5.2f  grid avg %.1fx%.1f max %dx%d\n",
                          name.c_str(), levels, minL, maxL, sumL / levels, minA, maxA, sumA / levels, sumW / levels,
                          sumH / levels, maxW, maxH);
            return buf;
        }
    };
    std::string out = "track/world  levels  wheel letters          answers                  grid (cols x rows)\n";
    // Gives nothing for a missing asset or JSON that does not parse. Callers skip those, so
    // averages cover only the levels that loaded.
    auto load = [](const std::string& path) { auto t = eng::Resources::TryLoad(path); return t ? GameLevel::FromJson(*t) : std::nullopt; };
    // The first levels one by one, then by world.
    Acc firstLevels[3];
    // Bounds of half-open ranges of 0-based indexes, labelled from 1: L1-10, L11-50 and L51-150.
    // These levels are counted again in World_0 below.
    const int bands[4] = {0, 10, 50, 150};
    for (int b = 0; b < 3; ++b)
        for (int i = bands[b]; i < bands[b + 1] && i < mainCount; ++i)
            if (auto lv = load(LevelPath(Track::MAIN, i))) firstLevels[b].Add(*lv);
    for (int b = 0; b < 3; ++b)
        out += firstLevels[b].Line("L" + std::to_string(bands[b] + 1) + "-" + std::to_string(bands[b + 1]));
    for (int w = 0; w * 150 < mainCount; ++w) {
        Acc a;
        for (int i = w * 150; i < std::min(mainCount, (w + 1) * 150); ++i)
            if (auto lv = load(LevelPath(Track::MAIN, i))) a.Add(*lv);
        out += a.Line("World_" + std::to_string(w));
    }
    Acc daily;
    for (int i = 0; i < dailyCount; ++i)
        if (auto lv = load(LevelPath(Track::DAILY, i))) daily.Add(*lv);
    out += daily.Line("DailyPuzzle");
    if (vipCount <= 0) return out;

    // The VIP track by world ("letters" are its tiles), then how big its tiles are.
    int levels = 0, withMulti = 0, withTwo = 0, bySize[4] = {};
    out += "VIP track: the wheel counts its tiles\n";
    for (int w = 0; w * 150 < vipCount; ++w) {
        Acc a;
        for (int i = w * 150; i < std::min(vipCount, (w + 1) * 150); ++i) {
            auto lv = load(LevelPath(Track::VIP, i));
            if (!lv) continue;
            a.Add(*lv, true);
            ++levels;
            int multi = 0;
            for (auto& t : Tiles(lv->word)) {
                // Sizes above 3 are counted with the 3-letter tiles. Slot 0 collects empty tiles,
                // which the total below leaves out.
                ++bySize[std::min<size_t>(t.size(), 3)];
                multi += t.size() > 1;
            }
            withMulti += multi > 0;
            withTwo += multi > 1;
        }
        out += a.Line("Vip_World_" + std::to_string(w));
    }
    int tiles = bySize[1] + bySize[2] + bySize[3];
    // Gives 0 rather than dividing by zero when no VIP level could be loaded.
    auto pct = [](int n, int of) { return of ? 100.0 * n / of : 0.0; };
    char buf[512];
    std::snprintf(buf, sizeof buf,
                  "VIP tiles: %d levels; with a multi-letter tile %d (%.1f%%), with two or more %d (%.1f%%); "
                  "%d tiles: 1 letter %d (%.1f%%), 2 letters %d (%.1f%%), 3 letters %d (%.1f%%)\n",
                  levels, withMulti, pct(withMulti, levels), withTwo, pct(withTwo, levels), tiles, bySize[1],
                  pct(bySize[1], tiles), bySize[2], pct(bySize[2], tiles), bySize[3], pct(bySize[3], tiles));
    out += buf;
    return out;
}

}  // namespace levelcheck
