#include "server/HttpServer.h"

#include <httplib.h>

#include <chrono>

namespace cloud {
namespace {
// The rightmost entry is the one our own proxy added; entries left of it are the client's word.
std::string ForwardedClient(const std::string& header) {
    size_t comma = header.rfind(',');
    std::string last = comma == std::string::npos ? header : header.substr(comma + 1);
    size_t a = last.find_first_not_of(' '), b = last.find_last_not_of(' ');
    return a == std::string::npos ? std::string() : last.substr(a, b - a + 1);
}
}  // namespace

HttpServer::HttpServer(std::shared_ptr<Service> service, const Settings& settings)
    : service_(std::move(service)), settings_(settings) {}

HttpServer::~HttpServer() { Stop(); }

bool HttpServer::Start(std::string* error) {
    bool tls = !settings_.tlsCert.empty() && !settings_.tlsKey.empty();
    if (tls) http_ = std::make_unique<httplib::SSLServer>(settings_.tlsCert.c_str(), settings_.tlsKey.c_str());
    else http_ = std::make_unique<httplib::Server>();
    if (!http_->is_valid()) {
        if (error) *error = "the TLS certificate or key could not be loaded";
        return false;
    }
    int threads = settings_.threads;
    http_->new_task_queue = [threads] { return new httplib::ThreadPool(size_t(threads)); };
    http_->set_payload_max_length(256 * 1024);
    http_->set_tcp_nodelay(true);  // small answers go out at once, not after the peer's delayed ACK
    http_->set_keep_alive_max_count(1000);
    http_->set_keep_alive_timeout(30);
    http_->set_read_timeout(10);
    http_->set_write_timeout(10);
    auto service = service_;
    bool trust = settings_.trustForwardedFor;
    auto handle = [service, trust](const httplib::Request& in, httplib::Response& out) {
        Request r;
        r.method = in.method;
        r.path = in.path;
        r.body = in.body;
        r.authorization = in.get_header_value("Authorization");
        r.client = in.remote_addr;
        if (trust && in.has_header("X-Forwarded-For")) {
            std::string forwarded = ForwardedClient(in.get_header_value("X-Forwarded-For"));
            if (!forwarded.empty()) r.client = forwarded;
        }
        Reply reply = service->Handle(r);
        out.status = reply.status;
        out.set_content(reply.body, "application/json");
    };
    for (const char* pattern : {".*"}) {
        http_->Get(pattern, handle);
        http_->Post(pattern, handle);
        http_->Put(pattern, handle);
        http_->Delete(pattern, handle);
    }
    if (settings_.port == 0) {
        port_ = http_->bind_to_any_port(settings_.listen);
        if (port_ < 0) port_ = 0;
    } else if (http_->bind_to_port(settings_.listen, settings_.port)) {
        port_ = settings_.port;
    }
    if (port_ == 0) {
        if (error) *error = "cannot listen on " + settings_.listen + ":" + std::to_string(settings_.port);
        return false;
    }
    thread_ = std::thread([this] { http_->listen_after_bind(); });
    // A stop before the loop runs would be lost: wait until it serves.
    for (int i = 0; i < 5000 && !http_->is_running(); ++i) std::this_thread::sleep_for(std::chrono::milliseconds(1));
    return true;
}

void HttpServer::Stop() {
    if (http_) http_->stop();
    if (thread_.joinable()) thread_.join();
    http_.reset();
}

std::string HttpServer::BaseUrl() const {
    bool tls = !settings_.tlsCert.empty() && !settings_.tlsKey.empty();
    std::string host = settings_.listen == "0.0.0.0" || settings_.listen.empty() ? "127.0.0.1" : settings_.listen;
    return std::string(tls ? "https://" : "http://") + host + ":" + std::to_string(port_);
}

}  // namespace cloud
