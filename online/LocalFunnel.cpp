/*
 * Keeps level progress and ad-view records as text in the CUtils preferences, and turns stored
 * values into report fields. The level operations read the stored text, parse it, change it and
 * write it back, so the preference is the one lasting copy. Ad views also use file-level state
 * that joins the opening call of PushAdsTracking to its closing call. Level numbers come from
 * ConfigController and read as 0 while it has no instance. The remaining helpers look up funnel
 * step positions, reformat times and read the attribution data without changing anything stored.
 */
#include "online/LocalFunnel.h"

#include <algorithm>
#include <cctype>
#include <cmath>
#include <sstream>

#include "engine/Clock.h"
#include "engine/Json.h"
#include "engine/Random.h"
#include "foundation/CUtilsPrefsEvents.h"
#include "foundation/CUtilsTime.h"
#include "foundation/ConfigController.h"
#include "foundation/MyLog.h"
#include "online/AttributionRecords.h"
#include "online/DormantRecords.h"
#include "online/GameAnalyticsController.h"

namespace {

std::string Trim(const std::string& s) {
    // For blank input both searches find nothing, and the check on a returns "" before b is used.
    // For " 12 " a is 1 and b is 2, so two characters are kept.
    size_t a = s.find_first_not_of(" \t\r\n"), b = s.find_last_not_of(" \t\r\n");
    return a == std::string::npos ? "" : s.substr(a, b - a + 1);
}

std::optional<int64_t> ParseLong(const std::string& s) {
    if (s.empty()) return std::nullopt;
    size_t used = 0;
    try {
        long long v = std::stoll(s, &used);
        // stoll stops at the first character that is not part of the number: "12abc" uses 2 of 5
        // characters and is refused instead of being read as 12.
        if (used != s.size()) return std::nullopt;
        return v;
    } catch (...) {
        // stoll throws when there are no digits or the value does not fit; both count as not a
        // number.
        return std::nullopt;
    }
}

int LevelMaxReached() { return ConfigController::instance ? ConfigController::instance->levelMaxReached : 0; }

// There is one slot for an open ad view, so opening another before closing replaces the start time
// and the record.
eng::DateTime adsTrackingStart;
std::optional<AdsTracking> openAdsTracking;

// The order of the funnel steps as the funnel report lists them.
std::vector<std::string> BuildEventOrder() {
    // GetIndexEventName returns positions in this list, so adding, removing or moving a name
    // shifts the index of all later steps. Level 1 takes 0 to 6, level 2 takes 7 to 9, and
    // start_lv3 is therefore 10.
    std::vector<std::string> list;
    auto add = [&](std::initializer_list<std::string> names) { list.insert(list.end(), names); };
    for (int n = 1; n <= 50; ++n) {
        std::string N = std::to_string(n);
        switch (n) {
            case 1:
                add({"start_lv1", "guide_play_step1_done", "guide_play_step2_done", "finish_lv1", "continue_lv1",
                     "mini_game_question", "mini_game_outtro"});
                break;
            case 3: add({"start_lv3", "guide_hint_done", "finish_lv3", "continue_lv3"}); break;
            // These levels end with gift and background steps in place of continue_lv; levels 20,
            // 30 and 50 do the same with extra guide or intro steps.
            case 5:
            case 10:
            case 40: add({"start_lv" + N, "finish_lv" + N, "open_gift_lv" + N, "claim_gift_lv" + N, "change_bg_lv" + N}); break;
            case 11: add({"start_lv11", "", "rate_show_lv11", "rate_close_lv11", "finish_lv11", "continue_lv11"}); break;
            case 15: add({"start_lv15", "intro_spin", "open_spin", "close_spin", "finish_lv15", "continue_lv15"}); break;
            case 20:
                add({"start_lv20", "intro_bee", "close_intro_bee", "finish_lv20", "open_gift_lv20", "claim_gift_lv20",
                     "change_bg_lv20"});
                break;
            case 24: add({"start_lv24", "finish_lv24", "intro_moon_master_lv24", "continue_lv24"}); break;
            case 25:
                add({"start_lv25", "guide_dictionay_show", "guide_dictionay_tap", "guide_dictionay_finish", "finish_lv25",
                     "continue_lv25"});
                break;
            case 30:
                add({"start_lv30", "guide_unlock_pickup_open", "guide_unlock_pickup_finish", "finish_lv30",
                     "open_gift_lv30", "claim_gift_lv30", "change_bg_lv30"});
                break;
            case 33: add({"start_lv33", "intro_piggy_bank", "intro_piggy_bank_close", "finish_lv33", "continue_lv33"}); break;
            case 35: add({"start_lv35", "intro_four_leaf", "intro_four_leaf_finish", "finish_lv35", "continue_lv35"}); break;
            case 36: add({"start_lv36", "bee_reward_show_lv36", "bee_reward_claim_lv36", "finish_lv36", "continue_lv36"}); break;
            case 44:
                add({"start_lv44", "finish_lv44", "open_reward_moon_lv44", "collect_reward_moon_lv44", "continue_lv44"});
                break;
            case 50:
                add({"start_lv50", "guide_unlock_flash_done", "finish_lv50", "open_gift_lv50", "claim_gift_lv50",
                     "change_bg_lv50"});
                break;
            default: add({"start_lv" + N, "finish_lv" + N, "continue_lv" + N}); break;
        }
    }
    // The loop stops at level 50; of level 51 just these two steps are listed.
    add({"start_lv51", "rate_close_lv51"});
    return list;
}

}  // namespace

// ---------------------------------------------------------------- records

std::string ListInforLevel::ToJson() const {
    nlohmann::ordered_json arr = nlohmann::ordered_json::array();
    for (auto& l : levels) arr.push_back({{"start", l.start}, {"end", l.end}, {"level", l.level}});
    // The replace handler swaps invalid UTF-8 for a substitute character; the default handler
    // would throw.
    return nlohmann::ordered_json{{"levels", arr}}.dump(-1, ' ', false, nlohmann::json::error_handler_t::replace);
}

ListInforLevel ListInforLevel::FromJson(const std::string& text) {
    ListInforLevel list;
    if (text.empty()) return list;
    auto j = eng::JsonParse(text, "list_infor_level");
    if (!j || !j->is_object()) return list;
    auto it = j->find("levels");
    if (it == j->end() || !it->is_array()) return list;
    for (auto& e : *it) {
        // Entries that are not objects are dropped, while an object with missing fields is kept
        // with empty moments and level 0.
        if (!e.is_object()) continue;
        list.levels.push_back({eng::JsonGet<std::string>(e, "start", ""), eng::JsonGet<std::string>(e, "end", ""),
                               eng::JsonGet<int>(e, "level", 0)});
    }
    return list;
}

std::string AdsTracking::ToJson() const {
    nlohmann::ordered_json j = {{"idRandom", idRandom},     {"duration", duration},     {"geo", geo},
                                {"networkShow", networkShow}, {"formatName", formatName}, {"UTCTime", UTCTime},
                                {"verInstall", verInstall}, {"verCurrent", verCurrent}, {"status", status},
                                {"creativeIdentifier", creativeIdentifier}};
    return j.dump(-1, ' ', false, nlohmann::json::error_handler_t::replace);
}

// ---------------------------------------------------------------- level funnel

int LocalFunnel::GetLevelCurrent() {
    return ConfigController::instance ? ConfigController::instance->GetLevelCurrent() : 0;
}

void LocalFunnel::PostLevelFunnel(PropertyInFunnel property) {
    // The stored text is four numbers joined by dashes: first-hint level, first-purchase level,
    // then the UTC ticks of each. Zero means not reached yet. With L = 11, a first hint turns
    // "0-0-0-0" into "12-0-<ticks>-0".
    int L = GetLevelCurrent();
    std::vector<std::string> parts;
    std::stringstream in(Trim(CUtils::GetLevelFunnel()));
    // The dash is the separator, so none of the four numbers may be negative: a minus sign would
    // add a part and fail the count below.
    for (std::string p; std::getline(in, p, '-');) parts.push_back(p);
    std::optional<int64_t> v[4];
    bool ok = parts.size() == 4;
    for (size_t i = 0; ok && i < 4; ++i) ok = (v[i] = ParseLong(Trim(parts[i]))).has_value();
    // Damaged text is logged and left in place; no milestone is recorded from this call.
    if (!ok) {
        MyLog::LogError("[LevelFunnel] stored funnel is damaged: " + CUtils::GetLevelFunnel());
        return;
    }
    int64_t h = *v[0], p = *v[1], th = *v[2], tp = *v[3];
    int d = CUtils::GetOffsetDayPassLevel50();
    // With both levels known and a level 50 day of 0 or more, nothing is left to record. The day
    // lives in its own preference, where -1 means not passed.
    if (d >= 0 && h > 0 && p > 0) {
        MyLog::Log("Level Funnel End Analystic ");
        return;
    }
    int64_t now = eng::Clock::UtcNow().Ticks();
    // The lambda captures by reference, so it writes the values as they are after the branch has
    // changed them.
    auto store = [&] {
        CUtils::SetLevelFunnel(std::to_string(h) + "-" + std::to_string(p) + "-" + std::to_string(th) + "-" +
                               std::to_string(tp));
    };
    if (property == PropertyInFunnel::FIRST_HINT && h == 0) {
        // The added 1 keeps level index 0 apart from the 0 that means not reached. The h == 0 test
        // makes the first hint final; p works the same way.
        h = L + 1;
        th = now;
        store();
    } else if (property == PropertyInFunnel::FIRST_IAP && p == 0) {
        p = L + 1;
        tp = now;
        store();
    } else if (property == PropertyInFunnel::PASS_LEVEL_50 && d == -1) {
        int days = (eng::Clock::UtcNow() - eng::DateTime::FromTicks(CUtils::GetDateInstallApp())).Days();
        // A clock set to before the install date can give a negative count. It is stored as -1,
        // which leaves the milestone open for a later call.
        CUtils::SetOffsetDayPassLevel50(days < 0 ? -1 : days);
    }
}

// ---------------------------------------------------------------- level information

void LocalFunnel::SetListInforLevel(bool stampStart, bool stampEnd) {
    // Works on the entry of the highest level reached, not of the level being played, and adds
    // that entry if the list has none.
    ListInforLevel list = ListInforLevel::FromJson(CUtils::GetListInforLevel());
    int level = LevelMaxReached();
    auto it = std::find_if(list.levels.begin(), list.levels.end(), [&](auto& e) { return e.level == level; });
    InforCurrentLevel entry;
    if (it != list.levels.end()) {
        // An entry with an end moment is complete and is not changed again, so replaying the level
        // keeps its first times.
        if (!it->end.empty()) return;
        entry = *it;
    }
    entry.level = level;
    std::string now = CUtils::ConvertDateTimeFunnelD0(eng::Clock::UtcNow());
    // A start already stored is kept, so entering the level again before finishing it does not
    // move the moment.
    if (stampStart && entry.start.empty()) entry.start = now;
    if (stampEnd && entry.end.empty()) entry.end = now;
    if (it != list.levels.end()) *it = entry;
    else list.levels.push_back(entry);
    CUtils::SetListInforLevel(list.ToJson());
}

FunnelLevel LocalFunnel::GetListInforLevel() {
    // Fills the LV slots alone; the other fields keep their defaults. A level started but not
    // finished gets the text "null", a level without an entry stays unset, and levels outside 0 to
    // 299 are skipped to stay within the array.
    FunnelLevel f;
    for (auto& e : ListInforLevel::FromJson(CUtils::GetListInforLevel()).levels)
        if (e.level >= 0 && e.level < 300) f.LV[e.level] = e.end.empty() ? "null" : e.end;
    return f;
}

// ---------------------------------------------------------------- ad-view tracking

std::string LocalFunnel::GetUserId() {
    std::string id = GameAnalyticsController::GetAfUserId();
    // Drops everything from the first dash, so the result has a single dash between the id and the
    // suffix unless the suffix brings its own. "1700000000-55" is cut to "1700000000". The suffix
    // is requested anew on each call, so do not expect two calls to match.
    if (size_t dash = id.find('-'); dash != std::string::npos) id = id.substr(0, dash);
    return id + "-" + ConfigController::RandomID(5);
}

void LocalFunnel::PushAdsTracking(bool closing, const std::string& formatName, const std::string& creativeId) {
    if (!closing) {
        adsTrackingStart = eng::Clock::Now();
        AdsTracking t;
        t.idRandom = GetUserId();
        t.geo = CUtils::GetCountry();
        t.duration = "-1";
        // The network name must have been cached through CacheAdsTrackingRW or CacheAdsTrackingIS
        // beforehand. Formats other than "RW" take the IS name.
        t.networkShow = formatName == "RW" ? networkNameRW : networkNameIS;
        t.formatName = formatName;
        t.verInstall = CUtils::GetVerInstallApp();
        t.verCurrent = GameAnalyticsController::AppVersion();
        t.UTCTime = CUtils::ConvertDateTimeFunnelD0(eng::Clock::UtcNow());
        // The record is stored as "lost" with duration "-1" while the ad is still open, so if the
        // app ends before the closing call, the preference already describes a lost view.
        t.status = "lost";
        t.creativeIdentifier = creativeId;
        CUtils::SetAdsTracking(t.ToJson());
        openAdsTracking = t;
        return;
    }
    AdsTracking t = openAdsTracking.value_or(AdsTracking{});
    t.creativeIdentifier = creativeId;
    double seconds = (eng::Clock::Now() - adsTrackingStart).TotalSeconds();
    t.duration = std::to_string((long long)std::nearbyint(seconds));  // halves to even
    t.status = "ok";
    // Closing empties both the memory slot and the preference, so a finished view is not left
    // behind as a lost one.
    openAdsTracking.reset();
    CUtils::SetAdsTracking("");
}

// ---------------------------------------------------------------- readers

std::string LocalFunnel::GetLevelAchieveByDate() {
    eng::DateTime installDay = eng::DateTime::FromTicks(CUtils::GetDateInstallAppLocal()).Date();
    // Both sides are cut to the date, so calendar days are counted: installed at 23:50 and called
    // at 00:10 gives index 1.
    int index = (eng::Clock::Now().Date() - installDay).Days();
    if (index < 0) MyLog::Log("[LevelAchirveByDate] PushRetention: date time setting error");
    LevelAchieveByDate record;
    bool readable = false;
    std::string text = CUtils::GetLevelAchieveByDate();
    if (!text.empty()) {
        auto j = eng::JsonParse(text, "level_achieve_by_date");
        if (j && j->is_object() && j->contains("levels") && (*j)["levels"].is_array()) {
            readable = true;
            // Values that are not integers become 0 instead of being skipped, since the position
            // in the array is the day number.
            for (auto& v : (*j)["levels"]) record.levels.push_back(v.is_number_integer() ? v.get<int>() : 0);
        }
    }
    // Absent or unreadable text starts a new record of 31 zeros, for day 0 to day 30.
    if (!readable) record.levels.assign(31, 0);
    auto toJson = [&] { return nlohmann::json{{"levels", record.levels}}.dump(); };
    // A readable array of another length is returned unchanged and not saved, so the stored text
    // stays as it was.
    if (record.levels.size() != 31) {
        MyLog::LogError("error data LevelAchieveByDate");
        return toJson();
    }
    // Each call on the same day overwrites that day's slot, so the last one counts. Before day 0
    // or after day 30 the record is returned without an update.
    if (index >= 0 && index <= 30) {
        record.levels[index] = LevelMaxReached();
        CUtils::SetLevelAchieveByDate(toJson());
    }
    return toJson();
}

std::string LocalFunnel::GetTimeLevelToDb() {
    LevelPassTime record;
    // An empty preference is parsed as "{}", which leaves both lists empty and makes the result
    // "{}".
    if (auto j = eng::JsonParse(CUtils::GetLevelPassTime().empty() ? "{}" : CUtils::GetLevelPassTime(), "level_pass_time");
        j && j->is_object()) {
        if (auto t = j->find("timeLevels"); t != j->end() && t->is_array())
            for (auto& v : *t) record.timeLevels.push_back(v.is_string() ? v.get<std::string>() : "");
        if (auto l = j->find("levels"); l != j->end() && l->is_array())
            for (auto& v : *l) record.levels.push_back(v.is_number_integer() ? v.get<int>() : 0);
    }
    std::string out = "{";
    // Times and levels are paired by position, and the shorter list sets the count. Times
    // ["a","b"] with levels [3,4,5] give {"lv3":"a","lv4":"b"}.
    size_t n = std::min(record.timeLevels.size(), record.levels.size());
    for (size_t i = 0; i < n; ++i) {
        if (i) out += ",";
        out += "\"lv" + std::to_string(record.levels[i]) + "\":\"" + record.timeLevels[i] + "\"";
    }
    return out + "}";
}

int LocalFunnel::GetIndexEventName(const std::string& eventName) {
    // Built once, on the first call, and reused afterwards.
    static const std::vector<std::string> order = BuildEventOrder();
    std::string name = Trim(eventName);
    for (size_t i = 0; i < order.size(); ++i)
        if (order[i] == name) return int(i);
    // The comparison is case-sensitive, and a name that is not in the list gives -1.
    return -1;
}

std::string LocalFunnel::ConvertInstallTime(const std::string& time) {
    auto parsed = eng::DateTime::Parse(Trim(time));
    // Text that cannot be parsed is returned as it came, including any surrounding blanks.
    return parsed ? parsed->Format("MM/dd/yyyy HH:mm:ss") : time;
}

std::string LocalFunnel::FormatTimeSeconds(double seconds) {
    std::ostringstream s;
    s << seconds;
    std::string text = s.str();
    size_t dot = text.find('.');
    // Cuts after the first decimal without rounding: 12.38 gives "12.3". A whole number prints
    // without a dot, so 12 stays "12".
    if (dot != std::string::npos && dot + 1 < text.size() && std::isdigit(static_cast<unsigned char>(text[dot + 1])))
        text = text.substr(0, dot + 2);
    return text;
}

std::string LocalFunnel::GetAfMediaSource() {
    auto data = ConversionData::FromJson(CUtils::GetConversionData());
    if (!data) return "";
    // Status "Organic" wins over whatever media source is stored, and is returned in lower case.
    // Without readable conversion data the result is empty.
    return data->af_status == "Organic" ? "organic" : data->media_source;
}

std::string LocalFunnel::GetAfCampaign() {
    auto data = ConversionData::FromJson(CUtils::GetConversionData());
    // A campaign named "Organic" is treated as no campaign, the same as missing data.
    if (!data || data->campaign == "Organic") return "";
    return data->campaign;
}

bool LocalFunnel::ISFromCampainFake() {
    std::string c = GetAfCampaign();
    // Lowering the case first lets "US-FK-01" match. The mark needs a dash on both sides, so
    // "fk-01" does not.
    std::transform(c.begin(), c.end(), c.begin(), [](unsigned char ch) { return char(std::tolower(ch)); });
    return c.find("-fk-") != std::string::npos;
}

std::string LocalFunnel::RandomID() {
    static constexpr char alphabet[] = "qwertyuiopasdfghjklzxcvbnmQWERTYUIOPASDFGHJKLZXCVBNM0123456789";
    std::string id;
    // sizeof counts the terminating zero, so subtracting 1 leaves the 62 usable characters; the
    // bound passed is one past the last index, 61.
    for (int i = 0; i < 6; ++i) id.push_back(alphabet[eng::Random::Range(0, int(sizeof alphabet - 1))]);
    return id;
}
