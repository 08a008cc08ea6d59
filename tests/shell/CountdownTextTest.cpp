/*
 * Pins down the exact texts that the countdown formatters make from a time span. The first two
 * tests are tables of input and expected text and need no engine, since the formatters are called
 * as plain functions. The last one loads a small language table and switches languages, because
 * the day and hour letters of FormatTime come from there. It changes shared state and puts it back
 * at the end.
 */
#include <gtest/gtest.h>

#include <functional>

#include "engine/Log.h"
#include "localisation/DataMultiLanguage.h"
#include "localisation/LanguageControl.h"
#include "engine/Engine.h"
#include "shell/DialogControllerNew.h"

using eng::TimeSpan;
using F = std::function<std::string(TimeSpan)>;
using D = DialogControllerNew;

// The formatters share one signature, so a single table can hold them all; the name identifies a
// failing row.
struct FormatCase {
    const char* name;
    F format;
    TimeSpan span;
    const char* expected;
};

TEST(CountdownText, EveryFormOfEveryFormatter) {
    const FormatCase cases[] = {
        {"end days", D::FormatTimeEnd, TimeSpan(2, 0, 5, 0), "LIMITED TIME : 2 days 0 hrs 5 mins"},
        {"end one day", D::FormatTimeEnd, TimeSpan(1, 1, 1, 0), "LIMITED TIME : 1 day 1 hr 1 min "},
        {"end hours", D::FormatTimeEnd, TimeSpan(0, 1, 1, 1), "LIMITED TIME : 1 hr 1 min 1 sec "},
        {"end hours plural", D::FormatTimeEnd, TimeSpan(0, 3, 0, 9), "LIMITED TIME : 3 hrs 0 mins 9 secs"},
        {"end seconds", D::FormatTimeEnd, TimeSpan(0, 0, 0, 40), "LIMITED TIME : 0 min 40 secs"},
        {"end minute second", D::FormatTimeEnd, TimeSpan(0, 0, 1, 1), "LIMITED TIME : 1 min 1 sec "},
        {"end minutes", D::FormatTimeEnd, TimeSpan(0, 0, 2, 0), "LIMITED TIME : 2 mins 0 sec "},
        {"in dialog", D::FormatTimeSaleRemoveAdsInDialog, TimeSpan(0, 0, 5, 7), "5 mins 7 secs"},
        {"text only zero", D::FormatTimeTextOnly, TimeSpan(), "0s"},
        {"text only 59 s", D::FormatTimeTextOnly, TimeSpan(0, 0, 0, 59), "59s"},
        {"text only hour", D::FormatTimeTextOnly, TimeSpan(0, 1, 0, 0), "1h 0m"},
        {"text only minutes", D::FormatTimeTextOnly, TimeSpan(0, 0, 3, 4), "3m 4s"},
        {"text only days", D::FormatTimeTextOnly, TimeSpan(3, 4, 5, 6), "3d 4h"},
        {"sale short seconds", D::FormatTimeSaleShort, TimeSpan(0, 0, 0, 45), "0m 45s"},
        {"sale short days", D::FormatTimeSaleShort, TimeSpan(1, 2, 3, 4), "1d 2h"},
        {"endless days", D::FormatTimeEndEndLess, TimeSpan(1, 2, 3, 4), "1d:2h"},
        {"endless hours", D::FormatTimeEndEndLess, TimeSpan(0, 2, 3, 4), "2h:3m"},
        {"mini minutes", D::FormatTimeEndMini, TimeSpan(0, 0, 3, 4), "3m:4s"},
        {"mini seconds", D::FormatTimeEndMini, TimeSpan(0, 0, 0, 4), "4s"},
        {"short hours", D::FormatTimeEndShort, TimeSpan(0, 2, 3, 4), "2 h 3 m"},
        {"short seconds", D::FormatTimeEndShort, TimeSpan(0, 0, 0, 4), "0 m 4 s"},
        {"spin days", D::FormatTimeSaleSpin, TimeSpan(2, 1, 0, 0), "2 d 1 h"},
        {"spin minutes", D::FormatTimeSaleSpin, TimeSpan(0, 0, 5, 9), "5 : 9"},
        {"candy ignores days", D::FormatTimeEndCandy, TimeSpan(2, 1, 2, 3), "1h 2m 3s"},
        {"candy minutes", D::FormatTimeEndCandy, TimeSpan(2, 0, 2, 3), "2m 3s"},
        {"time of day", D::FormatTime, TimeSpan(0, 23, 59, 59), "23:59:59"},
        {"time padded", D::FormatTime, TimeSpan(0, 1, 2, 3), "01:02:03"},
        {"piggy days", D::FormatTimePiggyShort, TimeSpan(1, 2, 3, 4), "26:03:04"},
        {"piggy minutes", D::FormatTimePiggyShort, TimeSpan(0, 0, 5, 7), "00:05:07"},
        {"piggy many days", D::FormatTimePiggyShort, TimeSpan(5, 0, 0, 0), "120:00:00"},
    };
    for (const auto& c : cases) EXPECT_EQ(c.format(c.span), c.expected) << c.name;
}

TEST(CountdownText, CoolDownBelowAndFromAnHour) {
    const std::pair<int, const char*> cases[] = {{0, ""}, {-3, ""}, {1, "00:01"}, {3599, "59:59"},
                                                 {3600, "01:00:00"}, {36000, "10:00:00"}, {90061, "25:01:01"}};
    // Zero and negative counts give an empty text. The hour field appears from 3600 on and does
    // not wrap at a day: 90061 = 25 * 3600 + 60 + 1 gives 25:01:01.
    for (auto [n, text] : cases) EXPECT_EQ(D::FormatCoolDown(n), text) << n;
}

TEST(CountdownText, DayHourUnitsFollowTheLanguage) {
    eng::Log::SetEcho(false);
    eng::Engine::Reset();
    // The table is loaded before LanguageControl is created. The language number used below
    // follows the column order after the key: 0 is en, 1 is fr, 2 is de.
    ASSERT_TRUE(DataMultiLanguage::LoadFromText("key\ten\tfr\tde\tes\tpt\tja\n"
                                                "dayTime\td\tj\tt\td\td\td\n"
                                                "hourTime\th\th\tstd\th\th\th\n",
                                                "fixture"));
    auto* holder = eng::Node::Create("Lang");
    auto* lang = holder->AddComponent<LanguageControl>();
    eng::Engine::Instance().StepFrames(1);
    lang->SetLanguage(0);
    // From one day on, FormatTime leaves the clock form and writes days and hours with the units
    // of the current language.
    EXPECT_EQ(D::FormatTime(TimeSpan(2, 5, 0, 0)), "2d 5h");
    lang->SetLanguage(1);
    EXPECT_EQ(D::FormatTime(TimeSpan(2, 5, 0, 0)), "2j 5h");
    lang->SetLanguage(2);
    EXPECT_EQ(D::FormatTime(TimeSpan(1, 3, 0, 0)), "1t 3std");
    // The engine goes first, taking the language component with it, and only then is the table
    // dropped. Without this the fixture's texts and the silenced log would carry over into later
    // tests.
    eng::Engine::Reset();
    DataMultiLanguage::ResetForTests();
    eng::Log::SetEcho(true);
}
