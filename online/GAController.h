// Seam of the second analytics facade. Its senders do nothing on this platform; the wallet
// still hands them their records so a real facade needs no other change.
#pragma once
#include <string>

#include "foundation/CurrencyTypes.h"

class GAController {
public:
    static void SendEventEarnResources(VirtualCurrencyNameType, int, VirtualCurrencyValueType, const std::string&) {}
    static void SendEventSpendResources(VirtualCurrencyNameType, int, const std::string&) {}
};
