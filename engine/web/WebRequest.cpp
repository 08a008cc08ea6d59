#include "engine/web/WebRequest.h"

#include <SDL.h>
#include <SDL_image.h>
#include <curl/curl.h>

#include <algorithm>
#include <atomic>
#include <mutex>

#include "engine/Log.h"
#include "engine/MainThread.h"
#include "engine/web/WebConfig.h"

namespace eng {
namespace detail {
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
std::vector<std::weak_ptr<WebState>> g_live;  // main thread only, for CancelAll
std::mutex g_imageMutex;                      // SDL_image's decoders share state

void InitOnce() {
    static std::once_flag once;
    std::call_once(once, [] {
        curl_global_init(CURL_GLOBAL_DEFAULT);
        IMG_Init(IMG_INIT_PNG | IMG_INIT_JPG);
    });
}

size_t OnBody(char* data, size_t size, size_t n, void* user) {
    static_cast<std::string*>(user)->append(data, size * n);
    return size * n;
}

// Keeps the last status line ("HTTP/1.1 404 Not Found"): after redirects it is the final one.
size_t OnHeader(char* data, size_t size, size_t n, void* user) {
    std::string_view line(data, size * n);
    if (line.starts_with("HTTP/")) {
        while (!line.empty() && (line.back() == '\r' || line.back() == '\n')) line.remove_suffix(1);
        *static_cast<std::string*>(user) = std::string(line);
    }
    return size * n;
}

int OnProgress(void* user, curl_off_t, curl_off_t, curl_off_t, curl_off_t) {
    return static_cast<std::atomic<bool>*>(user)->load() ? 1 : 0;  // non-zero aborts the transfer
}

// Query strings can carry keys: logs show the address up to the '?'.
std::string ForLog(const std::string& url) { return url.substr(0, url.find('?')); }

long Millis(double seconds) { return std::max(1L, long(seconds * 1000.0)); }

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
    for (auto& [name, value] : r.headers) headers = curl_slist_append(headers, (name + ": " + value).c_str());

    curl_easy_setopt(c, CURLOPT_URL, r.url.c_str());
    curl_easy_setopt(c, CURLOPT_PROTOCOLS_STR, "http,https");
    curl_easy_setopt(c, CURLOPT_REDIR_PROTOCOLS_STR, "http,https");
    curl_easy_setopt(c, CURLOPT_FOLLOWLOCATION, 1L);
    curl_easy_setopt(c, CURLOPT_MAXREDIRS, 5L);
    curl_easy_setopt(c, CURLOPT_NOSIGNAL, 1L);  // timeouts without signals: we are on a worker thread
    curl_easy_setopt(c, CURLOPT_CONNECTTIMEOUT_MS, Millis(r.connectTimeout));
    curl_easy_setopt(c, CURLOPT_TIMEOUT_MS, Millis(r.timeout));
    curl_easy_setopt(c, CURLOPT_ERRORBUFFER, errbuf);
    curl_easy_setopt(c, CURLOPT_ACCEPT_ENCODING, "");
    curl_easy_setopt(c, CURLOPT_WRITEFUNCTION, OnBody);
    curl_easy_setopt(c, CURLOPT_WRITEDATA, &out.body);
    curl_easy_setopt(c, CURLOPT_HEADERFUNCTION, OnHeader);
    curl_easy_setopt(c, CURLOPT_HEADERDATA, &statusLine);
    curl_easy_setopt(c, CURLOPT_NOPROGRESS, 0L);
    curl_easy_setopt(c, CURLOPT_XFERINFOFUNCTION, OnProgress);
    curl_easy_setopt(c, CURLOPT_XFERINFODATA, &cancelled);
    if (headers) curl_easy_setopt(c, CURLOPT_HTTPHEADER, headers);
    if (r.method == "POST") {
        curl_easy_setopt(c, CURLOPT_POSTFIELDSIZE_LARGE, curl_off_t(r.body.size()));
        curl_easy_setopt(c, CURLOPT_POSTFIELDS, r.body.data());
    } else if (r.method != "GET") {
        curl_easy_setopt(c, CURLOPT_CUSTOMREQUEST, r.method.c_str());
        if (!r.body.empty()) {
            curl_easy_setopt(c, CURLOPT_POSTFIELDSIZE_LARGE, curl_off_t(r.body.size()));
            curl_easy_setopt(c, CURLOPT_POSTFIELDS, r.body.data());
        }
    }

    const CURLcode res = curl_easy_perform(c);
    curl_easy_getinfo(c, CURLINFO_RESPONSE_CODE, &out.status);
    curl_slist_free_all(headers);
    curl_easy_cleanup(c);

    if (res != CURLE_OK) {
        out.error = errbuf[0] ? errbuf : curl_easy_strerror(res);
        out.status = 0;  // an aborted transfer's partial answer is no answer
    } else if (out.status < 200 || out.status > 299) {
        out.error = statusLine.empty() ? "HTTP error " + std::to_string(out.status) : statusLine;
    } else {
        out.ok = true;
    }
    return out;
}

void DecodeImage(WebState& s) {
    WebImage& img = s.image;
    if (!s.response.ok) return;
    SDL_Surface* surface = nullptr;
    {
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
    img.surface = std::shared_ptr<SDL_Surface>(surface, SDL_FreeSurface);
}

WebHandle Start(WebRequest request, bool asText, bool asImage, std::function<void(WebState&)> complete) {
    InitOnce();
    auto state = std::make_shared<WebState>();
    state->request = std::move(request);
    state->asText = asText;
    state->asImage = asImage;
    if (state->request.connectTimeout <= 0) state->request.connectTimeout = WebConfig::ConnectTimeout();
    if (state->request.timeout <= 0) state->request.timeout = WebConfig::Timeout();

    std::erase_if(g_live, [](auto& w) { return w.expired(); });
    g_live.push_back(state);
    ++g_pending;

    auto finish = [state, complete = std::move(complete)] {
        --g_pending;
        if (state->cancelled) return;
        state->done = true;
        if (!state->response.ok)
            Log::Warning("[Web] " + state->request.method + " " + ForLog(state->request.url) + " failed: " +
                         state->response.error);
        if (state->asImage) state->image.response = std::move(state->response);
        if (complete) complete(*state);
    };

    if (!WebConfig::IsReachable()) {
        state->response.error = "no network connection";
        MainThread::Post(std::move(finish));
        return WebHandle(state);
    }

    MainThread::RunTask(
        [state] {
            state->response = Perform(state->request, state->cancelled);
            if (state->asText && state->response.body.starts_with("\xEF\xBB\xBF")) state->response.body.erase(0, 3);
            if (state->asImage && !state->cancelled) DecodeImage(*state);
        },
        std::move(finish));
    return WebHandle(state);
}

}  // namespace

void WebHandle::Cancel() {
    if (state_) state_->cancelled = true;
}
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

void CancelAll() {
    for (auto& w : g_live)
        if (auto s = w.lock()) s->cancelled = true;
    g_live.clear();
}

int Pending() { return g_pending.load(); }

}  // namespace Web
}  // namespace eng
