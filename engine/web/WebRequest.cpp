/*
 * Runs HTTP requests through libcurl on worker tasks and delivers the results on the main thread.
 * Every public request function ends in Start, which fills in defaults, checks the address and
 * either posts a refusal or hands Perform to a task. One shared WebState carries the request to
 * the worker and the result back: the worker fills in the response, and the main thread reads it
 * after the task has ended. The cancel flag is the one field both sides may touch at the same
 * time, so it is atomic. Redirects are followed by hand so that each new address passes the same
 * check as the first.
 */
#include "engine/web/WebRequest.h"

#include <SDL.h>
#include <SDL_image.h>
#include <curl/curl.h>

#include <algorithm>
#include <atomic>
#include <cctype>
#include <mutex>
#include <optional>

#include "engine/Log.h"
#include "engine/MainThread.h"
#include "engine/web/WebConfig.h"

namespace eng {
namespace detail {
// Shared by the handles, the task and the completion, so dropping the handle neither stops the
// request nor frees its state.
struct WebState {
    WebRequest request;
    bool asText = false, asImage = false;
    std::atomic<bool> cancelled{false};
    bool done = false;  // main thread only
    WebResponse response;
    WebImage image;
};
}  // namespace detail

namespace {
using detail::WebState;

std::atomic<int> g_pending{0};
// Weak pointers, so the list does not keep finished requests and their bodies alive.
std::vector<std::weak_ptr<WebState>> g_live;  // main thread only, for CancelAll
std::mutex g_imageMutex;                      // SDL_image's decoders share state

// Called from Start before any task exists, because curl's global setup has to come before its
// other calls.
void InitOnce() {
    static std::once_flag once;
    std::call_once(once, [] {
        curl_global_init(CURL_GLOBAL_DEFAULT);
        IMG_Init(IMG_INIT_PNG | IMG_INIT_JPG);
    });
}

// The body so far and the most it may hold; a reply past the cap ends the transfer.
struct Body {
    std::string* text;
    size_t cap;
    bool tooLarge = false;
};

size_t OnBody(char* data, size_t size, size_t n, void* user) {
    auto* b = static_cast<Body*>(user);
    // Checked before appending, so the text never exceeds the cap: with a cap of 10 and 8 bytes
    // held, 2 more pass and 3 end the transfer.
    if (b->text->size() + size * n > b->cap) {
        b->tooLarge = true;
        return 0;  // curl stops with a write error
    }
    b->text->append(data, size * n);
    return size * n;
}

struct UrlParts {
    std::string scheme, host;
};

// Scheme and host (lower case, without port or user) of an absolute address; nullopt otherwise.
std::optional<UrlParts> Split(const std::string& url) {
    auto colon = url.find("://");
    if (colon == std::string::npos || colon == 0) return std::nullopt;
    UrlParts p;
    p.scheme = url.substr(0, colon);
    size_t start = colon + 3, end = url.find_first_of("/?#", start);
    std::string authority = url.substr(start, end == std::string::npos ? std::string::npos : end - start);
    // Everything up to the last '@' is user data; without this cut a host name written there would
    // be taken for the real host.
    if (auto at = authority.rfind('@'); at != std::string::npos) authority.erase(0, at + 1);
    // An IPv6 host holds colons itself, so it is read up to the ']' and not to the first ':'.
    // "[::1]:80" gives "::1".
    if (!authority.empty() && authority[0] == '[') {
        auto close = authority.find(']');
        if (close == std::string::npos) return std::nullopt;
        p.host = authority.substr(1, close - 1);
    } else {
        p.host = authority.substr(0, authority.find(':'));
    }
    for (char& c : p.scheme) c = char(std::tolower(static_cast<unsigned char>(c)));
    for (char& c : p.host) c = char(std::tolower(static_cast<unsigned char>(c)));
    if (p.host.empty()) return std::nullopt;
    return p;
}

// localhost, ::1 and 127.x.y.z (digits only: 127.0.0.1.example.com is somebody else's host).
bool Loopback(const std::string& host) {
    if (host == "localhost" || host == "::1") return true;
    return host.rfind("127.", 0) == 0 && host.find_first_not_of("0123456789.") == std::string::npos;
}

// Keeps the last status line ("HTTP/1.1 404 Not Found"): after redirects it is the final one.
size_t OnHeader(char* data, size_t size, size_t n, void* user) {
    std::string_view line(data, size * n);
    if (line.starts_with("HTTP/")) {
        while (!line.empty() && (line.back() == '\r' || line.back() == '\n')) line.remove_suffix(1);
        *static_cast<std::string*>(user) = std::string(line);
    }
    // Any other count would make curl abort the transfer, so lines that are not status lines are
    // reported as consumed too.
    return size * n;
}

int OnProgress(void* user, curl_off_t, curl_off_t, curl_off_t, curl_off_t) {
    return static_cast<std::atomic<bool>*>(user)->load() ? 1 : 0;  // non-zero aborts the transfer
}

// Query strings can carry keys: logs show the address up to the '?'.
std::string ForLog(const std::string& url) { return url.substr(0, url.find('?')); }

// At least 1, because curl reads 0 as "use the built-in limit" or "no limit". 0.25 s gives 250,
// 0.0004 s gives 1.
long Millis(double seconds) { return std::max(1L, long(seconds * 1000.0)); }

// Blocks its worker until the last hop has ended. One curl handle serves all hops, so the options
// set before the loop hold for each of them. Failures come back in error with ok left false.
WebResponse Perform(const WebRequest& r, std::atomic<bool>& cancelled) {
    WebResponse out;
    CURL* c = curl_easy_init();
    if (!c) {
        out.error = "could not start a transfer";
        return out;
    }
    char errbuf[CURL_ERROR_SIZE] = {};
    std::string statusLine;
    curl_slist* headers = nullptr;
    // curl copies the string, so the temporary may go; the list itself must live until the last
    // transfer is over.
    for (auto& [name, value] : r.headers) headers = curl_slist_append(headers, (name + ": " + value).c_str());

    curl_easy_setopt(c, CURLOPT_PROTOCOLS_STR, "http,https");
    // Redirects are followed here, one hop at a time, each through the address rule.
    curl_easy_setopt(c, CURLOPT_FOLLOWLOCATION, 0L);
    // Stops a reply whose announced length is too large; OnBody catches those that announce none.
    curl_easy_setopt(c, CURLOPT_MAXFILESIZE_LARGE, curl_off_t(r.maxReply));
    curl_easy_setopt(c, CURLOPT_NOSIGNAL, 1L);  // timeouts without signals: we are on a worker thread
    curl_easy_setopt(c, CURLOPT_CONNECTTIMEOUT_MS, Millis(r.connectTimeout));
    curl_easy_setopt(c, CURLOPT_TIMEOUT_MS, Millis(r.timeout));
    curl_easy_setopt(c, CURLOPT_ERRORBUFFER, errbuf);
    curl_easy_setopt(c, CURLOPT_ACCEPT_ENCODING, "");
    Body body{&out.body, r.maxReply};
    curl_easy_setopt(c, CURLOPT_WRITEFUNCTION, OnBody);
    curl_easy_setopt(c, CURLOPT_WRITEDATA, &body);
    curl_easy_setopt(c, CURLOPT_HEADERFUNCTION, OnHeader);
    curl_easy_setopt(c, CURLOPT_HEADERDATA, &statusLine);
    // curl calls OnProgress only with this switched off, and without it Cancel could not abort a
    // running transfer.
    curl_easy_setopt(c, CURLOPT_NOPROGRESS, 0L);
    curl_easy_setopt(c, CURLOPT_XFERINFOFUNCTION, OnProgress);
    curl_easy_setopt(c, CURLOPT_XFERINFODATA, &cancelled);
    if (headers) curl_easy_setopt(c, CURLOPT_HTTPHEADER, headers);

    // Copies, since redirects change both; the request keeps the address first asked for, which is
    // the one logged.
    std::string url = r.url, method = r.method;
    bool withBody = r.method != "GET";
    CURLcode res = CURLE_OK;
    for (int hop = 0;; ++hop) {
        curl_easy_setopt(c, CURLOPT_URL, url.c_str());
        if (method == "GET") {
            curl_easy_setopt(c, CURLOPT_HTTPGET, 1L);
        } else if (method == "POST") {
            // The explicit size lets a body contain zero bytes. curl does not copy the data, so
            // r.body has to stay unchanged during the transfer.
            curl_easy_setopt(c, CURLOPT_POSTFIELDSIZE_LARGE, curl_off_t(r.body.size()));
            curl_easy_setopt(c, CURLOPT_POSTFIELDS, r.body.data());
        } else {
            curl_easy_setopt(c, CURLOPT_CUSTOMREQUEST, method.c_str());
            if (withBody && !r.body.empty()) {
                curl_easy_setopt(c, CURLOPT_POSTFIELDSIZE_LARGE, curl_off_t(r.body.size()));
                curl_easy_setopt(c, CURLOPT_POSTFIELDS, r.body.data());
            }
        }
        // Cleared for each hop, or a redirect page's body would precede the real one and count
        // towards the cap.
        out.body.clear();
        statusLine.clear();
        errbuf[0] = 0;
        res = curl_easy_perform(c);
        curl_easy_getinfo(c, CURLINFO_RESPONSE_CODE, &out.status);
        char* next = nullptr;
        // Leaves the loop on an error, on a status outside 3xx, or on a 3xx without a target (304,
        // say), which is then reported as an HTTP error below.
        if (res != CURLE_OK || out.status < 300 || out.status > 399 ||
            curl_easy_getinfo(c, CURLINFO_REDIRECT_URL, &next) != CURLE_OK || !next)
            break;
        std::string why;
        // Hops 0 to 4 may each follow a redirect, so five are followed and a sixth fails.
        if (hop >= 5) {
            out.error = "too many redirects";
        } else if (!Web::AllowedRedirect(url, next, why)) {
            out.error = "redirect refused: " + why;
        } else {
            url = next;
            // As browsers do: 303, and 301/302 after a POST, go on as a GET without the body.
            if (out.status == 303 || ((out.status == 301 || out.status == 302) && method == "POST")) {
                method = "GET";
                withBody = false;
                // Null gives the verb back to curl; otherwise a PUT answered with 303 would go out
                // as PUT again. 307 and 308 keep method and body.
                curl_easy_setopt(c, CURLOPT_CUSTOMREQUEST, nullptr);
            }
            continue;
        }
        // This exit skips the clean-up after the loop, so it frees the list and the handle itself.
        // The redirect's own status and body are dropped.
        curl_slist_free_all(headers);
        curl_easy_cleanup(c);
        out.status = 0;
        out.body.clear();
        return out;
    }
    curl_slist_free_all(headers);
    curl_easy_cleanup(c);

    // Tested before the general error, because a stop by OnBody reaches us as a plain write error
    // that says nothing about size.
    if (body.tooLarge || res == CURLE_FILESIZE_EXCEEDED) {
        out.error = "reply larger than " + std::to_string(r.maxReply) + " bytes";
        out.status = 0;
        out.body.clear();
    } else if (res != CURLE_OK) {
        // curl does not fill the buffer for every error, hence the fallback to its general text.
        out.error = errbuf[0] ? errbuf : curl_easy_strerror(res);
        out.status = 0;  // an aborted transfer's partial answer is no answer
    } else if (out.status < 200 || out.status > 299) {
        // Status and body stay, so a caller can still read what the server said about the failure.
        out.error = statusLine.empty() ? "HTTP error " + std::to_string(out.status) : statusLine;
    } else {
        out.ok = true;
    }
    return out;
}

// Runs on the worker after Perform. A body that does not decode turns ok to false while the status
// stays, so 200 with ok false is possible.
void DecodeImage(WebState& s) {
    WebImage& img = s.image;
    if (!s.response.ok) return;
    SDL_Surface* surface = nullptr;
    {
        // Held across IMG_GetError as well as the decoding, and released before the surface is
        // wrapped.
        std::lock_guard lock(g_imageMutex);
        SDL_RWops* rw = SDL_RWFromConstMem(s.response.body.data(), int(s.response.body.size()));
        surface = rw ? IMG_Load_RW(rw, 1) : nullptr;
        if (!surface) {
            s.response.ok = false;
            s.response.error = std::string("image could not be decoded: ") + IMG_GetError();
            return;
        }
    }
    img.width = surface->w;
    img.height = surface->h;
    // The surface is freed with the last copy of the WebImage that holds it.
    img.surface = std::shared_ptr<SDL_Surface>(surface, SDL_FreeSurface);
}

// Main thread only: it uses g_live and WebConfig without a lock. The completion is queued even for
// a refused address, so callers have one path to handle.
WebHandle Start(WebRequest request, bool asText, bool asImage, std::function<void(WebState&)> complete) {
    InitOnce();
    auto state = std::make_shared<WebState>();
    state->request = std::move(request);
    state->asText = asText;
    state->asImage = asImage;
    if (state->request.connectTimeout <= 0) state->request.connectTimeout = WebConfig::ConnectTimeout();
    if (state->request.timeout <= 0) state->request.timeout = WebConfig::Timeout();

    // Pruned at each start, so the list cannot grow with requests long finished.
    std::erase_if(g_live, [](auto& w) { return w.expired(); });
    g_live.push_back(state);
    ++g_pending;

    auto finish = [state, complete = std::move(complete)] {
        // Counts down before the cancel check, so dropped requests leave Pending() too, and a
        // completion no longer counts its own request.
        --g_pending;
        // Also catches a cancel that came after the transfer ended but before this ran.
        if (state->cancelled) return;
        // Set before the completion, so Done() is already true inside it.
        state->done = true;
        if (!state->response.ok)
            Log::Warning("[Web] " + state->request.method + " " + ForLog(state->request.url) + " failed: " +
                         state->response.error);
        // Comes after the log line, which needs the error; from here on the response is found in
        // the image alone.
        if (state->asImage) state->image.response = std::move(state->response);
        if (complete) complete(*state);
    };

    std::string refused;
    if (!WebConfig::IsReachable()) refused = "no network connection";
    else if (!Web::Allowed(state->request.url, refused)) refused = "address refused: " + refused;
    if (!refused.empty()) {
        state->response.error = refused;
        MainThread::Post(std::move(finish));
        return WebHandle(state);
    }
    // Overwrites whatever the caller put there. Read here because the worker must not touch
    // WebConfig.
    state->request.maxReply = WebConfig::MaxReplyBytes();

    MainThread::RunTask(
        [state] {
            state->response = Perform(state->request, state->cancelled);
            // Drops the three-byte UTF-8 mark, for text requests only; GetBytes leaves it in
            // place.
            if (state->asText && state->response.body.starts_with("\xEF\xBB\xBF")) state->response.body.erase(0, 3);
            // A cancelled request's completion never runs, so decoding would be wasted work.
            if (state->asImage && !state->cancelled) DecodeImage(*state);
        },
        std::move(finish));
    return WebHandle(state);
}

}  // namespace

void WebHandle::Cancel() {
    // Only raises the flag: OnProgress then aborts the transfer, and the completion step sees it
    // and drops the result.
    if (state_) state_->cancelled = true;
}
// False for an empty handle, so a loop waiting on one would not end.
bool WebHandle::Done() const { return state_ && (state_->done || state_->cancelled); }
bool WebHandle::Cancelled() const { return state_ && state_->cancelled; }

namespace Web {

WebHandle Send(WebRequest request, Done done) {
    return Start(std::move(request), false, false, [done = std::move(done)](WebState& s) {
        if (done) done(s.response);
    });
}

WebHandle GetText(const std::string& url, Done done) {
    WebRequest r;
    r.url = url;
    return Start(std::move(r), true, false, [done = std::move(done)](WebState& s) {
        if (done) done(s.response);
    });
}

WebHandle GetBytes(const std::string& url, Done done) {
    WebRequest r;
    r.url = url;
    return Send(std::move(r), std::move(done));
}

WebHandle GetImage(const std::string& url, std::function<void(const WebImage&)> done) {
    WebRequest r;
    r.url = url;
    return Start(std::move(r), false, true, [done = std::move(done)](WebState& s) {
        if (done) done(s.image);
    });
}

WebHandle Post(const std::string& url, std::string body, std::vector<std::pair<std::string, std::string>> headers,
               Done done) {
    WebRequest r;
    r.method = "POST";
    r.url = url;
    r.body = std::move(body);
    r.headers = std::move(headers);
    return Send(std::move(r), std::move(done));
}

// Writes why only when it returns false. Split has lower-cased the scheme, so "HTTPS" passes as
// well.
bool Allowed(const std::string& url, std::string& why) {
    auto p = Split(url);
    if (!p) {
        why = "not an absolute http(s) address";
        return false;
    }
    if (p->scheme == "https") return true;
    if (p->scheme != "http") {
        why = p->scheme + " is not a web address";
        return false;
    }
    if (Loopback(p->host) || WebConfig::IsPlainHost(p->host)) return true;
    why = "plain http to " + p->host + " (only https, loopback and the hosts of WV_WEB_PLAIN_HOSTS)";
    return false;
}

bool AllowedRedirect(const std::string& from, const std::string& to, std::string& why) {
    if (!Allowed(to, why)) return false;
    auto a = Split(from), b = Split(to);
    // Applies even where plain http is allowed: a listed host or loopback can be reached over http
    // from http, but not from https.
    if (a && b && a->scheme == "https" && b->scheme != "https") {
        why = "from https to " + b->scheme;
        return false;
    }
    return true;
}

// Raises flags without waiting, so Pending() falls only as each completion step runs on the main
// thread.
void CancelAll() {
    for (auto& w : g_live)
        if (auto s = w.lock()) s->cancelled = true;
    g_live.clear();
}

int Pending() { return g_pending.load(); }

}  // namespace Web
}  // namespace eng
