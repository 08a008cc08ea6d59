// The event catalogue: one sender per event the game reports, with its parameters in order.
#include <algorithm>
#include <cctype>
#include <optional>

#include "foundation/CUtilsPrefs.h"
#include "foundation/CUtilsPrefsEvents.h"
#include "foundation/CurrencyController.h"
#include "foundation/DialogController.h"
#include "foundation/MyLog.h"
#include "foundation/Prefs.h"
#include "level/WinVeskoDialog.h"
#include "online/FirebaseAnalyticsController.h"
#include "online/GameAnalyticsController.h"

namespace {

using FAC = FirebaseAnalyticsController;

// The anonymous namespace keeps this helper local to the file, so it doesn't clash at link time
// with the function of the same name in the currency reports.
std::string Lower(std::string s) {
    for (char& c : s) c = char(std::tolower(static_cast<unsigned char>(c)));
    return s;
}

// Reads the current puzzle and level at the moment of the call. Senders that report on another
// level have to build the pair themselves.
Parameters PL() { return {{"puzzle_name", FAC::GetCurrentPuzzleName()}, {"level_name", FAC::GetCurrentLevelName()}}; }

// Appends `b` to its own copy of `a`, keeping both orders. A key present in both lists would
// appear twice, since nothing is merged.
Parameters With(Parameters a, const Parameters& b) {
    a.insert(a.end(), b.begin(), b.end());
    return a;
}

// Falls back to MAIN without a ConfigController. Any other result therefore proves that the
// controller exists, which AppInitiateInterstitial relies on.
PlayMode Mode() { return ConfigController::instance ? ConfigController::instance->playMode : PlayMode::MAIN; }

bool HasInternet() {
    auto& f = FAC::services.hasInternet;
    // An empty std::function throws when called, so the hook is tested first. An unset hook counts
    // as offline.
    return f && f();
}

std::string NoAdAvailability() { return HasInternet() ? "no_ad" : "no_internet"; }

// Parameters of the named game events (trivia, daisy garden), with the progress when it has one.
Parameters GameEvent(const char* gameEventName, std::optional<int> progress = std::nullopt) {
    Parameters p = With(PL(), {{"game_event_name", gameEventName}});
    // Tests whether a progress was given, not its value, so a progress of 0 is still sent.
    if (progress) p.push_back({"game_event_progress", *progress});
    return p;
}

}  // namespace

void FAC::SendEventTutorialBegin() { SendEvent("tutorial_begin"); }
void FAC::SendEventTutorialComplete() { SendEvent("tutorial_complete"); }
// The level is part of the event name, so every level gets an event of its own: level 12 sends
// "start_lv_12".
void FAC::SendStartLevel(int level) { SendEvent("start_lv_" + std::to_string(level)); }

void FAC::LevelStart(const std::string& puzzleName, int levelName, bool /*replay*/) {
    Parameters p = {{"puzzle_name", puzzleName}, {"level_name", levelName}};
    // Depends on the name passed in, not on the current play mode, so the caller has to use
    // exactly "main" to get the balances.
    if (puzzleName == "main") {
        p.push_back({"coin", CurrencyController::GetBalance()});
        // Adds the wallet count and the Acorn count, so 3 and 2 are reported as 5. LevelEnd sums
        // them the same way, which keeps the start and end figures comparable.
        p.push_back({"hint", Prefs::numHint() + Prefs::AcornNumHintEarn()});
        p.push_back({"pickup", Prefs::numPickUp() + Prefs::AcornNumPickUpEarn()});
        p.push_back({"flash", Prefs::numPowUp() + Prefs::AcornNumPowUpEarn()});
    }
    SendEvent("level_start", p);
}

// Sends one of two forms of level_end. The timed form needs both `hasDurationPlay` and a running
// play, and for the main puzzle it adds usage, balances and earnings. The short form carries only
// puzzle, level and attempt. Both forms end the running play.
void FAC::LevelEnd(const std::string& puzzleName, int levelName, bool hasDurationPlay, int attempt, int swipe,
                   int puzzleWord) {
    if (hasDurationPlay && _onPlay) {
        // Has to run before the switch, which sets the stored play time of the mode to 0.
        int timing = FoldPlayTime();
        switch (Mode()) {
            case PlayMode::VIP_PUZZLE:
                // Clears the counters of the mode that was played, so its next level starts from
                // nothing. The event is unaffected, because `attempt` came in as an argument and
                // `timing` is already a local value.
                Prefs::AttemptsPlayVipPuzzle(0);
                Prefs::PushStartVipPuzzle(false);
                Prefs::TimePlayLevelVip(0);
                break;
            case PlayMode::DAILY:
                Prefs::AttemptsPlayDaily(0);
                Prefs::PushStartDaily(false);
                Prefs::TimePlayLevelDaily(0);
                break;
            case PlayMode::MAIN:
                Prefs::AttemptsPlayMain(0);
                Prefs::PushStartMain(false);
                Prefs::TimePlayLevelMain(0);
                break;
            // Modes without stored timing report 0, and none of their counters are touched here.
            default: timing = 0; break;
        }
        Parameters p = {{"puzzle_name", puzzleName}, {"level_name", levelName}, {"timing", timing},
                        {"attempt", attempt},        {"puzzle_word", puzzleWord}, {"swipe", swipe}};
        // Tests the name passed in, while the switch above tests the play mode. The two have to
        // agree for the main counters and the main parameters to be handled together.
        if (puzzleName == "main") {
            using V = VirtualCurrencyNameType;
            p.insert(p.end(), {{"coin_used", Prefs::GetCurrencyUsedThisLevel(V::COIN)},
                               {"hint_used", Prefs::GetCurrencyUsedThisLevel(V::HINT)},
                               {"pickup_used", Prefs::GetCurrencyUsedThisLevel(V::PICK_UP)},
                               {"flash_used", Prefs::GetCurrencyUsedThisLevel(V::FLASH)},
                               {"coin", CurrencyController::GetBalance()},
                               {"hint", Prefs::numHint() + Prefs::AcornNumHintEarn()},
                               {"pickup", Prefs::numPickUp() + Prefs::AcornNumPickUpEarn()},
                               {"flash", Prefs::numPowUp() + Prefs::AcornNumPowUpEarn()},
                               {"coin_earn", Prefs::CoinEarnInLevel()},
                               {"hint_earn", Prefs::HintEarnInLevel()},
                               {"pickup_earn", Prefs::PickUpEarnInLevel()},
                               {"flash_earn", Prefs::FlashEarnInLevel()}});
            // The per-level earnings and usage are cleared only after their values have been
            // copied into `p`. Moving these resets above the insert would send zeros, and leaving
            // them out would carry this level's figures into the next report.
            Prefs::CoinEarnInLevel(0);
            Prefs::HintEarnInLevel(0);
            Prefs::PickUpEarnInLevel(0);
            Prefs::FlashEarnInLevel(0);
            for (V t : {V::COIN, V::HINT, V::PICK_UP, V::FLASH}) Prefs::SetCurrencyUsedThisLevel(t, 0);
        }
        SendEvent("level_end", p);
    } else {
        // The attempts of the mini game are reset only in this short form; the timed form leaves
        // them as they are.
        if (Mode() == PlayMode::MINIGAME) Prefs::AttemptsPlayTrivia(0);
        SendEvent("level_end", {{"puzzle_name", puzzleName}, {"level_name", levelName}, {"attempt", attempt}});
    }
    // Runs after either form, so a second LevelEnd without a new start sends the short report
    // instead of measuring the time again.
    _onPlay = false;
}

// Reports the level after the current one: with 7 as the current level, 8 is sent. `replay` is 0
// when the stored flag says the player was on the last level and 1 otherwise. Modes other than
// main and VIP send 0.
void FAC::LevelUp() {
    int replay = 0;
    if (Mode() == PlayMode::MAIN) replay = Prefs::IsLastLevel() ? 0 : 1;
    else if (Mode() == PlayMode::VIP_PUZZLE) replay = Prefs::IsLastLevelVip() ? 0 : 1;
    SendEvent("level_up",
              {{"puzzle_name", GetCurrentPuzzleName()}, {"level_name", GetCurrentLevelName() + 1}, {"replay", replay}});
}

// ---------------------------------------------------------------- ads

void FAC::AppInitiateInterstitial(const std::string& adPlacement, const std::string& adAvailability) {
    // Returns before RememberAdContext, so a suppressed report also leaves the remembered puzzle
    // and level unchanged.
    if (RemoteCrashDevice() || ApplyDetectAnr()) return;
    int level = GetCurrentLevelName();
    switch (Mode()) {
        case PlayMode::MAIN:
            // The hook reports -1 when there is no main level on screen. In that case the number
            // from GetCurrentLevelName is kept, while 0 is a valid level and replaces it.
            if (services.mainPlayingLevel && services.mainPlayingLevel() >= 0) level = services.mainPlayingLevel();
            break;
        // The controller can be used without a test, because Mode() returns MINIGAME only if it
        // exists. The stored number is one ahead of the one reported, so 5 is sent as 4.
        case PlayMode::MINIGAME: level = ConfigController::instance->GetLevelCurrentTrivia() - 1; break;
        case PlayMode::VIP_PUZZLE:
            if (services.vipPlayingLevel && services.vipPlayingLevel() >= 0) level = services.vipPlayingLevel();
            break;
        default: break;
    }
    std::string puzzle = GetCurrentPuzzleName();
    // Stores the adjusted level rather than the general one, so the remembered context matches the
    // event sent next.
    RememberAdContext(puzzle, level);
    SendEvent("app_initiate_interstitial", {{"ad_placement", adPlacement},
                                            {"ad_availability", adAvailability},
                                            {"puzzle_name", puzzle},
                                            {"level_name", level}});
}

void FAC::TapRewardedAd(const std::string& adPlacement, const std::string& rewardItem, int rewardValue) {
    // An unset hook counts as not ready, and the reason is then looked up through the internet
    // hook.
    bool ready = services.rewardedVideoReady && services.rewardedVideoReady();
    std::string puzzle = GetCurrentPuzzleName();
    int level = GetCurrentLevelName();
    Parameters p = {{"ad_placement", adPlacement}, {"reward_item", rewardItem}};
    // Skips the default of -1, so a reward without a known amount has no reward_value at all,
    // rather than a misleading number.
    if (rewardValue >= 0) p.push_back({"reward_value", rewardValue});
    p.push_back({"ad_availability", ready ? "ad_available" : NoAdAvailability()});
    p.push_back({"puzzle_name", puzzle});
    p.push_back({"level_name", level});
    RememberAdContext(puzzle, level);
    SendEvent("tap_rewarded_video", p);
}

// The reward set the dialog recorded: one reward with its amount, several as one text.
void FAC::CheckPushTapRewardedAd(const std::string& placementAds) {
    ConfigController* c = ConfigController::instance;
    if (!c) return;
    std::vector<std::string> names = ConfigController::GetNameTypeReward(c->videoRewardValue);
    // No recorded reward means no tap event.
    if (names.empty()) return;
    // The first entry is the reward name and the second its amount as text; further entries are
    // ignored. With "coin" and "25" the event gets reward_item "coin" and reward_value 25.
    if (names.size() >= 2) {
        int amount = 0;
        try {
            // std::stoi throws on text that doesn't start with a number and on values outside the
            // int range. The error is then logged and the event still goes out, with an amount of
            // 0. Leading digits are enough, so "25x" gives 25.
            amount = std::stoi(names[1]);
        } catch (...) {
            MyLog::LogError("[Firebase] reward amount is no number: " + names[1]);
        }
        TapRewardedAd(placementAds, names[0], amount);
    } else {
        // Leaves the amount at its default of -1, which omits reward_value.
        TapRewardedAd(placementAds, names[0]);
    }
}

// Turns a video type into a tap report with its placement, reward and amount. Several types are
// reported only while their dialog is open, because the reward is the one that dialog recorded.
// Call it while the dialog still exists, or nothing is sent for those types.
void FAC::PushEventTapReward(VideoRewardType videoRewardType) {
    // Without a DialogController no dialog counts as showing, so the cases that depend on one send
    // nothing.
    auto showing = [](DialogType t) {
        return DialogController::instance && DialogController::instance->IsDialogShowing(t);
    };
    // May be null here. The special deal case tests it and falls back to an amount of 0.
    ConfigController* c = ConfigController::instance;
    switch (videoRewardType) {
        case VideoRewardType::BONUS_GIFT:
            if (showing(DialogType::GiftBonus)) CheckPushTapRewardedAd("rw_ingame");
            break;
        case VideoRewardType::SPIN: TapRewardedAd("rw_spin", ConfigController::GetNameTypeReward(TypeReward::SPIN), 1); break;
        case VideoRewardType::DAILY_REWARD:
            if (showing(DialogType::DailyReward)) CheckPushTapRewardedAd("rw_daily");
            break;
        case VideoRewardType::COME_BACK:
            if (showing(DialogType::comeBack)) CheckPushTapRewardedAd("rw_comeback");
            break;
        case VideoRewardType::END_LEVEL:
            // The gift the dialog's video pays, by its name and amount.
            if (WinVeskoDialog* win = WinVeskoDialog::instance.get()) {
                const std::string placement =
                    (services.endLevelFiveSecondMode && services.endLevelFiveSecondMode()) ? "is_rw_endlevel" : "rw_endlevel";
                // Sends one tap event for each reward in the list, all under the same placement.
                // Two rewards give two events, and an empty list gives none.
                for (const auto& [name, amount] : win->GetVideoRewardValueEndLevel()) TapRewardedAd(placement, name, amount);
            }
            break;
        case VideoRewardType::END_CHAPTER:
            // The reported amount is twice the chapter gold, so 120 becomes 240. Without the hook
            // it is 0, and reward_value is still sent, because only negative amounts are left out.
            if (WinVeskoDialog::instance)
                TapRewardedAd("rw_endchapter", ConfigController::GetNameTypeReward(TypeReward::GOLD),
                              2 * (services.endChapterGold ? services.endChapterGold() : 0));
            break;
        // The amount comes from the remote configuration, so it follows the configured shop
        // reward.
        case VideoRewardType::WATCH_VIDEO:
            if (showing(DialogType::watchVideoDialog))
                TapRewardedAd("rw_shop", ConfigController::GetNameTypeReward(TypeReward::GOLD), RewardShopGold());
            break;
        case VideoRewardType::LOSE_MINI_GAME: TapRewardedAd("rw_minigame", ConfigController::GetNameTypeRewardMiniGame(), 1); break;
        case VideoRewardType::CELL_HINT_REWARD: TapRewardedAd("is_rw_cell", ConfigController::GetNameTypeRewardInCell(), 1); break;
        // The amount is a constant here, as in the IN_GAME case below, and doesn't follow the
        // remote configuration.
        case VideoRewardType::REWARD_VIP_RECLAIM: TapRewardedAd("rw_vip_reclaim", "coin", 500); break;
        case VideoRewardType::SPECIAL_DEAL: TapRewardedAd("rw_shop", "coin", c ? c->specialDealNumItem : 0); break;
        case VideoRewardType::IN_GAME: TapRewardedAd("rw_ingame", "coin", 40); break;
        // Has no reward item to name: reward_item is sent as empty text and reward_value is left
        // out.
        case VideoRewardType::REPLAY_DAILY: TapRewardedAd("rw_replaydaily", ""); break;
        // Types without a case are ignored, so a new video type sends no tap event until it is
        // added here.
        default: break;
    }
}

void FAC::AdShowFail(const std::string& adPlacement, const std::string& adFormat, int errorCode,
                     const std::string& adSource) {
    // Puzzle and level are read once, so the remembered context and the event can't disagree.
    std::string puzzle = GetCurrentPuzzleName();
    int level = GetCurrentLevelName();
    RememberAdContext(puzzle, level);
    SendEvent("ad_show_fail", {{"ad_placement", adPlacement}, {"ad_format", adFormat}, {"error_code", errorCode},
                               {"ad_source", adSource}, {"puzzle_name", puzzle}, {"level_name", level}});
}

void FAC::Adclose(const std::string& adPlacement, const std::string& adFormat, const std::string& adSource) {
    std::string puzzle = GetCurrentPuzzleName();
    int level = GetCurrentLevelName();
    RememberAdContext(puzzle, level);
    SendEvent("ad_close", {{"ad_placement", adPlacement}, {"ad_format", adFormat}, {"ad_source", adSource},
                           {"puzzle_name", puzzle}, {"level_name", level}});
}

// ---------------------------------------------------------------- shop and purchases

void FAC::ViewItemList(const std::string& salePlacement, const std::string& promotion) {
    // Remembers where the list was opened. Later ViewItem calls without a placement, and the Black
    // Friday reports, reuse this value.
    SalePlacementIAP = salePlacement;
    _promotionViewItemList = promotion;
    SendEvent("view_item_list", With({{"sale_placement", salePlacement}, {"promotion", promotion}}, PL()));
}

void FAC::ViewItem(const std::string& productId, const std::string& productName,
                   const std::string& placementPromotion, const std::string& salePlacement,
                   const std::string& promotionCustom) {
    // An empty placement means "same as before" and must not overwrite the remembered one, which
    // is what the event sends in either case.
    if (!salePlacement.empty()) SalePlacementIAP = salePlacement;
    // `promotionCustom` takes precedence over the promotion of the placement whenever it isn't
    // empty.
    SendEvent("view_item", With({{"product_id", productId},
                                 {"promotion", promotionCustom.empty() ? placementPromotion : promotionCustom},
                                 {"sale_placement", SalePlacementIAP},
                                 {"product_name", productName}},
                                PL()));
}

void FAC::BeginCheckout(const std::string& itemName, const std::string& productName, const std::string& salePlacement,
                        const std::string& promotion) {
    // Stores the open checkout through Prefs before the event is sent, so its item, promotion and
    // placement can be looked up later without the caller's arguments.
    Prefs::OnCheckOutIAP(true);
    Prefs::ItemNameCheckOutIAP(itemName);
    Prefs::PromotionCheckOutIAP(promotion);
    Prefs::SalePlacementIAP(salePlacement);
    SendEvent("begin_checkout", With({{"product_id", itemName},
                                      {"promotion", promotion},
                                      {"sale_placement", salePlacement},
                                      {"product_name", productName}},
                                     PL()));
}

void FAC::InAppPurchase(const std::string& itemName, const std::string& productName, const std::string& salePlacement,
                        const std::string& promotion, int purchaseNo, const std::string& orderId, float price,
                        const std::string& currency) {
    // Closes the checkout by clearing only the flag. The item, promotion and placement stored by
    // BeginCheckout stay, so they mean something only while the flag is set.
    Prefs::OnCheckOutIAP(false);
    // Price and currency are added after the puzzle and level, which takes the second With.
    // Widening the float doesn't restore lost digits: 4.99 goes out as about 4.98999977.
    SendEvent("purchase_success", With(With({{"product_id", itemName},
                                             {"promotion", promotion},
                                             {"purchase_no", purchaseNo},
                                             {"sale_placement", salePlacement},
                                             {"order_id", orderId},
                                             {"product_name", productName}},
                                            PL()),
                                       {{"price", double(price)}, {"currency", currency}}));
}

void FAC::PurchaseFail(const std::string& itemName, const std::string& productName, const std::string& salePlacement,
                       const std::string& promotion, const std::string& error) {
    // A failure ends the checkout just as a success does.
    Prefs::OnCheckOutIAP(false);
    SendEvent("purchase_fail", With({{"product_id", itemName},
                                     {"purchase_error", error},
                                     {"promotion", promotion},
                                     {"sale_placement", salePlacement},
                                     {"product_name", productName}},
                                    PL()));
    // A cancelled purchase is still reported as an event but isn't added to the stored failure
    // log. The comparison is exact, so the store's error text has to be passed on unchanged.
    if (error == "UserCancelled") return;
    // Appends to one stored text instead of replacing it, so earlier failures are kept. Each entry
    // starts with a comma and a line break, the first one included.
    CUtils::SetIapFail(CUtils::GetIapFail() + ",\nTime:" + eng::Clock::Now().ToString() + "~Item:" + itemName +
                       "~Error reason:" + error);
}

void FAC::RestorePurchase() { SendEvent("restore_purchase"); }

// The purchase event of a store product, by its catalogue key.
std::string FAC::IapEventName(const std::string& productKey) {
    // Keep the names written out in full. They can't be built by putting "iap_" before the key,
    // because "pack5" maps to "iaplv_packet5".
    static constexpr std::pair<const char*, const char*> names[] = {
        {"lv1", "iap_lv1"}, {"lv2", "iap_lv2"}, {"lv3", "iap_lv3"}, {"lv4", "iap_lv4"}, {"lv5", "iap_lv5"},
        {"removeads", "iap_removeads"}, {"removeads_sale", "iap_removeads_sale"}, {"piggybank", "iap_piggybank"},
        {"subscriptionbyweek", "iap_subscriptionbyweek"}, {"subscriptionbymonth", "iap_subscriptionbymonth"},
        {"subscriptionbyyear", "iap_subscriptionbyyear"}, {"specialevent", "iap_specialevent"}, {"spin", "iap_spin"},
        {"doublegold", "iap_doublegold"}, {"bee_pack1", "iap_bee_pack1"}, {"bee_pack2", "iap_bee_pack2"},
        {"bee_pack3", "iap_bee_pack3"}, {"bee_pack4", "iap_bee_pack4"}, {"super_sale", "iap_super_sale"},
        {"bigest_sale", "iap_bigest_sale"}, {"pack1", "iap_pack1"}, {"pack2", "iap_pack2"}, {"pack3", "iap_pack3"},
        {"pack4", "iap_pack4"}, {"pack5", "iaplv_packet5"}, {"blackfriday_bundle1", "iap_blackfriday_bundle1"},
        {"blackfriday_bundle2", "iap_blackfriday_bundle2"}};
    for (auto& [key, name] : names)
        if (productKey == key) return name;
    // Unknown keys give an empty name. Matching is exact and case-sensitive.
    return "";
}

// ---------------------------------------------------------------- events, mini games, achievements

// `typeEventName`: the TypeEvent member's name.
std::string FAC::GetEventName(const std::string& typeEventName) {
    // Four collecting events are reported under weekday names. Any other member name is only put
    // in lower case, so "SOME_EVENT" becomes "some_event".
    if (typeEventName == "COLLECT_WORD") return "thursday";
    if (typeEventName == "COLLECT_LETTER") return "wednesday";
    if (typeEventName == "COLLECT_KEY") return "tuesday";
    if (typeEventName == "COLLECT_LEAF") return "monday";
    return Lower(typeEventName);
}

// These general senders put the name under "event_name", while the trivia and daisy senders use
// "game_event_name". Reports covering both have to read both keys.
void FAC::GameEventStart(const std::string& eventName) { SendEvent("game_event_start", With(PL(), {{"event_name", eventName}})); }
void FAC::ViewGameEvent(const std::string& eventName) { SendEvent("view_game_event", With(PL(), {{"event_name", eventName}})); }
void FAC::GameEventEnd(const std::string& eventName) { SendEvent("game_event_end", With(PL(), {{"event_name", eventName}})); }

void FAC::UnlockEventPrize(const std::string& eventName, int eventProgress) {
    // Progress has the same key here as in the trivia and daisy reports, although the key for the
    // name differs.
    SendEvent("unlock_event_prize", With(PL(), {{"event_name", eventName}, {"game_event_progress", eventProgress}}));
}

void FAC::ClaimEventPrize(const std::string& eventName, int eventProgress) {
    SendEvent("claim_event_prize", With(PL(), {{"event_name", eventName}, {"game_event_progress", eventProgress}}));
}

// Trivia shares its event names with the general game events. Only the game_event_name value
// "marlix" tells them apart, so all four trivia senders have to use the same text.
void FAC::OpenTrivia() { SendEvent("view_game_event", GameEvent("marlix")); }
void FAC::StartTrivia() { SendEvent("game_event_start", GameEvent("marlix")); }
void FAC::UnlockTriviaPrize(int progress) { SendEvent("unlock_event_prize", GameEvent("marlix", progress)); }
void FAC::ClaimTriviaPrize(int progress) { SendEvent("claim_event_prize", GameEvent("marlix", progress)); }

void FAC::ClaimRewardBlackFriday(int value, const std::string& virtualCurrencyName) {
    // The placement isn't an argument: it is the last one remembered, so the view that leads here
    // has to have set it before.
    SendEvent("claim_event_reward", With(PL(), {{"sale_placement", SalePlacementIAP},
                                                {"value", value},
                                                {"virtual_currency_name", virtualCurrencyName}}));
}

void FAC::BuyItemDiscount(VirtualCurrencyNameType item, int value, int coinSpend) {
    // `value` is the quantity bought and `coinSpend` the coins paid for it. The paying currency is
    // always reported as "coin".
    SendEvent("event_spend", With(PL(), {{"event_name", "black_friday"},
                                         {"sale_placement", SalePlacementIAP},
                                         {"item_name", Lower(NameOf(item))},
                                         {"value", value},
                                         {"virtual_currency_name", "coin"},
                                         {"virtual_currency_value", coinSpend}}));
}

void FAC::SendEventUnlockAchievement(const std::string& achievementId) {
    SendEvent("unlock_achievement", {{"achievement_id", achievementId}});
}

void FAC::SendEventOpenMinigame() { SendEvent("open_minigame", PL()); }
void FAC::SendEventOpenChangeBackground() { SendEvent("open_change_background", PL()); }

void FAC::SendEventClickYourBackground(bool statusAccess) {
    SendEvent("click_your_background", With(PL(), {{"status_access", statusAccess ? "yes" : "no"}}));
}

void FAC::SendEventChangeBGSuccess(const std::string& type) {
    // Reads the stored count when sending, so the caller has to count this change first if it
    // should be included.
    SendEvent("change_bg_success", With(PL(), {{"number_of_change", Prefs::ChangeBGCount()}, {"type", type}}));
}

void FAC::SendEventChangeBGFail(const std::string& errorMessage) {
    SendEvent("change_bg_fail", With(PL(), {{"error_message", errorMessage}}));
}

void FAC::DetectAnr(const eng::DateTime& dateTime) {
    SendEvent("detect_anr", {{"user_id", GameAnalyticsController::GetAfUserId()}, {"date_time", dateTime.ToString()}});
}

void FAC::GameDataError(const std::string& keyName) {
    // Most senders fall back to main play when there is no ConfigController. This one sends
    // nothing instead.
    if (!ConfigController::instance) return;
    std::string puzzle = GetCurrentPuzzleName();
    int level = GetCurrentLevelName();
    MyLog::Log("[Event FB] [GameData] game_data_error : puzzle_name=" + puzzle + " level_name=" + std::to_string(level) +
               " key_name = " + keyName);
    SendEvent("game_data_error", {{"puzzle_name", puzzle}, {"level_name", level}, {"key_name", keyName}});
}

// ---------------------------------------------------------------- senders nothing calls yet

void FAC::StartDaisy() { SendEvent("game_event_start", GameEvent("daisy_garden")); }
void FAC::EndDaisy() { SendEvent("game_event_end", GameEvent("daisy_garden")); }
void FAC::ViewDaisy() { SendEvent("view_game_event", GameEvent("daisy_garden")); }
void FAC::UnlockDaisyPrize(int progress) { SendEvent("unlock_event_prize", GameEvent("daisy_garden", progress)); }
void FAC::ClaimDaisyPrize(int progress) { SendEvent("claim_event_prize", GameEvent("daisy_garden", progress)); }

void FAC::ViewBlackFridayEvent(const std::string& salePlacement) {
    // Remembered so that ClaimRewardBlackFriday and BuyItemDiscount report the placement from
    // which the event was opened.
    SalePlacementIAP = salePlacement;
    SendEvent("view_bf_event", With(PL(), {{"sale_placement", salePlacement}}));
}

void FAC::OpenShop() { SendEvent("open_shop", PL()); }

void FAC::UserLimitAds(int group, int anr, int anr14D) {
    // The group is sent as text with a leading G, so 2 becomes "G2", while both anr figures stay
    // integers.
    SendEvent("user_limit_ads", {{"user_id", GameAnalyticsController::GetAfUserId()},
                                 {"group", "G" + std::to_string(group)},
                                 {"anr", anr},
                                 {"anr_d14", anr14D}});
}

std::string FAC::GetPlacementName(int videoRewardType) {
    // The position is the video type's number, so the order must not change. Entries 9 and 10
    // share a name, as do 2 and 13. Entry 0 only fills the gap, because valid types start at 1.
    static constexpr const char* names[] = {"rw_ingame",     "rw_spin",     "rw_daily",           "rw_comeback",
                                            "rw_endlevel",   "rw_endchapter", "rw_extrawords",    "rw_shop",
                                            "rw_minigame",   "rw_multi_win_streak", "rw_multi_win_streak", "rw_quest",
                                            "rw_acorn",      "rw_daily",    "rw_candy",           "is_rw_cell",
                                            "rw_vip_reclaim"};
    // The upper bound has to follow the table: 16 gives "rw_vip_reclaim", while 0, 17 and negative
    // numbers give "rw_ingame".
    return videoRewardType >= 1 && videoRewardType <= 16 ? names[videoRewardType] : "rw_ingame";
}

std::string FAC::FormatPlacementIAP(int placementIAP) {
    // The position is the placement number, so new names belong at the end. Inserting one earlier
    // would shift the name of every later placement.
    static constexpr const char* names[] = {
        "x_lv1_shop",       "x_lv2_shop",         "x_lv3_shop",          "x_lv4_shop",
        "x_lv5_shop",       "x_remove_ads_shop",  "x_remove_ads_dialog", "x_sale_remove_ads_shop",
        "x_sale_remove_ads_dialog", "x_double_shop", "x_double_dialog",   "x_spin_sale_dialog",
        "x_spin_dialog",    "x_pack1_shop",       "x_pack2_shop",        "x_pack3_shop",
        "x_pack4_shop",     "x_piggy_dialog",     "x_piggy_shop",        "x",
        "x_super_dialog",   "x_sub_shop",         "x_sub_dialog",        "x_bee1_shop",
        "x_bee2_shop",      "x_bee3_shop",        "x_bee1_dialog",       "x_bee2_dialog",
        "x_bee3_dialog",    "x_bigest_shop",      "x_bigest_dialog",     "x_bee4_shop",
        "x_bee4_dialog",    "x_special_shop",     "x_special_dialog",    "x_pack5_shop"};
    // Stops the build when the table length changes, as a reminder to change the bound below too.
    static_assert(std::size(names) == 36);
    // 35 gives "x_pack5_shop", while 36 and -1 give "x", which is also the entry at position 19.
    return placementIAP >= 0 && placementIAP < 36 ? names[placementIAP] : "x";
}
