// The dictionary database: one SQLite file in the data folder with a word table per language
// (WordEN, WordFR, WordDE). Owns the one connection and holds one method per query. Every
// statement runs under one lock, so main-thread look-ups and worker-task writes can share the
// connection. Statements are parameterised; table names only ever come from the row types.
#pragma once
#include <filesystem>
#include <mutex>
#include <optional>
#include <set>
#include <string>
#include <vector>

struct sqlite3;

// One row of a word table, in column order.
struct WordRow {
    int Id = 0;
    std::string Word;
    int IdWorld = -1;
    int IdSubWorld = -1;
    int IdLevel = -1;
    int State = 0;  // 0 not found yet, 1 found
};
struct WordEN : WordRow {
    static constexpr const char* TABLE = "WordEN";
};
struct WordFR : WordRow {
    static constexpr const char* TABLE = "WordFR";
};
struct WordDE : WordRow {
    static constexpr const char* TABLE = "WordDE";
};

enum class TypeOrder { ASC = 0, DESC = 1 };

class DataService {
public:
    // Copies the packaged file into the data folder when none is there, then opens it. A file
    // that is not a database is moved aside and replaced by the packaged copy; when nothing can
    // be opened the service runs on an empty in-memory database.
    explicit DataService(const std::string& DatabaseName);
    ~DataService();
    DataService(const DataService&) = delete;
    DataService& operator=(const DataService&) = delete;

    void EnsureIndexes();
    bool TableExists(const std::string& tableName);

    std::optional<WordEN> GetWordEN(const std::string& word) { return Get<WordEN>(word); }
    std::optional<WordFR> GetWordFR(const std::string& word) { return Get<WordFR>(word); }
    std::optional<WordDE> GetWordDE(const std::string& word) { return Get<WordDE>(word); }

    std::vector<WordEN> GetListWordPassEN(TypeOrder order) { return ListPass<WordEN>(order); }
    std::vector<WordFR> GetListWordPassFR(TypeOrder order) { return ListPass<WordFR>(order); }
    std::vector<WordDE> GetListWordPassDE(TypeOrder order) { return ListPass<WordDE>(order); }

    int GetCountWordPassEN() { return Count(WordEN::TABLE, true); }
    int GetCountWordPassFR() { return Count(WordFR::TABLE, true); }
    int GetCountWordPassDE() { return Count(WordDE::TABLE, true); }
    int GetCountDictionaryEN() { return Count(WordEN::TABLE, false); }
    int GetCountDictionaryFR() { return Count(WordFR::TABLE, false); }
    int GetCountDictionaryDE() { return Count(WordDE::TABLE, false); }

    // Marks a word found with its level address, only while it is unfound. `table` must be one of
    // the three table names (anything else is refused and logged). False when the write failed.
    bool UpdateWord(const std::string& table, const std::string& word, int world, int subWorld, int level);

    // Replaces T's table with exactly these rows (ids 1, 2, 3 ... in order), in one transaction:
    // on failure the old table is kept. False (logged) on failure.
    template <class T>
    bool CreateDB(const std::vector<T>& rows) {
        std::vector<std::string> words;
        words.reserve(rows.size());
        for (auto& r : rows) words.push_back(r.Word);
        return Rebuild(T::TABLE, words);
    }
    // Writes every column of the row to the row with the same Id; the number of rows changed.
    template <class T>
    int UpdateDB(const T& row) {
        return WriteRow(T::TABLE, row);
    }

    const std::filesystem::path& Path() const { return path_; }
    bool InMemory() const { return inMemory_; }

private:
    template <class T>
    std::optional<T> Get(const std::string& word) {
        auto r = GetRow(T::TABLE, word);
        if (!r) return std::nullopt;
        T t;
        static_cast<WordRow&>(t) = *r;
        return t;
    }
    template <class T>
    std::vector<T> ListPass(TypeOrder order) {
        std::vector<T> out;
        for (auto& r : ListPassRows(T::TABLE, order)) {
            T t;
            static_cast<WordRow&>(t) = std::move(r);
            out.push_back(std::move(t));
        }
        return out;
    }
    std::optional<WordRow> GetRow(const char* table, const std::string& word);
    std::vector<WordRow> ListPassRows(const char* table, TypeOrder order);
    int Count(const char* table, bool passedOnly);
    bool Rebuild(const char* table, const std::vector<std::string>& words);
    int WriteRow(const char* table, const WordRow& row);

    bool OpenFile();
    bool Healthy();
    void Close();
    bool Exec(const std::string& sql);
    // One log line per failing table and kind of statement, not one per swipe.
    void LogFailure(const std::string& what);

    std::filesystem::path path_;
    sqlite3* _connection = nullptr;
    bool _createDB = false;
    bool inMemory_ = false;
    std::recursive_mutex mutex_;
    std::set<std::string> logged_;
};
