// Remote-configuration key names. Segmented keys: "and_" (everyone), "and_p_" (paying players)
// and "and_w_" (ad whales) followed by the same suffix. A persisted/external format: keep as is.
#pragma once

// Gives each configuration key a compile-time name, with a macro building the three segment
// variants from one suffix so that their spelling stays in step.
class KeyFirebase {
public:
// Adjacent literals are joined and ## pastes the name, so SUFFIX must be a string literal.
// RW_SPIN_CAP yields "and_rw_spin_cap", PAY_RW_SPIN_CAP "and_p_rw_spin_cap" and WHALE_RW_SPIN_CAP
// "and_w_rw_spin_cap".
#define WV_KEY_FIREBASE(NAME, SUFFIX)                                 \
    static constexpr const char* NAME = "and_" SUFFIX;                \
    static constexpr const char* PAY_##NAME = "and_p_" SUFFIX;        \
    static constexpr const char* WHALE_##NAME = "and_w_" SUFFIX;
    WV_KEY_FIREBASE(DR_ADS_INTERS_ACTIVE, "dr_ads_inters_active")
    WV_KEY_FIREBASE(LEVEL_START_SHOW_ADS, "level_start_show_ads")
    WV_KEY_FIREBASE(LEVEL_START_SHOW_BANNER_ADS, "level_start_show_banner")
    WV_KEY_FIREBASE(LV_ENABLE_RW, "lv_enable_rw")
    WV_KEY_FIREBASE(GOLD_RW_ENDLV_S, "gold_rw_endlv_s")
    WV_KEY_FIREBASE(GOLD_RW_ENDLV_B, "gold_rw_endlv_b")
    WV_KEY_FIREBASE(RW_SHOP_GOLD, "rw_shop_gold")
    WV_KEY_FIREBASE(RW_SHOP_CAP, "rw_shop_cap")
    WV_KEY_FIREBASE(RW_SHOP_PACE, "rw_shop_pace")
    WV_KEY_FIREBASE(RW_INGAME_GOLD, "rw_ingame_gold")
    WV_KEY_FIREBASE(RW_INGAME_CAP, "rw_ingame_cap")
    WV_KEY_FIREBASE(RW_INGAME_PACE, "rw_ingame_pace")
    WV_KEY_FIREBASE(RW_SPIN_CAP, "rw_spin_cap")
    WV_KEY_FIREBASE(RW_SPIN_PACE, "rw_spin_pace")
    WV_KEY_FIREBASE(RW_SPIN_DAILYFREE, "rw_spin_dailyfree")
    WV_KEY_FIREBASE(TIME_BACK_HOME, "time_back_home")
    WV_KEY_FIREBASE(PERIOD_INTERSTITIAL, "period_interstital")
#undef WV_KEY_FIREBASE
    static constexpr const char* PROMOTION = "and_promotion";
    // Like PROMOTION above, the keys from here on are written out by hand and have no PAY_ or
    // WHALE_ variant.
    static constexpr const char* PROMOTION_ENABLE = "and_promotion_enable";
    static constexpr const char* ENABLE_AB_TEST = "and_ab_test";
    static constexpr const char* APPLY_DETECT_ANR = "and_apply_detect_anr";
};
