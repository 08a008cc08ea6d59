// The record of the days on which the VIP daily reward was collected, stored as JSON in
// "data_iap_subscription". Purchaser loads it on its first store sweep and answers from it.
#pragma once
#include <string>
#include <vector>

struct IAPSubscriptionData {
    // One stored day ("2024|3|5") per collection; only appended.
    std::vector<std::string> dateCollectDone;

    std::string ToJson() const;
    // False for a text that is no such record.
    static bool FromJson(const std::string& text, IAPSubscriptionData& out);
};
