// Seam of the user-value layer: the stored view and revenue totals the foundation's records read.
#pragma once
#include "foundation/CPlayerPrefs.h"

class UserDetectController {
public:
    static int TotalInterView() { return CPlayerPrefs::GetInt("total_inter_view", 0); }
    static int TotalViewReward() { return CPlayerPrefs::GetInt("total_view_reward", 0); }
    static void TotalViewReward(int v) { CPlayerPrefs::SetInt("total_view_reward", v); }
    static float TotalRevIAP() { return CPlayerPrefs::GetFloat("total_rev_iap", 0.f); }
};
