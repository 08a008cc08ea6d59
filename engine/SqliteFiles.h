// What the game's SQLite stores share about their files on disk: the health of a write-ahead log,
// read before SQLite opens it (SQLite silently drops a log whose database file is empty and stops
// reading at the first bad frame, so damage would otherwise roll progress back without a word);
// setting a damaged store aside; and telling damage from a failure that leaves the file good (a
// full disk, a lock, a folder that cannot be written), which must never cost the file.
#pragma once
#include <filesystem>
#include <string>

namespace eng::SqliteFiles {

struct LogHealth {
    enum class State {
        None,     // no log, or an empty one
        Good,     // every frame in it reads (a torn, uncommitted tail included)
        Damaged,  // committed frames in it cannot be read, or it is no log at all
    };
    State state = State::None;
    int goodCommits = 0;  // commits readable before the damage
    int lostCommits = 0;  // commits after it that SQLite would not read
    bool unreadable = false;  // nothing in it reads (a bad header, a folder, ...)
    std::string why;
};
// The log beside `database` ("NAME-wal").
LogHealth CheckLog(const std::filesystem::path& database);

// Renames `file` aside as "NAME.corrupt-STAMP" (with `copy`, copies it there and leaves it). The new
// path, or empty with `error` set when it stayed where it was.
std::filesystem::path SetAside(const std::filesystem::path& file, bool copy, std::string* error = nullptr);
// The store and its journal files ("-wal", "-shm", "-journal") aside under one stamp; the path the
// store went to, or empty (with `error`) when it could not be moved.
std::filesystem::path SetStoreAside(const std::filesystem::path& database, std::string* error = nullptr);

// Looks at a store's files before SQLite opens them and sets aside, with a log line under `tag`,
// what SQLite would mishandle without a word: a log beside an emptied store file (SQLite drops
// it; the store and its log go aside together) and a damaged log (SQLite reads it up to the
// damage: a readable part is copied aside and left for SQLite to fold in, an unreadable log goes).
struct Checked {
    bool damaged = false;
    std::filesystem::path aside;  // where the damaged file went (empty when it could not move)
};
Checked CheckBeforeOpen(const std::filesystem::path& database, const std::string& tag);

// Whether the SQLite file at `database` is damaged (read-only check: not a database, failing its
// integrity check); `why` says how. A file that is fine, missing or only unreadable here is not.
bool Damaged(const std::filesystem::path& database, std::string* why = nullptr);

// True for the result codes that mean the file itself is damaged (not a database, corrupt pages, a
// schema that is not the store's); false for success and for the failures that may leave a good
// file behind (a full disk, I/O errors, locks, permissions).
bool IsDamage(int sqliteResultCode);

}  // namespace eng::SqliteFiles
