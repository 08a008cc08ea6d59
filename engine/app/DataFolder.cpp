#include "engine/app/DataFolder.h"

#include <fcntl.h>
#include <sys/file.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>
#include <system_error>

namespace eng::DataFolder {
namespace {
int heldFd = -1;
}

Claim Take(const std::filesystem::path& dir, std::string& why) {
    Release();
    std::error_code ec;
    std::filesystem::create_directories(dir, ec);
    if (ec || !std::filesystem::is_directory(dir, ec)) {
        why = ec ? ec.message() : "not a folder";
        return Claim::Unusable;
    }
    const std::filesystem::path lock = dir / "wordvesko.lock";
    int fd = ::open(lock.c_str(), O_RDWR | O_CREAT | O_CLOEXEC, 0644);
    if (fd < 0) {
        why = std::strerror(errno);
        return Claim::Unusable;
    }
    if (::flock(fd, LOCK_EX | LOCK_NB) != 0) {
        int err = errno;
        ::close(fd);
        if (err == EWOULDBLOCK) return Claim::Held;
        why = std::strerror(err);
        return Claim::Unusable;
    }
    // Our process id in the lock file, for whoever wonders which game holds the folder; the
    // write also proves the folder takes data (a full disk shows here, not at the first save).
    std::string pid = std::to_string(::getpid()) + "\n";
    if (::ftruncate(fd, 0) != 0 || ::write(fd, pid.data(), pid.size()) != ssize_t(pid.size())) {
        why = std::strerror(errno);
        ::close(fd);
        return Claim::Unusable;
    }
    heldFd = fd;
    return Claim::Ok;
}

void Release() {
    if (heldFd >= 0) ::close(heldFd);
    heldFd = -1;
}

}  // namespace eng::DataFolder
