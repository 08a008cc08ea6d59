// Seam of the second analytics layer: the attribution user id and the running app version, as
// the foundation's records use them.
#pragma once
#include <string>

class GameAnalyticsController {
public:
    static constexpr const char* APP_VERSION = "1.0.0";

    // The stored attribution id ("af_user_id"); when empty, first stores a new one made of the
    // Unix time in seconds followed by a random number from 1000 to 9999.
    static std::string GetAfUserId();
    static std::string AppVersion() { return APP_VERSION; }
    static void CheckSendEventRewardCount();  // GameAnalyticsRewardCount.cpp
    static void SendShareEvent(const std::string&) {}  // an empty stub in this build
};
