// Search-ads attribution. This platform has no such service: the request answers at once
// with no record, so nothing is stored.
#pragma once
#include <functional>
#include <map>
#include <string>

#include "engine/Node.h"
#include "foundation/MyLog.h"
#include "online/AttributionRecords.h"

namespace ASA {

class SearchAdsAttribution : public eng::Component {
public:
    // Null until the first component has run Awake, and again once that component is destroyed, so
    // a caller has to check it.
    static SearchAdsAttribution* Instance() { return instance_; }
    std::string TypeName() const override { return "SearchAdsAttribution"; }

    // The service's keys and the record fields they fill.
    std::map<std::string, std::string> attributionAds = {
        {"iad-attribution", "iadAttribution"},
        {"iad-org-name", "iadOrgName"},
        {"iad-campaign-id", "iadCampaignId"},
        {"iad-campaign-name", "iadCampaignName"},
        {"iad-purchase-date", "iadPurchaseDate"},
        {"iad-conversion-date", "iadConversionDate"},
        {"iad-conversion-type", "iadConversionType"},
        {"iad-click-date", "iadClickDate"},
        {"iad-adgroup-id", "iadAdgroupId"},
        {"iad-adgroup-name", "iadAdgroupName"},
        {"iad-country-or-region", "iadCountryOrRegion"},
        {"\"iad-keyword\"", "\"iadKeyword\""},
        {"iad-keyword-id", "iadKeywordId"},
        {"iad-keyword-matchtype", "iadKeywordMatchtype"},
        {"iad-creativeset-id", "iadCreativesetId"},
        {"iad-creativeset-name", "iadCreativesetName"},
    };

    // The callback runs inside this call, before it returns, and gets a null record, so it must
    // test the pointer and must not rely on state the caller sets up afterwards. An empty function
    // is skipped, since calling an empty std::function would throw.
    void RequestAdsAtribution(const std::function<void(const ASARespone*)>& callBack) {
        if (callBack) callBack(nullptr);
    }

protected:
    void Awake() override {
        if (!instance_) instance_ = this;
    }
    // Only the registered component clears the pointer; when a second one is destroyed, the first
    // stays reachable.
    void OnDestroy() override {
        if (instance_ == this) instance_ = nullptr;
    }

private:
    static inline SearchAdsAttribution* instance_ = nullptr;
    bool _onProcess = false;
    std::function<void(const ASARespone*)> _callBack;
};

class SearchAdsAttributionSample : public eng::Component {
public:
    // Does not go through SearchAdsAttribution: it hands OnResult a null record itself, so each
    // call logs "[BI] Request click" followed by "[BI] no attribution".
    void Request() {
        MyLog::Log("[BI] Request click");
        OnResult(nullptr);
    }

private:
    void OnResult(const ASARespone* record) { MyLog::Log(record ? "[BI] attribution" : "[BI] no attribution"); }
};

}  // namespace ASA
