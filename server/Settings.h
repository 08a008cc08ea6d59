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

// A code is its requester's: nobody else's requests replace it and nobody else's tries spend it.
// Each client has its own share of an address's codes and wrong tries, so one stranger cannot
// use an address's allowance up, and the address's allowance bounds guessing as a whole.
struct Limits {
    int codeAttempts = 5;                      // tries per code before it is void
    int64_t codeLifetimeMs = 5 * 60 * 1000;    // the mail says five minutes
    int codesPerAddressPerHour = 20;           // mails to one address, from every client together
    int codesPerAddressPerClientPerHour = 5;   // one client's share of them
    int codesPerClientPerHour = 30;            // one client, all addresses
    int wrongCodesPerAddressPerHour = 25;      // of 900,000 codes: the bound on guessing an address's code
    int wrongCodesPerAddressPerClientPerHour = 10;  // one client's share of them
    int verifiesPerClientPerHour = 120;
    int installsPerClientPerHour = 60;
    int64_t sessionLifetimeMs = 365LL * 24 * 3600 * 1000;
};

// How long a connection may keep the service waiting, and how many one client may hold open.
// A waiting connection costs a socket, never a worker: workers only run whole requests.
struct HttpLimits {
    int idleTimeoutMs = 5000;      // no request under way (a new connection, or between requests)
    int headerTimeoutMs = 5000;    // from a request's first byte to the end of its headers
    int requestTimeoutMs = 30000;  // from its first byte to the end of its body
    int writeTimeoutMs = 10000;    // for the client to take the whole answer
    int connectionsPerClient = 32;  // a client's oldest idle one goes to make room, else the new one is refused
    int maxConnections = 10000;     // in all (also bounded by the process's open-file limit)
    size_t maxHeadBytes = 16 * 1024;
    size_t maxBodyBytes = 256 * 1024;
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
    // The key mixed into every code hash. Unset: made at the first start and kept beside the
    // SQLite file (FILE.pepper), or in the PostgreSQL database for every instance over it.
    std::string codePepper;
    int threads = 8;                 // workers running requests
    HttpLimits http;
    bool trustForwardedFor = false;  // behind our own proxy: the client is the last X-Forwarded-For entry

    // WV_CLOUD_DATABASE, WV_CLOUD_LISTEN, WV_CLOUD_PORT, WV_CLOUD_TLS_CERT, WV_CLOUD_TLS_KEY,
    // WV_CLOUD_OUTBOX, WV_CLOUD_THREADS, WV_CLOUD_CONNECTIONS_PER_CLIENT, WV_CLOUD_MAX_CONNECTIONS,
    // WV_CLOUD_TRUST_FORWARDED_FOR, WV_CLOUD_CODE_PEPPER,
    // WV_CLOUD_CODES_PER_ADDRESS, WV_CLOUD_CODES_PER_ADDRESS_PER_CLIENT, WV_CLOUD_CODES_PER_CLIENT,
    // WV_CLOUD_CODE_ATTEMPTS, WV_CLOUD_WRONG_CODES_PER_ADDRESS, WV_CLOUD_WRONG_CODES_PER_ADDRESS_PER_CLIENT and
    // WV_SMTP_HOST, WV_SMTP_PORT, WV_SMTP_USERNAME, WV_SMTP_PASSWORD, WV_SMTP_SENDER.
    // Unset ones keep the values above.
    static Settings FromEnvironment();

    bool UsesPostgres() const;
    std::string OutboxFolder() const;
};

}  // namespace cloud
