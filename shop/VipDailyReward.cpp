/*
 * Decides whether today's VIP coins are due and remembers the days on which they were taken.
 * InitSubscription loads the stored record once and puts an empty one in place of absent or
 * unreadable text; SubscriptionCollectDone adds today and saves; HasColectVipReward joins the
 * record with VIP membership. While _iapSubscriptionData is unset, the queries about the reward
 * answer false.
 */
#include "shop/VipDailyReward.h"

#include <nlohmann/json.hpp>

#include "engine/Clock.h"
#include "foundation/CUtilsPrefs.h"
#include "foundation/ConfigController.h"
#include "foundation/CUtilsTime.h"
#include "foundation/MyLog.h"
#include "foundation/Prefs.h"
#include "shell/DialogControllerNew.h"
#include "shell/HomeController.h"
#include "shop/Purchaser.h"

std::string IAPSubscriptionData::ToJson() const { return nlohmann::json{{"dateCollectDone", dateCollectDone}}.dump(); }

// The parse is told not to throw, so broken text yields a value that is no object and the result
// is false. A missing dateCollectDone still counts as an empty record, entries that are not
// strings are skipped, and `out` is written only on success.
bool IAPSubscriptionData::FromJson(const std::string& text, IAPSubscriptionData& out) {
    nlohmann::json j = nlohmann::json::parse(text, nullptr, false);
    if (!j.is_object()) return false;
    IAPSubscriptionData data;
    if (j.contains("dateCollectDone")) {
        const auto& days = j["dateCollectDone"];
        if (!days.is_array()) return false;
        for (const auto& d : days)
            if (d.is_string()) data.dateCollectDone.push_back(d.get<std::string>());
    }
    out = std::move(data);
    return true;
}

void Purchaser::InitSubscription() {
    if (_initSubscription) return;
    MyLog::Log("[IAP] InitSubscription");
    std::string text = CUtils::GetDataIAPSubcription();
    IAPSubscriptionData data;
    if (!text.empty() && IAPSubscriptionData::FromJson(text, data)) {
        _iapSubscriptionData = std::move(data);
    } else {
        // Logged before NewIAPSubscription, which overwrites the stored text with an empty record.
        if (!text.empty()) MyLog::Log("[IAP] InitSubscription error: not a record: " + text);
        NewIAPSubscription();
    }
    // Must follow the load: without a record HasColectVipReward answers false and the dialog
    // manager would not be told.
    if (HasColectVipReward() && DialogControllerNew::instance) DialogControllerNew::instance->HasColectVipReward(true);
    _initSubscription = true;
}

void Purchaser::NewIAPSubscription() {
    _iapSubscriptionData = IAPSubscriptionData{};
    SaveIAPSubscription();
}

void Purchaser::SaveIAPSubscription() {
    if (!_iapSubscriptionData) return;
    std::string text = _iapSubscriptionData->ToJson();
    CUtils::SetDataIAPSubcription(text);
    MyLog::Log("[IAP] SaveIAPSubscription: " + text);
    if (HomeController::instance) HomeController::instance->CheckShowVipBlock();
}

void Purchaser::SubscriptionCollectDone() {
    if (!_iapSubscriptionData) _iapSubscriptionData = IAPSubscriptionData{};
    _iapSubscriptionData->dateCollectDone.push_back(CUtils::ConvertDateToString(eng::Clock::Now()));
    SaveIAPSubscription();
}

bool Purchaser::IAPSubscriptionIsCollect(const eng::DateTime&) {
    if (!_iapSubscriptionData) return false;
    // Callers pass the current time; the local calendar day of now is what counts.
    eng::DateTime now = eng::Clock::Now();
    // Only year, month and day are compared, so an entry "2024|3|5" matches at any hour of that
    // day and stops matching on the 6th.
    for (const auto& entry : _iapSubscriptionData->dateCollectDone) {
        eng::DateTime day = CUtils::ConvertStringToDate(entry);
        if (day.Year() == now.Year() && day.Month() == now.Month() && day.Day() == now.Day()) return true;
    }
    return false;
}

// The VIP coins are a VIP benefit, beside the VIP puzzle track: the player the track is open to
// (from level 81, or with a VIP subscription on record) is the VIP player.
bool Purchaser::IsVipMember() {
    // The stored maximum is one below the level shown: 80 gives 81. Without a ConfigController the
    // player counts as level 1.
    int levelShown = ConfigController::instance ? ConfigController::instance->GetLevelMaxReached() + 1 : 1;
    return levelShown > VIP_FROM_LEVEL || !Prefs::FirstSubVip();
}

// Before the first store sweep has loaded the record, the reward is not due.
bool Purchaser::HasColectVipReward() {
    if (!_iapSubscriptionData || !IsVipMember()) return false;
    return !IAPSubscriptionIsCollect(eng::Clock::Now());
}
