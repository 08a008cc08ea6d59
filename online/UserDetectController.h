// Seam of the user-value layer: the stored view and revenue totals and the two player
// classifications that the foundation's records and the remote configuration read.
#pragma once
#include "foundation/CPlayerPrefs.h"

enum class UserType { ZERO = 0, ENGAGED = 1, ADS_WHALE = 2 };
enum class PayingPredict { NONE = 0, BUY_CANCEL = 1, BUY_CONSUME = 2, BUY_NON_CONSUME = 3, BUY_BOTH = 4 };

class UserDetectController {
public:
    static int TotalInterView() { return CPlayerPrefs::GetInt("total_inter_view", 0); }
    static int TotalViewReward() { return CPlayerPrefs::GetInt("total_view_reward", 0); }
    static void TotalViewReward(int v) { CPlayerPrefs::SetInt("total_view_reward", v); }
    static float TotalRevIAP() { return CPlayerPrefs::GetFloat("total_rev_iap", 0.f); }

    // Stored outside 1..4 reads as NONE.
    static PayingPredict payingPredict() {
        int v = CPlayerPrefs::GetInt("paying_user_type", 0);
        return v >= 1 && v <= 4 ? PayingPredict(v) : PayingPredict::NONE;
    }
    static UserType GetUserType() {
        int views = TotalViewReward();
        return views > 10 ? UserType::ADS_WHALE : views > 0 ? UserType::ENGAGED : UserType::ZERO;
    }
};
