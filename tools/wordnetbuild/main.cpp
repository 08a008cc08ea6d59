// Builds the local definitions store (definitions.db) from WordNet's database files as Debian's
// wordnet-base ships them: every one-word lemma (letters a-z only) with its senses in WordNet's
// order, the glosses split into definition and examples, and the exception lists that map
// irregular forms to their base forms; then our own supplement (supplement.tsv) for the words
// WordNet leaves out. Written to a temporary file and renamed over the target.
#include <sqlite3.h>

#include <algorithm>
#include <array>
#include <cctype>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <map>
#include <sstream>
#include <string>
#include <unordered_map>
#include <vector>

namespace {

namespace fs = std::filesystem;

struct PosFile {
    const char* file;  // index.<file>, data.<file>, <file>.exc
    const char* name;  // the part of speech as the definitions name it
    int senseKeyType;  // the digit of sense keys in cntlist.rev (adjective satellites are 5)
};
// The order matters: Build uses the index as the slot in counts and in each lemma's sense lists,
// derives the id range from it, and falls back on it when tag counts tie.
constexpr PosFile kPos[] = {{"noun", "noun", 1}, {"verb", "verb", 2}, {"adj", "adjective", 3}, {"adv", "adverb", 4}};

constexpr const char* kAttribution = "from WordNet 3.0 Copyright 2006 by Princeton University. All rights reserved.";
constexpr const char* kSupplementAttribution = "from Word Vesko's own notes, for a word WordNet leaves out";

// Also false for an empty word, capitals, digits, hyphens and the underscores that join multi-word
// lemmas, which is how Build keeps to single plain words.
bool Letters(const std::string& w) {
    return !w.empty() && std::all_of(w.begin(), w.end(), [](char c) { return c >= 'a' && c <= 'z'; });
}

// Lines of a WordNet file without its licence header (the header lines start with spaces).
bool ReadLines(const fs::path& path, std::vector<std::string>& out) {
    std::ifstream in(path);
    if (!in) {
        std::fprintf(stderr, "wordnetbuild: cannot read %s (run scripts/setup)\n", path.c_str());
        return false;
    }
    // Lines are appended to whatever out already holds, so Build clears the vector before reading
    // the next file into it.
    for (std::string line; std::getline(in, line);)
        if (!line.empty() && line[0] != ' ') out.push_back(line);
    return true;
}

std::string Trim(std::string s) {
    // The unsigned char parameter matters: std::isspace is undefined for negative values, which
    // bytes outside ASCII can be as plain char.
    auto keep = [](unsigned char c) { return !std::isspace(c); };
    s.erase(s.begin(), std::find_if(s.begin(), s.end(), keep));
    s.erase(std::find_if(s.rbegin(), s.rend(), keep).base(), s.end());
    return s;
}

// "definition; \"example one\"; \"example two\"" -> definition and examples. A gloss that is only
// examples keeps them as its definition.
void SplitGloss(const std::string& gloss, std::string& text, std::string& examples) {
    size_t q = gloss.find('"');
    // For the gloss a dog; "he ran"; "it sat" the first quote is at 7, so the head trims to "a
    // dog;" and the loop below cuts it to "a dog". The examples become "he ran" and "it sat",
    // joined by a newline.
    std::string head = Trim(q == std::string::npos ? gloss : gloss.substr(0, q));
    while (!head.empty() && (head.back() == ';' || head.back() == ' ')) head.pop_back();
    examples.clear();
    if (q != std::string::npos) {
        std::string rest = gloss.substr(q);
        for (size_t a = rest.find('"'); a != std::string::npos;) {
            // Quotes are taken in pairs, and text between one pair and the next is skipped. A last
            // quote with no partner ends the loop and adds no example.
            size_t b = rest.find('"', a + 1);
            if (b == std::string::npos) break;
            if (!examples.empty()) examples += '\n';
            examples += rest.substr(a + 1, b - a - 1);
            a = rest.find('"', b + 1);
        }
    }
    text = head.empty() ? Trim(gloss) : head;
}

// Build fills this by position: WordNet rows give four values and keep the default source, while
// supplement rows pass a fifth.
struct Synset {
    long long id;
    std::string pos, text, examples;
    const char* source = "wordnet";
};

// An empty field in the middle is kept, but one after a final tab is not. "def", a word, "noun"
// and a trailing tab make three fields, which Build's test for four then rejects.
std::vector<std::string> SplitTabs(const std::string& line) {
    std::vector<std::string> out;
    std::stringstream in(line);
    for (std::string f; std::getline(in, f, '\t');) out.push_back(f);
    return out;
}

struct Sql {
    sqlite3* db = nullptr;
    // Closing a null handle does nothing, so Build can close early and set db to null without a
    // second close here.
    ~Sql() { sqlite3_close(db); }
    bool Exec(const char* sql) {
        char* err = nullptr;
        if (sqlite3_exec(db, sql, nullptr, nullptr, &err) == SQLITE_OK) return true;
        std::fprintf(stderr, "wordnetbuild: %s\n", err ? err : "sqlite error");
        sqlite3_free(err);
        return false;
    }
};

// One prepared statement reused for many rows. It has to be destroyed before the connection
// closes, because sqlite3_close refuses while statements are open; Build keeps each one in an
// inner block for that reason.
struct Statement {
    sqlite3_stmt* st = nullptr;
    Statement(sqlite3* db, const char* sql) { sqlite3_prepare_v2(db, sql, -1, &st, nullptr); }
    ~Statement() { sqlite3_finalize(st); }
    Statement& Text(int i, const std::string& v) {
        // SQLITE_TRANSIENT makes SQLite copy the text. Some callers pass a const char*, which
        // becomes a temporary string that is gone by the time Run steps the statement.
        sqlite3_bind_text(st, i, v.c_str(), int(v.size()), SQLITE_TRANSIENT);
        return *this;
    }
    Statement& Int(int i, long long v) {
        sqlite3_bind_int64(st, i, v);
        return *this;
    }
    // Resets after stepping so the next row can be bound; old bindings stay, so callers bind each
    // parameter again. A row skipped by INSERT OR IGNORE also ends in SQLITE_DONE and counts as
    // success.
    bool Run() {
        int rc = sqlite3_step(st);
        sqlite3_reset(st);
        return rc == SQLITE_DONE;
    }
};

// Reads every source into memory before it touches the output, so a missing or malformed input
// returns 1 with the existing database unchanged.
int Build(const fs::path& dir, const fs::path& supplement, const fs::path& out) {
    // Tagged-sense counts per lemma and part of speech, to put the commoner part of speech first.
    std::unordered_map<std::string, std::array<long long, 4>> counts;
    {
        std::vector<std::string> lines;
        // The counts affect only the order of senses, so a missing file prints a message and the
        // build goes on in the order of kPos.
        if (ReadLines(dir / "cntlist.rev", lines))
            for (auto& line : lines) {
                std::istringstream in(line);
                std::string key;
                long long number = 0, count = 0;
                if (!(in >> key >> number >> count)) continue;
                size_t pct = key.find('%');
                if (pct == std::string::npos || pct + 1 >= key.size()) continue;
                int type = key[pct + 1] - '0';
                // Maps the digit after '%' to an index of kPos. A key starting "run%2" has type 2
                // and index 1, the verb; type 5 is added to the adjectives at index 2.
                int p = type == 5 ? 2 : type - 1;
                if (p < 0 || p > 3) continue;
                counts[key.substr(0, pct)][p] += count;
            }
    }

    // lemma -> senses per part of speech, and the supplement's last
    std::map<std::string, std::vector<std::vector<long long>>> senses;
    std::vector<Synset> synsets;
    std::vector<std::array<std::string, 3>> forms;  // form, part of speech, base
    for (int p = 0; p < 4; ++p) {
        const PosFile& pf = kPos[p];
        // WordNet offsets have eight digits, so the ranges can't overlap: noun offset 1740 becomes
        // 100001740, and the same offset among the verbs 200001740.
        const long long base = (p + 1) * 100000000LL;  // offsets are unique within one part of speech
        std::vector<std::string> lines;
        if (!ReadLines(dir / (std::string("index.") + pf.file), lines)) return 1;
        for (auto& line : lines) {
            std::istringstream in(line);
            std::string lemma, pos;
            int synsetCount = 0, pointerCount = 0;
            if (!(in >> lemma >> pos >> synsetCount >> pointerCount)) continue;
            std::string skip;
            // The pointer symbols vary in number and must be read past to reach the two counts and
            // the offsets behind them.
            for (int i = 0; i < pointerCount; ++i) in >> skip;
            int senseCount = 0, tagged = 0;
            in >> senseCount >> tagged;
            std::vector<long long> offsets;
            // The size test comes before the read, so no more than synsetCount offsets are taken.
            // A short line just gives fewer.
            for (long long off; int(offsets.size()) < synsetCount && in >> off;) offsets.push_back(base + off);
            if (!Letters(lemma) || offsets.empty()) continue;
            auto& byPos = senses[lemma];
            // Slots 0 to 3 follow kPos and slot 4 is for the supplement. Resizing again for a
            // lemma already seen under another part of speech keeps its earlier lists.
            byPos.resize(5);
            byPos[p] = std::move(offsets);
        }
        lines.clear();
        if (!ReadLines(dir / (std::string("data.") + pf.file), lines)) return 1;
        for (auto& line : lines) {
            size_t bar = line.find(" | ");
            char* end = nullptr;
            // Base 10 is given explicitly because the offsets have leading zeros, which automatic
            // base detection would read as octal.
            long long off = std::strtoll(line.c_str(), &end, 10);
            if (bar == std::string::npos || end == line.c_str()) continue;
            // The id is formed just as for the index file above, and that is what links a senses
            // row to its synset.
            Synset s{base + off, pf.name, "", ""};
            SplitGloss(line.substr(bar + 3), s.text, s.examples);
            synsets.push_back(std::move(s));
        }
        lines.clear();
        if (!ReadLines(dir / (std::string(pf.file) + ".exc"), lines)) return 1;
        for (auto& line : lines) {
            std::istringstream in(line);
            std::string form, b;
            in >> form;
            // A line can list several base forms, and each gives its own entry. Pairs where form
            // and base are equal are dropped.
            while (in >> b)
                if (Letters(form) && Letters(b) && form != b) forms.push_back({form, pf.name, b});
        }
    }

    if (!supplement.empty()) {
        std::ifstream in(supplement);
        if (!in) {
            std::fprintf(stderr, "wordnetbuild: cannot read %s\n", supplement.c_str());
            return 1;
        }
        // Starts well above the WordNet ranges, whose highest ids begin with 4.
        long long next = 900000000LL;
        int lineNo = 0;
        for (std::string line; std::getline(in, line);) {
            // Counted before comments and blank lines are skipped, so the number in the error
            // message matches the file.
            ++lineNo;
            if (line.empty() || line[0] == '#') continue;
            auto f = SplitTabs(line);
            if (f.size() != 4 || !Letters(f[1]) || f[2].empty() || f[3].empty() || (f[0] != "def" && f[0] != "form")) {
                std::fprintf(stderr, "wordnetbuild: %s:%d: want def|form, word, part of speech, text\n",
                             supplement.c_str(), lineNo);
                return 1;
            }
            if (f[0] == "form") {
                // In a form line the fourth field is the base form, where a def line has the
                // definition.
                forms.push_back({f[1], f[2], f[3]});
                continue;
            }
            synsets.push_back({next, f[2], f[3], "", "wordvesko"});
            auto& byPos = senses[f[1]];
            byPos.resize(5);
            // The id moves on only here, after both the synset and the sense have used it. Several
            // def lines for one word keep their file order, and a word WordNet also has keeps its
            // senses there.
            byPos[4].push_back(next++);
        }
    }

    fs::path tmp = out;
    // Appends to the whole name, so definitions.db becomes definitions.db.tmp in the same
    // directory, where a rename can replace the target. The caller's cleanup builds the same name
    // and has to change with it.
    tmp += ".tmp";
    std::error_code ec;
    fs::create_directories(out.parent_path(), ec);
    // A file left by an interrupted run would already contain the tables and make CREATE TABLE
    // fail.
    fs::remove(tmp, ec);
    Sql sql;
    if (sqlite3_open(tmp.c_str(), &sql.db) != SQLITE_OK) {
        std::fprintf(stderr, "wordnetbuild: cannot write %s\n", tmp.c_str());
        return 1;
    }
    // Running without a journal or syncing gives up recovery after a crash, which is acceptable
    // because this file is disposable until it is renamed. BEGIN puts all the inserts into one
    // transaction, much faster than one for each row.
    if (!sql.Exec("PRAGMA journal_mode=OFF; PRAGMA synchronous=OFF; BEGIN;"
                  "CREATE TABLE synsets(id INTEGER PRIMARY KEY, partOfSpeech TEXT NOT NULL, text TEXT NOT NULL,"
                  " examples TEXT NOT NULL, source TEXT NOT NULL);"
                  "CREATE TABLE senses(word TEXT NOT NULL, rank INTEGER NOT NULL, synset INTEGER NOT NULL,"
                  " PRIMARY KEY(word, rank)) WITHOUT ROWID;"
                  "CREATE TABLE forms(form TEXT NOT NULL, partOfSpeech TEXT NOT NULL, base TEXT NOT NULL,"
                  " PRIMARY KEY(form, partOfSpeech, base)) WITHOUT ROWID;"
                  "CREATE TABLE info(key TEXT PRIMARY KEY, value TEXT NOT NULL);"))
        return 1;
    {
        Statement put(sql.db, "INSERT OR IGNORE INTO synsets VALUES(?,?,?,?,?)");
        for (auto& s : synsets)
            if (!put.Int(1, s.id).Text(2, s.pos).Text(3, s.text).Text(4, s.examples).Text(5, s.source).Run()) return 1;
    }
    size_t senseRows = 0;
    {
        Statement put(sql.db, "INSERT INTO senses VALUES(?,?,?)");
        for (auto& [lemma, byPos] : senses) {
            // Parts of speech by how often the lemma was tagged in each, WordNet's order on ties;
            // the supplement's senses last.
            std::array<int, 5> order{0, 1, 2, 3, 4};
            auto c = counts.find(lemma);
            // Only the first four entries are sorted, so the supplement stays last. Counts of 2,
            // 7, 0 and 2 for noun, verb, adjective and adverb give the order 1, 0, 3, 2, 4.
            if (c != counts.end())
                std::stable_sort(order.begin(), order.begin() + 4, [&](int a, int b) { return c->second[a] > c->second[b]; });
            // Runs on across the parts of speech, which keeps (word, rank) unique. With two verb
            // senses placed before three noun senses, the verbs get 0 and 1 and the nouns 2 to 4.
            int rank = 0;
            for (int p : order)
                for (long long id : byPos[p]) {
                    if (!put.Text(1, lemma).Int(2, rank++).Int(3, id).Run()) return 1;
                    ++senseRows;
                }
        }
    }
    {
        // The exception lists and the supplement can repeat an entry; OR IGNORE keeps the first
        // and drops the rest.
        Statement put(sql.db, "INSERT OR IGNORE INTO forms VALUES(?,?,?)");
        for (auto& f : forms)
            if (!put.Text(1, f[0]).Text(2, f[1]).Text(3, f[2]).Run()) return 1;
        Statement info(sql.db, "INSERT INTO info VALUES(?,?)");
        if (!info.Text(1, "attribution.wordnet").Text(2, kAttribution).Run() ||
            !info.Text(1, "attribution.wordvesko").Text(2, kSupplementAttribution).Run())
            return 1;
    }
    // VACUUM can't run inside a transaction, so COMMIT has to come first.
    if (!sql.Exec("COMMIT; VACUUM;")) return 1;
    // The connection is closed before the rename, so the finished file is no longer open when it
    // takes the target's name. Clearing the pointer keeps the destructor from closing it again.
    sqlite3_close(sql.db);
    sql.db = nullptr;
    fs::rename(tmp, out, ec);
    if (ec) {
        std::fprintf(stderr, "wordnetbuild: cannot replace %s: %s\n", out.c_str(), ec.message().c_str());
        return 1;
    }
    // The forms figure counts the entries collected, repeats included, so it can be higher than
    // the number of rows in the table.
    std::printf("definitions.db: words=%zu senses=%zu synsets=%zu forms=%zu\n", senses.size(), senseRows,
                synsets.size(), forms.size());
    return 0;
}

}  // namespace

int main(int argc, char** argv) {
    std::string dir, supplement, out;
    // Options come in name and value pairs after the program name, so a valid argc is odd. A final
    // --out without its value makes it even and leads to the usage message.
    bool ok = argc % 2 == 1;
    for (int i = 1; ok && i + 1 < argc; i += 2) {
        std::string a = argv[i];
        if (a == "--wordnet") dir = argv[i + 1];
        else if (a == "--supplement") supplement = argv[i + 1];
        else if (a == "--out") out = argv[i + 1];
        else ok = false;
    }
    if (!ok || dir.empty() || out.empty()) {
        std::fprintf(stderr, "usage: wv-wordnetbuild --wordnet DIR [--supplement FILE] --out FILE\n");
        return 2;
    }
    int rc = Build(dir, supplement, out);
    // Build has returned, so its connection is closed and the partial file can be removed. The
    // error code is ignored because a failure while reading the sources leaves no temporary file
    // to delete.
    if (rc != 0) {
        std::error_code ec;
        fs::remove(fs::path(out + ".tmp"), ec);
    }
    return rc;
}
