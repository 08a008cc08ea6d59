// The game's own log: passes messages to the engine log only while the switch is on. The switch
// is off at every start; only the developer panel turns it on.
#pragma once
#include <concepts>
#include <exception>
#include <sstream>
#include <string>
#include <string_view>

class MyLog {
public:
    static bool EnableLog() { return _enableLog; }
    static void EnableLog(bool on) { _enableLog = on; }
    static void SetLog() { _enableLog = !_enableLog; }
    static void SetEnableLog() { _enableLog = true; }

    template <class T> static void Log(const T& msg) { if (_enableLog) WriteInfo(Text(msg)); }
    template <class T> static void LogWarning(const T& msg) { if (_enableLog) WriteWarning(Text(msg)); }
    template <class T> static void LogError(const T& msg) { if (_enableLog) WriteError(Text(msg)); }
    static void LogException(const std::exception& e) { if (_enableLog) WriteException(e.what()); }

private:
    template <class T> static std::string Text(const T& msg) {
        if constexpr (std::convertible_to<const T&, std::string_view>) {
            return std::string(std::string_view(msg));
        } else {
            std::ostringstream s;
            s << msg;
            return s.str();
        }
    }
    static void WriteInfo(const std::string& msg);
    static void WriteWarning(const std::string& msg);
    static void WriteError(const std::string& msg);
    static void WriteException(const std::string& msg);

    static inline bool _enableLog = false;
};
