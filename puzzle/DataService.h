// The dictionary database: the packaged word tables (WordEN, WordFR, WordDE), opened read-only
// where the game is installed, and the player's found-word marks in a small database of their
// own in the data folder. One connection holds both (the packaged file attached as "dict"), one
// lock orders every statement, so main-thread look-ups and worker-task writes can share it.
// Statements are parameterised, prepared once and kept; table names only ever come from the row
// types.
#pragma once
#include <array>
#include <filesystem>
#include <mutex>
#include <optional>
#include <set>
#include <string>
#include <unordered_map>
#include <vector>

struct sqlite3;
struct sqlite3_stmt;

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
    // The player's marks, in the data folder.
    static constexpr const char* FOUND_WORDS_NAME = "found_words.db";

    // Where the packaged dictionary of this name is, if the game has one.
    static std::optional<std::filesystem::path> PackagedFile(const std::string& DatabaseName);

    // Opens the player's found-word store (created on first use) and attaches the packaged words
    // read-only. Marks held by a full copy of the dictionary from an older version in the data
    // folder are carried over and the copy removed. A damaged store or copy is moved aside; with
    // no usable data folder the marks live in memory for this session; with no packaged file the
    // word tables are empty until CreateDB fills them.
    explicit DataService(const std::string& DatabaseName);
    ~DataService();
    DataService(const DataService&) = delete;
    DataService& operator=(const DataService&) = delete;

    // Indexes ship in the packaged file; only word tables made at run time need them here.
    void EnsureIndexes();
    bool TableExists(const std::string& tableName);

    std::optional<WordEN> GetWordEN(const std::string& word) { return Get<WordEN>(word); }
    std::optional<WordFR> GetWordFR(const std::string& word) { return Get<WordFR>(word); }
    std::optional<WordDE> GetWordDE(const std::string& word) { return Get<WordDE>(word); }
    // Whether the word table holds the word: the look-up alone, no row and no mark.
    bool Contains(const char* table, const std::string& word);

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

    // Replaces T's words with exactly these rows (ids 1, 2, 3 ... in order) and forgets its marks,
    // in one transaction: on failure the old table is kept. Only word tables made at run time
    // (no packaged file) can be replaced. False (logged) on failure.
    template <class T>
    bool CreateDB(const std::vector<T>& rows) {
        std::vector<std::string> words;
        words.reserve(rows.size());
        for (auto& r : rows) words.push_back(r.Word);
        return Rebuild(T::TABLE, words);
    }
    // Writes the found state and level address of the row with the same Id; the number of rows
    // changed. The words themselves are packaged and stay as they are.
    template <class T>
    int UpdateDB(const T& row) {
        return WriteRow(T::TABLE, row);
    }
    // Forgets every mark of one word table (a new player's first start); how many there were.
    int ResetFound(const char* table);

    // The found-word store's file (in the data folder).
    const std::filesystem::path& Path() const { return path_; }
    // The marks live in memory only: the data folder could not hold the store.
    bool InMemory() const { return inMemory_; }
    // The word tables come from the packaged file.
    bool HasPackagedWords() const { return packaged_; }

private:
    // The kept statements, one per query and word table.
    enum Query { GET, LIST_ASC, LIST_DESC, COUNT_ALL, COUNT_FOUND, UPDATE, ROW_WORD, ROW_FOUND, ROW_UNFOUND, QUERIES };
    static constexpr int TABLES = 3;

    template <class T>
    std::optional<T> Get(const std::string& word) {
        auto r = GetRow(T::TABLE, word);
        if (!r) return std::nullopt;
        T t;
        static_cast<WordRow&>(t) = std::move(*r);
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
    // The word's row Id in table `t` (named `table`; Ids start at 1), or 0 when it is not there.
    // The caller holds mutex_.
    int LookUpId(int t, const char* table, const std::string& word);
    std::vector<WordRow> ListPassRows(const char* table, TypeOrder order);
    int Count(const char* table, bool passedOnly);
    bool Rebuild(const char* table, const std::vector<std::string>& words);
    int WriteRow(const char* table, const WordRow& row);

    // The statement for a query on a table, reset and ready to bind; null (logged once) when it
    // cannot be prepared (a table missing from the packaged file).
    sqlite3_stmt* Statement(Query q, int table);
    void FinalizeStatements();

    // Opening the store: damage (the file goes aside) is told from a failure that leaves a good
    // file (a full disk, a folder that cannot be written), which must never cost it.
    enum class Opened { Ok, Damaged, Failed };
    Opened OpenStore(std::string& why);
    bool AttachWords(const std::string& DatabaseName);
    void MigrateOldCopy(const std::string& DatabaseName);
    // False when the check could not run; `result` is "ok" for a sound file.
    bool QuickCheck(std::string& result);
    // A one-number query; -1 when it fails.
    int QueryInt(const char* sql);
    void Close();
    bool Exec(const std::string& sql);
    // One log line per failing table and kind of statement, not one per swipe.
    void LogFailure(const std::string& what);

    std::filesystem::path path_;
    sqlite3* _connection = nullptr;
    bool _createDB = false;
    bool inMemory_ = false;
    bool packaged_ = false;
    std::array<std::array<sqlite3_stmt*, TABLES>, QUERIES> statements_{};
    std::array<int, TABLES> wordCounts_{-1, -1, -1};  // the packaged tables never change
    // The marks, also held in memory: a look-up then reads only the packaged file, which takes no
    // file locks (the store's every statement would).
    struct Mark {
        int world, subWorld, level;
    };
    std::array<std::unordered_map<std::string, Mark>, TABLES> marks_;
    void LoadMarks();
    std::recursive_mutex mutex_;
    std::set<std::string> logged_;
};
