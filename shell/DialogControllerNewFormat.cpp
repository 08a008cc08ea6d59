// Countdown texts of the sale buttons, sale dialogs, event and reward buttons.
#include <cstdio>

#include "localisation/DataMultiLanguage.h"
#include "localisation/LanguageControl.h"
#include "shell/DialogControllerNew.h"

namespace {
using eng::TimeSpan;
std::string N(int v) { return std::to_string(v); }
// Pads to at least two digits and cuts nothing off: 7 gives "07", 120 stays "120".
std::string Two(int v) { return v < 10 ? "0" + N(v) : N(v); }

// The long form's pieces without the banner.
std::string LongPieces(TimeSpan t) {
    int d = t.Days(), h = t.Hours(), m = t.Minutes(), s = t.Seconds();
    // From a day up the seconds are dropped: 2 days, 3 hours and 4 minutes read "2 days 3 hrs 4
    // mins".
    if (d > 0)
        return (d == 1 ? "1 day " : N(d) + " days ") + (h == 1 ? "1 hr " : N(h) + " hrs ") +
               (m == 1 ? "1 min " : N(m) + " mins");
    if (h > 0)
        return (h == 1 ? "1 hr " : N(h) + " hrs ") + (m == 1 ? "1 min " : N(m) + " mins ") +
               (s == 1 ? "1 sec " : N(s) + " secs");
    // Here 0 takes the singular as well as 1, so 45 seconds read "0 min 45 secs".
    return (m < 2 ? N(m) + " min " : N(m) + " mins ") + (s < 2 ? N(s) + " sec " : N(s) + " secs");
}

// Days, hours, minutes and seconds forms that differ only in their unit texts.
std::string Units(TimeSpan t, const char* d, const char* h, const char* m, const char* s, bool secondsAlone) {
    // Shows the two largest units. Nothing is put between days and hours, so the day text must
    // bring its own space. Below a minute secondsAlone decides between "45s" and "0m 45s".
    if (t.Days() > 0) return N(t.Days()) + d + N(t.Hours()) + h;
    if (t.Hours() > 0) return N(t.Hours()) + h + " " + N(t.Minutes()) + m;
    if (t.Minutes() > 0 || !secondsAlone) return N(t.Minutes()) + m + " " + N(t.Seconds()) + s;
    return N(t.Seconds()) + s;
}
}  // namespace

std::string DialogControllerNew::FormatTimeEnd(TimeSpan t) { return "LIMITED TIME : " + LongPieces(t); }
std::string DialogControllerNew::FormatTimeSaleRemoveAdsInDialog(TimeSpan t) { return LongPieces(t); }
std::string DialogControllerNew::DayUnit() { return DataMultiLanguage::Get("dayTime", LanguageControl::CurrentId()); }
std::string DialogControllerNew::HourUnit() { return DataMultiLanguage::Get("hourTime", LanguageControl::CurrentId()); }
std::string DialogControllerNew::FormatTimeTextOnly(TimeSpan t) {
    // The c_str() pointers belong to temporaries that live until the end of this statement, and
    // Units copies them into its result before that.
    return Units(t, (DayUnit() + " ").c_str(), HourUnit().c_str(), "m", "s", true);
}
std::string DialogControllerNew::FormatTimeSaleShort(TimeSpan t) {
    return Units(t, (DayUnit() + " ").c_str(), HourUnit().c_str(), "m", "s", false);
}

// Two units joined by a colon, such as "1d:5h", with fixed letters that do not follow the player's
// language.
std::string DialogControllerNew::FormatTimeEndEndLess(TimeSpan t) {
    if (t.Days() > 0) return N(t.Days()) + "d:" + N(t.Hours()) + "h";
    if (t.Hours() > 0) return N(t.Hours()) + "h:" + N(t.Minutes()) + "m";
    if (t.Minutes() > 0) return N(t.Minutes()) + "m:" + N(t.Seconds()) + "s";
    return N(t.Seconds()) + "s";
}
std::string DialogControllerNew::FormatTimeEndMini(TimeSpan t) { return FormatTimeEndEndLess(t); }

// Has no form for seconds alone, so 45 seconds read "0 m 45 s".
std::string DialogControllerNew::FormatTimeEndShort(TimeSpan t) {
    if (t.Days() > 0) return N(t.Days()) + " d " + N(t.Hours()) + " h";
    if (t.Hours() > 0) return N(t.Hours()) + " h " + N(t.Minutes()) + " m";
    return N(t.Minutes()) + " m " + N(t.Seconds()) + " s";
}

// Differs from FormatTimeEndShort only below an hour, where the numbers stand without letters or
// padding: "5 : 7".
std::string DialogControllerNew::FormatTimeSaleSpin(TimeSpan t) {
    if (t.Days() > 0) return N(t.Days()) + " d " + N(t.Hours()) + " h";
    if (t.Hours() > 0) return N(t.Hours()) + " h " + N(t.Minutes()) + " m";
    return N(t.Minutes()) + " : " + N(t.Seconds());
}

// Days are not shown, so this form is meant for spans below 24 hours.
std::string DialogControllerNew::FormatTimeEndCandy(TimeSpan t) {
    if (t.Hours() > 0) return N(t.Hours()) + "h " + N(t.Minutes()) + "m " + N(t.Seconds()) + "s";
    return N(t.Minutes()) + "m " + N(t.Seconds()) + "s";
}

std::string DialogControllerNew::FormatTime(TimeSpan t) {
    // From a day up the translated units replace the clock form, and minutes and seconds are left
    // out.
    if (t.Days() > 0) {
        int id = LanguageControl::CurrentId();
        return N(t.Days()) + DataMultiLanguage::Get("dayTime", id) + " " + N(t.Hours()) +
               DataMultiLanguage::Get("hourTime", id);
    }
    char buf[48];
    std::snprintf(buf, sizeof buf, "%02d:%02d:%02d", t.Hours(), t.Minutes(), t.Seconds());
    return buf;
}

std::string DialogControllerNew::FormatTimePiggyShort(TimeSpan t) {
    // 2 days, 3 hours, 4 minutes and 5 seconds give 2 * 24 + 3 = 51 and "51:04:05".
    return Two(t.Days() * 24 + t.Hours()) + ":" + Two(t.Minutes()) + ":" + Two(t.Seconds());
}

std::string DialogControllerNew::FormatCoolDown(int n) {
    if (n <= 0) return "";
    // 3675 seconds leave 75 after the whole hour, giving "01:15", and with the hour in front
    // "01:01:15".
    std::string ms = Two(n % 3600 / 60) + ":" + Two(n % 60);
    return n < 3600 ? ms : Two(n / 3600) + ":" + ms;
}
