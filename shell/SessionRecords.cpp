/*
 * Turns the two session logs into JSON text and back. Reading is lenient in steps: text that is
 * not a JSON object gives nullopt, a missing or non-array list gives an empty log, and list
 * entries of the wrong type are dropped while their neighbours are kept.
 */
#include "shell/SessionRecords.h"

#include "engine/Json.h"

std::string IapBill::ToJson() const {
    eng::Json j = eng::Json::object();
    j["dataIapBill"] = dataIapBill;
    return eng::JsonDump(j);
}

std::optional<IapBill> IapBill::FromJson(const std::string& text) {
    auto j = eng::JsonParse(text, "iap_bill");
    if (!j || !j->is_object()) return std::nullopt;
    IapBill bill;
    auto it = j->find("dataIapBill");
    if (it != j->end() && it->is_array())
        for (auto& line : *it)
            if (line.is_string()) bill.dataIapBill.push_back(line.get<std::string>());
    return bill;
}

std::string GoldByLevel::ToJson() const {
    // Written by hand: the record keeps L before G.
    std::string out = "{\"dataLevel\":[";
    for (size_t i = 0; i < dataLevel.size(); ++i) {
        // The comma goes before each entry but the first: entries 1/5 and 2/7 give
        // {"dataLevel":[{"L":1,"G":5},{"L":2,"G":7}]}, and an empty log gives {"dataLevel":[]}.
        if (i) out += ",";
        out += "{\"L\":" + std::to_string(dataLevel[i].L) + ",\"G\":" + std::to_string(dataLevel[i].G) + "}";
    }
    return out + "]}";
}

std::optional<GoldByLevel> GoldByLevel::FromJson(const std::string& text) {
    auto j = eng::JsonParse(text, "data_gold_by_level");
    if (!j || !j->is_object()) return std::nullopt;
    GoldByLevel log;
    auto it = j->find("dataLevel");
    if (it != j->end() && it->is_array())
        for (auto& e : *it)
            if (e.is_object()) log.dataLevel.push_back({eng::JsonGet(e, "L", 0), eng::JsonGet(e, "G", 0)});
    return log;
}
