// Web requests: text, bytes and image downloads and requests with a body, run by libcurl on a
// worker thread and completed on the main thread (in the MainThread::Drain() after the transfer
// ended). https, or plain http to loopback and hosts a setting names; every reply is capped in
// size (WebConfig). Failures are results, never exceptions or hangs.
#pragma once
#include <functional>
#include <memory>
#include <string>
#include <utility>
#include <vector>

struct SDL_Surface;

namespace eng {

struct WebResponse {
    bool ok = false;    // the transfer finished with an HTTP 2xx answer
    long status = 0;    // HTTP status; 0 when no answer came
    std::string error;  // empty when ok: curl's reason, or the HTTP status line
    std::string body;   // as received (text downloads drop a UTF-8 byte-order mark)
};

// An image download: the response, plus the picture decoded by SDL_image (the renderer makes
// the texture from it on the main thread).
struct WebImage {
    WebResponse response;
    int width = 0, height = 0;
    std::shared_ptr<SDL_Surface> surface;  // null unless the body decoded
};

struct WebRequest {
    std::string method = "GET";  // GET, POST, PUT, PATCH, DELETE...
    std::string url;
    std::string body;
    std::vector<std::pair<std::string, std::string>> headers;
    double connectTimeout = 0;  // seconds; 0: WebConfig's default
    double timeout = 0;         // whole transfer, seconds; 0: WebConfig's default
    size_t maxReply = 0;        // set from WebConfig when the request starts
};

namespace detail {
struct WebState;
}

// A request under way. Copies refer to the same request; an empty handle does nothing.
class WebHandle {
public:
    WebHandle() = default;
    explicit WebHandle(std::shared_ptr<detail::WebState> s) : state_(std::move(s)) {}
    // Its completion will not run; the transfer is aborted soon after.
    void Cancel();
    // The completion ran, or the request was cancelled.
    bool Done() const;
    bool Cancelled() const;

private:
    std::shared_ptr<detail::WebState> state_;
};

namespace Web {

using Done = std::function<void(const WebResponse&)>;

WebHandle Send(WebRequest request, Done done);
WebHandle GetText(const std::string& url, Done done);
WebHandle GetBytes(const std::string& url, Done done);
WebHandle GetImage(const std::string& url, std::function<void(const WebImage&)> done);
WebHandle Post(const std::string& url, std::string body,
               std::vector<std::pair<std::string, std::string>> headers, Done done);

// Whether a request may go to `url`: https anywhere; plain http only to loopback and to the
// hosts WebConfig marks as plain. A redirect must pass the same rule and may not leave https for
// http. False with `why` otherwise (the request then fails without touching the network).
bool Allowed(const std::string& url, std::string& why);
bool AllowedRedirect(const std::string& from, const std::string& to, std::string& why);

// Cancels every request still under way (scene change, quit).
void CancelAll();
// Requests started and not yet completed or dropped.
int Pending();

}  // namespace Web
}  // namespace eng
