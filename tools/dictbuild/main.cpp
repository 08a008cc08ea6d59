// Builds the dictionary database (WordEN, WordFR, WordDE and their look-up indexes) and the
// "|"-separated English word list from Debian's word lists: lower case, letters only (accented
// letters kept), no possessives, no duplicates. English entries with capitals are names or
// acronyms and are left out.
#include <sqlite3.h>

#include <cstdio>
#include <filesystem>
#include <fstream>
#include <string>
#include <unordered_set>
#include <vector>

namespace {

// Lower case of one UTF-8 word, or "" when it holds anything but letters.
std::string NormaliseWord(const std::string& raw, bool& hadCapital) {
    std::string out;
    hadCapital = false;
    for (size_t i = 0; i < raw.size();) {
        auto c = static_cast<unsigned char>(raw[i]);
        if (c < 0x80) {
            if (c >= 'A' && c <= 'Z') {
                hadCapital = true;
                out += char(c - 'A' + 'a');
            } else if (c >= 'a' && c <= 'z') {
                out += char(c);
            } else {
                return "";
            }
            ++i;
            continue;
        }
        if (i + 1 >= raw.size()) return "";
        auto d = static_cast<unsigned char>(raw[i + 1]);
        if ((d & 0xC0) != 0x80) return "";
        unsigned cp = ((c & 0x1F) << 6) | (d & 0x3F);
        if ((c & 0xE0) != 0xC0) return "";  // nothing beyond two-byte letters in these lists
        i += 2;
        // Latin-1 letters; the multiplication and division signs are not letters.
        if (cp >= 0xC0 && cp <= 0xDE && cp != 0xD7) {
            hadCapital = true;
            cp += 0x20;
        } else if (cp == 0x152 || cp == 0x178) {  // OE ligature, Y with diaeresis
            hadCapital = true;
            cp = cp == 0x152 ? 0x153 : 0xFF;
        } else if (!((cp >= 0xDF && cp <= 0xFF && cp != 0xF7) || cp == 0x153)) {
            return "";
        }
        out += char(0xC0 | (cp >> 6));
        out += char(0x80 | (cp & 0x3F));
    }
    return out;
}

bool ReadList(const std::string& path, bool skipCapitalised, std::vector<std::string>& words) {
    std::ifstream in(path);
    if (!in) {
        std::fprintf(stderr, "dictbuild: cannot read word list %s (run scripts/setup)\n", path.c_str());
        return false;
    }
    std::unordered_set<std::string> seen;
    std::string line;
    while (std::getline(in, line)) {
        while (!line.empty() && (line.back() == '\r' || line.back() == ' ' || line.back() == '\t')) line.pop_back();
        bool capital = false;
        std::string w = NormaliseWord(line, capital);
        // One-letter words are never looked up by the game.
        if (w.size() < 2 || (w.size() == 2 && static_cast<unsigned char>(w[0]) >= 0x80)) continue;
        if (capital && skipCapitalised) continue;
        if (seen.insert(w).second) words.push_back(std::move(w));
    }
    return true;
}

bool Exec(sqlite3* db, const char* sql) {
    char* err = nullptr;
    if (sqlite3_exec(db, sql, nullptr, nullptr, &err) != SQLITE_OK) {
        std::fprintf(stderr, "dictbuild: %s: %s\n", sql, err ? err : "?");
        sqlite3_free(err);
        return false;
    }
    return true;
}

bool WriteTable(sqlite3* db, const std::string& table, const std::vector<std::string>& words) {
    std::string create = "CREATE TABLE \"" + table +
                         "\" (\"Id\" integer primary key autoincrement not null, \"Word\" varchar, "
                         "\"IdWorld\" integer, \"IdSubWorld\" integer, \"IdLevel\" integer, \"State\" integer)";
    if (!Exec(db, create.c_str())) return false;
    std::string insert = "INSERT INTO \"" + table + "\" (Word, IdWorld, IdSubWorld, IdLevel, State) VALUES (?, -1, -1, -1, 0)";
    sqlite3_stmt* st = nullptr;
    if (sqlite3_prepare_v2(db, insert.c_str(), -1, &st, nullptr) != SQLITE_OK) return false;
    bool ok = true;
    for (auto& w : words) {
        sqlite3_bind_text(st, 1, w.data(), int(w.size()), SQLITE_STATIC);
        if (sqlite3_step(st) != SQLITE_DONE) {
            std::fprintf(stderr, "dictbuild: insert into %s failed: %s\n", table.c_str(), sqlite3_errmsg(db));
            ok = false;
            break;
        }
        sqlite3_reset(st);
    }
    sqlite3_finalize(st);
    return ok;
}

int Usage() {
    std::fprintf(stderr, "usage: wv-dictbuild --en LIST --fr LIST --de LIST --db OUT.db --list OUT.txt\n");
    return 2;
}

}  // namespace

int main(int argc, char** argv) {
    std::string en, fr, de, dbPath, listPath;
    for (int i = 1; i + 1 < argc; i += 2) {
        std::string k = argv[i];
        std::string v = argv[i + 1];
        if (k == "--en") en = v;
        else if (k == "--fr") fr = v;
        else if (k == "--de") de = v;
        else if (k == "--db") dbPath = v;
        else if (k == "--list") listPath = v;
        else return Usage();
    }
    if (argc % 2 == 0 || en.empty() || fr.empty() || de.empty() || dbPath.empty() || listPath.empty()) return Usage();

    std::vector<std::string> wordsEN, wordsFR, wordsDE;
    if (!ReadList(en, true, wordsEN) || !ReadList(fr, false, wordsFR) || !ReadList(de, false, wordsDE)) return 1;

    namespace fs = std::filesystem;
    std::error_code ec;
    fs::create_directories(fs::path(dbPath).parent_path(), ec);
    fs::create_directories(fs::path(listPath).parent_path(), ec);

    // Build beside the target and rename, so an interrupted build never leaves half a database.
    std::string tmpDb = dbPath + ".tmp";
    fs::remove(tmpDb, ec);
    sqlite3* db = nullptr;
    if (sqlite3_open(tmpDb.c_str(), &db) != SQLITE_OK) {
        std::fprintf(stderr, "dictbuild: cannot create %s\n", tmpDb.c_str());
        return 1;
    }
    bool ok = Exec(db, "PRAGMA journal_mode=OFF") && Exec(db, "PRAGMA synchronous=OFF") && Exec(db, "BEGIN") &&
              WriteTable(db, "WordEN", wordsEN) && WriteTable(db, "WordFR", wordsFR) &&
              WriteTable(db, "WordDE", wordsDE) &&
              // The game opens the file read-only: its look-up indexes ship with it. (Word, State)
              // serves the exact-word look-ups as well, so there is no index on Word alone.
              Exec(db, "CREATE INDEX idx_word_state_en ON WordEN(Word, State)") &&
              Exec(db, "CREATE INDEX idx_word_state_fr ON WordFR(Word, State)") &&
              Exec(db, "CREATE INDEX idx_word_state_de ON WordDE(Word, State)") && Exec(db, "COMMIT");
    sqlite3_close(db);
    if (!ok) {
        fs::remove(tmpDb, ec);
        return 1;
    }

    std::string list;
    for (size_t i = 0; i < wordsEN.size(); ++i) {
        if (i) list += '|';
        list += wordsEN[i];
    }
    std::string tmpList = listPath + ".tmp";
    {
        std::ofstream out(tmpList, std::ios::binary | std::ios::trunc);
        out << list;
        if (!out.flush()) {
            std::fprintf(stderr, "dictbuild: cannot write %s\n", tmpList.c_str());
            return 1;
        }
    }
    fs::rename(tmpDb, dbPath, ec);
    if (!ec) fs::rename(tmpList, listPath, ec);
    if (ec) {
        std::fprintf(stderr, "dictbuild: cannot place outputs: %s\n", ec.message().c_str());
        return 1;
    }
    std::printf("dictionary.db: EN=%zu FR=%zu DE=%zu\n", wordsEN.size(), wordsFR.size(), wordsDE.size());
    return 0;
}
