/*
 * Turns the milestone record into JSON text and back. One table pairs each JSON name with a
 * pointer to the member that holds its value, and both directions walk that table, so a field
 * added to the struct is neither written nor read until it has a row there. Nothing is stored
 * between calls apart from the constant table.
 */
#include "foundation/EventTracking.h"

#include "engine/Json.h"

const std::array<std::pair<const char*, EventTracking::Field EventTracking::*>, 25>& EventTracking::Fields() {
    // Row order is the order of the written text, because ToJson adds the names one by one to an
    // ordered object.
    static const std::array<std::pair<const char*, Field EventTracking::*>, 25> fields = {{
        {"userId", &EventTracking::userId},
        {"currentVersion", &EventTracking::currentVersion},
        {"versionInstall", &EventTracking::versionInstall},
        {"installTime", &EventTracking::installTime},
        {"afMediaSource", &EventTracking::afMediaSource},
        {"afCampaign", &EventTracking::afCampaign},
        {"levelMax", &EventTracking::levelMax},
        {"geo", &EventTracking::geo},
        {"interCount", &EventTracking::interCount},
        {"rewardCount", &EventTracking::rewardCount},
        {"iapRev", &EventTracking::iapRev},
        {"Reach_lv15_D0", &EventTracking::Reach_lv15_D0},
        {"Reach_lv21_D0", &EventTracking::Reach_lv21_D0},
        {"Reach_lv25_D0", &EventTracking::Reach_lv25_D0},
        {"Reach_lv35_D0", &EventTracking::Reach_lv35_D0},
        {"Reach_lv45_D0", &EventTracking::Reach_lv45_D0},
        {"Reach_lv75", &EventTracking::Reach_lv75},
        {"Reach_lv100", &EventTracking::Reach_lv100},
        {"Reach_lv150", &EventTracking::Reach_lv150},
        {"SStime10m", &EventTracking::SStime10m},
        {"Rw_count_3_D0", &EventTracking::Rw_count_3_D0},
        {"Rw_count_5_D0", &EventTracking::Rw_count_5_D0},
        {"Collect_Daily_Rw_1st", &EventTracking::Collect_Daily_Rw_1st},
        {"Open_Spindialog_2times_2days", &EventTracking::Open_Spindialog_2times_2days},
        {"ClickBuy_Cancel", &EventTracking::ClickBuy_Cancel},
    }};
    return fields;
}

std::string EventTracking::ToJson() const {
    nlohmann::ordered_json j = nlohmann::ordered_json::object();
    for (auto& [name, member] : Fields()) {
        const Field& f = this->*member;
        // Only an unset optional becomes null; a field set to an empty text is written as "".
        if (f) j[name] = *f;
        else j[name] = nullptr;
    }
    // The replace handler puts a substitute character where a text holds invalid UTF-8; the
    // default handler would throw.
    return j.dump(-1, ' ', false, nlohmann::json::error_handler_t::replace);
}

std::optional<EventTracking> EventTracking::FromJson(const std::string& text) {
    auto j = eng::JsonParse(text, "event_tracking");
    if (!j || !j->is_object()) return std::nullopt;
    EventTracking e;
    for (auto& [name, member] : Fields()) {
        auto it = j->find(name);
        // A skipped field keeps its empty optional. For example {"levelMax":12} gives levelMax the
        // text "12" and leaves the other 24 unset.
        if (it == j->end() || it->is_null()) continue;
        // A number or flag where a text belongs reads as its JSON text, as the writer's reader does.
        e.*member = it->is_string() ? it->get<std::string>() : it->dump();
    }
    return e;
}
