/*
 * Answers word lookups from a read-only SQLite file that is opened by the first lookup. The word
 * is normalised and its own senses are read; then, for each part of speech, base forms are
 * gathered from the forms table and the suffix rules, and their senses are appended. One set of
 * sense ids spans the whole lookup, so a definition reached by several routes appears once. The
 * prepared statements are kept between calls, so each must be reset after use before it can be
 * bound again.
 */
#include "puzzle/WordNetStore.h"

#include <sqlite3.h>

#include <algorithm>
#include <cstring>
#include <map>
#include <set>

#include "engine/Log.h"
#include "engine/Resources.h"
#include "puzzle/DictionaryManager.h"

namespace {

// One suffix replacement for one part of speech: with "ies" and "y", the noun "ponies" becomes
// "pony".
struct Rule {
    const char* partOfSpeech;
    const char* suffix;
    const char* ending;
};
// WordNet's detachment rules, in its order.
constexpr Rule kRules[] = {
    {"noun", "s", ""},     {"noun", "ses", "s"},  {"noun", "xes", "x"},  {"noun", "zes", "z"},
    {"noun", "ches", "ch"}, {"noun", "shes", "sh"}, {"noun", "men", "man"}, {"noun", "ies", "y"},
    {"verb", "s", ""},     {"verb", "ies", "y"},  {"verb", "es", "e"},   {"verb", "es", ""},
    {"verb", "ed", "e"},   {"verb", "ed", ""},    {"verb", "ing", "e"},  {"verb", "ing", ""},
    {"adjective", "er", ""}, {"adjective", "est", ""}, {"adjective", "er", "e"}, {"adjective", "est", "e"},
};
// Ours: the endings after which a doubled last consonant is undone (the suffix as detached).
constexpr Rule kDoubled[] = {{"verb", "ed", ""}, {"verb", "ing", ""}, {"adjective", "er", ""}, {"adjective", "est", ""}};
constexpr const char* kPartsOfSpeech[] = {"noun", "verb", "adjective", "adverb"};

bool EndsWith(const std::string& w, std::string_view s) {
    return w.size() >= s.size() && std::string_view(w).substr(w.size() - s.size()) == s;
}

// Accepts ASCII a to z only; an empty word, a space, a hyphen or an accented letter makes it
// false.
bool Letters(const std::string& w) {
    return !w.empty() && std::all_of(w.begin(), w.end(), [](char c) { return c >= 'a' && c <= 'z'; });
}

// Owns the database handle. SQLite can hand back a handle even when opening fails, and that one
// must be closed too; closing null does nothing. Copying is barred so that no handle is closed
// twice.
struct Connection {
    sqlite3* db = nullptr;
    Connection() = default;
    Connection(const Connection&) = delete;
    ~Connection() { sqlite3_close(db); }
};

struct Statement {
    sqlite3_stmt* st = nullptr;
    Statement() = default;
    Statement(const Statement&) = delete;
    ~Statement() { sqlite3_finalize(st); }
};

}  // namespace

struct WordNetStore::Impl {
    // Must stay the first member: members are destroyed in reverse order, and sqlite3_close
    // refuses to close while statements are still unfinalized.
    Connection connection;  // closed last, after its statements
    Statement senses, sensesOfPos, forms;
    std::map<std::string, std::string, std::less<>> attribution;  // by source
};

WordNetStore::WordNetStore(std::filesystem::path file) : file_(std::move(file)) {}
WordNetStore::~WordNetStore() = default;

WordNetStore& WordNetStore::Shipped() {
    // Follows the data folders, so a store that was missing is found once it is there.
    static std::unique_ptr<WordNetStore> store;
    auto f = eng::Resources::FindFile(FILE_NAME);
    std::filesystem::path file = f ? *f : std::filesystem::path(FILE_NAME);
    // A changed path replaces the store, which ends earlier references. The failure flag goes with
    // the old object, so a new path gets a fresh try while an unchanged one keeps its failure.
    if (!store || store->file_ != file) store = std::make_unique<WordNetStore>(file);
    return *store;
}

// Both outcomes are remembered: after a success impl_ is set, after a failure failed_ stops
// further tries, which also keeps the error to one log line.
bool WordNetStore::Open() {
    if (impl_) return true;
    if (failed_) return false;
    auto impl = std::make_unique<Impl>();
    auto fail = [&](const std::string& why) {
        eng::Log::Error("[Dictionary] local definitions store " + file_.string() + " cannot be read: " + why);
        failed_ = true;
        return false;
    };
    std::error_code ec;
    if (!std::filesystem::is_regular_file(file_, ec)) return fail("no such file");
    if (sqlite3_open_v2(file_.c_str(), &impl->connection.db, SQLITE_OPEN_READONLY, nullptr) != SQLITE_OK)
        return fail(sqlite3_errmsg(impl->connection.db));
    auto prepare = [&](Statement& s, const char* sql) {
        return sqlite3_prepare_v2(impl->connection.db, sql, -1, &s.st, nullptr) == SQLITE_OK;
    };
    if (!prepare(impl->senses,
                 "SELECT y.id, y.partOfSpeech, y.text, y.examples, y.source FROM senses s JOIN synsets y"
                 " ON y.id = s.synset WHERE s.word = ?1 ORDER BY s.rank") ||
        !prepare(impl->sensesOfPos,
                 "SELECT y.id, y.partOfSpeech, y.text, y.examples, y.source FROM senses s JOIN synsets y"
                 " ON y.id = s.synset WHERE s.word = ?1 AND y.partOfSpeech = ?2 ORDER BY s.rank") ||
        !prepare(impl->forms, "SELECT base FROM forms WHERE form = ?1 AND partOfSpeech = ?2"))
        return fail(sqlite3_errmsg(impl->connection.db));
    Statement info;
    // SQLite's substr counts from 1 and "attribution." has 12 characters, so 13 leaves just the
    // source name. If this query cannot be prepared the store still opens, with no attribution
    // texts.
    if (prepare(info, "SELECT substr(key, 13), value FROM info WHERE key LIKE 'attribution.%'"))
        while (sqlite3_step(info.st) == SQLITE_ROW)
            impl->attribution[reinterpret_cast<const char*>(sqlite3_column_text(info.st, 0))] =
                reinterpret_cast<const char*>(sqlite3_column_text(info.st, 1));
    // Assigned last, so a half-opened store is never kept: on an earlier return the local object
    // finalizes its statements and closes the connection.
    impl_ = std::move(impl);
    return true;
}

// Candidates are only spellings and need not exist. For the verb "running" the rules give "runne"
// and "runn", then undoing the double consonant adds "run"; Lookup's queries find nothing for the
// invented ones.
std::vector<std::string> WordNetStore::DetachmentCandidates(const std::string& word, std::string_view partOfSpeech) {
    std::vector<std::string> out;
    // WordNet leaves short words and nouns in "ss" (glass, boss) as they are.
    if (word.size() <= 2 || (partOfSpeech == "noun" && EndsWith(word, "ss"))) return out;
    auto add = [&](std::string base) {
        // Different rules can reach the same base, and a word that is all suffix leaves nothing,
        // so duplicates and empty results are dropped.
        if (!base.empty() && std::find(out.begin(), out.end(), base) == out.end()) out.push_back(std::move(base));
    };
    auto strip = [&](std::string_view suffix) { return word.substr(0, word.size() - suffix.size()); };
    for (const Rule& r : kRules)
        if (partOfSpeech == r.partOfSpeech && EndsWith(word, r.suffix)) add(strip(r.suffix) + r.ending);
    for (const Rule& r : kDoubled) {
        if (partOfSpeech != r.partOfSpeech || !EndsWith(word, r.suffix)) continue;
        std::string stem = strip(r.suffix);
        const size_t n = stem.size();
        // Vowels are excluded so that "seeing", with the stem "see", is not cut to "se". The
        // length check leaves at least two letters.
        if (n >= 3 && stem[n - 1] == stem[n - 2] && !std::strchr("aeiou", stem[n - 1])) add(stem.substr(0, n - 1));
    }
    // The general rules turn "happier" into "happi" and "happie"; this step adds "happy".
    if (partOfSpeech == "adjective")
        for (std::string_view suffix : {"ier", "iest"})
            if (EndsWith(word, suffix)) add(strip(suffix) + "y");
    return out;
}

std::optional<std::vector<Definition>> WordNetStore::Lookup(std::string_view word) {
    const std::string key = DictionaryText::Key(word);
    std::vector<Definition> out;
    // Opening comes before the letter check, so an unreadable store gives nullopt for every word,
    // not an empty answer for some.
    if (!Open()) return std::nullopt;
    if (!Letters(key)) return out;  // the store holds plain English words only

    std::set<long long> seen;  // a base form's sense the word itself has is shown once
    bool broken = false;
    // Appends the rows of an already bound statement and resets it. Reaching LIMIT ends the loop
    // with a row pending, which is no error; any code other than a row or the end marks the store
    // as broken.
    auto add = [&](sqlite3_stmt* st, const std::string& base) {
        int rc;
        while ((rc = sqlite3_step(st)) == SQLITE_ROW && out.size() < LIMIT) {
            if (!seen.insert(sqlite3_column_int64(st, 0)).second) continue;
            Definition d;
            d.word = key;
            d.partOfSpeech = reinterpret_cast<const char*>(sqlite3_column_text(st, 1));
            std::string text = reinterpret_cast<const char*>(sqlite3_column_text(st, 2));
            d.text = base == key ? text : base + ": " + text;
            std::string examples = reinterpret_cast<const char*>(sqlite3_column_text(st, 3));
            // Splits the examples at newlines. For "one\ntwo" the cuts are 0 to 3 and 4 to 7; the
            // last piece has no newline, so its end is clamped to the size and the next start, 8,
            // ends the loop.
            for (size_t a = 0; !examples.empty() && a <= examples.size();) {
                size_t b = std::min(examples.find('\n', a), examples.size());
                d.exampleUses.push_back({examples.substr(a, b - a)});
                a = b + 1;
            }
            d.sourceDictionary = reinterpret_cast<const char*>(sqlite3_column_text(st, 4));
            if (auto a = impl_->attribution.find(d.sourceDictionary); a != impl_->attribution.end())
                d.attributionText = a->second;
            out.push_back(std::move(d));
        }
        if (rc != SQLITE_ROW && rc != SQLITE_DONE) broken = true;
        sqlite3_reset(st);
    };

    sqlite3_stmt* own = impl_->senses.st;
    sqlite3_bind_text(own, 1, key.c_str(), int(key.size()), SQLITE_TRANSIENT);
    add(own, key);

    for (const char* pos : kPartsOfSpeech) {
        std::vector<std::string> bases;
        sqlite3_stmt* forms = impl_->forms.st;
        sqlite3_bind_text(forms, 1, key.c_str(), int(key.size()), SQLITE_TRANSIENT);
        // SQLite need not copy the part of speech, a literal that outlives the statement; the
        // other bound strings are locals and are copied.
        sqlite3_bind_text(forms, 2, pos, -1, SQLITE_STATIC);
        while (sqlite3_step(forms) == SQLITE_ROW) bases.push_back(reinterpret_cast<const char*>(sqlite3_column_text(forms, 0)));
        sqlite3_reset(forms);
        // Bases from the table come first and the rules add only new ones, so table entries lead
        // in the results.
        for (auto& b : DetachmentCandidates(key, pos))
            if (std::find(bases.begin(), bases.end(), b) == bases.end()) bases.push_back(b);
        for (auto& base : bases) {
            // The word's own senses were already read, for all parts of speech.
            if (base == key) continue;
            sqlite3_stmt* st = impl_->sensesOfPos.st;
            sqlite3_bind_text(st, 1, base.c_str(), int(base.size()), SQLITE_TRANSIENT);
            sqlite3_bind_text(st, 2, pos, -1, SQLITE_STATIC);
            add(st, base);
        }
    }
    // One failed step discards everything collected, so callers never mistake a partial list for a
    // full answer.
    if (broken) {
        eng::Log::Error("[Dictionary] local definitions store " + file_.string() + " is damaged: " +
                        sqlite3_errmsg(impl_->connection.db));
        return std::nullopt;
    }
    return out;
}
