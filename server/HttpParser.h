// One HTTP/1.x request read off a connection as its bytes arrive, in any pieces: the head up to
// its blank line, then a body by Content-Length or in chunks. It keeps only what the service
// reads (method, path, body and a few headers) and refuses what could be read two ways.
#pragma once
#include <cstddef>
#include <string>
#include <string_view>

namespace cloud {

struct HttpRequest {
    std::string method, path, body;
    std::string authorization, forwardedFor;
    bool keepAlive = true;
    bool expectContinue = false;
};

class HttpParser {
public:
    enum class State { Head, Body, Done, Failed };

    HttpParser(size_t maxHeadBytes, size_t maxBodyBytes) : maxHead_(maxHeadBytes), maxBody_(maxBodyBytes) {}

    // Takes what it needs of `data` and says how much; the rest belongs to the next request.
    size_t Feed(std::string_view data);

    State state() const { return state_; }
    bool Started() const { return started_; }
    // When Failed: the status to answer with (400, 413, 431, 501, 505).
    int error() const { return error_; }
    // The head is read and a body is still to come.
    bool AwaitingBody() const { return state_ == State::Body; }
    const HttpRequest& request() const { return request_; }
    HttpRequest TakeRequest() { return std::move(request_); }

private:
    size_t FeedHead(std::string_view data);
    size_t FeedBody(std::string_view data);
    size_t FeedChunked(std::string_view data);
    bool ParseHead();
    bool Fail(int status);

    enum class Chunk { Size, Data, DataEnd, Trailer };

    size_t maxHead_, maxBody_;
    State state_ = State::Head;
    bool started_ = false;
    int error_ = 0;
    std::string head_;
    HttpRequest request_;
    bool chunked_ = false;
    size_t left_ = 0;  // body bytes still to come (Content-Length), or of the current chunk
    Chunk chunk_ = Chunk::Size;
    std::string line_;  // a chunk-size or trailer line under way
};

}  // namespace cloud
