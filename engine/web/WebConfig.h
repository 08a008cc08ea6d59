// Settings of the web layer: named base addresses ("content", "time", "dictionary"...), default
// timeouts and whether the network counts as reachable. No host is written into the code.
// Main thread only.
#pragma once
#include <cstddef>
#include <string>
#include <string_view>

namespace eng::WebConfig {

void Set(const std::string& name, std::string value);
// "" when the setting was never made.
std::string Get(const std::string& name);
bool Has(const std::string& name);
// Takes base addresses from the environment: WV_HOST_TIME=https://... sets "time" (names are
// lower-cased; values must be http or https addresses, a trailing "/" is dropped); and the two
// settings below.
void LoadFromEnvironment(char** env);
// Drops every base address and puts timeouts and reachability back to their defaults.
void Reset();

// The base address `name` followed by `path`; an unset base gives "" (one log line), which a
// request then fails on cleanly.
std::string Url(const std::string& name, std::string_view path);

// Defaults for requests that name none: 5 s to connect (name lookup included), 30 s for the
// whole transfer.
void SetTimeouts(double connectSeconds, double totalSeconds);
double ConnectTimeout();
double Timeout();

// Plain http goes only to loopback and to the hosts this setting names (WV_WEB_PLAIN_HOSTS, a
// comma-separated list of host names, e.g. a test server on the local network); everything
// else must be https.
void SetPlainHosts(const std::string& commaSeparated);
bool IsPlainHost(const std::string& host);

// No reply may be larger than this (WV_WEB_MAX_REPLY_BYTES). The default, 16 MiB, holds the
// largest picture the game downloads (a full-screen background, 1440 x 2560 pixels, even
// stored without compression) with room to spare.
inline constexpr size_t DEFAULT_MAX_REPLY_BYTES = size_t(16) << 20;
void SetMaxReplyBytes(size_t bytes);
size_t MaxReplyBytes();

// Offline (false) makes every request fail at once without touching the network; the game
// also reads it before it offers online features.
bool IsReachable();
void SetReachable(bool reachable);

}  // namespace eng::WebConfig
