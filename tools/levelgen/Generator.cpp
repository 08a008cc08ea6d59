#include "tools/levelgen/Generator.h"

#include <sqlite3.h>

#include <algorithm>
#include <atomic>
#include <chrono>
#include <cmath>
#include <cstdio>
#include <fstream>
#include <map>
#include <set>
#include <thread>
#include <unordered_map>
#include <unordered_set>

#include <nlohmann/json.hpp>

namespace levelgen {
namespace {

// splitmix64: small, fast and the same on every platform (std distributions are not).
struct Rng {
    uint64_t s;
    explicit Rng(uint64_t seed) : s(seed) {}
    uint64_t Next() {
        uint64_t z = (s += 0x9E3779B97F4A7C15ull);
        z = (z ^ (z >> 30)) * 0xBF58476D1CE4E5B9ull;
        z = (z ^ (z >> 27)) * 0x94D049BB133111EBull;
        return z ^ (z >> 31);
    }
    int Below(int n) { return n <= 1 ? 0 : int(Next() % uint64_t(n)); }
    double Unit() { return double(Next() >> 11) / double(1ull << 53); }
    template <class T>
    void Shuffle(std::vector<T>& v) {
        for (int i = int(v.size()) - 1; i > 0; --i) std::swap(v[i], v[Below(i + 1)]);
    }
};

uint64_t Mix(uint64_t a, uint64_t b, uint64_t c = 0, uint64_t d = 0) {
    Rng r(a ^ (b * 0x9E3779B97F4A7C15ull) ^ (c * 0xC2B2AE3D27D4EB4Full) ^ (d * 0x165667B19E3779F9ull));
    r.Next();
    return r.Next();
}

Word MakeWord(const std::string& text) {
    Word w;
    w.text = text;
    w.len = int(text.size());
    for (char ch : text) {
        ++w.count[ch - 'a'];
        w.mask |= 1u << (ch - 'a');
    }
    return w;
}

bool Fits(const Word& sub, const Word& wheel) {
    if (sub.len > wheel.len || (sub.mask & ~wheel.mask)) return false;
    for (int k = 0; k < 26; ++k)
        if (sub.count[k] > wheel.count[k]) return false;
    return true;
}

// Indexes of the pool words that the wheel spells.
std::vector<int> SubWords(const Pool& pool, const Word& wheel) {
    std::vector<int> out;
    for (int i = 0; i < int(pool.words.size()); ++i) {
        const Word& w = pool.words[i];
        if (w.len > wheel.len) break;  // the pool is ordered by length
        if (Fits(w, wheel) && !pool.Retired(i)) out.push_back(i);
    }
    return out;
}

// Answer counts by wheel length: [min, max].
constexpr int MIN_ANSWERS[8] = {0, 0, 0, 2, 3, 4, 5, 6};
constexpr int MAX_ANSWERS[8] = {0, 0, 0, 3, 5, 7, 10, 12};

struct Stage {
    int upTo;         // last level number (1-based) of the stage
    int weight[8];    // wheel length weights, index = letters
    double dMin, dMax;  // share of the [min, max] answer range
};
constexpr Stage STAGES[] = {
    {6, {0, 0, 0, 1, 0, 0, 0, 0}, 0.0, 1.0},
    {20, {0, 0, 0, 0, 1, 0, 0, 0}, 0.0, 0.5},
    {50, {0, 0, 0, 0, 3, 7, 0, 0}, 0.1, 0.5},
    {120, {0, 0, 0, 0, 0, 7, 3, 0}, 0.15, 0.5},
    {300, {0, 0, 0, 0, 0, 3, 6, 1}, 0.25, 0.6},
    {1000, {0, 0, 0, 0, 0, 1, 5, 4}, 0.3, 0.8},
    {3000, {0, 0, 0, 0, 0, 0, 45, 55}, 0.4, 0.9},
    {1 << 30, {0, 0, 0, 0, 0, 0, 8, 11}, 0.4, 1.0},
};
constexpr int LATE_LEVEL = 600;
// The first worlds of the main track never repeat a wheel, so none repeats an answer set either.
constexpr int UNIQUE_LEVELS = 20 * LEVELS_PER_PACK;
constexpr int SQUIRREL_LEVEL = 68;  // from this main level on the squirrel needs two lines of its own
constexpr Stage DAILY_STAGE = {0, {0, 0, 0, 0, 0, 4, 6, 0}, 0.2, 0.7};

struct Shape {
    int letters = 3;
    int minAnswers = 2;
    int target = 2;
};

Shape ShapeFor(const Stage& st, int number, Rng& rng) {
    int total = 0;
    for (int w : st.weight) total += w;
    int pick = rng.Below(total);
    Shape s;
    for (int L = 0; L < 8; ++L) {
        if (pick < st.weight[L]) {
            s.letters = L;
            break;
        }
        pick -= st.weight[L];
    }
    // Inside a chapter the levels get a little harder towards its end.
    int pos = (number - 1) % 10;
    double d = st.dMin + (st.dMax - st.dMin) * rng.Unit() + (pos - 4.5) * 0.02;
    d = std::clamp(d, 0.0, 1.0);
    int lo = MIN_ANSWERS[s.letters], hi = MAX_ANSWERS[s.letters];
    // Past the first few hundred levels every level asks for six words or more.
    if (number > LATE_LEVEL) lo = std::max(lo, 6);
    s.minAnswers = lo;
    s.target = lo + int(std::lround((hi - std::min(hi, lo)) * d));
    s.target = std::max(s.target, lo);
    if (number == 1) s.target = 2;
    return s;
}

const Stage& StageOf(int number) {
    for (auto& st : STAGES)
        if (number <= st.upTo) return st;
    return STAGES[std::size(STAGES) - 1];
}

// ---- crossword ----

constexpr int CANVAS = 32;

struct Placement {
    int word;  // index into the level's chosen words
    int r, c;
    bool vert;
};

struct Canvas {
    char ch[CANVAS][CANVAS]{};
    uint8_t dir[CANVAS][CANVAS]{};  // 1 across, 2 down
    int minR = CANVAS, maxR = -1, minC = CANVAS, maxC = -1;

    bool Empty(int r, int c) const {
        return r < 0 || c < 0 || r >= CANVAS || c >= CANVAS || ch[r][c] == 0;
    }
};

// Checks a placement; on success gives crossings and the bounding box after it.
bool CanPlace(const Canvas& cv, const std::string& w, int r, int c, bool vert, int& crossings, int& h, int& wd) {
    int dr = vert ? 1 : 0, dc = vert ? 0 : 1;
    int n = int(w.size());
    int er = r + dr * (n - 1), ec = c + dc * (n - 1);
    if (r < 1 || c < 1 || er >= CANVAS - 1 || ec >= CANVAS - 1) return false;
    if (!cv.Empty(r - dr, c - dc) || !cv.Empty(er + dr, ec + dc)) return false;
    uint8_t bit = vert ? 2 : 1;
    crossings = 0;
    for (int k = 0; k < n; ++k) {
        int rr = r + dr * k, cc = c + dc * k;
        if (cv.ch[rr][cc]) {
            if (cv.ch[rr][cc] != w[k] || (cv.dir[rr][cc] & bit)) return false;
            ++crossings;
        } else if (!cv.Empty(rr + dc, cc + dr) || !cv.Empty(rr - dc, cc - dr)) {
            return false;  // a new letter beside another would spell an unintended word
        }
    }
    int minR = std::min(cv.minR, r), maxR = std::max(cv.maxR, er);
    int minC = std::min(cv.minC, c), maxC = std::max(cv.maxC, ec);
    h = maxR - minR + 1;
    wd = maxC - minC + 1;
    return h <= MAX_GRID && wd <= MAX_GRID;
}

void Place(Canvas& cv, const std::string& w, int r, int c, bool vert) {
    int dr = vert ? 1 : 0, dc = vert ? 0 : 1;
    for (int k = 0; k < int(w.size()); ++k) {
        int rr = r + dr * k, cc = c + dc * k;
        cv.ch[rr][cc] = w[k];
        cv.dir[rr][cc] |= vert ? 2 : 1;
    }
    cv.minR = std::min(cv.minR, r);
    cv.maxR = std::max(cv.maxR, r + dr * (int(w.size()) - 1));
    cv.minC = std::min(cv.minC, c);
    cv.maxC = std::max(cv.maxC, c + dc * (int(w.size()) - 1));
}

struct Board {
    std::vector<std::string> words;
    std::vector<Placement> placed;
    Canvas cv;
};

// Places `w` crossing the board where it keeps the grid smallest; false when it fits nowhere.
bool AddWord(Board& b, const std::string& w, Rng& rng) {
    int bestScore = 1 << 30, br = 0, bc = 0;
    bool bv = false, found = false;
    for (auto& p : b.placed) {
        const std::string& pw = b.words[p.word];
        for (int i = 0; i < int(pw.size()); ++i) {
            int pr = p.r + (p.vert ? i : 0), pc = p.c + (p.vert ? 0 : i);
            for (int j = 0; j < int(w.size()); ++j) {
                if (w[j] != pw[i]) continue;
                bool vert = !p.vert;
                int r = vert ? pr - j : pr, c = vert ? pc : pc - j;
                int cross, h, wd;
                if (!CanPlace(b.cv, w, r, c, vert, cross, h, wd)) continue;
                // Small, squarish grids with many crossings; a little noise for variety.
                int score = h * wd * 4 + std::abs(h - wd) * 3 - cross * 8 + rng.Below(6);
                if (score < bestScore) {
                    bestScore = score;
                    br = r, bc = c, bv = vert, found = true;
                }
            }
        }
    }
    if (!found) return false;
    b.words.push_back(w);
    b.placed.push_back({int(b.words.size()) - 1, br, bc, bv});
    Place(b.cv, w, br, bc, bv);
    return true;
}

Level Render(const Board& b, const std::string& wheel) {
    Level lv;
    // Lines by length, then alphabetically: short words come first on the board and in hints.
    std::vector<int> order(b.words.size());
    for (int i = 0; i < int(order.size()); ++i) order[i] = i;
    std::sort(order.begin(), order.end(), [&](int x, int y) {
        if (b.words[x].size() != b.words[y].size()) return b.words[x].size() < b.words[y].size();
        return b.words[x] < b.words[y];
    });
    std::vector<int> lineOf(b.words.size());
    for (int k = 0; k < int(order.size()); ++k) {
        lineOf[order[k]] = k;
        lv.answers.push_back(b.words[order[k]]);
    }
    lv.isV2 = lv.answers.size() > 10;
    const Canvas& cv = b.cv;
    std::vector<std::vector<std::vector<int>>> lines(
        cv.maxR - cv.minR + 1, std::vector<std::vector<int>>(cv.maxC - cv.minC + 1));
    for (auto& p : b.placed) {
        int n = int(b.words[p.word].size());
        for (int k = 0; k < n; ++k) {
            int rr = p.r + (p.vert ? k : 0) - cv.minR, cc = p.c + (p.vert ? 0 : k) - cv.minC;
            lines[rr][cc].push_back(lineOf[p.word]);
        }
    }
    for (int r = cv.minR; r <= cv.maxR; ++r) {
        std::string row;
        for (int c = cv.minC; c <= cv.maxC; ++c) {
            if (c > cv.minC) row += '|';
            if (!cv.ch[r][c]) {
                row += '-';
                continue;
            }
            row += char(cv.ch[r][c] - 'a' + 'A');
            auto ls = lines[r - cv.minR][c - cv.minC];
            std::sort(ls.begin(), ls.end());
            for (size_t k = 0; k < ls.size(); ++k) {
                if (lv.isV2 && k) row += '.';
                row += std::to_string(ls[k]);
            }
        }
        lv.grid.push_back(row);
    }
    lv.word = wheel;
    return lv;
}

struct Request {
    int letters;
    int minAnswers;
    int target;
    bool needShort;  // star level: an answer of 5 letters or fewer
};

int Cells(const Board& b) {
    int n = 0;
    for (int r = b.cv.minR; r <= b.cv.maxR; ++r)
        for (int c = b.cv.minC; c <= b.cv.maxC; ++c) n += b.cv.ch[r][c] != 0;
    return n;
}

// The crossword of a wheel: `cands` are the pool words the wheel spells, the base among them.
std::optional<Board> MakeBoard(const Pool& pool, int baseIndex, const std::vector<int>& cands, const Request& rq, Rng& rng) {
    const Word& base = pool.words[baseIndex];
    if (int(cands.size()) < rq.minAnswers) return std::nullopt;
    std::optional<Board> best;
    for (int attempt = 0; attempt < 10; ++attempt) {
        std::vector<std::pair<double, int>> keyed;
        for (int i : cands)
            if (i != baseIndex) {
                double lenShare = base.len > 3 ? double(pool.words[i].len - 3) / (base.len - 3) : 0.0;
                keyed.push_back({rng.Unit() + 0.45 * lenShare, i});
            }
        std::sort(keyed.begin(), keyed.end(), [](auto& a, auto& b) { return a.first > b.first || (a.first == b.first && a.second < b.second); });
        std::vector<int> order{baseIndex};
        if (rq.needShort) {
            for (size_t k = 0; k < keyed.size(); ++k)
                if (pool.words[keyed[k].second].len <= 5) {
                    order.push_back(keyed[k].second);
                    keyed.erase(keyed.begin() + long(k));
                    break;
                }
        }
        for (auto& kv : keyed) order.push_back(kv.second);

        Board b;
        const std::string& first = pool.words[order[0]].text;
        b.words.push_back(first);
        b.placed.push_back({0, CANVAS / 2, CANVAS / 2 - int(first.size()) / 2, false});
        Place(b.cv, first, CANVAS / 2, CANVAS / 2 - int(first.size()) / 2, false);
        bool haveShort = first.size() <= 5;
        for (size_t k = 1; k < order.size() && int(b.words.size()) < rq.target; ++k)
            if (AddWord(b, pool.words[order[k]].text, rng)) haveShort |= pool.words[order[k]].len <= 5;
        int n = int(b.words.size());
        if (n < rq.minAnswers || (rq.needShort && !haveShort) || Cells(b) < 4) continue;
        if (!best || std::abs(n - rq.target) < std::abs(int(best->words.size()) - rq.target)) best = std::move(b);
        if (int(best->words.size()) == rq.target) break;
    }
    return best;
}

std::optional<Level> MakeLevel(const Pool& pool, int baseIndex, const Request& rq, Rng& rng) {
    if (pool.Retired(baseIndex)) return std::nullopt;
    const Word& base = pool.words[baseIndex];
    auto best = MakeBoard(pool, baseIndex, SubWords(pool, base), rq, rng);
    if (!best) return std::nullopt;
    // The wheel shows the letters in a shuffled order that spells no answer.
    std::string wheel = base.text;
    for (int tries = 0; tries < 20; ++tries) {
        std::vector<char> v(wheel.begin(), wheel.end());
        rng.Shuffle(v);
        wheel.assign(v.begin(), v.end());
        if (std::find(best->words.begin(), best->words.end(), wheel) == best->words.end()) break;
    }
    return Render(*best, wheel);
}

std::string Key(const std::string& w) {
    std::string k = w;
    std::sort(k.begin(), k.end());
    return k;
}

constexpr const char* FIRST_WHEELS[] = {"cat", "eat", "top", "arm", "now", "tar", "pan", "dog", "ten", "tip"};

// Wheels by letter count: one base word per letter multiset, enough answers, shuffled.
struct Queues {
    std::vector<int> byLetters[8];
};

Queues MakeQueues(const Pool& pool, int threads, uint64_t seed) {
    std::map<std::string, int> firstOfKey;
    for (int i = 0; i < int(pool.words.size()); ++i) firstOfKey.emplace(Key(pool.words[i].text), i);
    std::vector<int> bases;
    for (auto& [k, i] : firstOfKey) bases.push_back(i);
    std::vector<int> counts(bases.size());
    std::atomic<size_t> next{0};
    auto work = [&] {
        for (size_t k; (k = next++) < bases.size();) counts[k] = int(SubWords(pool, pool.words[bases[k]]).size());
    };
    std::vector<std::thread> ts;
    for (int t = 0; t < threads; ++t) ts.emplace_back(work);
    for (auto& t : ts) t.join();
    Queues q;
    for (size_t k = 0; k < bases.size(); ++k) {
        int L = pool.words[bases[k]].len;
        if (L >= 3 && L <= 7 && counts[k] >= MIN_ANSWERS[L]) q.byLetters[L].push_back(bases[k]);
    }
    for (int L = 3; L <= 7; ++L) {
        Rng r(Mix(seed, 0xB45E, uint64_t(L)));
        r.Shuffle(q.byLetters[L]);
    }
    // The very first wheels are the friendliest three-letter words.
    auto& q3 = q.byLetters[3];
    size_t front = 0;
    for (const char* w : FIRST_WHEELS) {
        auto it = std::find_if(q3.begin() + long(front), q3.end(), [&](int i) { return Key(pool.words[i].text) == Key(w); });
        if (it != q3.end()) std::rotate(q3.begin() + long(front), it, it + 1), ++front;
    }
    return q;
}

// Main level i: its shape, and the queue position it starts from.
struct Plan {
    Request rq;
    size_t start = 0;
};

bool IsStar(int number) { return number % 7 == 0; }

std::string AnswerSetKey(const Level& lv) {
    auto a = lv.answers;
    std::sort(a.begin(), a.end());
    std::string k;
    for (auto& w : a) k += w + "|";
    return k;
}

Request RequestMain(int index, uint64_t seed) {
    int number = index + 1;
    Rng r(Mix(seed, 1, uint64_t(index), 7));
    Shape s = ShapeFor(StageOf(number), number, r);
    return Request{s.letters, s.minAnswers, s.target, IsStar(number)};
}

Request RequestDaily(int index, uint64_t seed) {
    Rng r(Mix(seed, 2, uint64_t(index), 7));
    Shape s = ShapeFor(DAILY_STAGE, 5, r);
    s.minAnswers = std::max(s.minAnswers, 4);
    s.target = std::max(s.target, s.minAnswers);
    return Request{s.letters, s.minAnswers, s.target, false};
}

// The first wheel of the queue, from `start` on, that gives a level.
Level FromQueue(const Pool& pool, const std::vector<int>& q, const Request& rq, size_t start, uint64_t levelSeed) {
    for (size_t k = 0; k < q.size(); ++k) {
        Rng r(Mix(levelSeed, uint64_t(k)));
        if (auto lv = MakeLevel(pool, q[(start + k) % q.size()], rq, r)) return *lv;
    }
    return {};  // cannot happen with the shipped word lists; the checker would reject it
}

// Answer lines with a cell of their own (a cell on no other line): where the squirrel and the
// daily gifts sit.
int OwnCellLines(const Level& lv) {
    std::set<int> lines;
    for (auto& row : lv.grid) {
        size_t start = 0;
        for (size_t bar;; start = bar + 1) {
            bar = row.find('|', start);
            std::string token = row.substr(start, bar == std::string::npos ? std::string::npos : bar - start);
            std::string part = token.size() > 1 ? token.substr(1) : "";
            if (!part.empty() && (lv.isV2 ? part.find('.') == std::string::npos : part.size() == 1)) lines.insert(std::stoi(part));
            if (bar == std::string::npos) break;
        }
    }
    return int(lines.size());
}


// ---- VIP track: wheels of tiles, a tile holding one letter or a run of two or three ----

struct VipStage {
    int upTo;            // last VIP level number (1-based) of the stage
    int weight[8];       // base word length weights
    double dMin, dMax;   // share of the [min, max] answer range
    int twoPairsPct;     // levels with two two-letter tiles (7-letter wheels)
    int triplePct;       // levels with one three-letter tile
};
constexpr VipStage VIP_STAGES[] = {
    {20, {0, 0, 0, 0, 0, 1, 0, 0}, 0.0, 0.4, 0, 0},
    {100, {0, 0, 0, 0, 0, 6, 4, 0}, 0.1, 0.5, 0, 0},
    {500, {0, 0, 0, 0, 0, 2, 6, 2}, 0.2, 0.6, 10, 10},
    {2000, {0, 0, 0, 0, 0, 0, 5, 5}, 0.3, 0.8, 20, 15},
    {1 << 30, {0, 0, 0, 0, 0, 0, 4, 6}, 0.4, 0.9, 30, 15},
};
// Answer counts by base length: tiles spell fewer words than free letters do.
constexpr int VIP_MIN_ANSWERS[8] = {0, 0, 0, 0, 0, 3, 4, 5};
constexpr int VIP_MAX_ANSWERS[8] = {0, 0, 0, 0, 0, 6, 9, 12};

enum class TileShape { ONE_PAIR, TWO_PAIRS, TRIPLE };

struct VipRequest {
    Request rq;
    TileShape shape = TileShape::ONE_PAIR;
    bool plainTile = false;  // the first chapter teaches tiles with groups like "th" and "ing"
};
constexpr int VIP_PLAIN_TILE_LEVELS = 10;

VipRequest VipRequestFor(int index, uint64_t seed) {
    int number = index + 1;
    const VipStage* st = &VIP_STAGES[std::size(VIP_STAGES) - 1];
    for (auto& s : VIP_STAGES)
        if (number <= s.upTo) {
            st = &s;
            break;
        }
    Rng rng(Mix(seed, 0x719, uint64_t(index)));
    int total = 0;
    for (int w : st->weight) total += w;
    int pick = rng.Below(total), L = 5;
    for (int k = 0; k < 8; ++k) {
        if (pick < st->weight[k]) {
            L = k;
            break;
        }
        pick -= st->weight[k];
    }
    int pos = (number - 1) % 10;
    double d = std::clamp(st->dMin + (st->dMax - st->dMin) * rng.Unit() + (pos - 4.5) * 0.02, 0.0, 1.0);
    VipRequest v;
    v.plainTile = number <= VIP_PLAIN_TILE_LEVELS;
    v.rq.letters = L;
    v.rq.minAnswers = VIP_MIN_ANSWERS[L];
    v.rq.target = VIP_MIN_ANSWERS[L] + int(std::lround((VIP_MAX_ANSWERS[L] - VIP_MIN_ANSWERS[L]) * d));
    v.rq.needShort = false;
    int roll = rng.Below(100);
    if (L == 7 && roll < st->twoPairsPct) v.shape = TileShape::TWO_PAIRS;
    else if (L >= 6 && roll >= 100 - st->triplePct) v.shape = TileShape::TRIPLE;
    return v;
}

// Whether `w` is a run of distinct tiles (each tile used once, letters in tile order).
bool Spellable(const std::string& w, const std::vector<std::string>& tiles, std::vector<char>& used, size_t at = 0) {
    if (at == w.size()) return true;
    for (size_t t = 0; t < tiles.size(); ++t) {
        if (used[t] || w.compare(at, tiles[t].size(), tiles[t]) != 0) continue;
        used[t] = 1;
        bool ok = Spellable(w, tiles, used, at + tiles[t].size());
        used[t] = 0;
        if (ok) return true;
    }
    return false;
}
bool Spellable(const std::string& w, const std::vector<std::string>& tiles) {
    std::vector<char> used(tiles.size(), 0);
    return Spellable(w, tiles, used);
}

// The base word cut into tiles: `cuts` lists (start, length) of the multi-letter runs.
std::vector<std::string> Cut(const std::string& w, const std::vector<std::pair<int, int>>& cuts) {
    std::vector<std::string> tiles;
    for (int i = 0; i < int(w.size());) {
        auto it = std::find_if(cuts.begin(), cuts.end(), [&](auto& c) { return c.first == i; });
        int n = it == cuts.end() ? 1 : it->second;
        tiles.push_back(w.substr(size_t(i), size_t(n)));
        i += n;
    }
    return tiles;
}

std::vector<std::vector<std::pair<int, int>>> CutsOf(int L, TileShape shape) {
    std::vector<std::vector<std::pair<int, int>>> out;
    if (shape == TileShape::TRIPLE)
        for (int i = 0; i + 3 <= L; ++i) out.push_back({{i, 3}});
    else if (shape == TileShape::TWO_PAIRS)
        for (int i = 0; i + 2 <= L; ++i)
            for (int j = i + 2; j + 2 <= L; ++j) out.push_back({{i, 2}, {j, 2}});
    else
        for (int i = 0; i + 2 <= L; ++i) out.push_back({{i, 2}});
    return out;
}

// Letter groups a reader sees as one piece: a tile made of one feels natural on the wheel.
int Familiar(const std::string& tile) {
    static const char* const strong[] = {"th", "sh", "ch", "ph", "wh", "ck", "ng", "qu", "ing"};
    static const char* const plain[] = {"ee", "oo", "ea", "ou", "ai", "ay", "ow", "er", "ar", "or", "st",
                                        "ion", "est", "ed", "es", "re", "le", "ly", "ent", "and"};
    for (const char* g : strong)
        if (tile == g) return 2;
    for (const char* g : plain)
        if (tile == g) return 1;
    return 0;
}

struct TileChoice {
    std::vector<std::string> tiles;
    std::vector<int> cands;
};

// The cut of the base word that spells the most pool words, preferring words that need a
// multi-letter tile (so the tile matters in play); none when no cut gives enough answers.
std::optional<TileChoice> ChooseTiles(const Pool& pool, int baseIndex, const VipRequest& vr, Rng& rng) {
    const Word& base = pool.words[baseIndex];
    std::vector<int> free = SubWords(pool, base);
    std::optional<TileChoice> best;
    double bestScore = -1;
    for (TileShape shape : {vr.shape, TileShape::ONE_PAIR}) {
        for (auto& cuts : CutsOf(base.len, shape)) {
            auto tiles = Cut(base.text, cuts);
            std::vector<std::string> singles;
            for (auto& t : tiles)
                if (t.size() == 1) singles.push_back(t);
            TileChoice c{tiles, {}};
            int needTile = 0, familiar = 0;
            bool strong = false;
            for (auto& t : tiles) {
                familiar += Familiar(t);
                strong |= Familiar(t) == 2;
            }
            if (vr.plainTile && !strong) continue;
            for (int i : free) {
                const std::string& w = pool.words[i].text;
                if (!Spellable(w, tiles)) continue;
                c.cands.push_back(i);
                needTile += !Spellable(w, singles);
            }
            if (int(c.cands.size()) < vr.rq.minAnswers) continue;
            double score = std::min<double>(double(c.cands.size()), vr.rq.target + 3) + 2.0 * needTile + 1.5 * familiar + rng.Unit();
            if (score > bestScore) {
                bestScore = score;
                best = std::move(c);
            }
        }
        if (best) break;
    }
    return best;
}

std::string TileKey(std::vector<std::string> tiles) {
    std::sort(tiles.begin(), tiles.end());
    std::string k;
    for (auto& t : tiles) k += t + "|";
    return k;
}

std::optional<Level> MakeVipLevel(const Pool& pool, int baseIndex, const VipRequest& vr, Rng& rng) {
    if (pool.Retired(baseIndex)) return std::nullopt;
    auto choice = ChooseTiles(pool, baseIndex, vr, rng);
    if (!choice) return std::nullopt;
    auto board = MakeBoard(pool, baseIndex, choice->cands, vr.rq, rng);
    if (!board) return std::nullopt;
    // The tiles stand on the wheel in the level's order: shuffled so that they spell no answer.
    std::vector<std::string> tiles = choice->tiles;
    auto joined = [&] {
        std::string s;
        for (auto& t : tiles) s += t;
        return s;
    };
    for (int tries = 0; tries < 20; ++tries) {
        rng.Shuffle(tiles);
        if (std::find(board->words.begin(), board->words.end(), joined()) == board->words.end()) break;
    }
    std::string wheel;
    for (size_t k = 0; k < tiles.size(); ++k) wheel += (k ? "|" : "") + tiles[k];
    return Render(*board, wheel);
}
}  // namespace

Pool MakePool(const std::vector<std::string>& words) {
    Pool p;
    for (auto& w : words) p.words.push_back(MakeWord(w));
    std::sort(p.words.begin(), p.words.end(), [](const Word& a, const Word& b) {
        return a.len != b.len ? a.len < b.len : a.text < b.text;
    });
    p.words.erase(std::unique(p.words.begin(), p.words.end(), [](const Word& a, const Word& b) { return a.text == b.text; }),
                  p.words.end());
    return p;
}

std::optional<Pool> LoadPool(const PoolSources& src, std::string& error) {
    std::unordered_set<std::string> blocked, retired;
    struct Block {
        std::string date;
        int dailyFrom;
        std::unordered_set<std::string> words;
    };
    std::vector<Block> dated;
    {
        std::ifstream in(src.blocklist);
        if (!in) {
            error = "cannot read blocklist " + src.blocklist.string();
            return std::nullopt;
        }
        std::unordered_set<std::string>* into = &blocked;
        for (std::string line; std::getline(in, line);) {
            while (!line.empty() && (line.back() == '\r' || line.back() == ' ')) line.pop_back();
            if (line == "#retired") {
                if (!dated.empty()) {
                    error = src.blocklist.string() + ": the undated \"#retired\" block must come before the dated ones";
                    return std::nullopt;
                }
                into = &retired;
            } else if (line.rfind("#retired ", 0) == 0) {
                std::string date = line.substr(9);
                auto day = DailyIndexOf(date);
                if (!day || (!dated.empty() && date <= dated.back().date)) {
                    error = src.blocklist.string() + ": \"" + line + "\" needs a date YYYY-MM-DD after the block before it";
                    return std::nullopt;
                }
                dated.push_back({date, *day, {}});
                into = &dated.back().words;
            } else if (!line.empty() && line[0] != '#') {
                into->insert(line);
            }
        }
    }
    std::unordered_set<std::string> dictionary;
    {
        sqlite3* db = nullptr;
        if (sqlite3_open_v2(src.dictionaryDb.c_str(), &db, SQLITE_OPEN_READONLY, nullptr) != SQLITE_OK) {
            error = "cannot open " + src.dictionaryDb.string();
            sqlite3_close(db);
            return std::nullopt;
        }
        sqlite3_stmt* st = nullptr;
        if (sqlite3_prepare_v2(db, "SELECT Word FROM WordEN", -1, &st, nullptr) == SQLITE_OK)
            while (sqlite3_step(st) == SQLITE_ROW)
                if (auto t = sqlite3_column_text(st, 0)) dictionary.insert(reinterpret_cast<const char*>(t));
        sqlite3_finalize(st);
        sqlite3_close(db);
        if (dictionary.empty()) {
            error = "no WordEN rows in " + src.dictionaryDb.string();
            return std::nullopt;
        }
    }
    std::ifstream in(src.commonList);
    if (!in) {
        error = "cannot read common word list " + src.commonList.string();
        return std::nullopt;
    }
    std::vector<std::string> words;
    for (std::string line; std::getline(in, line);) {
        while (!line.empty() && (line.back() == '\r' || line.back() == ' ')) line.pop_back();
        if (line.size() < 3 || line.size() > 7) continue;
        // a-z only: capitals are names and acronyms, and apostrophes mark possessives.
        if (!std::all_of(line.begin(), line.end(), [](char ch) { return ch >= 'a' && ch <= 'z'; })) continue;
        if (blocked.count(line) || !dictionary.count(line)) continue;
        words.push_back(line);
    }
    Pool pool = MakePool(words);
    pool.retired.assign(pool.words.size(), false);
    for (size_t i = 0; i < pool.words.size(); ++i) pool.retired[i] = retired.count(pool.words[i].text) > 0;
    for (auto& b : dated) {
        Retirement r{b.date, b.dailyFrom, std::vector<bool>(pool.words.size(), false)};
        for (size_t i = 0; i < pool.words.size(); ++i) r.words[i] = b.words.count(pool.words[i].text) > 0;
        pool.later.push_back(std::move(r));
    }
    return pool;
}

std::string ToJson(const Level& level) {
    std::string answers;
    for (size_t i = 0; i < level.answers.size(); ++i) answers += (i ? "|" : "") + level.answers[i];
    nlohmann::ordered_json j;
    j["isV2"] = level.isV2;
    j["word"] = level.word;
    j["answers"] = answers;
    j["dataGrid"] = level.grid;
    return j.dump();
}

namespace {

std::vector<std::string> TilesOf(const std::string& word) {
    std::vector<std::string> tiles;
    size_t start = 0;
    for (size_t bar; (bar = word.find('|', start)) != std::string::npos; start = bar + 1) tiles.push_back(word.substr(start, bar - start));
    tiles.push_back(word.substr(start));
    return tiles;
}

Level VipFromQueue(const Pool& pool, const std::vector<int>& q, const VipRequest& vr, size_t start, uint64_t levelSeed) {
    for (size_t k = 0; k < q.size(); ++k) {
        Rng r(Mix(levelSeed, uint64_t(k)));
        if (auto lv = MakeVipLevel(pool, q[(start + k) % q.size()], vr, r)) return *lv;
    }
    return {};  // cannot happen with the shipped word lists; the checker would reject it
}

// The VIP track walks its own stretch of the wheel queues, a world at a time in parallel (each
// level from its own plan and seed, so the thread count changes nothing). A level whose answer
// set a main, daily or earlier VIP level already has, or whose tiles an earlier VIP level
// already has, is then made again from other wheels.
std::vector<Level> GenerateVip(const Pool& pool, const Queues& queues, const Output& tracks, int threads, uint64_t seed) {
    std::vector<Level> vip(VIP_LEVELS);
    std::vector<VipRequest> plans(VIP_LEVELS);
    std::vector<size_t> starts(VIP_LEVELS);
    size_t cursor[8] = {};
    for (int i = 0; i < VIP_LEVELS; ++i) {
        plans[i] = VipRequestFor(i, seed);
        int L = plans[i].rq.letters;
        starts[i] = queues.byLetters[L].size() / 4 + cursor[L]++;
    }
    auto build = [&](int i, size_t start, uint64_t levelSeed) {
        return VipFromQueue(pool, queues.byLetters[plans[i].rq.letters], plans[i], start, levelSeed);
    };
    std::atomic<int> next{0};
    auto work = [&] {
        for (int w; (w = next++) * LEVELS_PER_PACK < VIP_LEVELS;)
            for (int i = w * LEVELS_PER_PACK; i < std::min(VIP_LEVELS, (w + 1) * LEVELS_PER_PACK); ++i)
                vip[i] = build(i, starts[i], Mix(seed, 8, uint64_t(i)));
    };
    std::vector<std::thread> ts;
    for (int t = 0; t < threads; ++t) ts.emplace_back(work);
    for (auto& t : ts) t.join();

    std::unordered_set<std::string> sets, wheels;
    for (auto& lv : tracks.main) sets.insert(AnswerSetKey(lv));
    for (auto& lv : tracks.daily) sets.insert(AnswerSetKey(lv));
    auto fresh = [&](const Level& lv) { return !sets.count(AnswerSetKey(lv)) && !wheels.count(TileKey(TilesOf(lv.word))); };
    for (int i = 0; i < VIP_LEVELS; ++i) {
        for (int shift = 1; shift <= 60 && !fresh(vip[i]); ++shift) {
            Level lv = build(i, starts[i] + size_t(shift) * 101, Mix(seed, 9, uint64_t(i), uint64_t(shift)));
            if (fresh(lv)) vip[i] = std::move(lv);
        }
        sets.insert(AnswerSetKey(vip[i]));
        wheels.insert(TileKey(TilesOf(vip[i].word)));
    }
    return vip;
}

// One dated retirement over the packs as they stand: every level that uses a word no level may
// use now (`live`), and every daily level from the block's date on that has a main level's
// answers, is made again from other wheels into a level that no other level of any track
// repeats. Nothing else moves. Each candidate is a pure function of its level and try, made in
// parallel, and taken in level order, so the thread count changes nothing.
void Retire(const Pool& live, const Queues& queues, const Retirement& block, int pass, Output& out, int threads, uint64_t seed) {
    std::unordered_set<std::string> gone;
    for (size_t i = 0; i < live.words.size(); ++i)
        if (live.Retired(int(i))) gone.insert(live.words[i].text);
    auto holds = [&](const Level& lv) {
        return std::any_of(lv.answers.begin(), lv.answers.end(), [&](const std::string& a) { return gone.count(a) > 0; });
    };
    std::vector<Level>* tracks[3] = {&out.main, &out.daily, &out.vip};
    std::unordered_map<std::string, int> sets, firstWheels, vipTiles;
    for (auto* t : tracks)
        for (auto& lv : *t) ++sets[AnswerSetKey(lv)];
    for (int i = 0; i < UNIQUE_LEVELS && i < int(out.main.size()); ++i) ++firstWheels[Key(out.main[size_t(i)].word)];
    for (auto& lv : out.vip) ++vipTiles[TileKey(TilesOf(lv.word))];

    struct Slot {
        int track, index;
    };
    auto remake = [&](std::vector<Slot> slots) {
        constexpr int TRIES = 40;
        std::vector<Level> cand(slots.size());
        for (int attempt = 0; attempt < TRIES && !slots.empty(); ++attempt) {
            std::atomic<size_t> next{0};
            auto work = [&] {
                for (size_t k; (k = next++) < slots.size();) {
                    auto [t, i] = slots[k];
                    uint64_t levelSeed = Mix(seed ^ (0x5245544952ull * uint64_t(pass)), uint64_t(11 + t), uint64_t(i), uint64_t(attempt));
                    if (t == 2) {
                        VipRequest vr = VipRequestFor(i, seed);
                        const auto& q = queues.byLetters[vr.rq.letters];
                        cand[k] = VipFromQueue(live, q, vr, size_t(levelSeed % q.size()), levelSeed);
                    } else {
                        Request rq = t == 0 ? RequestMain(i, seed) : RequestDaily(i, seed);
                        const auto& q = queues.byLetters[rq.letters];
                        cand[k] = FromQueue(live, q, rq, size_t(levelSeed % q.size()), levelSeed);
                    }
                }
            };
            std::vector<std::thread> ts;
            for (int n = 0; n < threads; ++n) ts.emplace_back(work);
            for (auto& th : ts) th.join();

            std::vector<Slot> left;
            for (size_t k = 0; k < slots.size(); ++k) {
                auto [t, i] = slots[k];
                Level& now = (*tracks[t])[size_t(i)];
                const Level& lv = cand[k];
                bool first = t == 0 && i < UNIQUE_LEVELS;
                std::string key = AnswerSetKey(lv);
                bool fresh = !lv.answers.empty() && !holds(lv) && sets[key] == 0 &&
                             (!first || Key(lv.word) == Key(now.word) || firstWheels[Key(lv.word)] == 0) &&
                             (t != 2 || vipTiles[TileKey(TilesOf(lv.word))] == 0) &&
                             OwnCellLines(lv) >= (t == 1 ? 3 : t == 0 && i + 1 >= SQUIRREL_LEVEL ? 2 : 0);
                // The last try takes any sound level rather than keep a retired word.
                if (!fresh && !(attempt == TRIES - 1 && !lv.answers.empty() && !holds(lv))) {
                    left.push_back(slots[k]);
                    continue;
                }
                --sets[AnswerSetKey(now)];
                ++sets[key];
                if (first) --firstWheels[Key(now.word)], ++firstWheels[Key(lv.word)];
                if (t == 2) --vipTiles[TileKey(TilesOf(now.word))], ++vipTiles[TileKey(TilesOf(lv.word))];
                now = lv;
            }
            slots = std::move(left);
        }
    };
    std::vector<Slot> slots;
    for (int t = 0; t < 3; ++t)
        for (int i = 0; i < int(tracks[t]->size()); ++i)
            if (holds((*tracks[t])[size_t(i)])) slots.push_back({t, i});
    remake(slots);
    // Then the daily puzzles from the block's day on that replay a main level.
    std::unordered_set<std::string> mainSets;
    for (auto& lv : out.main) mainSets.insert(AnswerSetKey(lv));
    slots.clear();
    for (int i = std::max(0, block.dailyFrom); i < int(out.daily.size()); ++i)
        if (mainSets.count(AnswerSetKey(out.daily[size_t(i)]))) slots.push_back({1, i});
    remake(slots);
}

}  // namespace

std::optional<int> DailyIndexOf(const std::string& date) {
    using namespace std::chrono;
    int y = 0;
    unsigned m = 0, d = 0;
    char tail = 0;
    if (date.size() != 10 || std::sscanf(date.c_str(), "%4d-%2u-%2u%c", &y, &m, &d, &tail) != 3) return std::nullopt;
    year_month_day ymd{year{y}, month{m}, day{d}};
    if (!ymd.ok()) return std::nullopt;
    year_month_day first{year{DAILY_FIRST_YEAR}, month{unsigned(DAILY_FIRST_MONTH)}, day{unsigned(DAILY_FIRST_DAY)}};
    return int((sys_days{ymd} - sys_days{first}).count());
}

Output GenerateAll(const Pool& pool, int threads, uint64_t seed) {
    if (threads <= 0) threads = int(std::max(1u, std::thread::hardware_concurrency()));
    Queues queues = MakeQueues(pool, threads, seed);
    Output out;
    out.main.resize(MAIN_LEVELS);
    out.daily.resize(DAILY_LEVELS);

    // Tries the queue from `start` on until a wheel gives a level.
    auto build = [&](const Request& rq, size_t start, uint64_t levelSeed, std::unordered_set<std::string>* used,
                     size_t* taken) -> Level {
        const auto& q = queues.byLetters[rq.letters];
        if (!used) return FromQueue(pool, q, rq, start, levelSeed);
        for (size_t k = 0; k < q.size(); ++k) {
            size_t pos = (start + k) % q.size();
            if (used && used->count(Key(pool.words[q[pos]].text))) continue;
            if (pool.Retired(q[pos]) && used) {
                // The walk moves on as if the retired word had been used; this one level takes
                // its wheel from the far end of the queue, which the walk never reaches.
                for (size_t j = 1; j < q.size(); ++j) {
                    size_t alt = q.size() - j;
                    if (used->count(Key(pool.words[q[alt]].text))) continue;
                    Rng r(Mix(levelSeed, uint64_t(k), uint64_t(j)));
                    if (auto lv = MakeLevel(pool, q[alt], rq, r)) {
                        used->insert(Key(pool.words[q[alt]].text));
                        used->insert(Key(pool.words[q[pos]].text));
                        if (taken) *taken = start + k + 1;
                        return *lv;
                    }
                }
            }
            Rng r(Mix(levelSeed, uint64_t(k)));
            if (auto lv = MakeLevel(pool, q[pos], rq, r)) {
                if (used) used->insert(Key(pool.words[q[pos]].text));
                if (taken) *taken = start + k + 1;
                return *lv;
            }
        }
        return {};  // cannot happen with the shipped word lists; the checker would reject it
    };

    // The first worlds get wheels that never repeat (distinct answer sets); that is a
    // sequential walk. Later worlds start from planned queue positions and run in parallel.
    size_t cursor[8] = {};
    std::unordered_set<std::string> used;
    for (int i = 0; i < UNIQUE_LEVELS && i < MAIN_LEVELS; ++i) {
        Request rq = RequestMain(i, seed);
        size_t taken = cursor[rq.letters];
        out.main[i] = build(rq, cursor[rq.letters], Mix(seed, 3, uint64_t(i)), &used, &taken);
        cursor[rq.letters] = taken;
    }
    std::vector<Plan> plans(MAIN_LEVELS);
    for (int i = UNIQUE_LEVELS; i < MAIN_LEVELS; ++i) {
        plans[i].rq = RequestMain(i, seed);
        plans[i].start = cursor[plans[i].rq.letters]++;
    }
    std::vector<Plan> dailyPlans(DAILY_LEVELS);
    size_t dailyCursor[8] = {};
    for (int i = 0; i < DAILY_LEVELS; ++i) {
        dailyPlans[i].rq = RequestDaily(i, seed);
        // Daily wheels walk their queue from the far end, away from the early main levels.
        const auto& q = queues.byLetters[dailyPlans[i].rq.letters];
        dailyPlans[i].start = q.size() / 2 + dailyCursor[dailyPlans[i].rq.letters]++;
    }

    struct Task {
        bool daily;
        int first, last;
    };
    std::vector<Task> tasks;
    for (int w = UNIQUE_LEVELS / LEVELS_PER_PACK; w * LEVELS_PER_PACK < MAIN_LEVELS; ++w)
        tasks.push_back({false, w * LEVELS_PER_PACK, std::min(MAIN_LEVELS, (w + 1) * LEVELS_PER_PACK)});
    for (int k = 0; k * LEVELS_PER_PACK < DAILY_LEVELS; ++k)
        tasks.push_back({true, k * LEVELS_PER_PACK, std::min(DAILY_LEVELS, (k + 1) * LEVELS_PER_PACK)});
    std::atomic<size_t> next{0};
    auto work = [&] {
        for (size_t t; (t = next++) < tasks.size();) {
            const Task& task = tasks[t];
            for (int i = task.first; i < task.last; ++i) {
                if (task.daily)
                    out.daily[i] = build(dailyPlans[i].rq, dailyPlans[i].start, Mix(seed, 4, uint64_t(i)), nullptr, nullptr);
                else
                    out.main[i] = build(plans[i].rq, plans[i].start, Mix(seed, 3, uint64_t(i)), nullptr, nullptr);
            }
        }
    };
    std::vector<std::thread> ts;
    for (int t = 0; t < threads; ++t) ts.emplace_back(work);
    for (auto& t : ts) t.join();

    // A level whose answer set came earlier in its track is made again from other wheels.
    auto dedupe = [&](std::vector<Level>& levels, const std::vector<Plan>& plan, int from, uint64_t salt) {
        std::unordered_set<std::string> sets;
        for (int i = 0; i < int(levels.size()); ++i) {
            if (sets.insert(AnswerSetKey(levels[i])).second || i < from) continue;
            for (int shift = 1; shift <= 30; ++shift) {
                Level lv = build(plan[i].rq, plan[i].start + size_t(shift) * 101, Mix(seed, salt, uint64_t(i), uint64_t(shift)),
                                 nullptr, nullptr);
                if (sets.insert(AnswerSetKey(lv)).second) {
                    levels[i] = std::move(lv);
                    break;
                }
            }
        }
    };
    dedupe(out.main, plans, UNIQUE_LEVELS, 5);
    dedupe(out.daily, dailyPlans, 0, 6);
    out.vip = GenerateVip(pool, queues, out, threads, seed);

    Pool live = pool;
    for (size_t b = 0; b < pool.later.size(); ++b) {
        const Retirement& block = pool.later[b];
        for (size_t i = 0; i < live.words.size() && i < block.words.size(); ++i)
            if (block.words[i]) live.retired[i] = true;
        Retire(live, queues, block, int(b) + 1, out, threads, seed);
    }
    return out;
}

bool WritePacks(const Output& out, const std::filesystem::path& outDir, std::string& error) {
    namespace fs = std::filesystem;
    std::error_code ec;
    fs::create_directories(outDir / "English", ec);
    fs::create_directories(outDir / "DailyPuzzle", ec);
    auto write = [&](const fs::path& file, const std::vector<Level>& levels, int first, int last) {
        std::string text;
        for (int i = first; i < last; ++i) text += ToJson(levels[i]) + "\n";
        fs::path tmp = file;
        tmp += ".tmp";
        {
            std::ofstream f(tmp, std::ios::binary | std::ios::trunc);
            f << text;
            if (!f.flush()) {
                error = "cannot write " + tmp.string();
                return false;
            }
        }
        fs::rename(tmp, file, ec);
        if (ec) error = "cannot place " + file.string() + ": " + ec.message();
        return !ec;
    };
    for (int w = 0; w * LEVELS_PER_PACK < int(out.main.size()); ++w)
        if (!write(outDir / "English" / ("World_" + std::to_string(w) + ".jsonl"), out.main, w * LEVELS_PER_PACK,
                   std::min(int(out.main.size()), (w + 1) * LEVELS_PER_PACK)))
            return false;
    for (int k = 0; k * LEVELS_PER_PACK < int(out.daily.size()); ++k)
        if (!write(outDir / "DailyPuzzle" / ("Levels_" + std::to_string(k) + ".jsonl"), out.daily, k * LEVELS_PER_PACK,
                   std::min(int(out.daily.size()), (k + 1) * LEVELS_PER_PACK)))
            return false;
    if (!out.vip.empty()) fs::create_directories(outDir / "VipPuzzle", ec);
    for (int w = 0; w * LEVELS_PER_PACK < int(out.vip.size()); ++w)
        if (!write(outDir / "VipPuzzle" / ("World_" + std::to_string(w) + ".jsonl"), out.vip, w * LEVELS_PER_PACK,
                   std::min(int(out.vip.size()), (w + 1) * LEVELS_PER_PACK)))
            return false;
    return true;
}

}  // namespace levelgen
