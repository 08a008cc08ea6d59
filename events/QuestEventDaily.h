// Kinds of daily quest and of collect event in play. Their names and numbers are part of stored
// keys and values, so they never change.
#pragma once
#include <iterator>
#include <string>

enum class QuestEventDaily {
    PassLevel = 0, PassLevelDaily = 1, PassLevelVip = 2, WatchAds = 3, FindWords = 4, FindExtraWords = 5,
    CollectCalmness = 6, CollectKey = 7, SpendTime = 8, ScratchTicket = 9, Purchase = 10
};

inline std::string NameOf(QuestEventDaily q) {
    static constexpr const char* names[] = {"PassLevel", "PassLevelDaily", "PassLevelVip", "WatchAds",
                                            "FindWords", "FindExtraWords", "CollectCalmness", "CollectKey",
                                            "SpendTime", "ScratchTicket", "Purchase"};
    int i = int(q);
    return i >= 0 && i < int(std::size(names)) ? names[i] : std::to_string(i);
}

enum class RewardEventType { BUTTERFLY = 0, BUTTERFLY_GOLD = 1, SAFARI_COLLECTION = 2 };
