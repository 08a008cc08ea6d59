#include "engine/PrefStore.h"

#include <sqlite3.h>

#include <chrono>
#include <climits>
#include <ctime>
#include <map>
#include <memory>
#include <set>
#include <system_error>
#include <variant>

#include "engine/Files.h"
#include "engine/Log.h"
#include "engine/SqliteFiles.h"

namespace eng {

// Stored types; the numbers are on disk.
enum : int { kIntType = 1, kFloatType = 2, kStringType = 3 };

struct PrefStore::Impl {
    // An entry's value, and a note a reader above may leave on it (the plain text of an
    // enciphered value, say): any change of the value drops the note.
    struct Value {
        std::variant<int, float, std::string> v;
        std::shared_ptr<void> note;
        Value() = default;
        Value(int x) : v(x) {}
        Value(float x) : v(x) {}
        Value(std::string x) : v(std::move(x)) {}
        bool operator==(const Value& o) const { return v == o.v; }
    };

    std::map<std::string, Value> data;
    std::set<std::string> dirty;  // keys set or deleted since the last save
    bool wipe = false;            // DeleteAll since the last save
    sqlite3* db = nullptr;
    sqlite3_stmt* upsert = nullptr;
    sqlite3_stmt* erase = nullptr;
    std::filesystem::path file;
    bool openFailed = false;  // Open() could not give us a file: Save() must not claim success
    OpenReport report;        // what the last Open() found
    uint64_t generation = 0;
    bool unfolded = false;    // the log holds commits the store file does not
    // A save another process's lock kept out: the changes wait in memory and the save is tried
    // again from the frame loop (RetrySave) rather than blocking play until the lock goes.
    bool retryFold = false;
    std::chrono::steady_clock::time_point retryAt{};
    bool lockTold = false;    // the lock was logged once for this episode
    bool wiped = false;       // DeleteAll since the store opened

    // The last chance to keep changes if the app returns from main without Close().
    ~Impl() {
        if (db) SaveNow();
        CloseDb();
    }

    static Impl& Get() {
        static Impl impl;
        return impl;
    }

    void CloseDb() {
        sqlite3_finalize(upsert);
        sqlite3_finalize(erase);
        upsert = erase = nullptr;
        if (db) sqlite3_close(db);
        db = nullptr;
    }

    void Set(const std::string& key, Value v) {
        auto it = data.find(key);
        if (it != data.end() && it->second == v) return;
        data[key] = std::move(v);
        dirty.insert(key);
    }

    bool Exec(const char* sql, std::string& err) {
        char* msg = nullptr;
        if (sqlite3_exec(db, sql, nullptr, nullptr, &msg) == SQLITE_OK) return true;
        err = msg ? msg : sqlite3_errmsg(db);
        sqlite3_free(msg);
        return false;
    }

    // A single-text-result pragma such as quick_check.
    std::string Pragma(const char* sql) {
        sqlite3_stmt* st = nullptr;
        std::string out;
        if (sqlite3_prepare_v2(db, sql, -1, &st, nullptr) == SQLITE_OK && sqlite3_step(st) == SQLITE_ROW)
            if (auto* t = sqlite3_column_text(st, 0)) out = reinterpret_cast<const char*>(t);
        sqlite3_finalize(st);
        return out;
    }

    enum class OpenResult { Ok, Broken, Busy, Failed };
    static constexpr int kOpenWaitMs = 2000;   // opening may wait a little for another process
    static constexpr int kSaveWaitMs = 25;     // a save never holds a frame up for long
    static constexpr int kCloseWaitMs = 5000;  // the last save at quit waits longer: it is the last

    // Opens `path` and loads every entry into `loaded`; on failure the handle is closed again.
    OpenResult TryOpen(const std::filesystem::path& path, std::map<std::string, Value>& loaded, std::string& err) {
        std::error_code sizeError;
        const bool brandNew = std::filesystem::file_size(path, sizeError) == 0 || sizeError;
        int rc = sqlite3_open_v2(path.c_str(), &db, SQLITE_OPEN_READWRITE | SQLITE_OPEN_CREATE, nullptr);
        if (rc != SQLITE_OK) {
            err = db ? sqlite3_errmsg(db) : sqlite3_errstr(rc);
            CloseDb();
            // Something other than a file where the store should be (a folder, a dangling link)
            // is damage; a file SQLite cannot open here (permissions, a full disk) is not.
            std::error_code ec;
            auto st = std::filesystem::symlink_status(path, ec);
            bool standsInTheWay = std::filesystem::exists(st) && !std::filesystem::is_regular_file(path, ec);
            return standsInTheWay || SqliteFiles::IsDamage(rc) ? OpenResult::Broken : OpenResult::Failed;
        }
        sqlite3_busy_timeout(db, kOpenWaitMs);
        auto fail = [&](std::string msg, bool damage = false) {
            int code = sqlite3_extended_errcode(db);
            err = std::move(msg);
            CloseDb();
            // Only damage costs the file: another process's lock, a full disk or a folder that
            // cannot be written leave it good for the next start.
            if (damage || SqliteFiles::IsDamage(code)) return OpenResult::Broken;
            return (code & 0xff) == SQLITE_BUSY || (code & 0xff) == SQLITE_LOCKED ? OpenResult::Busy : OpenResult::Failed;
        };
        // A file the folder lets us read but not write would lose every save from here on.
        if (sqlite3_db_readonly(db, "main") == 1) return fail("the store file is read-only");
        std::string check = Pragma("PRAGMA quick_check");
        if (check.empty()) return fail(sqlite3_errmsg(db));
        if (check != "ok") return fail("integrity check: " + check, true);
        // A new file holds nothing to lose while its empty table is laid down: no syncs for that
        // (a cut-off one is found broken and made again).
        if (brandNew && !Exec("PRAGMA synchronous=OFF", err)) return fail(err);
        if (!Exec("CREATE TABLE IF NOT EXISTS prefs(key TEXT PRIMARY KEY NOT NULL, type INTEGER NOT NULL, value)", err))
            return fail(err);
        // WAL keeps a commit to one synced append; FULL makes every commit durable.
        std::string mode = Pragma("PRAGMA journal_mode=WAL");
        if (mode != "wal" && mode != "delete") return fail("journal mode " + mode + ": " + sqlite3_errmsg(db));
        if (!Exec("PRAGMA synchronous=FULL", err)) return fail(err);
        // Whether a save can be written at all here (a read-only log index lets the store open but
        // refuses every write); another process's lock is no such refusal: saves wait for it.
        if (!Exec("BEGIN IMMEDIATE", err)) {
            const int code = sqlite3_extended_errcode(db) & 0xff;
            if (code != SQLITE_BUSY && code != SQLITE_LOCKED) return fail(err);
        } else if (!Exec("COMMIT", err)) {
            return fail(err);
        }

        sqlite3_stmt* st = nullptr;
        if (sqlite3_prepare_v2(db, "SELECT key, type, value FROM prefs", -1, &st, nullptr) != SQLITE_OK)
            return fail(sqlite3_errmsg(db));
        int step;
        while ((step = sqlite3_step(st)) == SQLITE_ROW) TakeRow(st, 0, loaded);
        sqlite3_finalize(st);
        if (step != SQLITE_DONE) return fail(sqlite3_errmsg(db));

        if (sqlite3_prepare_v2(db,
                               "INSERT INTO prefs(key, type, value) VALUES(?1, ?2, ?3) "
                               "ON CONFLICT(key) DO UPDATE SET type = excluded.type, value = excluded.value",
                               -1, &upsert, nullptr) != SQLITE_OK ||
            sqlite3_prepare_v2(db, "DELETE FROM prefs WHERE key = ?1", -1, &erase, nullptr) != SQLITE_OK)
            return fail(sqlite3_errmsg(db));
        // The log is folded back into the store file at the save points that matter (Save with
        // fold) and when the store closes, so the file alone holds the save; between them it is
        // folded once it holds 100 pages and cut back to that size, so it never grows far.
        if (!Exec("PRAGMA wal_autocheckpoint=100", err) || !Exec("PRAGMA journal_size_limit=409600", err))
            return fail(err);
        sqlite3_busy_timeout(db, kSaveWaitMs);
        unfolded = true;  // whatever an earlier run left in the log
        Fold();
        return OpenResult::Ok;
    }

    // One row of (key, type, value) starting at column `first`; an entry of no known form is
    // dropped with a log line.
    static void TakeRow(sqlite3_stmt* st, int first, std::map<std::string, Value>& into) {
        auto* k = reinterpret_cast<const char*>(sqlite3_column_text(st, first));
        if (!k) return;
        std::string key(k, size_t(sqlite3_column_bytes(st, first)));
        int type = sqlite3_column_int(st, first + 1), col = sqlite3_column_type(st, first + 2);
        if (type == kIntType && col == SQLITE_INTEGER) {
            sqlite3_int64 v = sqlite3_column_int64(st, first + 2);
            if (v >= INT_MIN && v <= INT_MAX) {
                into[key] = int(v);
                return;
            }
        } else if (type == kFloatType && (col == SQLITE_FLOAT || col == SQLITE_INTEGER)) {
            into[key] = float(sqlite3_column_double(st, first + 2));
            return;
        } else if (type == kStringType && col == SQLITE_TEXT) {
            auto* t = reinterpret_cast<const char*>(sqlite3_column_text(st, first + 2));
            into[key] = std::string(t ? t : "", size_t(sqlite3_column_bytes(st, first + 2)));
            return;
        }
        Log::Warning("[PrefStore] dropping unreadable entry \"" + key + "\"");
    }

    // Reads whatever entries a damaged store still holds, row by row in rowid order. A damaged
    // page stops a scan; the scan starts again past it (the next readable row is found by
    // widening leaps, then the first rowid after the damage by halving them), so one bad page
    // loses only the entries on it.
    static std::map<std::string, Value> Salvage(const std::filesystem::path& path) {
        std::map<std::string, Value> found;
        // Reading may lay down a shared-memory file beside the store: one that was not there
        // before goes again, so only the store's own files are set aside with it.
        std::vector<std::filesystem::path> made;
        for (const char* side : {"-wal", "-shm", "-journal"}) {
            std::error_code ec;
            std::filesystem::path p = path.string() + side;
            if (!std::filesystem::exists(p, ec)) made.push_back(p);
        }
        struct Tidy {
            std::vector<std::filesystem::path>& files;
            ~Tidy() {
                std::error_code ec;
                for (auto& f : files) std::filesystem::remove(f, ec);
            }
        } tidy{made};
        sqlite3* db = nullptr;
        std::string uri = "file:" + path.string() + "?mode=ro";
        if (sqlite3_open_v2(uri.c_str(), &db, SQLITE_OPEN_READONLY | SQLITE_OPEN_URI, nullptr) != SQLITE_OK) {
            sqlite3_close(db);
            return found;
        }
        sqlite3_stmt* st = nullptr;
        if (sqlite3_prepare_v2(db, "SELECT rowid, key, type, value FROM prefs WHERE rowid > ?1 ORDER BY rowid", -1, &st,
                               nullptr) != SQLITE_OK) {
            sqlite3_close(db);
            return found;
        }
        // Scans from `after`; gives the last rowid read and whether the scan reached the end.
        auto scan = [&](sqlite3_int64 after, std::map<std::string, Value>* into, sqlite3_int64& last) {
            sqlite3_reset(st);
            sqlite3_bind_int64(st, 1, after);
            last = after;
            int rc;
            while ((rc = sqlite3_step(st)) == SQLITE_ROW) {
                last = sqlite3_column_int64(st, 0);
                if (!into) return true;  // a probe: one readable row is enough
                TakeRow(st, 1, *into);
            }
            return rc == SQLITE_DONE;
        };
        sqlite3_int64 from = 0, last = 0;  // rowids of a table with a text key start at 1
        for (int rounds = 0; rounds < 10000 && !scan(from, &found, last); ++rounds) {
            // `last` is the last good row before the damage: leap until a probe reads a row.
            sqlite3_int64 leap = 1, probeLast = 0;
            bool readable = false;
            while (leap > 0 && leap < (sqlite3_int64(1) << 40)) {
                if (scan(last + leap, nullptr, probeLast)) {
                    readable = true;
                    break;
                }
                leap *= 2;
            }
            if (!readable) break;
            // The smallest leap that still reads: rows between it and the damage are kept.
            sqlite3_int64 lo = leap / 2, hi = leap;
            while (hi - lo > 1) {
                sqlite3_int64 mid = lo + (hi - lo) / 2;
                if (scan(last + mid, nullptr, probeLast)) hi = mid;
                else lo = mid;
            }
            from = last + hi;
        }
        sqlite3_finalize(st);
        sqlite3_close(db);
        return found;
    }

    bool SaveNow(bool fold = false) {
        if (dirty.empty() && !wipe) {
            if (fold) Fold();
            return true;
        }
        if (!db) return !openFailed;
        std::string err;
        if (!WriteChanges(err)) {
            const int code = sqlite3_extended_errcode(db) & 0xff;
            if (code == SQLITE_BUSY || code == SQLITE_LOCKED) {
                // Another process holds the store: play goes on, the changes wait in memory.
                if (!lockTold)
                    Log::Warning("[PrefStore] the store is locked by another process; " + std::to_string(dirty.size()) +
                                 " changes kept, saving again shortly");
                lockTold = true;
                retryFold = retryFold || fold;
                retryAt = std::chrono::steady_clock::now() + std::chrono::milliseconds(500);
                return false;
            }
            Log::Error("[PrefStore] save failed, changes kept for the next save: " + err);
            return false;
        }
        if (lockTold) Log::Info("[PrefStore] the store is free again; the kept changes are saved");
        lockTold = false;
        retryAt = {};
        dirty.clear();
        wipe = false;
        unfolded = true;
        if (fold || retryFold) Fold();
        retryFold = false;
        return true;
    }

    // Folds the log back into the store file and empties it, so the file alone holds every entry.
    // A reader of another process may keep it from finishing; the next fold takes it up.
    void Fold() {
        if (!db || !unfolded) return;
        int logFrames = -1, folded = -1;
        int rc = sqlite3_wal_checkpoint_v2(db, nullptr, SQLITE_CHECKPOINT_TRUNCATE, &logFrames, &folded);
        if (rc == SQLITE_OK) unfolded = false;
        else if ((rc & 0xff) != SQLITE_BUSY && (rc & 0xff) != SQLITE_LOCKED)
            Log::Warning(std::string("[PrefStore] the log could not be folded into the store: ") + sqlite3_errmsg(db));
    }

    // Makes what the log holds durable without folding it.
    void SyncLog() {
        sqlite3_file* log = nullptr;
        if (sqlite3_file_control(db, "main", SQLITE_FCNTL_JOURNAL_POINTER, &log) != SQLITE_OK || !log ||
            !log->pMethods || log->pMethods->xSync(log, SQLITE_SYNC_NORMAL) != SQLITE_OK)
            Log::Warning("[PrefStore] the log could not be synced at close");
    }

    bool WriteChanges(std::string& err) {
        auto bindKey = [](sqlite3_stmt* st, const std::string& key) {
            return sqlite3_bind_text(st, 1, key.data(), int(key.size()), SQLITE_STATIC);
        };
        if (!Exec("BEGIN IMMEDIATE", err)) return false;
        bool ok = !wipe || Exec("DELETE FROM prefs", err);
        for (auto it = dirty.begin(); ok && it != dirty.end(); ++it) {
            const std::string& key = *it;
            auto found = data.find(key);
            sqlite3_stmt* st = found == data.end() ? erase : upsert;
            sqlite3_reset(st);
            sqlite3_clear_bindings(st);
            int rc = bindKey(st, key);
            if (found != data.end()) {
                const auto& v = found->second.v;
                if (auto* i = std::get_if<int>(&v)) {
                    rc |= sqlite3_bind_int(st, 2, kIntType) | sqlite3_bind_int64(st, 3, *i);
                } else if (auto* f = std::get_if<float>(&v)) {
                    rc |= sqlite3_bind_int(st, 2, kFloatType) | sqlite3_bind_double(st, 3, *f);
                } else {
                    auto& s = std::get<std::string>(v);
                    rc |= sqlite3_bind_int(st, 2, kStringType) |
                          sqlite3_bind_text(st, 3, s.data(), int(s.size()), SQLITE_STATIC);
                }
            }
            ok = rc == SQLITE_OK && sqlite3_step(st) == SQLITE_DONE;
            if (!ok) err = sqlite3_errmsg(db);
            sqlite3_reset(st);
        }
        if (ok && Exec("COMMIT", err)) return true;
        std::string ignored;
        Exec("ROLLBACK", ignored);
        return false;
    }
};

PrefStore& PrefStore::Instance() {
    static PrefStore store;
    return store;
}

std::filesystem::path PrefStore::DefaultFile() { return Files::DataDir() / "prefs.db"; }

void PrefStore::Open(const std::filesystem::path& file) {
    Impl& s = Impl::Get();
    if (s.db) Close();
    ResetForTests();
    std::error_code ec;
    if (file.has_parent_path()) std::filesystem::create_directories(file.parent_path(), ec);
    if (auto checked = SqliteFiles::CheckBeforeOpen(file, "[PrefStore]"); checked.damaged) {
        s.report.damaged = true;
        s.report.aside = checked.aside;
    }

    std::map<std::string, Impl::Value> loaded;
    std::string err;
    auto result = s.TryOpen(file, loaded, err);
    bool salvaged = false;
    if (result == Impl::OpenResult::Broken && std::filesystem::exists(std::filesystem::symlink_status(file, ec))) {
        s.report.damaged = true;
        // What can still be read goes into a fresh file; the damaged one stays beside it.
        std::map<std::string, Impl::Value> kept =
            std::filesystem::is_regular_file(file, ec) ? Impl::Salvage(file) : std::map<std::string, Impl::Value>{};
        std::string why;
        auto aside = SqliteFiles::SetStoreAside(file, &why);
        if (aside.empty()) {
            Log::Error("[PrefStore] store " + file.string() + " is unreadable (" + err + ") and cannot be moved aside (" +
                       why + "); keeping preferences in memory only");
            s.data = std::move(kept);
            for (auto& [key, value] : s.data) s.dirty.insert(key);
            s.openFailed = true;
            ++s.generation;
            return;
        }
        s.report.aside = aside;
        s.report.salvaged = kept.size();
        Log::Error("[PrefStore] store " + file.string() + " is damaged (" + err + "); moved aside to " +
                   aside.string() + ", " +
                   (kept.empty() ? std::string("nothing in it could be read, starting empty")
                                 : std::to_string(kept.size()) + " entries read back into a fresh store"));
        loaded.clear();
        result = s.TryOpen(file, loaded, err);
        if (result == Impl::OpenResult::Ok) loaded = std::move(kept);
        salvaged = !loaded.empty();
    }
    if (result != Impl::OpenResult::Ok) {
        Log::Error("[PrefStore] cannot open store " + file.string() + " (" + err + "); " +
                   (result == Impl::OpenResult::Broken ? "" : "the file is left as it is; ") +
                   "keeping preferences in memory only");
        s.openFailed = true;
        return;
    }
    s.report.fresh = loaded.empty();
    s.data = std::move(loaded);
    s.file = file;
    ++s.generation;
    if (salvaged) {
        for (auto& [key, value] : s.data) s.dirty.insert(key);
        s.SaveNow(true);  // the fresh file holds the salvage at once, not at the first save
    }
}

const PrefStore::OpenReport& PrefStore::LastOpen() { return Impl::Get().report; }

bool PrefStore::Wiped() { return Impl::Get().wiped; }

void PrefStore::Close() {
    Impl& s = Impl::Get();
    if (!s.db) return;
    // The last save waits longer for another process's lock; closing folds the log back.
    sqlite3_busy_timeout(s.db, Impl::kCloseWaitMs);
    // The fold syncs the log before it copies it into the file, so the last commit needs no
    // syncs of its own: two flushes of the disk fewer at every quit. Should another process's
    // reader keep the fold out, the log is synced here instead, and the save is as durable.
    std::string err;
    const bool unsynced = s.Exec("PRAGMA synchronous=NORMAL", err);
    if (!s.SaveNow(true) && !s.dirty.empty())
        Log::Error("[PrefStore] " + std::to_string(s.dirty.size()) + " changes could not be saved at close");
    if (unsynced && s.unfolded) s.SyncLog();
    s.CloseDb();
    s.file.clear();
}

void PrefStore::ResetForTests() {
    Impl& s = Impl::Get();
    s.CloseDb();
    s.data.clear();
    s.dirty.clear();
    s.wipe = false;
    s.file.clear();
    s.openFailed = false;
    s.report = {};
    s.unfolded = s.retryFold = s.lockTold = s.wiped = false;
    s.retryAt = {};
    ++s.generation;
}

std::filesystem::path PrefStore::File() { return Impl::Get().file; }

uint64_t PrefStore::Generation() { return Impl::Get().generation; }

void PrefStore::SetInt(const std::string& k, int v) { Impl::Get().Set(k, v); }
void PrefStore::SetFloat(const std::string& k, float v) { Impl::Get().Set(k, v); }
void PrefStore::SetString(const std::string& k, const std::string& v) { Impl::Get().Set(k, v); }

int PrefStore::GetInt(const std::string& k, int def) const {
    auto& d = Impl::Get().data;
    auto it = d.find(k);
    if (it == d.end()) return def;
    auto* i = std::get_if<int>(&it->second.v);
    return i ? *i : def;
}

float PrefStore::GetFloat(const std::string& k, float def) const {
    auto& d = Impl::Get().data;
    auto it = d.find(k);
    if (it == d.end()) return def;
    auto* f = std::get_if<float>(&it->second.v);
    return f ? *f : def;
}

std::string PrefStore::GetString(const std::string& k, const std::string& def) const {
    auto& d = Impl::Get().data;
    auto it = d.find(k);
    if (it == d.end()) return def;
    auto* s = std::get_if<std::string>(&it->second.v);
    return s ? *s : std::string();
}

bool PrefStore::HasKey(const std::string& k) const { return Impl::Get().data.count(k) > 0; }

std::optional<std::string_view> PrefStore::TextOf(const std::string& k) const {
    auto& d = Impl::Get().data;
    auto it = d.find(k);
    if (it == d.end()) return std::nullopt;
    auto* s = std::get_if<std::string>(&it->second.v);
    return s ? std::string_view(*s) : std::string_view();
}

void PrefStore::DropNotes() {
    for (auto& [k, v] : Impl::Get().data) v.note.reset();
}

std::optional<PrefStore::NotedText> PrefStore::FindText(const std::string& k) {
    auto& d = Impl::Get().data;
    auto it = d.find(k);
    if (it == d.end()) return std::nullopt;
    auto* s = std::get_if<std::string>(&it->second.v);
    return NotedText{s ? std::string_view(*s) : std::string_view(), &it->second.note};
}

PrefStore::Type PrefStore::TypeOf(const std::string& k) const {
    auto& d = Impl::Get().data;
    auto it = d.find(k);
    if (it == d.end()) return Type::None;
    return Type(it->second.v.index() + 1);
}

void PrefStore::DeleteKey(const std::string& k) {
    Impl& s = Impl::Get();
    if (s.data.erase(k)) s.dirty.insert(k);
}

void PrefStore::DeleteAll() {
    Impl& s = Impl::Get();
    s.data.clear();
    s.dirty.clear();
    s.wipe = true;
    s.wiped = true;
}

std::vector<std::string> PrefStore::Keys() const {
    std::vector<std::string> keys;
    for (auto& [k, v] : Impl::Get().data) keys.push_back(k);
    return keys;
}

bool PrefStore::Save(bool fold) { return Impl::Get().SaveNow(fold); }

void PrefStore::RetrySave() {
    Impl& s = Impl::Get();
    if (!s.db || s.retryAt == std::chrono::steady_clock::time_point{} || std::chrono::steady_clock::now() < s.retryAt)
        return;
    s.SaveNow(s.retryFold);
}

bool PrefStore::Unsaved() {
    Impl& s = Impl::Get();
    return !s.dirty.empty() || s.wipe;
}

}  // namespace eng
