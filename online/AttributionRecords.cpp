/*
 * Converts attribution records between JSON text and structs. Reading is driven by a table that
 * pairs JSON keys with text members, while writing lists its fields by hand.
 */
#include "online/AttributionRecords.h"

#include <utility>

#include "engine/Json.h"

namespace {
using S = std::string ConversionData::*;
// Each row ties a JSON key to a pointer to the member that receives it, so a new text field needs
// a member and a row here. is_first_launch is not listed because it is a bool, and FromJson reads
// it separately.
constexpr std::pair<const char*, S> CONVERSION_TEXTS[] = {
    {"adgroup", &ConversionData::adgroup},
    {"campaign", &ConversionData::campaign},
    {"media_source", &ConversionData::media_source},
    {"retargeting_conversion_type", &ConversionData::retargeting_conversion_type},
    {"adset_id", &ConversionData::adset_id},
    {"campaign_id", &ConversionData::campaign_id},
    {"iscache", &ConversionData::iscache},
    {"install_time", &ConversionData::install_time},
    {"adgroup_id", &ConversionData::adgroup_id},
    {"af_sub5", &ConversionData::af_sub5},
    {"click_time", &ConversionData::click_time},
    {"agency", &ConversionData::agency},
    {"costs_cents_USD", &ConversionData::costs_cents_USD},
    {"advertising_id", &ConversionData::advertising_id},
    {"adset", &ConversionData::adset},
    {"af_sub3", &ConversionData::af_sub3},
    {"af_siteid", &ConversionData::af_siteid},
    {"http_referrer", &ConversionData::http_referrer},
    {"orig_cost", &ConversionData::orig_cost},
    {"af_sub4", &ConversionData::af_sub4},
    {"af_cpi", &ConversionData::af_cpi},
    {"af_sub1", &ConversionData::af_sub1},
    {"af_click_lookback", &ConversionData::af_click_lookback},
    {"af_sub2", &ConversionData::af_sub2},
    {"af_status", &ConversionData::af_status},
    {"af_keywords", &ConversionData::af_keywords},
    {"af_referrer_customer_id", &ConversionData::af_referrer_customer_id},
    {"af_referrer_uid", &ConversionData::af_referrer_uid},
};
}  // namespace

// Empty text returns before the parser is called, and valid JSON of another kind, such as an
// array, is refused too. For {"campaign":"x","is_first_launch":true} the result has campaign "x",
// the flag set and the other texts empty.
std::optional<ConversionData> ConversionData::FromJson(const std::string& text) {
    if (text.empty()) return std::nullopt;
    auto j = eng::JsonParse(text, "conversion data");
    if (!j || !j->is_object()) return std::nullopt;
    ConversionData d;
    for (auto& [key, field] : CONVERSION_TEXTS) d.*field = eng::JsonGet<std::string>(*j, key, "");
    d.is_first_launch = eng::JsonGet<bool>(*j, "is_first_launch", false);
    return d;
}

// The ordered type keeps the keys as written here; plain json would sort them by name.
std::string ToJson(const ASARespone& r) {
    nlohmann::ordered_json j = {{"iadAttribution", r.iadAttribution},
                                {"iadOrgName", r.iadOrgName},
                                {"iadCampaignId", r.iadCampaignId},
                                {"iadCampaignName", r.iadCampaignName},
                                {"iadPurchaseDate", r.iadPurchaseDate},
                                {"iadConversionDate", r.iadConversionDate},
                                {"iadConversionType", r.iadConversionType},
                                {"iadClickDate", r.iadClickDate},
                                {"iadAdgroupId", r.iadAdgroupId},
                                {"iadAdgroupName", r.iadAdgroupName},
                                {"iadCountryOrRegion", r.iadCountryOrRegion},
                                {"iadKeyword", r.iadKeyword},
                                {"iadKeywordId", r.iadKeywordId},
                                {"iadKeywordMatchtype", r.iadKeywordMatchtype},
                                {"iadCreativesetId", r.iadCreativesetId},
                                {"iadCreativesetName", r.iadCreativesetName}};
    // An indent of -1 gives compact text on one line. The replace handler turns invalid UTF-8 in a
    // field into the replacement character, where the default handler would throw.
    return j.dump(-1, ' ', false, nlohmann::json::error_handler_t::replace);
}
