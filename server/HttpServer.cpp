#include "server/HttpServer.h"

#include <arpa/inet.h>
#include <fcntl.h>
#include <netdb.h>
#include <netinet/in.h>
#include <netinet/tcp.h>
#include <openssl/err.h>
#include <openssl/ssl.h>
#include <sys/epoll.h>
#include <sys/eventfd.h>
#include <sys/resource.h>
#include <sys/socket.h>
#include <unistd.h>

#include <algorithm>
#include <atomic>
#include <cerrno>
#include <chrono>
#include <condition_variable>
#include <csignal>
#include <cstdio>
#include <cstring>
#include <deque>
#include <mutex>
#include <thread>
#include <unordered_map>
#include <vector>

#include "server/HttpParser.h"

namespace cloud {
namespace {
using Clock = std::chrono::steady_clock;
using std::chrono::milliseconds;

constexpr uint64_t kListenId = 0, kWakeId = 1;
constexpr milliseconds kScanEvery{20}, kLinger{1000};

// The rightmost entry is the one our own proxy added; entries left of it are the client's word.
std::string ForwardedClient(const std::string& header) {
    size_t comma = header.rfind(',');
    std::string last = comma == std::string::npos ? header : header.substr(comma + 1);
    size_t a = last.find_first_not_of(' '), b = last.find_last_not_of(' ');
    return a == std::string::npos ? std::string() : last.substr(a, b - a + 1);
}

std::string KeyOf(const in6_addr& a6) {
    static const unsigned char mapped[12] = {0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0xff, 0xff};
    char text[INET6_ADDRSTRLEN] = {};
    if (std::memcmp(a6.s6_addr, mapped, 12) == 0) {
        inet_ntop(AF_INET, a6.s6_addr + 12, text, sizeof text);
        return text;
    }
    in6_addr net = a6;
    std::memset(net.s6_addr + 8, 0, 8);
    inet_ntop(AF_INET6, &net, text, sizeof text);
    return std::string(text) + "/64";
}

std::string KeyOf(const sockaddr_storage& peer) {
    char text[INET6_ADDRSTRLEN] = {};
    if (peer.ss_family == AF_INET) {
        inet_ntop(AF_INET, &reinterpret_cast<const sockaddr_in&>(peer).sin_addr, text, sizeof text);
        return text;
    }
    if (peer.ss_family == AF_INET6) return KeyOf(reinterpret_cast<const sockaddr_in6&>(peer).sin6_addr);
    return "local";
}

const char* Reason(int status) {
    switch (status) {
    case 100: return "Continue";
    case 200: return "OK";
    case 201: return "Created";
    case 202: return "Accepted";
    case 400: return "Bad Request";
    case 401: return "Unauthorized";
    case 404: return "Not Found";
    case 405: return "Method Not Allowed";
    case 408: return "Request Timeout";
    case 409: return "Conflict";
    case 413: return "Content Too Large";
    case 417: return "Expectation Failed";
    case 429: return "Too Many Requests";
    case 431: return "Request Header Fields Too Large";
    case 500: return "Internal Server Error";
    case 501: return "Not Implemented";
    case 502: return "Bad Gateway";
    case 503: return "Service Unavailable";
    case 505: return "HTTP Version Not Supported";
    default: return "Status";
    }
}

std::string Serialise(const Reply& reply, bool close) {
    std::string head = "HTTP/1.1 " + std::to_string(reply.status) + " " + Reason(reply.status) +
                       "\r\nContent-Type: application/json\r\nContent-Length: " + std::to_string(reply.body.size()) +
                       (close ? "\r\nConnection: close\r\n\r\n" : "\r\n\r\n");
    return head + reply.body;
}

Reply ErrorReply(int status) {
    const char* what = status == 408 ? "timeout" : status == 413 ? "too_large" : status == 431 ? "head_too_large"
                       : status == 501 ? "not_implemented" : status == 505 ? "http_version" : status == 417 ? "expectation"
                                                                                                            : "bad_request";
    return Reply{status, std::string("{\"error\":\"") + what + "\"}"};
}

// Whole requests, handed to the workers one client at a time in turn: a client with many
// requests under way waits for its own, not everyone else.
template <class Job>
class FairQueue {
public:
    void Push(const std::string& client, Job job) {
        {
            std::lock_guard lock(m_);
            auto& q = byClient_[client];
            if (q.empty()) turn_.push_back(client);
            q.push_back(std::move(job));
        }
        ready_.notify_one();
    }
    // Blocks; false once stopped.
    bool Pop(Job& job) {
        std::unique_lock lock(m_);
        ready_.wait(lock, [this] { return stop_ || !turn_.empty(); });
        if (stop_) return false;
        std::string client = std::move(turn_.front());
        turn_.pop_front();
        auto it = byClient_.find(client);
        job = std::move(it->second.front());
        it->second.pop_front();
        if (it->second.empty()) byClient_.erase(it);
        else turn_.push_back(std::move(client));
        return true;
    }
    void Stop() {
        {
            std::lock_guard lock(m_);
            stop_ = true;
        }
        ready_.notify_all();
    }

private:
    std::mutex m_;
    std::condition_variable ready_;
    std::unordered_map<std::string, std::deque<Job>> byClient_;
    std::deque<std::string> turn_;
    bool stop_ = false;
};

enum class Phase { Reading, Handling, Writing, Closing };

// One client connection: its loop's, but the worker's while that handles its request (Handling).
struct Conn {
    explicit Conn(const HttpLimits& l) : parser(l.maxHeadBytes, l.maxBodyBytes) {}
    uint64_t id = 0;
    int fd = -1;
    SSL* ssl = nullptr;
    bool handshaken = true;
    std::string client;
    Phase phase = Phase::Reading;
    HttpParser parser;
    std::string in, out;
    size_t outAt = 0;
    bool keepAlive = true, closeAfterWrite = false, continueSent = false;
    Clock::time_point since;  // when the phase (or the request under way) began
};

// >0 bytes, 0 at the peer's end, -1 when nothing is there now, -2 on an error.
ssize_t Recv(Conn& c, char* buf, size_t n) {
    if (c.ssl) {
        ERR_clear_error();
        int rc = SSL_read(c.ssl, buf, int(n));
        if (rc > 0) return rc;
        int e = SSL_get_error(c.ssl, rc);
        if (e == SSL_ERROR_WANT_READ || e == SSL_ERROR_WANT_WRITE) return -1;
        return e == SSL_ERROR_ZERO_RETURN ? 0 : -2;
    }
    ssize_t rc = recv(c.fd, buf, n, 0);
    if (rc >= 0) return rc;
    return errno == EAGAIN || errno == EWOULDBLOCK || errno == EINTR ? -1 : -2;
}

ssize_t Send(Conn& c, const char* buf, size_t n) {
    if (c.ssl) {
        ERR_clear_error();
        int rc = SSL_write(c.ssl, buf, int(std::min(n, size_t(1) << 30)));
        if (rc > 0) return rc;
        int e = SSL_get_error(c.ssl, rc);
        return e == SSL_ERROR_WANT_READ || e == SSL_ERROR_WANT_WRITE ? -1 : -2;
    }
    ssize_t rc = send(c.fd, buf, n, MSG_NOSIGNAL);
    if (rc >= 0) return rc;
    return errno == EAGAIN || errno == EWOULDBLOCK || errno == EINTR ? -1 : -2;
}

// Where a worker gives a connection back once it has answered.
class Owner {
public:
    virtual ~Owner() = default;
    virtual void HandBack(uint64_t connection, bool broken) = 0;
};

struct Job {
    Conn* conn = nullptr;
    Owner* owner = nullptr;
    Request request;
};
}  // namespace

// What the loops and the workers share.
struct HttpServer::Core {
    Core(Handler h, const Settings& s, SSL_CTX* t) : handler(std::move(h)), settings(s), limits(s.http), tls(t) {}
    ~Core() {
        for (int fd : {listen, spare})
            if (fd >= 0) close(fd);
        if (tls) SSL_CTX_free(tls);
    }

    bool Bind(std::string* error) {
        std::string where = settings.listen + ":" + std::to_string(settings.port);
        auto fail = [&](const std::string& why) {
            if (error) *error = "cannot listen on " + where + ": " + why;
            return false;
        };
        addrinfo hints{}, *found = nullptr;
        hints.ai_family = AF_UNSPEC;
        hints.ai_socktype = SOCK_STREAM;
        hints.ai_flags = AI_PASSIVE | AI_NUMERICSERV;
        std::string service = std::to_string(settings.port);
        int rc = getaddrinfo(settings.listen.empty() ? nullptr : settings.listen.c_str(), service.c_str(), &hints, &found);
        if (rc != 0) return fail(gai_strerror(rc));
        int fd = socket(found->ai_family, found->ai_socktype | SOCK_NONBLOCK | SOCK_CLOEXEC, found->ai_protocol);
        // Address reuse lets a restart bind over connections still closing; unlike port reuse it
        // never lets a second service listen beside a live one.
        int yes = 1;
        bool ok = fd >= 0 && setsockopt(fd, SOL_SOCKET, SO_REUSEADDR, &yes, sizeof yes) == 0 &&
                  bind(fd, found->ai_addr, found->ai_addrlen) == 0 && ::listen(fd, 1024) == 0;
        freeaddrinfo(found);
        if (!ok) {
            std::string why = std::strerror(errno);
            if (fd >= 0) close(fd);
            return fail(why);
        }
        sockaddr_storage bound{};
        socklen_t len = sizeof bound;
        getsockname(fd, reinterpret_cast<sockaddr*>(&bound), &len);
        port = ntohs(bound.ss_family == AF_INET6 ? reinterpret_cast<sockaddr_in6&>(bound).sin6_port
                                                 : reinterpret_cast<sockaddr_in&>(bound).sin_port);
        listen = fd;
        spare = open("/dev/null", O_RDONLY | O_CLOEXEC);
        rlimit files{};
        maxConnections = size_t(std::max(1, limits.maxConnections));
        if (getrlimit(RLIMIT_NOFILE, &files) == 0 && files.rlim_cur != RLIM_INFINITY && files.rlim_cur > 128)
            maxConnections = std::min(maxConnections, size_t(files.rlim_cur - 64));  // room for the database and the mail
        return true;
    }

    // A worker answers straight onto the socket (its loop leaves a connection alone while it is
    // handled) and hands the connection back for whatever the socket did not take at once.
    void Work() {
        Job job;
        while (queue.Pop(job)) {
            Conn& c = *job.conn;
            Reply reply;
            try {
                reply = handler(job.request);
            } catch (...) {
                reply = Reply{500, "{\"error\":\"internal\"}"};
            }
            c.out += Serialise(reply, !c.keepAlive);
            ssize_t n = 0;
            while (c.outAt < c.out.size() && (n = Send(c, c.out.data() + c.outAt, c.out.size() - c.outAt)) > 0)
                c.outAt += size_t(n);
            job.owner->HandBack(c.id, n == -2);
        }
    }

    void Run();
    void Stop();

    Handler handler;
    Settings settings;
    HttpLimits limits;
    SSL_CTX* tls;
    int listen = -1, spare = -1, port = 0;
    size_t maxConnections = 0;
    std::atomic<size_t> connections{0};
    std::atomic<bool> stop{false};
    FairQueue<Job> queue;
    std::vector<std::unique_ptr<Loop>> loops;
    std::vector<std::thread> threads;
};

// One thread waiting on its share of the connections: each client's all go to one loop, so a
// client's share is counted where its connections are.
class HttpServer::Loop : public Owner {
public:
    Loop(Core& core, bool accepting)
        : core_(core), settings_(core.settings), limits_(core.limits), accepting_(accepting) {
        epoll_ = epoll_create1(EPOLL_CLOEXEC);
        wake_ = eventfd(0, EFD_NONBLOCK | EFD_CLOEXEC);
        Watch(wake_, kWakeId, EPOLLIN);
        if (accepting_) Watch(core_.listen, kListenId, EPOLLIN);
    }
    ~Loop() override {
        for (auto& [id, c] : conns_) Release(*c);
        for (auto& [fd, client] : inbox_) close(fd);
        for (int fd : {epoll_, wake_})
            if (fd >= 0) close(fd);
    }

    void Serve() {
        std::vector<epoll_event> events(256);
        auto lastScan = Clock::now();
        while (!core_.stop) {
            int n = epoll_wait(epoll_, events.data(), int(events.size()), conns_.empty() ? -1 : int(kScanEvery.count()));
            now_ = Clock::now();
            for (int i = 0; i < n; ++i) {
                uint64_t id = events[size_t(i)].data.u64;
                if (id == kListenId) Accept();
                else if (id == kWakeId) Mail();
                else if (auto it = conns_.find(id); it != conns_.end()) Progress(*it->second);
            }
            if (now_ - lastScan >= kScanEvery) {
                lastScan = now_;
                Scan();
            }
        }
    }

    void Wake() {
        uint64_t one = 1;
        (void)!write(wake_, &one, sizeof one);
    }

    // From the accepting loop: a new connection of a client of this loop's.
    void Give(int fd, std::string client) {
        {
            std::lock_guard lock(mailMutex_);
            inbox_.emplace_back(fd, std::move(client));
        }
        Wake();
    }

    // A wake is owed whenever the answered list was empty: the loop reads its wake before it
    // takes that list, and takes the arrivals apart from it, so mail still waiting in the inbox
    // says nothing about whether this hand-back will be seen.
    void HandBack(uint64_t connection, bool broken) override {
        bool wake;
        {
            std::lock_guard lock(mailMutex_);
            wake = done_.empty();
            done_.push_back(Handed{connection, broken});
        }
        if (wake) Wake();
    }

private:
    struct Handed {
        uint64_t connection;
        bool broken;
    };

    void Watch(int fd, uint64_t id, uint32_t events) {
        epoll_event e{};
        e.events = events;
        e.data.u64 = id;
        epoll_ctl(epoll_, EPOLL_CTL_ADD, fd, &e);
    }

    void Accept() {
        for (;;) {
            sockaddr_storage peer{};
            socklen_t len = sizeof peer;
            int fd = accept4(core_.listen, reinterpret_cast<sockaddr*>(&peer), &len, SOCK_NONBLOCK | SOCK_CLOEXEC);
            if (fd < 0) {
                if (errno == EINTR || errno == ECONNABORTED) continue;
                if ((errno == EMFILE || errno == ENFILE) && core_.spare >= 0) {
                    // Out of descriptors: take the connection off the queue and drop it, or the
                    // listening socket would wake us forever.
                    close(core_.spare);
                    int drop = accept(core_.listen, nullptr, nullptr);
                    if (drop >= 0) close(drop);
                    core_.spare = open("/dev/null", O_RDONLY | O_CLOEXEC);
                    continue;
                }
                return;
            }
            std::string client = KeyOf(peer);
            Loop& home = *core_.loops[std::hash<std::string>{}(client) % core_.loops.size()];
            if (&home == this) Adopt(fd, std::move(client));
            else home.Give(fd, std::move(client));
        }
    }

    void Adopt(int fd, std::string client) {
        if (!Admit(client)) {
            close(fd);
            return;
        }
        int yes = 1;
        setsockopt(fd, IPPROTO_TCP, TCP_NODELAY, &yes, sizeof yes);  // small answers leave at once
        auto c = std::make_unique<Conn>(limits_);
        c->id = nextId_++;
        c->fd = fd;
        c->client = std::move(client);
        c->since = now_;
        if (core_.tls) {
            c->ssl = SSL_new(core_.tls);
            if (!c->ssl || SSL_set_fd(c->ssl, fd) != 1) {
                if (c->ssl) SSL_free(c->ssl);
                close(fd);
                return;
            }
            SSL_set_accept_state(c->ssl);
            c->handshaken = false;
        }
        ++core_.connections;
        Watch(fd, c->id, EPOLLIN | EPOLLOUT | EPOLLRDHUP | EPOLLET);
        byClient_[c->client].push_back(c->id);
        Conn& ref = *c;
        conns_.emplace(c->id, std::move(c));
        Progress(ref);
    }

    // Room for one more connection of `client` when it is at its share: its oldest answered one
    // that waits for the client to hang up gives way, else its oldest idle one. (A client that
    // opens a connection a request leaves one such connection behind per answer.) Behind our
    // proxy every connection is the proxy's, which keeps its own limits.
    bool Admit(const std::string& client) {
        if (core_.connections >= core_.maxConnections) return false;
        if (settings_.trustForwardedFor) return true;
        const size_t share = size_t(std::max(1, limits_.connectionsPerClient));
        auto it = byClient_.find(client);
        if (it == byClient_.end() || it->second.size() < share) return true;
        // Connections answered meanwhile may still wait in the mail: take them back first.
        TakeBack();
        it = byClient_.find(client);
        if (it == byClient_.end() || it->second.size() < share) return true;
        for (uint64_t id : it->second) {
            Conn& c = *conns_.at(id);
            if (c.phase == Phase::Closing) {
                Drain(c);  // what the client sent meanwhile is read first, so closing resets nothing
                if (auto left = conns_.find(id); left != conns_.end()) Close(*left->second);
                return true;
            }
        }
        for (uint64_t id : it->second) {
            Conn& c = *conns_.at(id);
            if (c.phase == Phase::Reading && !c.parser.Started() && c.out.empty()) {
                Close(c);
                return true;
            }
        }
        return false;
    }

    void Progress(Conn& c) {
        if (!c.handshaken && !Handshake(c)) return;
        switch (c.phase) {
        case Phase::Reading:
            if (!Flush(c)) return;
            Read(c);
            break;
        case Phase::Writing: Flush(c); break;
        case Phase::Closing: Drain(c); break;
        case Phase::Handling: break;  // the next request is read once this one is answered
        }
    }

    bool Handshake(Conn& c) {
        ERR_clear_error();
        int rc = SSL_do_handshake(c.ssl);
        if (rc == 1) return c.handshaken = true;
        int e = SSL_get_error(c.ssl, rc);
        if (e != SSL_ERROR_WANT_READ && e != SSL_ERROR_WANT_WRITE) Close(c);
        return false;
    }

    void Read(Conn& c) {
        char buf[16384];
        for (;;) {
            while (!c.in.empty()) {
                bool started = c.parser.Started();
                size_t used = c.parser.Feed(c.in);
                c.in.erase(0, used);
                if (!started && c.parser.Started()) c.since = now_;
                switch (c.parser.state()) {
                case HttpParser::State::Failed: return Answer(c, ErrorReply(c.parser.error()), true);
                case HttpParser::State::Done: return Dispatch(c);
                case HttpParser::State::Body:
                    if (c.parser.request().expectContinue && !c.continueSent) {
                        c.continueSent = true;
                        c.out += "HTTP/1.1 100 Continue\r\n\r\n";
                        if (!Flush(c)) return;
                    }
                    break;
                case HttpParser::State::Head: break;
                }
            }
            ssize_t n = Recv(c, buf, sizeof buf);
            if (n > 0) {
                c.in.append(buf, size_t(n));
                continue;
            }
            if (n != -1) Close(c);  // the client left, mid-request or between requests
            return;
        }
    }

    void Dispatch(Conn& c) {
        HttpRequest in = c.parser.TakeRequest();
        Request r;
        r.method = std::move(in.method);
        r.path = std::move(in.path);
        r.body = std::move(in.body);
        r.authorization = std::move(in.authorization);
        r.client = c.client;
        if (settings_.trustForwardedFor && !in.forwardedFor.empty()) {
            std::string forwarded = ForwardedClient(in.forwardedFor);
            if (!forwarded.empty()) r.client = ClientKey(forwarded);
        }
        c.keepAlive = in.keepAlive;
        c.phase = Phase::Handling;  // the worker's until it hands the connection back
        std::string client = r.client;
        core_.queue.Push(client, Job{&c, this, std::move(r)});
    }

    void Mail() {
        uint64_t count;
        (void)!read(wake_, &count, sizeof count);
        // Answered connections first: until they are taken back they count against their
        // client's share, and the new ones may be that client's next requests.
        TakeBack();
        std::vector<std::pair<int, std::string>> arrived;
        {
            std::lock_guard lock(mailMutex_);
            arrived.swap(inbox_);
        }
        for (auto& [fd, client] : arrived) Adopt(fd, std::move(client));
    }

    // The connections the workers have answered on, back to this loop.
    void TakeBack() {
        std::vector<Handed> done;
        {
            std::lock_guard lock(mailMutex_);
            done.swap(done_);
        }
        for (const Handed& h : done) {
            auto it = conns_.find(h.connection);
            if (it == conns_.end()) continue;
            Conn& c = *it->second;
            if (h.broken) {
                Close(c);
                continue;
            }
            c.phase = Phase::Writing;
            c.closeAfterWrite = !c.keepAlive;
            c.since = now_;
            Flush(c);
        }
    }

    void Answer(Conn& c, const Reply& reply, bool close) {
        c.out += Serialise(reply, close);
        c.phase = Phase::Writing;
        c.closeAfterWrite = close;
        c.since = now_;
        Flush(c);
    }

    // Writes what is pending; false when the connection is gone or must wait to write more.
    bool Flush(Conn& c) {
        while (c.outAt < c.out.size()) {
            ssize_t n = Send(c, c.out.data() + c.outAt, c.out.size() - c.outAt);
            if (n == -1) return false;
            if (n < 0) return Close(c), false;
            c.outAt += size_t(n);
        }
        c.out.clear();
        c.outAt = 0;
        if (c.phase != Phase::Writing) return true;
        if (c.closeAfterWrite) {
            // Half-close and read what is still coming, so the answer is not lost to a reset.
            if (c.ssl) SSL_shutdown(c.ssl);
            shutdown(c.fd, SHUT_WR);
            c.phase = Phase::Closing;
            c.since = now_;
            Drain(c);
            return false;
        }
        c.phase = Phase::Reading;
        c.parser = HttpParser(limits_.maxHeadBytes, limits_.maxBodyBytes);
        c.continueSent = false;
        c.since = now_;
        Read(c);  // a request may already be waiting
        return false;
    }

    void Drain(Conn& c) {
        char buf[4096];
        ssize_t n;
        while ((n = Recv(c, buf, sizeof buf)) > 0) {
        }
        if (n != -1) Close(c);
    }

    Clock::time_point Deadline(const Conn& c) const {
        auto at = [&](int ms) { return c.since + milliseconds(ms); };
        if (!c.handshaken) return at(limits_.headerTimeoutMs);
        switch (c.phase) {
        case Phase::Reading:
            if (!c.parser.Started()) return at(limits_.idleTimeoutMs);
            return at(c.parser.AwaitingBody() ? limits_.requestTimeoutMs : limits_.headerTimeoutMs);
        case Phase::Writing: return at(limits_.writeTimeoutMs);
        case Phase::Closing: return c.since + kLinger;
        case Phase::Handling: break;
        }
        return Clock::time_point::max();
    }

    void Scan() {
        std::vector<uint64_t> late;
        for (auto& [id, c] : conns_)
            if (now_ >= Deadline(*c)) late.push_back(id);
        for (uint64_t id : late) {
            auto it = conns_.find(id);
            if (it == conns_.end()) continue;
            Conn& c = *it->second;
            // A request under way hears why; a silent connection is simply closed.
            if (c.handshaken && c.phase == Phase::Reading && c.parser.Started()) Answer(c, ErrorReply(408), true);
            else Close(c);
        }
    }

    void Release(Conn& c) {
        if (c.ssl) SSL_free(c.ssl);
        c.ssl = nullptr;
        if (c.fd >= 0) close(c.fd);
        c.fd = -1;
    }

    void Close(Conn& c) {
        uint64_t id = c.id;
        auto mine = byClient_.find(c.client);
        if (mine != byClient_.end()) {
            auto& ids = mine->second;
            if (auto at = std::find(ids.begin(), ids.end(), id); at != ids.end()) ids.erase(at);
            if (ids.empty()) byClient_.erase(mine);
        }
        Release(c);
        --core_.connections;
        conns_.erase(id);  // c is gone from here on
    }

    Core& core_;
    const Settings& settings_;
    const HttpLimits& limits_;
    bool accepting_;
    int epoll_ = -1, wake_ = -1;
    std::mutex mailMutex_;
    std::vector<std::pair<int, std::string>> inbox_;  // new connections from the accepting loop
    std::vector<Handed> done_;                        // connections the workers gave back
    std::unordered_map<uint64_t, std::unique_ptr<Conn>> conns_;
    std::unordered_map<std::string, std::vector<uint64_t>> byClient_;
    uint64_t nextId_ = 16;
    Clock::time_point now_ = Clock::now();
};

void HttpServer::Core::Run() {
    size_t n = size_t(std::clamp(settings.threads / 4, 1, 4));
    for (size_t i = 0; i < n; ++i) loops.push_back(std::make_unique<Loop>(*this, i == 0));
    for (int i = 0; i < std::max(1, settings.threads); ++i) threads.emplace_back([this] { Work(); });
    for (auto& l : loops) threads.emplace_back([l = l.get()] { l->Serve(); });
}

void HttpServer::Core::Stop() {
    stop = true;
    for (auto& l : loops) l->Wake();
    queue.Stop();
    for (auto& t : threads) t.join();
    threads.clear();
}

HttpServer::HttpServer(std::shared_ptr<Service> service, const Settings& settings)
    : service_(std::move(service)), settings_(settings) {
    Service* s = service_.get();
    handler_ = [s](const Request& r) { return s->Handle(r); };
}

HttpServer::HttpServer(Handler handler, const Settings& settings)
    : handler_(std::move(handler)), settings_(settings) {}

HttpServer::~HttpServer() { Stop(); }

bool HttpServer::Start(std::string* error) {
    Stop();
    SSL_CTX* tls = nullptr;
    if (!settings_.tlsCert.empty() && !settings_.tlsKey.empty()) {
        tls = SSL_CTX_new(TLS_server_method());
        bool ok = tls && SSL_CTX_set_min_proto_version(tls, TLS1_2_VERSION) == 1 &&
                  SSL_CTX_use_certificate_chain_file(tls, settings_.tlsCert.c_str()) == 1 &&
                  SSL_CTX_use_PrivateKey_file(tls, settings_.tlsKey.c_str(), SSL_FILETYPE_PEM) == 1 &&
                  SSL_CTX_check_private_key(tls) == 1;
        if (!ok) {
            if (tls) SSL_CTX_free(tls);
            ERR_clear_error();
            if (error) *error = "the TLS certificate or key could not be loaded";
            return false;
        }
        SSL_CTX_set_mode(tls, SSL_MODE_ENABLE_PARTIAL_WRITE | SSL_MODE_ACCEPT_MOVING_WRITE_BUFFER);
        std::signal(SIGPIPE, SIG_IGN);  // OpenSSL writes with write(), which a closed peer turns into SIGPIPE
    }
    auto core = std::make_unique<Core>(handler_, settings_, tls);
    if (!core->Bind(error)) return false;
    port_ = core->port;
    core->Run();
    core_ = std::move(core);
    return true;
}

void HttpServer::Stop() {
    if (core_) core_->Stop();
    core_.reset();
}

std::string HttpServer::BaseUrl() const {
    bool tls = !settings_.tlsCert.empty() && !settings_.tlsKey.empty();
    std::string host = settings_.listen == "0.0.0.0" || settings_.listen.empty() ? "127.0.0.1" : settings_.listen;
    return std::string(tls ? "https://" : "http://") + host + ":" + std::to_string(port_);
}

std::string HttpServer::ClientKey(const std::string& address) {
    in_addr a4{};
    in6_addr a6{};
    char text[INET6_ADDRSTRLEN] = {};
    if (inet_pton(AF_INET, address.c_str(), &a4) == 1) return inet_ntop(AF_INET, &a4, text, sizeof text);
    if (inet_pton(AF_INET6, address.c_str(), &a6) == 1) return KeyOf(a6);
    return address;
}

}  // namespace cloud
