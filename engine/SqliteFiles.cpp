/*
 * Judges the files of a SQLite store and moves damaged ones out of the way. CheckBeforeOpen parses
 * the log through CheckLog, then picks SetStoreAside or SetAside, which take their target names
 * from FreeName. It has to run before the store is opened, since it renames files a connection
 * would be using. Damaged asks SQLite itself about the database file, and IsDamage sorts the
 * result codes. Filesystem failures are taken as error codes and end up as empty paths, messages
 * or log lines.
 */
#include "engine/SqliteFiles.h"

#include <sqlite3.h>

#include <cstdint>
#include <ctime>
#include <fstream>
#include <system_error>
#include <vector>

#include "engine/Log.h"

namespace eng::SqliteFiles {
namespace {

// The magic picks the byte order of the checksummed words alone; the header fields are read
// big-endian in both cases.
constexpr uint32_t kMagicLittle = 0x377f0682, kMagicBig = 0x377f0683;
constexpr size_t kHeader = 32, kFrameHeader = 24;

uint32_t Big32(const unsigned char* p) {
    // The casts come before the shifts, so a high first byte does not overflow a signed int. Bytes
    // 00 00 10 00 give 4096.
    return uint32_t(p[0]) << 24 | uint32_t(p[1]) << 16 | uint32_t(p[2]) << 8 | uint32_t(p[3]);
}

// The log's running checksum over `n` bytes (a multiple of 8), in the byte order its magic names.
void Checksum(bool bigEndian, const unsigned char* p, size_t n, uint32_t& s0, uint32_t& s1) {
    for (size_t i = 0; i + 8 <= n; i += 8) {
        uint32_t a, b;
        if (bigEndian) {
            a = Big32(p + i);
            b = Big32(p + i + 4);
        } else {
            a = uint32_t(p[i]) | uint32_t(p[i + 1]) << 8 | uint32_t(p[i + 2]) << 16 | uint32_t(p[i + 3]) << 24;
            b = uint32_t(p[i + 4]) | uint32_t(p[i + 5]) << 8 | uint32_t(p[i + 6]) << 16 | uint32_t(p[i + 7]) << 24;
        }
        // The order matters, as s1 takes in the new s0. From 0, 0 the words 1 and 2 give s0 = 1,
        // s1 = 3. Unsigned wrap-around is part of the sum.
        s0 += a + s1;
        s1 += b + s0;
    }
}

// UTC to the second, so two calls within one second return the same text; FreeName adds a number
// to tell them apart.
std::string Stamp() {
    char stamp[32];
    std::time_t now = std::time(nullptr);
    std::tm tm{};
    gmtime_r(&now, &tm);
    std::strftime(stamp, sizeof stamp, "%Y%m%d-%H%M%S", &tm);
    return stamp;
}

std::filesystem::path FreeName(const std::filesystem::path& file) {
    std::error_code ec;
    const std::string base = file.string() + ".corrupt-" + Stamp();
    std::filesystem::path target = base;
    // symlink_status does not follow links, so even a dangling link counts as a taken name. The
    // suffixes run from -2 to -999.
    for (int n = 2; std::filesystem::exists(std::filesystem::symlink_status(target, ec)) && n < 1000; ++n)
        target = base + "-" + std::to_string(n);
    return target;
}

}  // namespace

LogHealth CheckLog(const std::filesystem::path& database) {
    LogHealth h;
    const std::filesystem::path log = database.string() + "-wal";
    std::error_code ec;
    auto status = std::filesystem::symlink_status(log, ec);
    if (!std::filesystem::exists(status)) return h;
    // Returns a copy of h as it stands, so `unreadable` and the counts have to be set before the
    // call.
    auto damaged = [&](std::string why) {
        h.state = LogHealth::State::Damaged;
        h.why = std::move(why);
        return h;
    };
    if (!std::filesystem::is_regular_file(status)) {
        h.unreadable = true;
        return damaged("it is not a file");
    }
    std::ifstream in(log, std::ios::binary);
    std::vector<unsigned char> bytes((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    // Catches a log that could not be opened: the stream has failed without reaching an end.
    if (!in.eof() && in.fail()) {
        h.unreadable = true;
        return damaged("it cannot be read");
    }
    if (bytes.empty()) return h;
    // Holds until the header has passed its checks, so the early returns below report a log with
    // nothing usable in it.
    h.unreadable = true;
    if (bytes.size() < kHeader) return damaged("it is shorter than its header");
    const uint32_t magic = Big32(bytes.data());
    const uint32_t pageSize = Big32(bytes.data() + 8);
    // The last test accepts powers of two: 4096 & 4095 is 0, while 1536 & 1535 is 1024 and fails.
    if ((magic != kMagicLittle && magic != kMagicBig) || Big32(bytes.data() + 4) != 3007000 || pageSize < 512 ||
        pageSize > 65536 || (pageSize & (pageSize - 1)) != 0)
        return damaged("its header is not a log's");
    const bool big = magic == kMagicBig;
    uint32_t s0 = 0, s1 = 0;
    // The sums over the first 24 bytes are compared with the two words after them, then carry on
    // as the starting values for the first frame.
    Checksum(big, bytes.data(), 24, s0, s1);
    if (s0 != Big32(bytes.data() + 24) || s1 != Big32(bytes.data() + 28)) return damaged("its header checksum fails");
    h.unreadable = false;
    // The salts name the log's generation. Frames left over from an earlier one carry other salts
    // and are not counted as lost.
    const uint32_t salt1 = Big32(bytes.data() + 16), salt2 = Big32(bytes.data() + 20);
    const size_t frame = kFrameHeader + pageSize;
    size_t at = kHeader;
    bool broken = false;
    int tailFrames = 0;  // frames of the current log after the first bad one
    // Visits whole frames; a partial one at the end is ignored. With 4096-byte pages a frame is
    // 4120 bytes, so the second starts at 32 + 4120 = 4152.
    for (; at + frame <= bytes.size(); at += frame) {
        const unsigned char* f = bytes.data() + at;
        const bool ours = Big32(f + 8) == salt1 && Big32(f + 12) == salt2;
        // A non-zero word here marks the frame that completes a commit.
        const bool commit = Big32(f + 4) != 0;
        if (!broken) {
            // Works on copies, so s0 and s1 move on only after a frame has passed.
            uint32_t c0 = s0, c1 = s1;
            // Covers the first 8 bytes of the frame header and then the page, leaving out the
            // salts and the stored checksum.
            Checksum(big, f, 8, c0, c1);
            Checksum(big, f + kFrameHeader, pageSize, c0, c1);
            if (ours && c0 == Big32(f + 16) && c1 == Big32(f + 20)) {
                s0 = c0;
                s1 = c1;
                if (commit) ++h.goodCommits;
                continue;
            }
            // Sums are chained from frame to frame, so later frames can no longer be verified and
            // are judged by their salts alone. This frame also falls through to that count.
            broken = true;
        }
        // Past the first frame that does not read, only frames of this log's generation count: a
        // commit among them was written and synced, so something damaged the log under it.
        if (ours) {
            ++tailFrames;
            if (commit) ++h.lostCommits;
        }
    }
    // A bad tail without a commit is just an unfinished write and leaves the log Good. Three good
    // commits followed by one lost give "1 commit after 3 readable ones cannot be read".
    if (h.lostCommits > 0)
        return damaged(std::to_string(h.lostCommits) + " commit" + (h.lostCommits == 1 ? "" : "s") + " after " +
                       std::to_string(h.goodCommits) + " readable one" + (h.goodCommits == 1 ? "" : "s") +
                       " cannot be read");
    h.state = LogHealth::State::Good;
    return h;
}

std::filesystem::path SetAside(const std::filesystem::path& file, bool copy, std::string* error) {
    std::error_code ec;
    if (!std::filesystem::exists(std::filesystem::symlink_status(file, ec))) {
        if (error) *error = "it is not there";
        return {};
    }
    // The new name is in the same folder, so the rename does not have to cross file systems.
    std::filesystem::path target = FreeName(file);
    if (copy)
        std::filesystem::copy_file(file, target, ec);
    else
        std::filesystem::rename(file, target, ec);
    if (ec) {
        // The message is read first because remove() overwrites ec. A failed copy may have left a
        // partial target, which is then deleted.
        if (error) *error = ec.message();
        std::filesystem::remove(target, ec);
        return {};
    }
    return target;
}

std::filesystem::path SetStoreAside(const std::filesystem::path& database, std::string* error) {
    std::filesystem::path target = FreeName(database);
    std::error_code ec;
    // The database moves first: if that fails, its side files stay with it and the store is still
    // whole.
    std::filesystem::rename(database, target, ec);
    if (ec) {
        if (error) *error = ec.message();
        return {};
    }
    for (const char* side : {"-wal", "-shm", "-journal"}) {
        // The suffix goes after the new database name, so SQLite still finds the log beside the
        // moved store.
        std::filesystem::path from = database.string() + side;
        if (std::filesystem::exists(std::filesystem::symlink_status(from, ec)))
            std::filesystem::rename(from, target.string() + side, ec);
    }
    return target;
}

Checked CheckBeforeOpen(const std::filesystem::path& file, const std::string& tag) {
    Checked out;
    std::error_code ec;
    LogHealth log = CheckLog(file);
    const std::filesystem::path logFile = file.string() + "-wal";
    // An empty store file without a log passes as a new store; with one, readable or damaged,
    // content has been lost.
    const bool emptied = std::filesystem::is_regular_file(file, ec) && std::filesystem::file_size(file, ec) == 0 &&
                         log.state != LogHealth::State::None;
    std::string why;
    if (emptied) {
        // Set even when the move fails; an empty `aside` tells the caller that the files are still
        // in place.
        out.damaged = true;
        out.aside = SetStoreAside(file, &why);
        if (out.aside.empty())
            Log::Error(tag + " store " + file.string() + " is empty beside its log and cannot be set aside (" + why + ")");
        else
            Log::Error(tag + " store " + file.string() + " is empty beside its log (the file was damaged); set aside to " +
                       out.aside.string() + " with its log, starting empty");
        return out;
    }
    // The log's index is scratch that SQLite rebuilds, but something other than a file in its
    // place would keep the store from opening at all.
    const std::filesystem::path shm = file.string() + "-shm";
    // A symbolic link counts as something other than a file here. Moving it does not mark the
    // store as damaged.
    if (auto st = std::filesystem::symlink_status(shm, ec); std::filesystem::exists(st) && !std::filesystem::is_regular_file(st)) {
        auto moved = SetAside(shm, /*copy*/ false, &why);
        Log::Error(tag + " the log index of store " + file.string() + " is not a file; " +
                   (moved.empty() ? "it cannot be set aside (" + why + ")" : "set aside to " + moved.string()));
    }
    if (log.state != LogHealth::State::Damaged) return out;
    out.damaged = true;
    // A log with a readable header is copied, so SQLite can still use its good commits; an
    // unreadable one is renamed away.
    out.aside = SetAside(logFile, /*copy*/ !log.unreadable, &why);
    if (log.unreadable && !out.aside.empty()) {
        // The log's index belongs to the log that went.
        if (std::filesystem::exists(std::filesystem::symlink_status(shm, ec)))
            std::filesystem::rename(shm, out.aside.string() + "-shm", ec);
    }
    const std::string what = tag + " the log of store " + file.string() + " is damaged (" + log.why + ")";
    if (out.aside.empty())
        Log::Error(what + " and cannot be set aside (" + why + ")");
    else
        Log::Error(what + "; set aside to " + out.aside.string() +
                   (log.unreadable ? std::string(", the store goes on as its file stands")
                                   : ", the store goes on from its last readable commit"));
    return out;
}

bool Damaged(const std::filesystem::path& database, std::string* why) {
    std::error_code ec;
    if (!std::filesystem::is_regular_file(database, ec)) return false;
    sqlite3* db = nullptr;
    // Opening succeeds on many broken files, since SQLite reads the header later; the damage then
    // shows in prepare or step. Read-only mode also keeps the check from creating a database.
    int rc = sqlite3_open_v2(database.c_str(), &db, SQLITE_OPEN_READONLY, nullptr);
    std::string result;
    if (rc == SQLITE_OK) {
        sqlite3_stmt* st = nullptr;
        rc = sqlite3_prepare_v2(db, "PRAGMA quick_check", -1, &st, nullptr);
        if (rc == SQLITE_OK) {
            // One row is enough: it is either "ok" or the first problem found.
            rc = sqlite3_step(st);
            if (rc == SQLITE_ROW) {
                if (auto* t = sqlite3_column_text(st, 0)) result = reinterpret_cast<const char*>(t);
                // A row is success here, so the test below sees only real failures.
                rc = SQLITE_OK;
            } else {
                rc = sqlite3_extended_errcode(db);
            }
        }
        // Must come before sqlite3_close, which refuses to close while a statement is open. A null
        // statement, left by a failed prepare, is accepted.
        sqlite3_finalize(st);
    }
    // Copied before the close because the text belongs to the connection. db is null when SQLite
    // could not allocate one.
    const std::string message = db ? sqlite3_errmsg(db) : sqlite3_errstr(rc);
    sqlite3_close(db);
    if (rc != SQLITE_OK) {
        if (why) *why = message;
        // A lock or an I/O error fills `why` but still returns false.
        return IsDamage(rc);
    }
    if (result == "ok") return false;
    if (why) *why = "integrity check: " + result;
    return true;
}

bool IsDamage(int rc) {
    // The low byte holds the primary code: SQLITE_IOERR_READ is 266, and 266 & 0xff is 10,
    // SQLITE_IOERR, which is not damage.
    switch (rc & 0xff) {
        case SQLITE_CORRUPT:
        case SQLITE_NOTADB:
        case SQLITE_FORMAT:
        case SQLITE_MISMATCH:
        case SQLITE_ERROR: return true;  // not a database, corrupt pages, a schema that is not ours
        // Anything else may leave a good file: the disk is full, it cannot be read or written
        // here (its log index included), another process holds it, the machine ran short.
        default: return false;
    }
}

}  // namespace eng::SqliteFiles
