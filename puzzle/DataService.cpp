#include "puzzle/DataService.h"

#include <sqlite3.h>

#include <chrono>
#include <system_error>

#include "engine/Files.h"
#include "engine/Log.h"
#include "engine/Resources.h"
#include "foundation/MyLog.h"

namespace {

constexpr const char* kColumns = "Id, Word, IdWorld, IdSubWorld, IdLevel, State";

bool IsWordTable(const std::string& t) { return t == WordEN::TABLE || t == WordFR::TABLE || t == WordDE::TABLE; }

// Prepared statement that finalises itself.
struct Stmt {
    sqlite3_stmt* s = nullptr;
    Stmt(sqlite3* db, const std::string& sql) {
        if (db && sqlite3_prepare_v2(db, sql.c_str(), int(sql.size()), &s, nullptr) != SQLITE_OK) s = nullptr;
    }
    ~Stmt() { sqlite3_finalize(s); }
    Stmt(const Stmt&) = delete;
    Stmt& operator=(const Stmt&) = delete;
    explicit operator bool() const { return s != nullptr; }
    void Bind(int i, int v) { sqlite3_bind_int(s, i, v); }
    void Bind(int i, const std::string& v) { sqlite3_bind_text(s, i, v.data(), int(v.size()), SQLITE_TRANSIENT); }
};

WordRow ReadRow(sqlite3_stmt* s) {
    WordRow r;
    r.Id = sqlite3_column_int(s, 0);
    if (auto* t = sqlite3_column_text(s, 1)) r.Word.assign(reinterpret_cast<const char*>(t), size_t(sqlite3_column_bytes(s, 1)));
    r.IdWorld = sqlite3_column_int(s, 2);
    r.IdSubWorld = sqlite3_column_int(s, 3);
    r.IdLevel = sqlite3_column_int(s, 4);
    r.State = sqlite3_column_int(s, 5);
    return r;
}

std::string CreateTableSql(const char* table, bool ifNotExists) {
    return std::string("CREATE TABLE ") + (ifNotExists ? "IF NOT EXISTS " : "") + "\"" + table +
           "\" (\"Id\" integer primary key autoincrement not null, \"Word\" varchar, \"IdWorld\" integer, "
           "\"IdSubWorld\" integer, \"IdLevel\" integer, \"State\" integer)";
}

// The packaged copy ships with the game's assets (the generated assets folder in a build).
bool CopyPackaged(const std::filesystem::path& to, const std::string& name) {
    auto from = eng::Resources::FindFile(name);
    std::optional<std::string> bytes = from ? eng::Files::ReadFile(*from) : std::nullopt;
    if (!bytes) {
        eng::Log::Error("[SQLite] Database written Error: no packaged copy of " + name);
        return false;
    }
    // Whole-file atomic write: a crash mid-copy never leaves a truncated database that would
    // never be copied again.
    if (!eng::Files::WriteFile(to, *bytes)) {
        eng::Log::Error("[SQLite] Database written Error: cannot write " + to.string());
        return false;
    }
    MyLog::Log("[SQLite] Database written");
    return true;
}

}  // namespace

DataService::DataService(const std::string& DatabaseName) {
    path_ = eng::Files::DataDir() / DatabaseName;
    std::error_code ec;
    if (!std::filesystem::exists(path_, ec)) {
        MyLog::Log("[SQLite] Database not in Persistent path");
        CopyPackaged(path_, DatabaseName);
    }
    if (!OpenFile() || !Healthy()) {
        // Keep the damaged file for support, start again from the packaged copy.
        Close();
        auto aside = path_;
        aside += ".corrupt-" + std::to_string(std::chrono::system_clock::now().time_since_epoch().count());
        std::filesystem::rename(path_, aside, ec);
        eng::Log::Error("[SQLite] Database file is not readable, moved aside to " + aside.filename().string());
        CopyPackaged(path_, DatabaseName);
        if (!OpenFile() || !Healthy()) {
            Close();
            eng::Log::Error("[SQLite] Cannot open " + path_.string() + ", using an empty in-memory dictionary");
            sqlite3_open_v2(":memory:", &_connection, SQLITE_OPEN_READWRITE | SQLITE_OPEN_FULLMUTEX, nullptr);
            inMemory_ = true;
        }
    }
    MyLog::Log("[SQLite] Final PATH: " + path_.string());
}

DataService::~DataService() { Close(); }

bool DataService::OpenFile() {
    int rc = sqlite3_open_v2(path_.string().c_str(), &_connection,
                             SQLITE_OPEN_READWRITE | SQLITE_OPEN_CREATE | SQLITE_OPEN_FULLMUTEX, nullptr);
    if (rc != SQLITE_OK) {
        eng::Log::Error(std::string("[SQLite] open failed: ") + sqlite3_errstr(rc));
        return false;
    }
    sqlite3_busy_timeout(_connection, 2000);
    // Found-word marks are small, frequent writes: the write-ahead log keeps them cheap and never
    // leaves a damaged file behind (a power cut may lose the last marks, nothing else).
    sqlite3_exec(_connection, "PRAGMA journal_mode=WAL", nullptr, nullptr, nullptr);
    sqlite3_exec(_connection, "PRAGMA synchronous=NORMAL", nullptr, nullptr, nullptr);
    return true;
}

// A file that is not a database opens fine and fails at its first read.
bool DataService::Healthy() {
    std::lock_guard lock(mutex_);
    Stmt st(_connection, "SELECT count(1) FROM sqlite_master");
    return st && sqlite3_step(st.s) == SQLITE_ROW;
}

void DataService::Close() {
    std::lock_guard lock(mutex_);
    if (_connection) sqlite3_close_v2(_connection);
    _connection = nullptr;
}

bool DataService::Exec(const std::string& sql) {
    std::lock_guard lock(mutex_);
    char* err = nullptr;
    if (sqlite3_exec(_connection, sql.c_str(), nullptr, nullptr, &err) == SQLITE_OK) return true;
    eng::Log::Error("[SQLite] " + sql + ": " + (err ? err : "failed"));
    sqlite3_free(err);
    return false;
}

void DataService::LogFailure(const std::string& what) {
    if (!logged_.insert(what).second) return;
    eng::Log::Warning("[SQLite] " + what + ": " + (_connection ? sqlite3_errmsg(_connection) : "no connection"));
}

void DataService::EnsureIndexes() {
    static constexpr const char* kIndexes[3][3] = {
        {"WordEN", "CREATE INDEX IF NOT EXISTS idx_word_en ON WordEN(Word)",
         "CREATE INDEX IF NOT EXISTS idx_word_state_en ON WordEN(Word, State)"},
        {"WordFR", "CREATE INDEX IF NOT EXISTS idx_word_fr ON WordFR(Word)",
         "CREATE INDEX IF NOT EXISTS idx_word_state_fr ON WordFR(Word, State)"},
        {"WordDE", "CREATE INDEX IF NOT EXISTS idx_word_de ON WordDE(Word)",
         "CREATE INDEX IF NOT EXISTS idx_word_state_de ON WordDE(Word, State)"},
    };
    for (auto& t : kIndexes) {
        if (!TableExists(t[0])) continue;
        Exec(t[1]);
        Exec(t[2]);
    }
}

bool DataService::TableExists(const std::string& tableName) {
    std::lock_guard lock(mutex_);
    Stmt st(_connection, "SELECT count(1) FROM sqlite_master WHERE type='table' AND name=?");
    if (!st) return false;
    st.Bind(1, tableName);
    return sqlite3_step(st.s) == SQLITE_ROW && sqlite3_column_int(st.s, 0) > 0;
}

std::optional<WordRow> DataService::GetRow(const char* table, const std::string& word) {
    std::lock_guard lock(mutex_);
    Stmt st(_connection, std::string("SELECT ") + kColumns + " FROM " + table + " WHERE Word=? LIMIT 1");
    if (!st) {
        LogFailure(std::string("look-up in ") + table);
        return std::nullopt;
    }
    st.Bind(1, word);
    if (sqlite3_step(st.s) != SQLITE_ROW) return std::nullopt;
    return ReadRow(st.s);
}

std::vector<WordRow> DataService::ListPassRows(const char* table, TypeOrder order) {
    std::lock_guard lock(mutex_);
    std::vector<WordRow> out;
    Stmt st(_connection, std::string("SELECT ") + kColumns + " FROM " + table + " WHERE State=1 ORDER BY Word " +
                             (order == TypeOrder::DESC ? "DESC" : "ASC"));
    if (!st) {
        LogFailure(std::string("found list of ") + table);
        return out;
    }
    while (sqlite3_step(st.s) == SQLITE_ROW) out.push_back(ReadRow(st.s));
    return out;
}

int DataService::Count(const char* table, bool passedOnly) {
    std::lock_guard lock(mutex_);
    Stmt st(_connection, std::string("SELECT count(1) FROM ") + table + (passedOnly ? " WHERE State=1" : ""));
    if (!st) {
        LogFailure(std::string("count of ") + table);
        return 0;
    }
    return sqlite3_step(st.s) == SQLITE_ROW ? sqlite3_column_int(st.s, 0) : 0;
}

bool DataService::UpdateWord(const std::string& table, const std::string& word, int world, int subWorld, int level) {
    if (!IsWordTable(table)) {
        eng::Log::Error("[SQLite] UpdateWord refused for table " + table);
        return false;
    }
    std::lock_guard lock(mutex_);
    Stmt st(_connection, "UPDATE " + table + " SET State=1, IdWorld=?, IdSubWorld=?, IdLevel=? WHERE Word=? AND State=0");
    if (!st) {
        LogFailure("found-word update of " + table);
        return false;
    }
    st.Bind(1, world);
    st.Bind(2, subWorld);
    st.Bind(3, level);
    st.Bind(4, word);
    if (sqlite3_step(st.s) != SQLITE_DONE) {
        eng::Log::Warning(std::string("[SQLite] found-word update failed: ") + sqlite3_errmsg(_connection));
        return false;
    }
    return true;
}

bool DataService::Rebuild(const char* table, const std::vector<std::string>& words) {
    std::lock_guard lock(mutex_);
    bool ok = Exec("BEGIN IMMEDIATE") && Exec(std::string("DROP TABLE IF EXISTS \"") + table + "\"") &&
              Exec(CreateTableSql(table, false));
    if (ok) {
        Stmt st(_connection, std::string("INSERT INTO \"") + table +
                                 "\" (Word, IdWorld, IdSubWorld, IdLevel, State) VALUES (?, -1, -1, -1, 0)");
        ok = bool(st);
        for (size_t i = 0; ok && i < words.size(); ++i) {
            st.Bind(1, words[i]);
            ok = sqlite3_step(st.s) == SQLITE_DONE;
            sqlite3_reset(st.s);
        }
        if (!ok) eng::Log::Error(std::string("[SQLite] rebuild of ") + table + " failed: " + sqlite3_errmsg(_connection));
    }
    if (ok) ok = Exec("COMMIT");
    if (!ok) {
        sqlite3_exec(_connection, "ROLLBACK", nullptr, nullptr, nullptr);
        return false;
    }
    _createDB = true;
    return true;
}

int DataService::WriteRow(const char* table, const WordRow& row) {
    std::lock_guard lock(mutex_);
    if (!_createDB && !Exec(CreateTableSql(table, true))) return 0;
    Stmt st(_connection, std::string("UPDATE \"") + table +
                             "\" SET Word=?, IdWorld=?, IdSubWorld=?, IdLevel=?, State=? WHERE Id=?");
    if (!st) {
        LogFailure(std::string("row write of ") + table);
        return 0;
    }
    st.Bind(1, row.Word);
    st.Bind(2, row.IdWorld);
    st.Bind(3, row.IdSubWorld);
    st.Bind(4, row.IdLevel);
    st.Bind(5, row.State);
    st.Bind(6, row.Id);
    if (sqlite3_step(st.s) != SQLITE_DONE) {
        eng::Log::Warning(std::string("[SQLite] row write failed: ") + sqlite3_errmsg(_connection));
        return 0;
    }
    return sqlite3_changes(_connection);
}
