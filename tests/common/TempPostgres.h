// A throw-away PostgreSQL server for tests and benchmarks: initdb and pg_ctl on a temporary
// folder, listening only on a Unix socket in that folder. The server refuses to run as root, so
// as root it runs as the "postgres" system user (the folder is handed to it). Start() says why
// when it cannot run (binaries absent, no unprivileged user), so callers can skip with a reason.
#pragma once
#include <pwd.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>
#include <system_error>
#include <vector>

namespace testkit {

class TempPostgres {
public:
    TempPostgres() = default;
    TempPostgres(const TempPostgres&) = delete;
    TempPostgres& operator=(const TempPostgres&) = delete;
    ~TempPostgres() { Stop(); }

    // True when the server runs; otherwise `why` says what is missing. Tests run it without
    // flushing to disk; `durable` keeps fsync on (commits are still acknowledged before the
    // flush, as SQLite's write-ahead log in its NORMAL mode does).
    bool Start(std::string& why, bool durable = false) {
        bin_ = FindBin();
        if (bin_.empty()) {
            why = "PostgreSQL server binaries (initdb, pg_ctl) not found";
            return false;
        }
        std::string user;
        if (geteuid() == 0) {
            passwd* pw = getpwnam("postgres");
            if (!pw) {
                why = "running as root and there is no \"postgres\" user to run the server";
                return false;
            }
            user = "postgres";
            uid_ = pw->pw_uid;
            gid_ = pw->pw_gid;
            runAs_ = "runuser -u postgres -- ";
        }
        dir_ = MakeDir();
        if (dir_.empty()) {
            why = "no temporary folder the server's user can use";
            return false;
        }
        // The server writes its own log (as its user); our shell writes the tools' output.
        std::string data = (dir_ / "data").string(), log = (dir_ / "tools.log").string(),
                    serverLog = (dir_ / "server.log").string();
        std::string init = runAs_ + Q(bin_ + "/initdb") + " -D " + Q(data) +
                           " -A trust -U postgres -N --no-instructions -E UTF8 --locale=C >" + Q(log) + " 2>&1";
        if (std::system(init.c_str()) != 0) {
            why = "initdb failed: " + Tail(log);
            return false;
        }
        std::string start = runAs_ + Q(bin_ + "/pg_ctl") + " -D " + Q(data) + " -l " + Q(serverLog) +
                            " -w -s -o " + Q("-k " + dir_.string() + " -c listen_addresses= -c synchronous_commit=off " +
                                             (durable ? "" : "-c fsync=off -c full_page_writes=off ") +
                                             "-c max_connections=200") +
                            " start >>" + Q(log) + " 2>&1";
        if (std::system(start.c_str()) != 0) {
            why = "the server did not start: " + Tail(log) + Tail(serverLog);
            return false;
        }
        running_ = true;
        return true;
    }

    // A libpq URL for database "postgres" over the socket.
    std::string Url() const { return "postgresql:///postgres?host=" + dir_.string() + "&user=postgres"; }

    void Stop() {
        if (running_) {
            std::string stop = runAs_ + Q(bin_ + "/pg_ctl") + " -D " + Q((dir_ / "data").string()) +
                               " -m immediate -w -s stop >/dev/null 2>&1";
            (void)std::system(stop.c_str());
            running_ = false;
        }
        if (!dir_.empty()) {
            std::error_code ec;
            std::filesystem::remove_all(dir_, ec);
            dir_.clear();
        }
    }

private:
    static std::string Tail(const std::string& file) {
        std::ifstream in(file);
        std::string text((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
        return text.size() > 600 ? text.substr(text.size() - 600) : text;
    }

    static std::string Q(const std::string& s) {
        std::string out = "'";
        for (char c : s) out += c == '\'' ? std::string("'\\''") : std::string(1, c);
        return out + "'";
    }

    static std::string FindBin() {
        auto has = [](const std::filesystem::path& d) {
            return access((d / "initdb").c_str(), X_OK) == 0 && access((d / "pg_ctl").c_str(), X_OK) == 0;
        };
        if (const char* path = std::getenv("PATH")) {
            std::string p = path;
            size_t start = 0;
            while (start <= p.size()) {
                size_t end = p.find(':', start);
                std::string d = p.substr(start, end == std::string::npos ? std::string::npos : end - start);
                if (!d.empty() && has(d)) return std::filesystem::canonical(std::filesystem::path(d) / "initdb")
                                                      .parent_path()
                                                      .string();
                if (end == std::string::npos) break;
                start = end + 1;
            }
        }
        std::error_code ec;
        std::vector<std::filesystem::path> found;
        for (auto& e : std::filesystem::directory_iterator("/usr/lib/postgresql", ec))
            if (has(e.path() / "bin")) found.push_back(e.path() / "bin");
        if (found.empty()) return {};
        std::sort(found.begin(), found.end());
        return found.back().string();
    }

    // The socket path must stay short (about 100 bytes) and every folder above it must let the
    // server's user pass; /tmp serves when the test folder does not.
    std::filesystem::path MakeDir() {
        std::vector<std::filesystem::path> roots;
        std::error_code ec;
        auto tmp = std::filesystem::temp_directory_path(ec);
        if (!ec) roots.push_back(tmp);
        roots.push_back("/tmp");
        for (const auto& root : roots) {
            std::string pattern = (root / "wvpg-XXXXXX").string();
            if (pattern.size() > 80) continue;
            std::vector<char> buf(pattern.begin(), pattern.end());
            buf.push_back('\0');
            if (!mkdtemp(buf.data())) continue;
            std::filesystem::path d(buf.data());
            if (runAs_.empty()) return d;
            if (chown(d.c_str(), uid_, gid_) == 0) {
                std::string probe = runAs_ + "test -w " + Q(d.string());
                if (std::system(probe.c_str()) == 0) return d;
            }
            std::filesystem::remove_all(d, ec);
        }
        return {};
    }

    std::string bin_, runAs_;
    uid_t uid_ = 0;
    gid_t gid_ = 0;
    std::filesystem::path dir_;
    bool running_ = false;
};

}  // namespace testkit
