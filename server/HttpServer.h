// HTTP (HTTPS when a certificate and key are set) in front of the service: every request is
// handed to Service::Handle on a worker thread. The game starts one in-process on loopback.
#pragma once
#include <memory>
#include <string>
#include <thread>

#include "server/Service.h"

namespace httplib {
class Server;
}

namespace cloud {

class HttpServer {
public:
    HttpServer(std::shared_ptr<Service> service, const Settings& settings);
    ~HttpServer();
    HttpServer(const HttpServer&) = delete;
    HttpServer& operator=(const HttpServer&) = delete;

    // Binds (port 0: any free port) and serves on a thread of its own; false with a reason.
    bool Start(std::string* error);
    void Stop();
    int Port() const { return port_; }
    std::string BaseUrl() const;

private:
    std::shared_ptr<Service> service_;
    Settings settings_;
    std::unique_ptr<httplib::Server> http_;
    std::thread thread_;
    int port_ = 0;
};

}  // namespace cloud
