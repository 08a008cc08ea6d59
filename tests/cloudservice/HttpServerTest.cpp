// The service's HTTP front: requests read in any pieces, refused when they could be read two
// ways, and clients that say nothing, stop half-way or trickle closed without holding a worker.
#include <gtest/gtest.h>

#include <nlohmann/json.hpp>
#include <atomic>
#include <string>
#include <thread>
#include <vector>

#include "cloudservice/RawHttp.h"
#include "server/HttpServer.h"

namespace {
using testkit::RawConnection;
using json = nlohmann::json;

cloud::Reply Echo(const cloud::Request& r) {
    return {200, json{{"method", r.method}, {"path", r.path}, {"body", r.body}, {"auth", r.authorization},
                      {"client", r.client}}
                     .dump()};
}

class HttpServerTest : public ::testing::Test {
protected:
    void Start(const cloud::HttpLimits& http = {}, bool trustProxy = false, int threads = 2) {
        cloud::Settings s;
        s.port = 0;
        s.threads = threads;
        s.http = http;
        s.trustForwardedFor = trustProxy;
        server = std::make_unique<cloud::HttpServer>(Echo, s);
        std::string error;
        ASSERT_TRUE(server->Start(&error)) << error;
    }
    json Body(const std::string& answer) {
        size_t at = answer.find("\r\n\r\n");
        return at == std::string::npos ? json() : json::parse(answer.substr(at + 4), nullptr, false);
    }
    std::unique_ptr<cloud::HttpServer> server;
};

TEST_F(HttpServerTest, RequestsAreReadOneWayOrRefused) {
    Start();
    std::string big(300 * 1024, 'x');
    struct Case {
        const char* what;
        std::string bytes;
        int status;
        std::string body;
    } cases[] = {
        {"plain", "GET /v1/health?x=1 HTTP/1.1\r\nHost: a\r\n\r\n", 200, ""},
        {"sized body", "PUT /v1/a HTTP/1.1\r\nContent-Length: 5\r\n\r\nhello", 200, "hello"},
        {"chunked body", "PUT /v1/a HTTP/1.1\r\nTransfer-Encoding: chunked\r\n\r\n5;x=y\r\nhello\r\n6\r\n world\r\n0\r\nT: 1\r\n\r\n",
         200, "hello world"},
        {"both lengths", "PUT /v1/a HTTP/1.1\r\nContent-Length: 5\r\nTransfer-Encoding: chunked\r\n\r\n0\r\n\r\n", 400, ""},
        {"two lengths", "PUT /v1/a HTTP/1.1\r\nContent-Length: 5\r\nContent-Length: 6\r\n\r\nhello!", 400, ""},
        {"length not a number", "PUT /v1/a HTTP/1.1\r\nContent-Length: 5x\r\n\r\nhello", 400, ""},
        {"other coding", "PUT /v1/a HTTP/1.1\r\nTransfer-Encoding: gzip\r\n\r\n", 501, ""},
        {"body too large", "PUT /v1/a HTTP/1.1\r\nContent-Length: " + std::to_string(big.size()) + "\r\n\r\n", 413, ""},
        {"chunk too large", "PUT /v1/a HTTP/1.1\r\nTransfer-Encoding: chunked\r\n\r\n50000\r\n" + big, 413, ""},
        {"head too large", "GET /v1/a HTTP/1.1\r\nX: " + std::string(20000, 'h') + "\r\n\r\n", 431, ""},
        {"folded header", "GET /v1/a HTTP/1.1\r\nX: a\r\n b\r\n\r\n", 400, ""},
        {"no request line", "hello\r\n\r\n", 400, ""},
        {"absolute target", "GET http://a/v1 HTTP/1.1\r\n\r\n", 400, ""},
        {"newer version", "GET /v1/a HTTP/2.0\r\n\r\n", 505, ""},
    };
    for (const Case& c : cases) {
        RawConnection raw(server->Port());
        raw.Send(c.bytes);
        std::string answer = raw.ReadAnswer(10);
        EXPECT_EQ(RawConnection::Status(answer), c.status) << c.what;
        if (c.status == 200) EXPECT_EQ(Body(answer)["body"], c.body) << c.what;
        else EXPECT_NE(answer.find("Connection: close"), std::string::npos) << c.what;
    }
}

TEST_F(HttpServerTest, PiecesPipelinesAndContinues) {
    Start();
    {  // one byte at a time, two requests in one go, and the second answered after the first
        RawConnection raw(server->Port());
        std::string first = "POST /one HTTP/1.1\r\nAuthorization: Bearer t\r\nContent-Length: 2\r\n\r\nab";
        for (char c : first) ASSERT_TRUE(raw.Send(std::string(1, c)));
        json one = Body(raw.ReadAnswer(10));
        EXPECT_EQ(one["path"], "/one");
        EXPECT_EQ(one["body"], "ab");
        EXPECT_EQ(one["auth"], "Bearer t");
        raw.Send("GET /two HTTP/1.1\r\n\r\nGET /three HTTP/1.1\r\nConnection: close\r\n\r\n");
        EXPECT_EQ(Body(raw.ReadAnswer(10))["path"], "/two");
        std::string third = raw.ReadAnswer(10);
        EXPECT_EQ(Body(third)["path"], "/three");
        bool closed = false;
        raw.ReadUntilClosed(10, &closed);
        EXPECT_TRUE(closed);
    }
    {  // a client that waits for leave to send its body
        RawConnection raw(server->Port());
        raw.Send("PUT /save HTTP/1.1\r\nExpect: 100-continue\r\nContent-Length: 4\r\n\r\n");
        EXPECT_EQ(RawConnection::Status(raw.ReadAnswer(10)), 100);
        raw.Send("data");
        EXPECT_EQ(Body(raw.ReadAnswer(10))["body"], "data");
    }
}

TEST_F(HttpServerTest, SlowAndSilentConnectionsAreClosed) {
    cloud::HttpLimits http;
    http.idleTimeoutMs = 200;
    http.headerTimeoutMs = 300;
    http.requestTimeoutMs = 600;
    Start(http);
    struct Case {
        const char* what;
        std::string opening;
        bool trickle;
        int status;  // 0: closed with no answer
    } cases[] = {
        {"silent", "", false, 0},
        {"half a head", "GET /v1/health HTTP/1.1\r\nHost:", false, 408},
        {"a header line at a time", "GET /v1/health HTTP/1.1\r\n", true, 408},
        {"half a body", "PUT /v1/a HTTP/1.1\r\nContent-Length: 10\r\n\r\nhalf", false, 408},
        {"silent after an answer", "GET /v1/health HTTP/1.1\r\n\r\n", false, 200},
    };
    for (const Case& c : cases) {
        RawConnection raw(server->Port());
        raw.Send(c.opening);
        std::string got;
        bool closed = false;
        for (int i = 0; i < 100 && !closed; ++i) {
            if (c.trickle) raw.Send("X-Slow: 1\r\n");
            got += raw.ReadUntilClosed(0.1, &closed);
        }
        EXPECT_TRUE(closed) << c.what;
        EXPECT_EQ(RawConnection::Status(got), c.status) << c.what;
    }
}

TEST_F(HttpServerTest, AClientHoldsAFewConnectionsAndOthersStillGetIn) {
    cloud::HttpLimits http;
    http.connectionsPerClient = 3;
    Start(http);
    // An idle connection gives way to the same client's newer one...
    std::vector<RawConnection> idle;
    for (int i = 0; i < 3; ++i) idle.emplace_back(server->Port(), "127.0.0.3");
    std::this_thread::sleep_for(std::chrono::milliseconds(100));  // accepted, in this order
    RawConnection fourth(server->Port(), "127.0.0.3");
    fourth.Send("GET /v1/health HTTP/1.1\r\n\r\n");
    EXPECT_EQ(RawConnection::Status(fourth.ReadAnswer(10)), 200);
    bool closed = false;
    idle[0].ReadUntilClosed(10, &closed);
    EXPECT_TRUE(closed);

    // ...but requests under way do not: one more is turned away, and another client is served.
    std::vector<RawConnection> busy;
    for (int i = 0; i < 3; ++i) {
        busy.emplace_back(server->Port(), "127.0.0.4");
        busy.back().Send("GET /v1/health HTTP/1.1\r\n");
    }
    std::this_thread::sleep_for(std::chrono::milliseconds(300));
    RawConnection refused(server->Port(), "127.0.0.4");
    refused.Send("GET /v1/health HTTP/1.1\r\n\r\n");
    closed = false;
    EXPECT_EQ(refused.ReadUntilClosed(10, &closed), "");
    EXPECT_TRUE(closed);
    RawConnection other(server->Port(), "127.0.0.5");
    other.Send("GET /v1/health HTTP/1.1\r\n\r\n");
    json answer = Body(other.ReadAnswer(10));
    EXPECT_EQ(answer["client"], "127.0.0.5");

    // A client that opens a connection a request and is slow to hang up leaves answered
    // connections behind; they give way to its next request.
    std::vector<RawConnection> answered;
    for (int i = 0; i < 3; ++i) {
        answered.emplace_back(server->Port(), "127.0.0.6");
        answered.back().Send("GET /v1/health HTTP/1.1\r\nConnection: close\r\n\r\n");
        EXPECT_EQ(RawConnection::Status(answered.back().ReadAnswer(10)), 200);
    }
    RawConnection next(server->Port(), "127.0.0.6");
    next.Send("GET /v1/health HTTP/1.1\r\nConnection: close\r\n\r\n");
    EXPECT_EQ(RawConnection::Status(next.ReadAnswer(10)), 200);
}

// Clients arriving at a loop while the workers hand back the connections they answered there:
// no hand-back goes unnoticed, so no kept-alive client waits for an answer that never comes.
TEST_F(HttpServerTest, EveryRequestIsAnsweredWhileNewClientsArrive) {
    Start({}, false, 8);  // as shipped: two loops, each handed its clients' connections
    int unanswered = 0;
    for (int round = 0; round < 12 && unanswered == 0; ++round) {
        std::vector<std::thread> clients;
        std::atomic<int> missing{0};
        for (int c = 0; c < 16; ++c)
            clients.emplace_back([&, c] {
                RawConnection http(server->Port(), "127.0.7." + std::to_string(c + 1));
                for (int i = 0; i < 20; ++i) {
                    http.Send("GET /v1/health HTTP/1.1\r\n\r\n");
                    if (RawConnection::Status(http.ReadAnswer(3)) != 200) {
                        ++missing;
                        return;
                    }
                }
            });
        for (auto& t : clients) t.join();
        unanswered = missing;
    }
    EXPECT_EQ(unanswered, 0);
}

TEST_F(HttpServerTest, APortInUseIsAnErrorAtStart) {
    Start();
    cloud::Settings s;
    s.port = server->Port();
    cloud::HttpServer second(Echo, s);
    std::string error;
    EXPECT_FALSE(second.Start(&error));
    EXPECT_NE(error.find("in use"), std::string::npos) << error;
    server->Stop();
    EXPECT_TRUE(second.Start(&error)) << error;  // free again once the first one stops
}

TEST_F(HttpServerTest, ClientsAreCountedByAddressOrTheirIpv6Network) {
    struct Case {
        const char* address;
        const char* key;
    } cases[] = {
        {"10.1.2.3", "10.1.2.3"},
        {"::ffff:10.1.2.3", "10.1.2.3"},
        {"2001:db8:1:2:aaaa:bbbb:cccc:dddd", "2001:db8:1:2::/64"},
        {"2001:db8:1:2::9", "2001:db8:1:2::/64"},
        {"not an address", "not an address"},
    };
    for (const Case& c : cases) EXPECT_EQ(cloud::HttpServer::ClientKey(c.address), c.key) << c.address;

    // Behind our proxy the client is the entry the proxy added last, over every such header.
    Start({}, /*trustProxy*/ true);
    RawConnection raw(server->Port());
    raw.Send("GET /a HTTP/1.1\r\nX-Forwarded-For: 1.1.1.1, 2.2.2.2\r\nX-Forwarded-For: 2001:db8::1\r\n\r\n");
    EXPECT_EQ(Body(raw.ReadAnswer(10))["client"], "2001:db8::/64");
}

}  // namespace
