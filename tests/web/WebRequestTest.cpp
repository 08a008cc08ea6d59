// Web requests against a loopback server this test starts: downloads, errors, timeouts,
// cancellation, the protocol rule, offline mode and completion on the main thread.
#include <gtest/gtest.h>

#include <SDL.h>
#include <SDL_image.h>

#include <filesystem>
#include <optional>
#include <thread>

#include "engine/Files.h"
#include "engine/Log.h"
#include "engine/MainThread.h"
#include "engine/web/WebConfig.h"
#include "engine/web/WebRequest.h"
#include "tests/web/LoopbackServer.h"

using namespace eng;

namespace {

// Kept apart from TEXT so that an expectation can include the mark or leave it out.
const std::string BOM = "\xEF\xBB\xBF";
const std::string TEXT = "Bonjour, ça va ? Grüße — «Wörter»";

// Holds each byte value once, zero and those above 127 included, so a body cut at a zero byte or
// converted as text would no longer compare equal.
std::string AllBytes() {
    std::string s;
    for (int i = 0; i < 256; ++i) s.push_back(char(i));
    return s;
}

// A 3x2 PNG made through SDL_image, as a content server would serve it.
std::string PngBytes() {
    SDL_Surface* s = SDL_CreateRGBSurfaceWithFormat(0, 3, 2, 32, SDL_PIXELFORMAT_RGBA32);
    SDL_FillRect(s, nullptr, SDL_MapRGBA(s->format, 200, 40, 90, 255));
    // IMG_SavePNG writes to a path, so the picture takes a detour through a temporary file. The
    // process id in the name keeps test processes running side by side from overwriting each
    // other's file.
    const auto file = std::filesystem::temp_directory_path() / ("wv_web_" + std::to_string(::getpid()) + ".png");
    IMG_SavePNG(s, file.string().c_str());
    SDL_FreeSurface(s);
    auto bytes = Files::ReadFile(file);
    std::filesystem::remove(file);
    // A file that could not be read gives an empty string, which then shows up as a failed decode
    // in the image test.
    return bytes.value_or("");
}

// Runs main-thread work until `pred` holds; bounded (about 10 s), so a broken build fails
// instead of hanging.
template <class Pred>
bool DrainUntil(Pred pred) {
    for (int i = 0; i < 2000; ++i) {
        // Completions run inside Drain, so it comes before the predicate: a result that is already
        // queued is seen in the first round, without a sleep.
        MainThread::Drain();
        if (pred()) return true;
        std::this_thread::sleep_for(std::chrono::milliseconds(5));
    }
    return false;
}

// Gives each test its own loopback server with a fixed set of pages, and default settings. Tests
// add further pages with server.On and change settings freely, because SetUp and TearDown both
// reset them.
class WebTest : public ::testing::Test {
protected:
    void SetUp() override {
        Log::SetEcho(false);
        WebConfig::Reset();
        using Reply = LoopbackServer::Reply;
        server.On("/text", [](auto&) { return Reply{200, "OK", BOM + TEXT, {{"Content-Type", "text/plain; charset=utf-8"}}}; });
        server.On("/bytes", [](auto&) { return Reply{200, "OK", AllBytes(), {{"Content-Type", "application/octet-stream"}}}; });
        // The picture is encoded once, while the page is registered, and the handler keeps the
        // bytes; requests for it do no SDL work.
        server.On("/image.png", [png = PngBytes()](auto&) { return Reply{200, "OK", png, {{"Content-Type", "image/png"}}}; });
        // The trailing 5.0 delays the answer far beyond the 0.3 timeouts used below, and leaves
        // time to cancel a transfer under way.
        server.On("/slow", [](auto&) { return Reply{200, "OK", "late", {}, 5.0}; });
        server.On("/gone", [](auto&) { return Reply{500, "Internal Server Error", "oops", {}}; });
        // Sends back what arrived as method|content type|token|body, so one string comparison
        // covers the whole request. A header that is not found leaves its field empty.
        server.On("/echo", [](const LoopbackServer::Request& r) {
            std::string type, token;
            // A value runs from the end of the header name to the next line break. For "X-Token:
            // abc" at offset 0 the name takes 9 characters and the break is at 12, so 12 - 0 - 9 =
            // 3 characters are copied.
            for (auto& [name, into] : {std::pair{"Content-Type: ", &type}, std::pair{"X-Token: ", &token}})
                if (auto at = r.head.find(name); at != std::string::npos)
                    *into = r.head.substr(at + strlen(name), r.head.find("\r\n", at) - at - strlen(name));
            return Reply{201, "Created", r.method + "|" + type + "|" + token + "|" + r.body, {}};
        });
        server.On("/to-text", [](auto&) { return Reply{302, "Found", "", {{"Location", "/text"}}}; });
    }
    void TearDown() override {
        // Cancelling comes first: it cuts slow transfers short, so the wait does not last as long
        // as the server's delay, and it keeps callbacks that captured locals of the finished test
        // from running in the Drain below.
        Web::CancelAll();
        MainThread::WaitForTasks();
        MainThread::Drain();
        WebConfig::Reset();
        Log::SetEcho(true);
    }

    // Sends and waits for the completion; nullopt when it never came.
    std::optional<WebResponse> Fetch(std::function<WebHandle(Web::Done)> send) {
        // The caller's lambda receives the completion and passes it to whichever Web function it
        // tests, so one wait serves GetText, GetBytes, Post and Send. The returned handle is
        // dropped; the request goes on without it.
        std::optional<WebResponse> got;
        send([&](const WebResponse& r) { got = r; });
        DrainUntil([&] { return got.has_value(); });
        return got;
    }

    // Built anew for each test along with the fixture, so request counts start at zero.
    LoopbackServer server;
};

}  // namespace

// An HTTP error still delivers its status and body; only ok and error tell it from a success. The
// error text is the status line of the reply, such as "HTTP/1.1 404 Not Found".
TEST_F(WebTest, DownloadsAndHttpErrors) {
    struct Case {
        const char* path;
        bool text;
        bool ok;
        long status;
        std::string body;
        std::string error;
    } cases[] = {
        {"/text", true, true, 200, TEXT, ""},  // text drops the byte-order mark
        {"/text", false, true, 200, BOM + TEXT, ""},  // bytes keep everything
        {"/bytes", false, true, 200, AllBytes(), ""},
        {"/to-text", true, true, 200, TEXT, ""},  // redirects are followed
        {"/missing", true, false, 404, "no such page", "HTTP/1.1 404 Not Found"},
        {"/gone", false, false, 500, "oops", "HTTP/1.1 500 Internal Server Error"},
    };
    for (auto& c : cases) {
        auto r = Fetch([&](Web::Done d) {
            return c.text ? Web::GetText(server.Url(c.path), std::move(d)) : Web::GetBytes(server.Url(c.path), std::move(d));
        });
        // Stops here when no completion came, because the checks below dereference the result.
        ASSERT_TRUE(r) << c.path;
        EXPECT_EQ(r->ok, c.ok) << c.path;
        EXPECT_EQ(r->status, c.status) << c.path;
        EXPECT_EQ(r->body, c.body) << c.path;
        EXPECT_EQ(r->error, c.error) << c.path;
    }
    // Each Fetch has waited for its completion, and a completed request no longer counts as
    // pending.
    EXPECT_EQ(Web::Pending(), 0);
}

TEST_F(WebTest, PostSendsBodyAndHeaders) {
    auto r = Fetch([&](Web::Done d) {
        return Web::Post(server.Url("/echo"), R"({"level":12})",
                         {{"Content-Type", "application/json"}, {"X-Token", "abc"}}, std::move(d));
    });
    ASSERT_TRUE(r);
    EXPECT_TRUE(r->ok);
    // Any 2xx status would do for success; the echo page answers 201 to show that ok is not tied
    // to 200.
    EXPECT_EQ(r->status, 201);
    EXPECT_EQ(r->body, R"(POST|application/json|abc|{"level":12})");

    // A method without a shortcut goes through Send with a request filled in by hand.
    WebRequest put;
    put.method = "PUT";
    put.url = server.Url("/echo");
    put.body = "x=1";
    auto p = Fetch([&](Web::Done d) { return Web::Send(put, std::move(d)); });
    ASSERT_TRUE(p);
    // Only the method is compared here, so the headers sent along with this body do not matter;
    // the body is checked on the server's side instead.
    EXPECT_EQ(p->body.substr(0, 4), "PUT|");
    EXPECT_EQ(server.Last().body, "x=1");
}

TEST_F(WebTest, ImageDownloadDecodesOrFailsCleanly) {
    std::optional<WebImage> img;
    Web::GetImage(server.Url("/image.png"), [&](const WebImage& i) { img = i; });
    ASSERT_TRUE(DrainUntil([&] { return img.has_value(); }));
    EXPECT_TRUE(img->response.ok);
    EXPECT_EQ(img->width, 3);
    EXPECT_EQ(img->height, 2);
    // The surface is dereferenced next, so a failed decode must end the test here.
    ASSERT_TRUE(img->surface);
    EXPECT_EQ(img->surface->w, 3);
    // A PNG file starts with one non-ASCII byte followed by the letters "PNG", hence offset 1.
    EXPECT_EQ(img->response.body.substr(1, 3), "PNG");  // the raw bytes stay available

    // A text page where a picture was expected, and a missing picture.
    for (const char* path : {"/text", "/missing.png"}) {
        // Without the reset the previous result would satisfy the wait at once, and the checks
        // would look at the old picture.
        img.reset();
        Web::GetImage(server.Url(path), [&](const WebImage& i) { img = i; });
        ASSERT_TRUE(DrainUntil([&] { return img.has_value(); })) << path;
        // The text page arrives with status 200, yet ok is false: for an image request a body that
        // does not decode counts as a failure too.
        EXPECT_FALSE(img->response.ok) << path;
        EXPECT_FALSE(img->surface) << path;
        EXPECT_EQ(img->width, 0) << path;
    }
    // img still holds the result of the last path, the missing picture.
    EXPECT_NE(img->response.error.find("404"), std::string::npos);
}

TEST_F(WebTest, SlowAnswerTimesOut) {
    WebRequest r;
    r.url = server.Url("/slow");
    r.timeout = 0.3;
    auto got = Fetch([&](Web::Done d) { return Web::Send(r, std::move(d)); });
    ASSERT_TRUE(got);
    EXPECT_FALSE(got->ok);
    // Status 0 means that no HTTP reply was received, unlike the 404 and 500 cases.
    EXPECT_EQ(got->status, 0);
    EXPECT_NE(got->error.find("timed out"), std::string::npos) << got->error;

    // The default timeouts come from the settings.
    WebConfig::SetTimeouts(1, 0.3);
    // GetText takes no timeout argument, so the 0.3 set above is the only thing that can end this
    // request early.
    got = Fetch([&](Web::Done d) { return Web::GetText(server.Url("/slow"), std::move(d)); });
    ASSERT_TRUE(got);
    EXPECT_NE(got->error.find("timed out"), std::string::npos) << got->error;
}

TEST_F(WebTest, ServerDownFailsWithCurlsReason) {
    // A port that was just free and is closed again: nothing listens there.
    int fd = ::socket(AF_INET, SOCK_STREAM, 0);
    // The port stays 0, which makes bind choose a free one; getsockname then reads the number
    // back. The socket never listens, so a connection to that port is refused.
    sockaddr_in addr{};
    addr.sin_family = AF_INET;
    addr.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
    ::bind(fd, reinterpret_cast<sockaddr*>(&addr), sizeof addr);
    socklen_t len = sizeof addr;
    ::getsockname(fd, reinterpret_cast<sockaddr*>(&addr), &len);
    ::close(fd);
    const std::string url = "http://127.0.0.1:" + std::to_string(ntohs(addr.sin_port)) + "/text";

    // Starts capturing before the request goes out, so that the failure line is caught.
    LogCapture log;
    int calls = 0;
    WebResponse got;
    Web::GetText(url, [&](const WebResponse& r) {
        ++calls;
        got = r;
    });
    ASSERT_TRUE(DrainUntil([&] { return calls > 0; }));
    // Waits and drains once more after the first call, so a second completion of the same request
    // would be counted.
    MainThread::WaitForTasks();
    MainThread::Drain();
    EXPECT_EQ(calls, 1);
    EXPECT_FALSE(got.ok);
    EXPECT_EQ(got.status, 0);
    // Leaving out the first letter matches both "Connect" and "connect" in curl's message.
    EXPECT_NE(got.error.find("onnect"), std::string::npos) << got.error;
    EXPECT_TRUE(log.Contains("[Web] GET"));
}

TEST_F(WebTest, CancelledRequestNeverCompletes) {
    bool called = false;
    auto slow = Web::GetText(server.Url("/slow"), [&](const WebResponse&) { called = true; });
    // Makes sure the cancel hits a transfer in progress and not one still waiting to start.
    ASSERT_TRUE(DrainUntil([&] { return server.Requests() == 1; }));  // under way at the server
    // This one may be waiting, running or already finished when it is cancelled. In each case its
    // callback must stay silent, since nothing has been drained since it was sent.
    auto fast = Web::GetText(server.Url("/text"), [&](const WebResponse&) { called = true; });
    EXPECT_FALSE(slow.Done());
    slow.Cancel();
    fast.Cancel();
    EXPECT_TRUE(slow.Cancelled());
    // The slow transfer is aborted, not waited out: it ends before the server answers it.
    MainThread::WaitForTasks();
    EXPECT_EQ(server.Answered("/slow"), 0);
    MainThread::Drain();
    // Means something only after the Drain above, because that is where a completion would have
    // run.
    EXPECT_FALSE(called);
    EXPECT_TRUE(slow.Done());
    EXPECT_EQ(Web::Pending(), 0);

    // CancelAll reaches requests the caller kept no handle of.
    Web::GetText(server.Url("/slow"), [&](const WebResponse&) { called = true; });
    Web::CancelAll();
    MainThread::WaitForTasks();
    MainThread::Drain();
    EXPECT_FALSE(called);
}

TEST_F(WebTest, OnlyHttpAndHttps) {
    // The content holds the word "private", which the loop searches for in each body to prove that
    // the file was not read.
    const auto local = std::filesystem::temp_directory_path() / ("wv_web_local_" + std::to_string(::getpid()));
    ASSERT_TRUE(Files::WriteFile(local, "private file"));
    // The first address is plain loopback http and therefore allowed, so this page shows that the
    // scheme rule also holds for the target of a redirect.
    server.On("/to-file", [&](auto&) { return LoopbackServer::Reply{302, "Found", "", {{"Location", "file://" + local.string()}}}; });
    const int port = server.Port();
    for (const std::string& url : std::vector<std::string>{"file://" + local.string(), "ftp://127.0.0.1:" + std::to_string(port) + "/",
                            "gopher://127.0.0.1:" + std::to_string(port) + "/", server.Url("/to-file"),
                            std::string()}) {
        auto r = Fetch([&](Web::Done d) { return Web::GetBytes(url, std::move(d)); });
        // A refused or empty address is still reported through the callback, so callers need only
        // one error path.
        ASSERT_TRUE(r) << url;
        EXPECT_FALSE(r->ok) << url;
        EXPECT_FALSE(r->error.empty()) << url;
        EXPECT_EQ(r->body.find("private"), std::string::npos) << url;
    }
    std::filesystem::remove(local);
}

// https anywhere; plain http only to loopback and to hosts the setting marks as plain; no
// redirect from https down to http. Refused addresses fail without touching the network.
TEST_F(WebTest, PlainHttpOnlyToLoopbackAndMarkedHosts) {
    WebConfig::SetPlainHosts(" devbox.lan , Test-Server ");
    struct Case {
        const char* url;
        bool allowed;
    } cases[] = {
        {"https://example.com/x", true},
        {"http://example.com/x", false},
        {"http://127.0.0.1:8080/x", true},
        {"http://localhost/x", true},
        {"http://[::1]:80/", true},
        {"http://devbox.lan:9000/api", true},
        {"http://test-server/", true},
        {"http://user@127.0.0.1.evil.example/", false},
        {"http://127.0.0.1@evil.example/", false},
        {"HTTP://EXAMPLE.COM/", false},
        {"ftp://127.0.0.1/", false},
        {"/relative", false},
    };
    for (auto& c : cases) {
        std::string why;
        // why starts empty for each row and is filled exactly when the address is refused.
        EXPECT_EQ(Web::Allowed(c.url, why), c.allowed) << c.url;
        EXPECT_EQ(why.empty(), c.allowed) << c.url;
    }
    std::string why;
    // Plain http to loopback is allowed by itself, so this refusal comes only from the https
    // origin. The opposite direction, from http up to https, passes.
    EXPECT_FALSE(Web::AllowedRedirect("https://example.com/a", "http://127.0.0.1/b", why));
    EXPECT_NE(why.find("from https"), std::string::npos);
    EXPECT_TRUE(Web::AllowedRedirect("http://127.0.0.1/a", "https://example.com/b", why));

    // Sending applies the same rule as Allowed, and the reason arrives as the error of the
    // response.
    auto r = Fetch([](Web::Done d) { return Web::GetText("http://example.com/", std::move(d)); });
    ASSERT_TRUE(r);
    EXPECT_FALSE(r->ok);
    EXPECT_EQ(r->status, 0);
    EXPECT_NE(r->error.find("plain http to example.com"), std::string::npos);
}

TEST_F(WebTest, ARedirectToAPlainHostIsRefused) {
    // The .invalid domain never resolves, so a followed redirect would fail as well, but with
    // another message; that is why the error text is compared.
    server.On("/away", [](auto&) { return LoopbackServer::Reply{302, "Found", "", {{"Location", "http://example.invalid/x"}}}; });
    auto r = Fetch([&](Web::Done d) { return Web::GetText(server.Url("/away"), std::move(d)); });
    ASSERT_TRUE(r);
    EXPECT_FALSE(r->ok);
    EXPECT_NE(r->error.find("redirect refused"), std::string::npos) << r->error;
}

TEST_F(WebTest, RepliesLargerThanTheCapFail) {
    const std::string big(200000, 'x');
    server.On("/big", [&](auto&) { return LoopbackServer::Reply{200, "OK", big, {}}; });
    WebConfig::SetMaxReplyBytes(100000);
    auto over = Fetch([&](Web::Done d) { return Web::GetBytes(server.Url("/big"), std::move(d)); });
    ASSERT_TRUE(over);
    EXPECT_FALSE(over->ok);
    // The part received before the limit was hit is not handed on.
    EXPECT_TRUE(over->body.empty());
    EXPECT_NE(over->error.find("larger than 100000 bytes"), std::string::npos) << over->error;
    WebConfig::SetMaxReplyBytes(200000);  // exactly the cap passes
    auto at = Fetch([&](Web::Done d) { return Web::GetBytes(server.Url("/big"), std::move(d)); });
    ASSERT_TRUE(at);
    EXPECT_TRUE(at->ok) << at->error;
    EXPECT_EQ(at->body.size(), big.size());
}

TEST_F(WebTest, CompletionRunsOnTheMainThreadInDrain) {
    // Doubles as a flag: it stays empty until the callback has run.
    std::optional<std::thread::id> ranOn;
    Web::GetText(server.Url("/text"), [&](const WebResponse&) { ranOn = std::this_thread::get_id(); });
    MainThread::WaitForTasks();  // the transfer is over, but nothing ran yet
    EXPECT_FALSE(ranOn);
    // A request counts as pending until its completion has run, not just until its transfer is
    // over.
    EXPECT_EQ(Web::Pending(), 1);
    MainThread::Drain();
    ASSERT_TRUE(ranOn);
    EXPECT_EQ(*ranOn, std::this_thread::get_id());
}

TEST_F(WebTest, BaseAddressesAndOfflineMode) {
    WebConfig::Set("content", server.Url(""));
    EXPECT_EQ(WebConfig::Url("content", "/text?p=7"), server.Url("/text?p=7"));
    auto r = Fetch([&](Web::Done d) { return Web::GetText(WebConfig::Url("content", "/text?p=7"), std::move(d)); });
    ASSERT_TRUE(r);
    EXPECT_EQ(r->body, TEXT);
    // The query travels to the server unchanged, while the page is still found under "/text"
    // alone.
    EXPECT_EQ(server.Last().path, "/text?p=7");

    LogCapture log;
    // A name without an address yields an empty string and a log line, and an empty address then
    // fails when it is sent.
    EXPECT_EQ(WebConfig::Url("time", "/api/time"), "");
    EXPECT_TRUE(log.Contains("no base address set for \"time\""));

    // Offline: fails on the next frame without reaching the server.
    WebConfig::SetReachable(false);
    // Compared with the earlier count rather than with zero, since the fetch above already reached
    // this server.
    const int before = server.Requests();
    r = Fetch([&](Web::Done d) { return Web::GetText(server.Url("/text"), std::move(d)); });
    ASSERT_TRUE(r);
    EXPECT_FALSE(r->ok);
    EXPECT_EQ(r->error, "no network connection");
    EXPECT_EQ(server.Requests(), before);
}

TEST_F(WebTest, FailureLogHidesTheQuery) {
    LogCapture log;
    // The 404 makes the request log a failure; the line must name the path but stop before the
    // question mark.
    auto r = Fetch([&](Web::Done d) { return Web::GetText(server.Url("/missing?api_key=secret123"), std::move(d)); });
    ASSERT_TRUE(r);
    EXPECT_TRUE(log.Contains("/missing failed"));
    EXPECT_FALSE(log.Contains("secret123"));
}
