/*
 * Holds the logic of the daily record and turns it into JSON text and back. Parse tries the old
 * verbose layout first and falls back to the current one; Compact and Full share one writer that
 * differs only in what it leaves out. Two tables of member pointers drive the number and text
 * members for both readers and the writer, so the layouts cannot drift apart. The records' Save
 * methods do no writing themselves but hand a copy or reference to the controller, and do nothing
 * when there is none.
 */
#include "modes/daily/DailyChallengeData.h"

#include <algorithm>
#include <stdexcept>

#include "foundation/MyLog.h"
#include "localisation/LanguageControl.h"
#include "modes/DailyChallengeController.h"

using eng::Json;

// ---- Records ----

int DailyChallengeDayData::GetItemCollected() const {
    // Only ids 1 and 2 have their own case; id 0 and every other id read the English column.
    switch (LanguageControl::CurrentId()) {
        case 1: return icFr;
        case 2: return icGe;
        default: return ic;
    }
}

void DailyChallengeDayData::SetItemCollected(int value) {
    // Unlike the getter there is no English fallback: with id 3 a read gives `ic`, but a write is
    // dropped, so another language cannot overwrite the English count.
    switch (LanguageControl::CurrentId()) {
        case 0: ic = value; break;
        case 1: icFr = value; break;
        case 2: icGe = value; break;
        default: break;
    }
}

const std::string& DailyChallengeDayData::GetDataLevel() const {
    switch (LanguageControl::CurrentId()) {
        case 1: return dlFr;
        case 2: return dlGe;
        default: return dl;
    }
}

void DailyChallengeDayData::SetCompleted() {
    c = true;
    // Must run before the counts are cleared below. With German current, icGe = 9 and ti = 0, ti
    // becomes 9; a ti that is already set is kept, so a second call changes nothing here.
    if (ti == 0) {
        int id = LanguageControl::CurrentId();
        ti = id == 2 ? icGe : id == 1 ? icFr : ic;
    }
    ic = icFr = icGe = icSp = icPo = icJp = 0;
    for (std::string* s : {&dl, &dlFr, &dlGe, &dlSp, &dlPo, &dlJp, &lgEn, &lgFr, &lgGe, &lgSp, &lgPo, &lgJp})
        s->clear();
    // Leaves the optional without a value, which is not the same as an empty list: Full writes
    // null for it and Compact leaves it out.
    dr.reset();
}

void DailyChallengeDayData::Save() const {
    if (auto* d = DailyChallengeController::Instance) d->SetDayData(*this);
}

int DailyChallengeMonthData::GetItemCollected() const {
    int s = 0;
    // Days still in play are left out, because their items sit in the per-language counts and ti
    // is fixed only at completion.
    for (auto& d : dd)
        if (d.c) s += d.ti;
    return s;
}

int DailyChallengeMonthData::GetDayCompleted() const {
    return int(std::count_if(dd.begin(), dd.end(), [](const DailyChallengeDayData& d) { return d.c; }));
}

void DailyChallengeMonthData::Save() const {
    if (auto* d = DailyChallengeController::Instance) d->SetMonthData(*this);
}

int DailyChallengeData::GetTotalLevelCompleted() const {
    int n = 0;
    for (auto& [y, months] : md)
        for (auto& [m, month] : months) n += month.GetDayCompleted();
    return n;
}

int DailyChallengeData::GetTotalItemCollected() const {
    int n = 0;
    for (auto& [y, months] : md)
        for (auto& [m, month] : months) n += month.GetItemCollected();
    return n;
}

// ---- JSON forms ----

namespace DailyChallengeJson {
namespace {

// The day's members by name, in one table for the reader and both writers.
struct IntField {
    // Key in the current layout, used for reading and writing.
    const char* name;
    // Key in the old layout, used for reading only.
    const char* oldName;
    // Pointer to the member, applied as `d.*f.field`, so one loop can serve all the rows.
    int DailyChallengeDayData::*field;
};
struct TextField {
    const char* name;
    const char* oldName;
    std::string DailyChallengeDayData::*field;
};
// A new number member needs a row here to be read and written; without it the value is silently
// lost on the next save. The flags `c` and `ia` are not in the table and are handled by hand in
// each reader and in DayJson.
constexpr IntField kInts[] = {
    {"ti", "TotalItemCollected", &DailyChallengeDayData::ti},  {"ic", "ItemCollected", &DailyChallengeDayData::ic},
    {"icFr", "ItemCollectedFr", &DailyChallengeDayData::icFr}, {"icGe", "ItemCollectedGe", &DailyChallengeDayData::icGe},
    {"icSp", "ItemCollectedSp", &DailyChallengeDayData::icSp}, {"icPo", "ItemCollectedPo", &DailyChallengeDayData::icPo},
    {"icJp", "ItemCollectedJp", &DailyChallengeDayData::icJp},
};
constexpr TextField kTexts[] = {
    {"dl", "DataLevel", &DailyChallengeDayData::dl},       {"dlFr", "DataLevelFr", &DailyChallengeDayData::dlFr},
    {"dlGe", "DataLevelGe", &DailyChallengeDayData::dlGe}, {"dlSp", "DataLevelSp", &DailyChallengeDayData::dlSp},
    {"dlPo", "DataLevelPo", &DailyChallengeDayData::dlPo}, {"dlJp", "DataLevelJp", &DailyChallengeDayData::dlJp},
    {"lgEn", "LineGiftEN", &DailyChallengeDayData::lgEn},  {"lgFr", "LineGiftFR", &DailyChallengeDayData::lgFr},
    {"lgGe", "LineGiftGE", &DailyChallengeDayData::lgGe},  {"lgSp", "LineGiftSP", &DailyChallengeDayData::lgSp},
    {"lgPo", "LineGiftPO", &DailyChallengeDayData::lgPo},  {"lgJp", "LineGiftJP", &DailyChallengeDayData::lgJp},
};

// Also the form in which DayJson writes "dom", so a day is stored without its time.
const char* kDayFormat = "yyyy-MM-dd";

// Gives nothing for a value that is no string or no date. The time part is cut, since the calendar
// matches days by date.
std::optional<eng::DateTime> ParseDay(const Json& v) {
    if (!v.is_string()) return std::nullopt;
    auto d = eng::DateTime::Parse(v.get<std::string>());
    if (!d) return std::nullopt;
    return d->Date();
}

// Accepts a key only if the number takes up the whole text: "12" gives 12, while "12a" stops after
// two characters and throws. A number too large for int throws as well, from stoi.
int ParseKey(const std::string& key) {
    size_t used = 0;
    int n = std::stoi(key, &used);  // throws on no digits
    if (used != key.size()) throw std::invalid_argument("not an integer: " + key);
    return n;
}

// ---- Old layout: any wrong shape fails the whole conversion ----

const Json* Member(const Json& o, const char* name) {
    // Absent and null count as the same, so the Old readers below give their default for both. A
    // value that is there but cannot be converted throws, and ParseOld catches it.
    auto it = o.find(name);
    return it == o.end() || it->is_null() ? nullptr : &*it;
}
bool OldBool(const Json& o, const char* name) {
    const Json* v = Member(o, name);
    return v ? v->get<bool>() : false;
}
int OldInt(const Json& o, const char* name) {
    const Json* v = Member(o, name);
    return v ? v->get<int>() : 0;
}
std::string OldText(const Json& o, const char* name) {
    const Json* v = Member(o, name);
    return v ? v->get<std::string>() : std::string();
}

DailyChallengeDayData OldDay(const Json& o) {
    if (!o.is_object()) throw std::invalid_argument("day is not an object");
    DailyChallengeDayData d;
    d.c = OldBool(o, "IsCompleted");
    d.ia = OldBool(o, "IsUnlockByAds");
    for (auto& f : kInts) d.*f.field = OldInt(o, f.oldName);
    for (auto& f : kTexts) d.*f.field = OldText(o, f.oldName);
    // These two members are milder than the rest: a "DayRetry" that is no array leaves the empty
    // list, and an unreadable "DayOfMonth" does not fail the conversion.
    d.dr = std::vector<Json>{};
    if (const Json* r = Member(o, "DayRetry"); r && r->is_array()) d.dr = r->get<std::vector<Json>>();
    const Json* dom = Member(o, "DayOfMonth");
    auto day = dom ? ParseDay(*dom) : std::nullopt;
    // An undated old day keeps the moment of conversion, as the old reader left it.
    d.DateTime = day ? *day : eng::Clock::Now();
    return d;
}

std::optional<DailyChallengeData> ParseOld(const std::string& text) {
    try {
        Json root = Json::parse(text);
        if (!root.is_object()) throw std::invalid_argument("root is not an object");
        auto months = root.find("MonthDatas");
        // The missing "MonthDatas" is what marks a text as not old. It is the normal case for a
        // current text, so nothing is logged and Parse goes on to ParseCurrent.
        if (months == root.end()) return std::nullopt;
        DailyChallengeData data;
        // A null "MonthDatas" is still the old layout, with no months; returning the empty record
        // keeps Parse from trying the current one.
        if (months->is_null()) return data;
        for (auto& [yearKey, yearValue] : months->items()) {
            int year = ParseKey(yearKey);
            if (yearValue.is_null()) continue;
            for (auto& [monthKey, m] : yearValue.items()) {
                int month = ParseKey(monthKey);
                if (!m.is_object()) throw std::invalid_argument("month is not an object");
                DailyChallengeMonthData md;
                md.y = year;
                md.moy = month;
                md.sc = OldInt(m, "StepCollected");
                if (const Json* days = Member(m, "DayDatas"))
                    for (auto& d : *days) md.dd.push_back(OldDay(d));
                data.md[year][month] = std::move(md);
            }
        }
        return data;
    } catch (const std::exception& e) {
        // Reached for text that is no JSON as well as for a wrong shape inside. The months already
        // converted are dropped with `data`.
        MyLog::LogWarning(std::string("Error parsing old challenge data: ") + e.what());
        return std::nullopt;
    }
}

// ---- Current layout: lenient, a day or month that cannot be read is skipped ----

std::optional<DailyChallengeDayData> CurrentDay(const Json& o) {
    if (!o.is_object()) return std::nullopt;
    // The date is the one member a day cannot do without, as the calendar finds days by it; the
    // others have defaults.
    auto day = o.contains("dom") ? ParseDay(o["dom"]) : std::nullopt;
    if (!day) {
        MyLog::LogWarning("[Daily] a stored day without a readable \"dom\" is skipped");
        return std::nullopt;
    }
    DailyChallengeDayData d;
    d.DateTime = *day;
    // Compact leaves out false, 0 and empty text, so the defaults given here are the very values
    // it omitted.
    d.c = eng::JsonGet(o, "c", false);
    d.ia = eng::JsonGet(o, "ia", false);
    for (auto& f : kInts) d.*f.field = eng::JsonGet(o, f.name, 0);
    for (auto& f : kTexts) d.*f.field = eng::JsonGet<std::string>(o, f.name, "");
    // A new day starts with an empty list. Clearing it first makes an absent or null "dr" come
    // back as no value, which is what the writer meant by it.
    d.dr.reset();
    if (auto it = o.find("dr"); it != o.end() && it->is_array()) d.dr = it->get<std::vector<Json>>();
    return d;
}

DailyChallengeData ParseCurrent(const std::string& text) {
    DailyChallengeData data;
    if (text.empty()) return data;
    auto root = eng::JsonParse(text, "DailyChallengeData");
    if (!root || !root->is_object()) return data;
    auto md = root->find("md");
    if (md == root->end() || !md->is_object()) return data;
    for (auto& [yearKey, yearValue] : md->items()) {
        if (!yearValue.is_object()) continue;
        int year;
        // A bad key costs only its own year here, where in ParseOld the same exception ends the
        // whole conversion.
        try {
            year = ParseKey(yearKey);
        } catch (const std::exception&) {
            MyLog::LogWarning("[Daily] stored year \"" + yearKey + "\" is no number; skipped");
            continue;
        }
        for (auto& [monthKey, m] : yearValue.items()) {
            if (!m.is_object()) continue;
            int month;
            try {
                month = ParseKey(monthKey);
            } catch (const std::exception&) {
                MyLog::LogWarning("[Daily] stored month \"" + monthKey + "\" is no number; skipped");
                continue;
            }
            DailyChallengeMonthData mon;
            mon.moy = eng::JsonGet(m, "moy", month);
            mon.y = eng::JsonGet(m, "y", year);
            // A stored 0 is treated like a missing number: month key "3" with "moy" 0 gives moy 3.
            // The map is indexed by the keys in either case.
            if (mon.moy == 0) mon.moy = month;
            if (mon.y == 0) mon.y = year;
            mon.sc = eng::JsonGet(m, "sc", 0);
            if (auto dd = m.find("dd"); dd != m.end() && dd->is_array())
                for (auto& d : *dd)
                    if (auto day = CurrentDay(d)) mon.dd.push_back(std::move(*day));
            data.md[year][month] = std::move(mon);
        }
    }
    return data;
}

// ---- Writers ----

Json DayJson(const DailyChallengeDayData& d, bool compact) {
    Json o = Json::object();
    // Written in both forms, because CurrentDay skips a day without it.
    o["dom"] = d.DateTime.Format(kDayFormat);
    // An untouched day in compact form is just "dom" and an empty "dr"; a completed one with 12
    // items is "dom", "c" true and "ti" 12, its "dr" having no value.
    if (!compact || d.c) o["c"] = d.c;
    if (!compact || d.ia) o["ia"] = d.ia;
    for (auto& f : kInts)
        if (!compact || d.*f.field != 0) o[f.name] = d.*f.field;
    for (auto& f : kTexts)
        if (!compact || !(d.*f.field).empty()) o[f.name] = d.*f.field;
    if (d.dr)
        o["dr"] = Json(*d.dr);
    else if (!compact)
        o["dr"] = nullptr;
    return o;
}

std::string Write(const DailyChallengeData& data, bool compact) {
    Json md = Json::object();
    for (auto& [y, months] : data.md) {
        Json year = Json::object();
        for (auto& [m, month] : months) {
            Json mo = Json::object();
            if (!compact || month.moy != 0) mo["moy"] = month.moy;
            if (!compact || month.y != 0) mo["y"] = month.y;
            if (!compact || month.sc != 0) mo["sc"] = month.sc;
            Json dd = Json::array();
            for (auto& d : month.dd) dd.push_back(DayJson(d, compact));
            // Written even when empty, in the compact form too.
            mo["dd"] = std::move(dd);
            // JSON keys are text, so the numbers are turned into strings here and read back by
            // ParseKey.
            year[std::to_string(m)] = std::move(mo);
        }
        md[std::to_string(y)] = std::move(year);
    }
    Json root = Json::object();
    root["md"] = std::move(md);
    return eng::JsonDump(root);
}

}  // namespace

DailyChallengeData Parse(const std::string& text) {
    // The order matters little for a current text, which ParseOld declines, but an old text must
    // be caught here: ParseCurrent looks only for "md".
    if (auto old = ParseOld(text)) return std::move(*old);
    return ParseCurrent(text);
}

std::string Compact(const DailyChallengeData& data) { return Write(data, true); }
std::string Full(const DailyChallengeData& data) { return Write(data, false); }

}  // namespace DailyChallengeJson
