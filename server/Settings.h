// Settings of the cloud service, read from the environment. Secrets (SMTP password, code pepper)
// live only here, on the service's side; nothing of them is ever logged or sent to a client.
#pragma once
#include <cstdint>
#include <string>

namespace cloud {

struct SmtpSettings {
    std::string host;  // empty: mail goes to the outbox folder instead
    int port = 587;
    std::string username, password, sender;
    double timeoutSeconds = 20;
};

struct Limits {
    int codeAttempts = 5;                      // tries per code before it is void
    int64_t codeLifetimeMs = 5 * 60 * 1000;    // the mail says five minutes
    int codesPerAddressPerHour = 5;
    int codesPerClientPerHour = 30;
    int verifiesPerClientPerHour = 120;
    int installsPerClientPerHour = 60;
    int64_t sessionLifetimeMs = 365LL * 24 * 3600 * 1000;
};

struct Settings {
    // "postgresql://..." (or "postgres://...") for PostgreSQL; anything else is a SQLite file.
    std::string database = "cloud.db";
    std::string listen = "127.0.0.1";
    int port = 8780;  // 0: any free port
    std::string tlsCert, tlsKey;  // both set: HTTPS
    std::string outbox;           // empty: "outbox" beside the SQLite file, or in the working folder
    SmtpSettings smtp;
    Limits limits;
    std::string codePepper;  // optional extra key mixed into every code hash
    int threads = 8;
    bool trustForwardedFor = false;  // behind our own proxy: the client is the last X-Forwarded-For entry

    // WV_CLOUD_DATABASE, WV_CLOUD_LISTEN, WV_CLOUD_PORT, WV_CLOUD_TLS_CERT, WV_CLOUD_TLS_KEY,
    // WV_CLOUD_OUTBOX, WV_CLOUD_THREADS, WV_CLOUD_TRUST_FORWARDED_FOR, WV_CLOUD_CODE_PEPPER,
    // WV_CLOUD_CODES_PER_ADDRESS, WV_CLOUD_CODES_PER_CLIENT, WV_CLOUD_CODE_ATTEMPTS and
    // WV_SMTP_HOST, WV_SMTP_PORT, WV_SMTP_USERNAME, WV_SMTP_PASSWORD, WV_SMTP_SENDER.
    // Unset ones keep the values above.
    static Settings FromEnvironment();

    bool UsesPostgres() const;
    std::string OutboxFolder() const;
};

}  // namespace cloud
