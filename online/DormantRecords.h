// Record shapes of the online layer that nothing fills yet; kept so the vocabulary is complete.
#pragma once
#include <algorithm>
#include <string>
#include <vector>

struct ABTestGroupClass {
    std::string userId, dateInstall, verCurrent, verInstall, abGroup, levelMax, sessions, isCount, rwCount, testName,
        geo;
};

struct Funnel {
    std::string START_LV, FINISH_LV, CONTINUE_LV, OPEN_GIFT_LV, CLAIM_GIFT_LV, CHANGE_BG_LV, RATE_SHOW_LV, RATE_CLOSE_LV,
        GUIDE_PLAY_STEP1_DONE, GUIDE_PLAY_STEP2_DONE, MINI_GAME_QUESTION, MINI_GAME_OUTTRO, GUIDE_HINT_DONE,
        INTRO_QUEST, CLAIM_QUEST, CLOSE_QUEST, INTRO_CANDY_DONE, INTRO_SPIN, OPEN_SPIN, CLOSE_SPIN, INTRO_BEE,
        CLOSE_INTRO_BEE, INTRO_MOON_MASTER_LV, GUIDE_DICTIONARY_SHOW, GUIDE_DICTIONARY_TAP, GUIDE_DICTIONARY_FINISH,
        GUIDE_UNLOCK_PICKUP_OPEN, GUIDE_UNLOCK_PICKUP_FINISH, INTRO_PIGGY_BANK, INTRO_PIGGY_BANK_CLOSE,
        INTRO_FOUR_LEAF, INTRO_FOUR_LEAF_FINISH, BEE_REWARD_LV, BEE_REWARD_CLAIM_LV, OPEN_REWARD_MOON_LV,
        COLLECT_REWARD_MOON_LV, GUIDE_UNLOCK_FLASH_DONE, LIST_EVENT;
};

struct RetentionData {
    std::vector<int> days;
    // Appends the day when it is not there yet.
    bool AddDay(int day) {
        if (std::find(days.begin(), days.end(), day) != days.end()) return false;
        days.push_back(day);
        return true;
    }
};
