/*
 * Finds the data folder and reads, replaces and appends to whole files through POSIX descriptors.
 * Both writers create the parent folder first and push their bytes through one loop; a replacement
 * fills a temporary file, syncs and closes it, renames it over the target and then syncs the
 * folder. Read, write and append failures come back as a return value plus a log line, but a file
 * that is merely absent gives no log line. The data folder is shared state without a lock, so set
 * it before other threads ask for it.
 */
#include "engine/Files.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <atomic>
#include <cerrno>
#include <cstdlib>
#include <cstring>
#include <ctime>
#include <system_error>

#include "engine/Log.h"

namespace eng::Files {
namespace {
// An empty variable counts as unset; otherwise the result would be a path relative to the working
// folder.
std::filesystem::path DefaultDataDir() {
    if (const char* xdg = std::getenv("XDG_DATA_HOME"); xdg && *xdg) return std::filesystem::path(xdg) / "wordvesko";
    if (const char* home = std::getenv("HOME"); home && *home)
        return std::filesystem::path(home) / ".local" / "share" / "wordvesko";
    return std::filesystem::temp_directory_path() / "wordvesko";
}

// Built on first use, so the environment is read once, at that moment.
std::filesystem::path& DataDirRef() {
    static std::filesystem::path dir = DefaultDataDir();
    return dir;
}

std::string Reason(int err) { return std::strerror(err); }

// write() may take fewer bytes than asked: if 4 of 10 are taken, p moves on by 4 and the loop goes
// round for the other 6. On false, errno still holds the reason for the caller.
bool WriteAll(int fd, std::string_view bytes) {
    const char* p = bytes.data();
    size_t left = bytes.size();
    while (left > 0) {
        ssize_t n = ::write(fd, p, left);
        if (n < 0) {
            // A signal arrived before anything was written, so the same bytes are tried again.
            if (errno == EINTR) continue;
            return false;
        }
        p += n;
        left -= size_t(n);
    }
    return true;
}

bool MakeParent(const std::filesystem::path& path, std::string& why) {
    if (!path.has_parent_path()) return true;
    std::error_code ec;
    std::filesystem::create_directories(path.parent_path(), ec);
    if (ec) why = ec.message();
    return !ec;
}

// A directory entry is durable only once its folder is synced too.
void SyncFolder(const std::filesystem::path& path) {
    // A bare file name has no folder part, and opening an empty path would fail.
    auto folder = path.has_parent_path() ? path.parent_path() : std::filesystem::path(".");
    int fd = ::open(folder.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    if (fd < 0) return;
    ::fsync(fd);
    ::close(fd);
}
}  // namespace

// The folder is created on each call, so one deleted while running comes back. The reference is to
// the live setting and shows later SetDataDir calls.
const std::filesystem::path& DataDir() {
    std::error_code ec;
    std::filesystem::create_directories(DataDirRef(), ec);
    return DataDirRef();
}

// Kept absolute: paths built from it must not depend on the working folder, nor be taken for
// resource paths (which are relative).
void SetDataDir(const std::filesystem::path& dir) {
    std::error_code ec;
    std::filesystem::path absolute = std::filesystem::absolute(dir, ec);
    DataDirRef() = ec ? dir : absolute.lexically_normal();
}

std::optional<std::string> ReadFile(const std::filesystem::path& path) {
    int fd = ::open(path.c_str(), O_RDONLY | O_CLOEXEC);
    if (fd < 0) {
        if (errno != ENOENT && errno != ENOTDIR) Log::Warning("[Files] cannot read " + path.string() + ": " + Reason(errno));
        return std::nullopt;
    }
    std::string out;
    struct stat st {};
    // The size is only a hint to save reallocations; the loop below reads until end of file,
    // whatever fstat said.
    if (::fstat(fd, &st) == 0 && st.st_size > 0) out.reserve(size_t(st.st_size));
    char buf[65536];
    for (;;) {
        ssize_t n = ::read(fd, buf, sizeof buf);
        if (n == 0) break;
        if (n < 0) {
            if (errno == EINTR) continue;
            Log::Warning("[Files] cannot read " + path.string() + ": " + Reason(errno));
            ::close(fd);
            return std::nullopt;
        }
        out.append(buf, size_t(n));
    }
    ::close(fd);
    return out;
}

bool WriteFile(const std::filesystem::path& path, std::string_view bytes) {
    static std::atomic<unsigned> counter{0};
    std::string why;
    auto fail = [&](const std::string& reason) {
        Log::Warning("[Files] write failed, old file kept: " + path.string() + ": " + reason);
        return false;
    };
    if (!MakeParent(path, why)) return fail(why);
    // A file cannot be renamed over a folder, so this stops before a temporary file is made.
    if (std::filesystem::is_directory(path)) return fail("a folder is in the way");

    // A name of our own in the same folder, so the rename stays on one file system and two
    // writers never share a temp file.
    auto tmp = path;
    tmp += ".tmp-" + std::to_string(::getpid()) + "-" + std::to_string(counter++);
    int fd = ::open(tmp.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, 0644);
    if (fd < 0) return fail(Reason(errno));
    // The data must be on disk before the rename, or a crash could leave the new name pointing at
    // incomplete contents.
    bool ok = WriteAll(fd, bytes) && ::fsync(fd) == 0;
    // Saved now because close and unlink may overwrite errno.
    int err = errno;
    // close stands first so that it runs even when the write has already failed.
    ok = ::close(fd) == 0 && ok;
    if (ok && ::rename(tmp.c_str(), path.c_str()) != 0) {
        ok = false;
        err = errno;
    }
    if (!ok) {
        ::unlink(tmp.c_str());
        return fail(Reason(err));
    }
    SyncFolder(path);
    return true;
}

bool AppendFile(const std::filesystem::path& path, std::string_view bytes) {
    std::string why;
    if (!MakeParent(path, why)) {
        Log::Warning("[Files] append failed: " + path.string() + ": " + why);
        return false;
    }
    int fd = ::open(path.c_str(), O_WRONLY | O_CREAT | O_APPEND | O_CLOEXEC, 0644);
    bool ok = fd >= 0 && WriteAll(fd, bytes) && ::fdatasync(fd) == 0;
    int err = errno;
    if (fd >= 0) ok = ::close(fd) == 0 && ok;
    if (!ok) Log::Warning("[Files] append failed: " + path.string() + ": " + Reason(err));
    return ok;
}

std::filesystem::path SetAside(const std::filesystem::path& path, const std::string& why) {
    std::error_code ec;
    // symlink_status looks at the link itself, so a dangling link still counts as something to
    // move.
    if (!std::filesystem::exists(std::filesystem::symlink_status(path, ec))) return {};
    char stamp[32];
    std::time_t now = std::time(nullptr);
    std::tm tm{};
    gmtime_r(&now, &tm);
    std::strftime(stamp, sizeof stamp, "%Y%m%d-%H%M%S", &tm);
    std::filesystem::path target = path.string() + ".corrupt-" + stamp;
    // rename would replace an existing target, so a second file set aside within the same UTC
    // second gets "-2", the next "-3".
    for (int n = 2; std::filesystem::exists(target, ec) && n < 1000; ++n)
        target = path.string() + ".corrupt-" + stamp + "-" + std::to_string(n);
    std::filesystem::rename(path, target, ec);
    if (ec) {
        Log::Error("[Files] " + path.string() + " " + why + " and cannot be moved aside: " + ec.message());
        return {};
    }
    Log::Error("[Files] " + path.string() + " " + why + "; kept aside as " + target.filename().string());
    return target;
}

}  // namespace eng::Files
