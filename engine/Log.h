// Engine log: severities, a filter, and a capture hook that tests use to read what was logged.
#pragma once
#include <functional>
#include <string>
#include <string_view>
#include <vector>

namespace eng {

enum class LogLevel { Debug = -1, Info = 0, Warning = 1, Error = 2, Exception = 3 };

struct LogEntry {
    LogLevel level;
    std::string message;
};

namespace Log {
// What a scenario checks but a player's log need not hold (each sound cue played): written only
// while debug lines are on, which WV_LOG=debug in the environment does at start.
void Debug(std::string_view msg);
void SetDebug(bool on);
bool DebugOn();
void Info(std::string_view msg);
void Warning(std::string_view msg);
void Error(std::string_view msg);
void Exception(std::string_view msg);
void Write(LogLevel level, std::string_view msg);

// Messages below this level are dropped (default Info: everything).
void SetMinLevel(LogLevel level);
LogLevel MinLevel();
// Echo to stderr (on by default; tests and tools may turn it off).
void SetEcho(bool on);
}  // namespace Log

// While alive, every entry that passes the filter is also recorded here.
class LogCapture {
public:
    LogCapture();
    ~LogCapture();
    LogCapture(const LogCapture&) = delete;
    LogCapture& operator=(const LogCapture&) = delete;

    const std::vector<LogEntry>& Entries() const { return entries_; }
    bool Contains(std::string_view needle) const;
    int Count(LogLevel level) const;
    void Clear() { entries_.clear(); }

private:
    friend void Log::Write(LogLevel, std::string_view);
    std::vector<LogEntry> entries_;
    LogCapture* previous_;
};

}  // namespace eng
