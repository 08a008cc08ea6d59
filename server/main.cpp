// wordvesko-cloud: the game's cloud service (codes, accounts, saves, profiles) over HTTP+JSON.
#include <csignal>
#include <cstdio>
#include <cstring>
#include <fstream>
#include <nlohmann/json.hpp>
#include <sstream>
#include <string>
#include <sys/resource.h>
#include <unistd.h>

#include "server/HttpServer.h"

namespace {
// The handler does nothing but set this flag, and volatile sig_atomic_t is a type a signal handler
// may write. The shutdown work itself runs in main, once the wait loop has seen the flag.
volatile std::sig_atomic_t g_stop = 0;
void OnSignal(int) { g_stop = 1; }

int Usage() {
    std::fprintf(stderr,
                 "usage: wordvesko-cloud [--listen HOST] [--port N] [--database FILE|postgresql://...] [--outbox DIR]\n"
                 "       wordvesko-cloud set-device-crash FILE.json [--set release|debug] [--database ...]\n");
    return 2;
}
}  // namespace

int main(int argc, char** argv) {
    // The environment supplies the starting values, and the arguments parsed below overwrite them.
    cloud::Settings s = cloud::Settings::FromEnvironment();
    std::string command, file, set = "release";
    for (int i = 1; i < argc; ++i) {
        std::string a = argv[i];
        // Takes the argument after the current one and moves i past it. At the end of the list it
        // returns false, so the chain below falls through to Usage.
        auto value = [&](std::string& out) {
            if (i + 1 >= argc) return false;
            out = argv[++i];
            return true;
        };
        std::string v;
        if (a == "--listen" && value(v)) s.listen = v;
        else if (a == "--port" && value(v)) {
            char* end = nullptr;
            long p = std::strtol(v.c_str(), &end, 10);
            // `*end` catches trailing characters, so "80x" is refused, as is 70000 for its range.
            if (!end || *end || p < 0 || p > 65535) return Usage();
            s.port = int(p);
        } else if (a == "--database" && value(v)) s.database = v;
        else if (a == "--outbox" && value(v)) s.outbox = v;
        else if (a == "--set" && value(v) && (v == "release" || v == "debug")) set = v;
        else if (a == "set-device-crash" && command.empty() && value(file)) command = a;
        else return Usage();
    }
    // This label goes into messages, so for PostgreSQL it omits the URL, which can carry a
    // password.
    std::string where = s.UsesPostgres() ? std::string("postgresql") : "sqlite " + s.database;

    std::unique_ptr<cloud::Service> service;
    try {
        service = cloud::Service::FromSettings(s);
    } catch (const std::exception& e) {
        std::fprintf(stderr, "wordvesko-cloud: cannot open the database (%s): %s\n", where.c_str(), e.what());
        return 1;
    }

    if (command == "set-device-crash") {
        std::ifstream in(file);
        std::stringstream text;
        text << in.rdbuf();
        // With exceptions turned off, bad JSON comes back as a discarded value, which the next
        // test catches together with a file that did not open.
        auto record = nlohmann::json::parse(text.str(), nullptr, false);
        if (!in || record.is_discarded() || !record.is_object()) {
            std::fprintf(stderr, "wordvesko-cloud: %s is not a JSON object\n", file.c_str());
            return 1;
        }
        service->store().PutSetting(set, "remote_device_crash", record.dump());
        std::printf("remote_device_crash of %s set\n", set.c_str());
        return 0;
    }

    // Every open connection is a descriptor: take all the system allows (1,024 is a common default).
    rlimit files{};
    // A process may raise its soft limit up to the hard one without privileges. If the call fails,
    // the old limit stays and the service still starts.
    if (getrlimit(RLIMIT_NOFILE, &files) == 0 && files.rlim_cur < files.rlim_max) {
        files.rlim_cur = files.rlim_max;
        setrlimit(RLIMIT_NOFILE, &files);
    }
    // Writing to a connection the peer has closed raises SIGPIPE, whose default action ends the
    // process.
    std::signal(SIGPIPE, SIG_IGN);
    std::shared_ptr<cloud::Service> shared(std::move(service));
    cloud::HttpServer http(shared, s);
    std::string error;
    if (!http.Start(&error)) {
        std::fprintf(stderr, "wordvesko-cloud: %s\n", error.c_str());
        return 1;
    }
    std::string mail = s.smtp.host.empty() ? "outbox " + s.OutboxFolder() : "SMTP " + s.smtp.host;
    std::printf("wordvesko-cloud: serving %s (%s; mail to %s)\n", http.BaseUrl().c_str(), where.c_str(), mail.c_str());
    // Output to a pipe or file is buffered, so without the flush this line could stay unseen while
    // the process waits.
    std::fflush(stdout);
    std::signal(SIGINT, OnSignal);
    std::signal(SIGTERM, OnSignal);
    while (!g_stop) pause();
    http.Stop();
    return 0;
}
