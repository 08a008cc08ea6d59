// Posts the player's profile to the realtime database. Until the online layer lands this only
// records that a post was asked for.
#pragma once

class BIManager {
public:
    static void PostLevelMaxProfileToDB() { ++posts; }
    static inline int posts = 0;
};
