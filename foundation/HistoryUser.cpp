/*
 * Converts the play history to JSON text and back, keeping the order of the days in both
 * directions.
 */
#include "foundation/HistoryUser.h"

#include "engine/Json.h"

std::string HistoryUser::ToJson() const {
    nlohmann::ordered_json days = nlohmann::ordered_json::array();
    for (const StatusDay& d : statusDays) {
        nlohmann::ordered_json e;
        e["dayActive"] = d.dayActive;
        e["lastTimeAnr"] = d.lastTimeAnr;
        e["status"] = d.status;
        days.push_back(std::move(e));
    }
    nlohmann::ordered_json j;
    j["statusDays"] = std::move(days);
    return j.dump(-1, ' ', false, nlohmann::json::error_handler_t::replace);
}

std::optional<HistoryUser> HistoryUser::FromJson(const std::string& text) {
    auto j = eng::JsonParse(text, "HistoryUser");
    if (!j || !j->is_object()) return std::nullopt;
    HistoryUser h;
    auto it = j->find("statusDays");
    // A JSON object without a usable day list is an empty history, not a failure; null is kept for
    // text that is no object at all.
    if (it == j->end() || !it->is_array()) return h;
    for (const auto& e : *it) {
        StatusDay d;
        // An entry lacking a value still becomes a day: {"status":2} gives an empty date, 0 and 2.
        d.dayActive = eng::JsonGet<std::string>(e, "dayActive", "");
        d.lastTimeAnr = eng::JsonGet<int64_t>(e, "lastTimeAnr", 0);
        d.status = eng::JsonGet<int>(e, "status", 0);
        h.statusDays.push_back(std::move(d));
    }
    return h;
}
