// Attribution records: the install conversion data ("conversion_data") and the search-ads
// attribution answer ("search_ads_attribution"), both in the engine-JSON form (fields in order).
#pragma once
#include <optional>
#include <string>

struct ConversionData {
    std::string adgroup, campaign, media_source, retargeting_conversion_type, adset_id, campaign_id, iscache,
        install_time;
    bool is_first_launch = false;
    std::string adgroup_id, af_sub5, click_time, agency, costs_cents_USD, advertising_id, adset, af_sub3, af_siteid,
        http_referrer, orig_cost, af_sub4, af_cpi, af_sub1, af_click_lookback, af_sub2, af_status, af_keywords,
        af_referrer_customer_id, af_referrer_uid;

    // None when the text is not a JSON object; missing or mistyped fields keep their defaults.
    static std::optional<ConversionData> FromJson(const std::string& text);
};

struct ASARespone {
    bool iadAttribution = false;
    std::string iadOrgName, iadCampaignId, iadCampaignName, iadPurchaseDate, iadConversionDate, iadConversionType,
        iadClickDate, iadAdgroupId, iadAdgroupName, iadCountryOrRegion, iadKeyword, iadKeywordId, iadKeywordMatchtype,
        iadCreativesetId, iadCreativesetName;
};
std::string ToJson(const ASARespone& record);
