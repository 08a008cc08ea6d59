// The session keeper's two stored logs: purchases ("iap_bill") and coins by level
// ("data_gold_by_level"), JSON with their fields in this order.
#pragma once
#include <optional>
#include <string>
#include <vector>

struct IapBill {
    std::vector<std::string> dataIapBill;

    std::string ToJson() const;
    static std::optional<IapBill> FromJson(const std::string& text);
};

struct DataLevel {
    int L = 0;  // level number as handed in
    int G = 0;  // coins
};

struct GoldByLevel {
    std::vector<DataLevel> dataLevel;

    std::string ToJson() const;
    static std::optional<GoldByLevel> FromJson(const std::string& text);
};
