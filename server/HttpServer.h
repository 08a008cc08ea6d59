// HTTP (HTTPS when a certificate and key are set) in front of the service. One thread waits on
// every connection at once and reads requests as their bytes come; only a whole request goes to
// a worker (Service::Handle), taken from the clients in turn, so a silent, slow or greedy client
// holds a socket and never a worker. The game starts one in-process on loopback.
#pragma once
#include <functional>
#include <memory>
#include <string>

#include "server/Service.h"

namespace cloud {

class HttpServer {
public:
    using Handler = std::function<Reply(const Request&)>;

    HttpServer(std::shared_ptr<Service> service, const Settings& settings);
    // Any handler in the service's place (a constant answer measures the server alone).
    HttpServer(Handler handler, const Settings& settings);
    ~HttpServer();
    HttpServer(const HttpServer&) = delete;
    HttpServer& operator=(const HttpServer&) = delete;

    // Binds (port 0: any free port) and serves on threads of its own; false with a reason, also
    // when another program already listens on the port.
    bool Start(std::string* error);
    void Stop();
    int Port() const { return port_; }
    std::string BaseUrl() const;

    // The key a client is counted under, for connections and rate limits: an IPv4 address, or
    // the /64 network of an IPv6 one (one subscriber's share). Text that is no address stays as is.
    static std::string ClientKey(const std::string& address);

private:
    class Loop;
    std::shared_ptr<Service> service_;
    Handler handler_;
    Settings settings_;
    std::unique_ptr<Loop> loop_;
    int port_ = 0;
};

}  // namespace cloud
