/*
 * Builds the settings by laying environment variables over the struct's defaults. A variable that
 * is unset or empty, or a number that is malformed or out of range, leaves its default in place
 * without a message.
 */
#include "server/Settings.h"

#include <cstdlib>
#include <filesystem>

namespace cloud {
namespace {
bool Env(const char* name, std::string& out) {
    const char* v = std::getenv(name);
    if (!v || !*v) return false;
    out = v;
    return true;
}

void EnvInt(const char* name, int& out, int lo, int hi) {
    std::string v;
    if (!Env(name, v)) return;
    char* end = nullptr;
    long n = std::strtol(v.c_str(), &end, 10);
    // The whole value has to be a number: "80x" stops at the x and a port of "70000" exceeds its
    // range, so both keep the default. The range is tested on the long, before narrowing to int.
    if (end && *end == '\0' && n >= lo && n <= hi) out = int(n);
}
}  // namespace

Settings Settings::FromEnvironment() {
    Settings s;
    Env("WV_CLOUD_DATABASE", s.database);
    Env("WV_CLOUD_LISTEN", s.listen);
    EnvInt("WV_CLOUD_PORT", s.port, 0, 65535);
    Env("WV_CLOUD_TLS_CERT", s.tlsCert);
    Env("WV_CLOUD_TLS_KEY", s.tlsKey);
    Env("WV_CLOUD_OUTBOX", s.outbox);
    EnvInt("WV_CLOUD_THREADS", s.threads, 1, 1024);
    EnvInt("WV_CLOUD_CONNECTIONS_PER_CLIENT", s.http.connectionsPerClient, 1, 1000000);
    EnvInt("WV_CLOUD_MAX_CONNECTIONS", s.http.maxConnections, 1, 10000000);
    std::string trust;
    // Any other non-empty value, "TRUE" and "yes" included, means false.
    if (Env("WV_CLOUD_TRUST_FORWARDED_FOR", trust)) s.trustForwardedFor = trust == "1" || trust == "true";
    Env("WV_CLOUD_CODE_PEPPER", s.codePepper);
    EnvInt("WV_CLOUD_CODES_PER_ADDRESS", s.limits.codesPerAddressPerHour, 1, 1000000);
    EnvInt("WV_CLOUD_CODES_PER_ADDRESS_PER_CLIENT", s.limits.codesPerAddressPerClientPerHour, 1, 1000000);
    EnvInt("WV_CLOUD_CODES_PER_CLIENT", s.limits.codesPerClientPerHour, 1, 1000000);
    EnvInt("WV_CLOUD_WRONG_CODES_PER_ADDRESS", s.limits.wrongCodesPerAddressPerHour, 1, 1000000);
    EnvInt("WV_CLOUD_WRONG_CODES_PER_ADDRESS_PER_CLIENT", s.limits.wrongCodesPerAddressPerClientPerHour, 1, 1000000);
    EnvInt("WV_CLOUD_CODE_ATTEMPTS", s.limits.codeAttempts, 1, 100);
    Env("WV_SMTP_HOST", s.smtp.host);
    EnvInt("WV_SMTP_PORT", s.smtp.port, 1, 65535);
    Env("WV_SMTP_USERNAME", s.smtp.username);
    Env("WV_SMTP_PASSWORD", s.smtp.password);
    Env("WV_SMTP_SENDER", s.smtp.sender);
    return s;
}

bool Settings::UsesPostgres() const {
    // rfind from position 0 can match only at the start, so this is a prefix test.
    return database.rfind("postgresql://", 0) == 0 || database.rfind("postgres://", 0) == 0;
}

std::string Settings::OutboxFolder() const {
    if (!outbox.empty()) return outbox;
    if (UsesPostgres()) return "outbox";
    // "data/cloud.db" gives an outbox inside data; a bare "cloud.db" has no parent and gives
    // "outbox" in the working folder.
    return (std::filesystem::path(database).parent_path() / "outbox").string();
}

}  // namespace cloud
