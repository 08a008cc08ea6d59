/*
 * Filters messages by severity, then sends each one that passes to stderr and to the innermost
 * live capture. The level functions all end in Write, where one mutex keeps lines from different
 * threads whole and guards the capture pointer.
 */
#include "engine/Log.h"

#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <mutex>

namespace eng {
namespace {
LogLevel g_min = LogLevel::Info;
bool g_echo = true;
// Runs once during static initialisation; SetDebug can change the result later.
bool g_debug = [] {
    const char* v = std::getenv("WV_LOG");
    return v && std::strcmp(v, "debug") == 0;
}();
LogCapture* g_capture = nullptr;
std::mutex g_mutex;

const char* LevelName(LogLevel l) {
    switch (l) {
        case LogLevel::Debug: return "debug";
        case LogLevel::Info: return "info";
        case LogLevel::Warning: return "warning";
        case LogLevel::Error: return "error";
        case LogLevel::Exception: return "exception";
    }
    return "?";
}
}  // namespace

namespace Log {
void Write(LogLevel level, std::string_view msg) {
    // Debug lines obey only their own flag: with the minimum at Error and debug on, Info is
    // dropped but Debug is still written.
    if (level == LogLevel::Debug ? !g_debug : level < g_min) return;
    std::lock_guard lock(g_mutex);
    // A string_view need not end in a null, so the length is passed along.
    if (g_echo) std::fprintf(stderr, "[%s] %.*s\n", LevelName(level), int(msg.size()), msg.data());
    if (g_capture) g_capture->entries_.push_back({level, std::string(msg)});
}
void Debug(std::string_view msg) {
    if (g_debug) Write(LogLevel::Debug, msg);
}
void SetDebug(bool on) { g_debug = on; }
bool DebugOn() { return g_debug; }
void Info(std::string_view msg) { Write(LogLevel::Info, msg); }
void Warning(std::string_view msg) { Write(LogLevel::Warning, msg); }
void Error(std::string_view msg) { Write(LogLevel::Error, msg); }
void Exception(std::string_view msg) { Write(LogLevel::Exception, msg); }
void SetMinLevel(LogLevel level) { g_min = level; }
LogLevel MinLevel() { return g_min; }
void SetEcho(bool on) { g_echo = on; }
}  // namespace Log

// Captures nest: the inner one takes all entries until it ends, so they must be destroyed in
// reverse order of creation.
LogCapture::LogCapture() {
    std::lock_guard lock(g_mutex);
    previous_ = g_capture;
    g_capture = this;
}

LogCapture::~LogCapture() {
    std::lock_guard lock(g_mutex);
    g_capture = previous_;
}

bool LogCapture::Contains(std::string_view needle) const {
    for (auto& e : entries_)
        if (e.message.find(needle) != std::string::npos) return true;
    return false;
}

int LogCapture::Count(LogLevel level) const {
    int n = 0;
    for (auto& e : entries_) n += e.level == level;
    return n;
}

}  // namespace eng
