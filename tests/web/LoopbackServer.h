// A tiny blocking HTTP/1.1 server on 127.0.0.1 with an ephemeral port, one thread per
// connection, for the web tests. It answers a fixed set of paths and stops with its owner.
#pragma once
#include <arpa/inet.h>
#include <netinet/in.h>
#include <poll.h>
#include <sys/socket.h>
#include <unistd.h>

#include <atomic>
#include <chrono>
#include <functional>
#include <map>
#include <mutex>
#include <string>
#include <thread>
#include <vector>

// Serves canned replies to web tests over real sockets. The constructor opens the port and starts
// an acceptor thread, which hands each connection to a worker that reads one request, looks up its
// route, waits out the reply's delay, answers and closes. Routes, the last request and the answer
// counts are shared between the workers and the test and sit behind one mutex; the stop flag and
// the request count are atomic. A route has to be added before its path is requested, otherwise
// the client gets a 404.
class LoopbackServer {
public:
    struct Reply {
        int status = 200;
        std::string reason = "OK";
        std::string body;
        std::vector<std::pair<std::string, std::string>> headers;
        double delay = 0;  // seconds before the answer (cut short when the server stops)
    };
    struct Request {
        // path keeps its query; head is the raw text before the blank line.
        std::string method, path, head, body;
    };
    using Route = std::function<Reply(const Request&)>;

    LoopbackServer() {
        listen_ = ::socket(AF_INET, SOCK_STREAM, 0);
        int yes = 1;
        ::setsockopt(listen_, SOL_SOCKET, SO_REUSEADDR, &yes, sizeof yes);
        sockaddr_in addr{};
        addr.sin_family = AF_INET;
        addr.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
        // Port 0 lets the system choose a free one, so parallel test runs do not collide.
        // getsockname below reads back which it was.
        addr.sin_port = 0;
        ::bind(listen_, reinterpret_cast<sockaddr*>(&addr), sizeof addr);
        socklen_t len = sizeof addr;
        ::getsockname(listen_, reinterpret_cast<sockaddr*>(&addr), &len);
        port_ = ntohs(addr.sin_port);
        ::listen(listen_, 16);
        // Started last, since the thread uses the listening socket at once.
        acceptor_ = std::thread([this] { AcceptLoop(); });
    }

    ~LoopbackServer() {
        // The order matters: once the acceptor is joined no new worker can be added, so the list
        // can be walked without a lock. The socket is closed after its last user is gone.
        stop_ = true;
        acceptor_.join();
        for (auto& t : workers_) t.join();
        ::close(listen_);
    }

    void On(const std::string& path, Route route) {
        std::lock_guard lock(mutex_);
        routes_[path] = std::move(route);
    }

    int Port() const { return port_; }
    std::string Url(const std::string& path) const { return "http://127.0.0.1:" + std::to_string(port_) + path; }
    // Counted before the route runs, so during a delay this can be ahead of Answered.
    int Requests() const { return requests_; }
    // Answers sent for a path (query left out).
    int Answered(const std::string& path) const {
        std::lock_guard lock(mutex_);
        auto it = answered_.find(path);
        return it == answered_.end() ? 0 : it->second;
    }
    Request Last() const {
        std::lock_guard lock(mutex_);
        return last_;
    }

private:
    void AcceptLoop() {
        while (!stop_) {
            pollfd p{listen_, POLLIN, 0};
            // A plain accept would block for good without a client. Waking every 20 ms lets the
            // loop see the stop flag.
            if (::poll(&p, 1, 20) <= 0) continue;
            int fd = ::accept(listen_, nullptr, nullptr);
            if (fd < 0) continue;
            workers_.emplace_back([this, fd] { Serve(fd); });
        }
    }

    // Reads until the head is complete and Content-Length bytes of body arrived; bounded by 2 s.
    bool ReadRequest(int fd, Request& req) {
        std::string data;
        const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(2);
        size_t headEnd = std::string::npos, need = 0;
        while (std::chrono::steady_clock::now() < deadline && !stop_) {
            // The 4 is the blank line's "\r\n\r\n". With the head ending at 100 and a
            // Content-Length of 5, reading stops at 109 bytes.
            if (headEnd != std::string::npos && data.size() >= headEnd + 4 + need) break;
            pollfd p{fd, POLLIN, 0};
            if (::poll(&p, 1, 20) <= 0) continue;
            char buf[4096];
            ssize_t n = ::recv(fd, buf, sizeof buf, 0);
            if (n <= 0) return false;
            data.append(buf, size_t(n));
            // The search covers all data so far, so a separator split over two reads is still
            // found.
            if (headEnd == std::string::npos && (headEnd = data.find("\r\n\r\n")) != std::string::npos) {
                std::string lower = data.substr(0, headEnd);
                // Header names ignore case, so the search runs on a lower-case copy. The 15 below
                // is the length of "content-length:".
                for (auto& ch : lower) ch = char(std::tolower(static_cast<unsigned char>(ch)));
                if (auto at = lower.find("content-length:"); at != std::string::npos)
                    need = std::stoul(lower.substr(at + 15));
            }
        }
        if (headEnd == std::string::npos) return false;
        req.head = data.substr(0, headEnd);
        req.body = data.substr(headEnd + 4, need);
        // For "GET /a?x=1 HTTP/1.1" the spaces are at 3 and 10, so the path is the 6 characters
        // from 4.
        const size_t sp1 = req.head.find(' '), sp2 = req.head.find(' ', sp1 + 1);
        req.method = req.head.substr(0, sp1);
        req.path = req.head.substr(sp1 + 1, sp2 - sp1 - 1);
        return true;
    }

    void Serve(int fd) {
        Request req;
        if (ReadRequest(fd, req)) {
            ++requests_;
            Route route;
            {
                // The route is copied under the lock but called after it is released, so a handler
                // may use On or Last itself without a deadlock.
                std::lock_guard lock(mutex_);
                last_ = req;
                auto it = routes_.find(req.path.substr(0, req.path.find('?')));
                if (it != routes_.end()) route = it->second;
            }
            Reply reply = route ? route(req) : Reply{404, "Not Found", "no such page", {}, 0};
            const auto until = std::chrono::steady_clock::now() + std::chrono::duration<double>(reply.delay);
            while (!stop_ && std::chrono::steady_clock::now() < until) {
                pollfd p{fd, POLLIN, 0};
                char c;
                // Peeking leaves any bytes in place and only tells whether the client is still
                // there. If it left, the worker ends without counting an answer.
                if (::poll(&p, 1, 5) > 0 && ::recv(fd, &c, 1, MSG_PEEK) <= 0) {  // the client hung up
                    ::close(fd);
                    return;
                }
            }
            std::string out = "HTTP/1.1 " + std::to_string(reply.status) + " " + reply.reason + "\r\n";
            for (auto& [k, v] : reply.headers) out += k + ": " + v + "\r\n";
            out += "Content-Length: " + std::to_string(reply.body.size()) + "\r\nConnection: close\r\n\r\n";
            out += reply.body;
            // send may take only part of the data, so the loop goes on from where it stopped.
            // MSG_NOSIGNAL turns a closed connection into an error instead of a signal that would
            // end the test program.
            for (size_t sent = 0; sent < out.size();) {
                ssize_t n = ::send(fd, out.data() + sent, out.size() - sent, MSG_NOSIGNAL);
                if (n <= 0) break;
                sent += size_t(n);
            }
            std::lock_guard lock(mutex_);
            // Counted after sending, so a client that has just read its reply may see the old
            // number for a moment.
            ++answered_[req.path.substr(0, req.path.find('?'))];
        }
        ::close(fd);
    }

    int listen_ = -1;
    int port_ = 0;
    std::atomic<bool> stop_{false};
    std::atomic<int> requests_{0};
    std::thread acceptor_;
    std::vector<std::thread> workers_;  // touched by the acceptor only until it is joined
    // Mutable so that the const getters can lock it.
    mutable std::mutex mutex_;
    std::map<std::string, Route> routes_;
    Request last_;
    std::map<std::string, int> answered_;
};
