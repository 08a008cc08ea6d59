/*
 * Checks client JSON against fixed lists of fields and builds a new object from what passes. Int,
 * Text and Bool each read one field, write it to the output and return false on a bad value; the
 * first false ends the check with that field's name. A missing or null field is not refused but
 * stored as 0, false or empty text. The output keeps insertion order, so the order of the calls is
 * the field order of the stored record, and moving a check moves its field.
 */
#include "server/Records.h"

#include <cstdint>
#include <initializer_list>
#include <string_view>
#include <utility>

namespace cloud::Records {
namespace {
using ojson = nlohmann::ordered_json;

struct IntField {
    const char* name;
    // The largest value still accepted; the smallest is 0.
    int64_t max;
};
struct TextField {
    const char* name;
    size_t maxLength;
};

// Whole numbers from 0 to a bound no honest device reaches.
constexpr int64_t kLevels = 99999, kItems = 999999, kCoins = 999999999, kScore = 2000000000;

bool Printable(const std::string& s, bool allowLineBreaks = false) {
    // Read as unsigned, since the bytes of UTF-8 letters would be negative in a signed char and
    // fail the test below.
    for (unsigned char c : s)
        if (c < 0x20 && !(allowLineBreaks && (c == '\n' || c == '\r' || c == '\t'))) return false;
    return true;
}

// Reads field `name` into `out`; false when present with the wrong type or out of range.
bool Int(const nlohmann::json& r, const char* name, int64_t max, ojson& out) {
    auto it = r.find(name);
    int64_t v = 0;
    if (it != r.end() && !it->is_null()) {
        // A number written with a fraction, such as 5.0, is a float to the parser and is refused,
        // as is "5" in quotes.
        if (!it->is_number_integer()) return false;
        v = it->get<int64_t>();
        // An integer too large for int64_t wraps on the read above: 18446744073709551615 becomes
        // -1 and is refused here as negative.
        if (v < 0 || v > max) return false;
    }
    out[name] = v;
    return true;
}

bool Text(const nlohmann::json& r, const char* name, size_t maxLength, ojson& out, bool lineBreaks = false) {
    auto it = r.find(name);
    std::string v;
    if (it != r.end() && !it->is_null()) {
        if (!it->is_string()) return false;
        v = it->get<std::string>();
        // The length counts bytes, so a letter that takes two bytes in UTF-8 counts twice.
        if (v.size() > maxLength || !Printable(v, lineBreaks)) return false;
    }
    out[name] = v;
    return true;
}

bool Bool(const nlohmann::json& r, const char* name, ojson& out) {
    auto it = r.find(name);
    bool v = false;
    if (it != r.end() && !it->is_null()) {
        if (!it->is_boolean()) return false;
        v = it->get<bool>();
    }
    out[name] = v;
    return true;
}

// Empty, or runs of digits split by `sep`, each run's length within its bounds: {{1, 2}, {1, 2},
// {4, 4}} with '/' reads "7/3/2025". Matched by hand: every save is checked.
bool DigitRuns(std::string_view s, char sep, std::initializer_list<std::pair<size_t, size_t>> runs) {
    if (s.empty()) return true;
    size_t i = 0;
    bool first = true;
    for (auto [least, most] : runs) {
        // Before each run but the first, one separator must be there, and i++ steps over it. For
        // "7/3/2025" i goes 1, 2, 3, 4, 8.
        if (!first && (i >= s.size() || s[i++] != sep)) return false;
        first = false;
        size_t from = i;
        while (i < s.size() && s[i] >= '0' && s[i] <= '9') ++i;
        if (i - from < least || i - from > most) return false;
    }
    // Text left after the last run, as in "7/3/2025x", is refused.
    return i == s.size();
}

Checked Refuse(const char* field) { return Checked{std::nullopt, field}; }
}  // namespace

Checked CheckSave(const nlohmann::json& r, const std::string& accountEmail) {
    if (!r.is_object()) return Refuse("record");
    ojson out;
    out["mail"] = accountEmail;
    if (!Text(r, "platform", 16, out)) return Refuse("platform");
    // Only the first entry names IntField; that settles the element type of the list, and the
    // others convert to it.
    for (IntField f : {IntField{"level_max", kLevels}, {"level_daily_max", kLevels}, {"level_wordspelling_max", kLevels}})
        if (!Int(r, f.name, f.max, out)) return Refuse(f.name);
    if (!Text(r, "modify_date", 10, out)) return Refuse("modify_date");
    // Reads the value back from out, not from r, so a missing date arrives as empty text and
    // passes.
    if (!DigitRuns(out["modify_date"].get_ref<const std::string&>(), '/', {{1, 2}, {1, 2}, {4, 4}}))
        return Refuse("modify_date");
    if (!Int(r, "gold", kCoins, out)) return Refuse("gold");
    // Set without a look at the client's value, but still written here so that it keeps its place
    // between gold and score.
    out["remove_ads"] = false;
    if (!Int(r, "score", kScore, out)) return Refuse("score");
    if (!Int(r, "level_max_vip", kLevels, out)) return Refuse("level_max_vip");
    if (!Text(r, "user_id", 128, out)) return Refuse("user_id");
    if (!Int(r, "daily_streak", kLevels, out)) return Refuse("daily_streak");
    if (!Text(r, "magic_key", 32, out)) return Refuse("magic_key");
    if (!DigitRuns(out["magic_key"].get_ref<const std::string&>(), '|', {{1, 6}, {1, 6}, {1, 6}}))
        return Refuse("magic_key");
    for (IntField f : {IntField{"hint", kItems}, {"pick_up", kItems}, {"bee", kItems}, {"pow_up", kItems},
                       {"rocket", kItems}, {"spin", kItems}, {"level_point_done", kScore}})
        if (!Int(r, f.name, f.max, out)) return Refuse(f.name);
    if (!Text(r, "daily_data", 64 * 1024, out, true)) return Refuse("daily_data");
    const std::string& daily = out["daily_data"].get_ref<const std::string&>();
    // The text must parse as JSON, yet it is stored as the string it came as. Parsing with
    // exceptions off gives a discarded value instead of a throw.
    if (!daily.empty() && nlohmann::json::parse(daily, nullptr, false).is_discarded()) return Refuse("daily_data");
    if (!Text(r, "achievement_progress", 4096, out)) return Refuse("achievement_progress");
    return Checked{out.dump(), ""};
}

Checked CheckProfile(const nlohmann::json& r) {
    if (!r.is_object()) return Refuse("record");
    // All of these are text, even those that look like numbers: "gold" must be a string here,
    // while CheckSave wants an integer.
    static const char* const kTexts[] = {
        "userId", "language", "totalSessionTime", "installTime", "verInstall", "facebookID", "gold", "levelMax",
        "levelMaxDL", "removeAdsStatus", "payingUser", "payingPredict", "rewardedCount", "interstitalCount",
        "rewardedClick", "interstitalClick", "revIAP", "revAds", "levelFirstBuyIAP", "ofssetDayBuyIAP",
        "goldBeforeBuyIAP", "mediaSourceBuyIAP", "iadAttribution", "iadCampaignId", "iadCampaignName",
        "iadPurchaseDate", "iadClickDate", "iadAdgroupId", "iadAdgroupName", "iadCountryOrRegion", "iadKeyword",
        "iadKeywordId", "iadKeywordMatchtype", "modeTest", "abTestGroup"};
    ojson out;
    for (const char* name : kTexts)
        if (!Text(r, name, 256, out)) return Refuse(name);
    if (!Bool(r, "allowATT", out)) return Refuse("allowATT");
    if (!Bool(r, "allowNotify", out)) return Refuse("allowNotify");
    // Kept out of the list above because it follows the two flags in the stored order.
    if (!Text(r, "levelMaxVip", 256, out)) return Refuse("levelMaxVip");
    return Checked{out.dump(), ""};
}

}  // namespace cloud::Records
