// Kinds of event: the event buttons, the weekday collect events and their analytics names.
// The numbers are part of stored values and never change.
#pragma once
#include <iterator>
#include <string>

enum class TypeEvent {
    FOUR_LEAF = 0, HALOWEEN = 1, THANKSGIVING = 2, MINIGAME = 3, PIGGYBANK = 4, REWARDCHAPTERQUAD = 5, SEEKER = 6,
    CANDY = 7, MULTI = 8, VIP_PUZZLE = 9, GARDENBTF = 10, COLLECT_WORD = 11, COLLECT_LETTER = 12, COLLECT_KEY = 13,
    COLLECT_LEAF = 14, WORDSPELLING = 15
};

// The member's name ("COLLECT_WORD" ...), as the analytics name lookup takes it.
inline std::string NameOf(TypeEvent t) {
    static constexpr const char* names[] = {"FOUR_LEAF", "HALOWEEN",   "THANKSGIVING", "MINIGAME",
                                            "PIGGYBANK", "REWARDCHAPTERQUAD", "SEEKER", "CANDY",
                                            "MULTI",     "VIP_PUZZLE", "GARDENBTF",    "COLLECT_WORD",
                                            "COLLECT_LETTER", "COLLECT_KEY", "COLLECT_LEAF", "WORDSPELLING"};
    int i = int(t);
    return i >= 0 && i < int(std::size(names)) ? names[i] : std::to_string(i);
}

inline bool IsWeekdayEvent(TypeEvent t) { return int(t) >= 11 && int(t) <= 14; }
