// Bare sockets to a server on loopback, for the clients a library would never be: one that says
// nothing, stops half-way, trickles, or comes from another loopback address (127.x.y.z).
#pragma once
#include <arpa/inet.h>
#include <netinet/in.h>
#include <poll.h>
#include <sys/socket.h>
#include <unistd.h>

#include <chrono>
#include <string>

namespace testkit {

class RawConnection {
public:
    RawConnection(int port, const std::string& from = "127.0.0.1") {
        fd_ = socket(AF_INET, SOCK_STREAM | SOCK_CLOEXEC, 0);
        sockaddr_in a{};
        a.sin_family = AF_INET;
        inet_pton(AF_INET, from.c_str(), &a.sin_addr);
        bool bound = bind(fd_, reinterpret_cast<sockaddr*>(&a), sizeof a) == 0;
        a.sin_port = htons(uint16_t(port));
        inet_pton(AF_INET, "127.0.0.1", &a.sin_addr);
        if (!bound || connect(fd_, reinterpret_cast<sockaddr*>(&a), sizeof a) != 0) Drop();
    }
    ~RawConnection() { Drop(); }
    RawConnection(const RawConnection&) = delete;
    RawConnection& operator=(const RawConnection&) = delete;
    RawConnection(RawConnection&& o) noexcept : fd_(o.fd_), got_(std::move(o.got_)) { o.fd_ = -1; }

    bool Open() const { return fd_ >= 0; }
    bool Send(const std::string& bytes) {
        return fd_ >= 0 && send(fd_, bytes.data(), bytes.size(), MSG_NOSIGNAL) == ssize_t(bytes.size());
    }

    // Everything the server sent until it closed, or until `seconds` passed; `closed` says which.
    std::string ReadUntilClosed(double seconds, bool* closed = nullptr) {
        bool end = Wait(seconds, [] { return false; });
        if (closed) *closed = end;
        std::string got = std::move(got_);
        got_.clear();
        return got;
    }
    // The first whole answer (head and Content-Length body), or "" when none came in time.
    std::string ReadAnswer(double seconds) {
        // The end of the first whole answer in what has come, or 0: answers to pipelined
        // requests may arrive in one read, and each call takes only its own.
        auto end = [this]() -> size_t {
            size_t head = got_.find("\r\n\r\n");
            if (head == std::string::npos) return 0;
            size_t at = got_.find("Content-Length: ");
            size_t length = at == std::string::npos || at > head ? 0 : std::stoul(got_.substr(at + 16));
            return got_.size() >= head + 4 + length ? head + 4 + length : 0;
        };
        Wait(seconds, [&] { return end() != 0; });
        size_t n = end();
        if (n == 0) return "";
        std::string answer = got_.substr(0, n);
        got_.erase(0, n);
        return answer;
    }
    static int Status(const std::string& answer) {
        return answer.rfind("HTTP/1.", 0) == 0 && answer.size() > 12 ? std::stoi(answer.substr(9, 3)) : 0;
    }

private:
    // Reads until `done` or the peer's end (true) or the time is up (false).
    template <class Done>
    bool Wait(double seconds, Done done) {
        auto until = std::chrono::steady_clock::now() + std::chrono::duration<double>(seconds);
        while (fd_ >= 0 && !done()) {
            auto left = std::chrono::duration_cast<std::chrono::milliseconds>(until - std::chrono::steady_clock::now());
            if (left.count() <= 0) return false;
            pollfd p{fd_, POLLIN, 0};
            if (poll(&p, 1, int(left.count())) <= 0) continue;
            char buf[4096];
            ssize_t n = recv(fd_, buf, sizeof buf, 0);
            if (n <= 0) return true;
            got_.append(buf, size_t(n));
        }
        return fd_ < 0;
    }
    void Drop() {
        if (fd_ >= 0) close(fd_);
        fd_ = -1;
    }

    int fd_ = -1;
    std::string got_;
};

}  // namespace testkit
