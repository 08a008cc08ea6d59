/*
 * Checks that JSON from outside the program cannot bring it down. Parsing and loading give an
 * empty optional on bad input, typed reads give the caller's default, and dumping copes with text
 * that is not valid UTF-8. Log captures tell apart the failures that must be reported, such as
 * broken text, from a missing file, which is normal and silent.
 */
#include <gtest/gtest.h>

#include <climits>
#include <vector>

#include "ScratchDir.h"
#include "engine/Files.h"
#include "engine/Json.h"
#include "engine/Log.h"

using eng::Json;
using eng::JsonGet;

TEST(Json, ParseReturnsNulloptAndLogsOnBadText) {
    auto ok = eng::JsonParse(R"({"a": [1, 2]})");
    ASSERT_TRUE(ok);
    EXPECT_EQ((*ok)["a"][1], 2);
    for (const char* bad : {"", "{", "{\"a\": }", "[1,]", "\"\xff\"", "{} trailing"}) {
        // A new capture for each text, so the count of one covers that text alone. The label
        // passed to the parser has to appear in the warning.
        eng::LogCapture cap;
        EXPECT_FALSE(eng::JsonParse(bad, "remote config")) << bad;
        EXPECT_EQ(cap.Count(eng::LogLevel::Warning), 1) << bad;
        EXPECT_TRUE(cap.Contains("remote config"));
    }
}

TEST(Json, TypedGettersFallBackInsteadOfThrowing) {
    auto j = *eng::JsonParse(R"({"i": 5, "neg": -3, "big": 9999999999, "whole": 7.0, "half": 2.5,
                                "b": true, "s": "text", "n": null, "arr": [1, 2, 3], "mixed": [1, "x"],
                                "obj": {"k": 1}})");
    EXPECT_EQ(JsonGet<int>(j, "i", -1), 5);
    EXPECT_EQ(JsonGet<int>(j, "neg", -1), -3);
    // A number written with a decimal point still reads as an int when it is whole; 2.5 does not,
    // as shown below.
    EXPECT_EQ(JsonGet<int>(j, "whole", -1), 7);
    EXPECT_EQ(JsonGet<int64_t>(j, "big", -1), 9999999999);
    EXPECT_EQ(JsonGet<double>(j, "half", 0), 2.5);
    EXPECT_EQ(JsonGet<float>(j, "i", 0), 5.f);
    EXPECT_EQ(JsonGet<bool>(j, "b", false), true);
    EXPECT_EQ(JsonGet<std::string>(j, "s", ""), "text");
    // Without a template argument, a string literal as the default still reads a string.
    EXPECT_EQ(JsonGet(j, "s", "none"), "text");
    EXPECT_EQ(JsonGet<std::vector<int>>(j, "arr", {}), (std::vector<int>{1, 2, 3}));
    EXPECT_EQ(JsonGet<Json>(j, "obj", nullptr)["k"], 1);

    // Values that do not fit: the default, never an exception or a silent conversion.
    EXPECT_EQ(JsonGet<int>(j, "missing", -1), -1);
    // 9999999999 does not fit in 32 bits. The same value is read correctly above as int64_t.
    EXPECT_EQ(JsonGet<int>(j, "big", -1), -1);
    // A plain conversion would wrap -3 to 4294967293.
    EXPECT_EQ(JsonGet<unsigned>(j, "neg", 1u), 1u);
    EXPECT_EQ(JsonGet<int>(j, "half", -1), -1);
    EXPECT_EQ(JsonGet<int>(j, "b", -1), -1);
    EXPECT_EQ(JsonGet<int>(j, "s", -1), -1);
    EXPECT_EQ(JsonGet<int>(j, "n", -1), -1);
    EXPECT_EQ(JsonGet<bool>(j, "i", false), false);
    EXPECT_EQ(JsonGet<std::string>(j, "i", "d"), "d");
    EXPECT_EQ(JsonGet<double>(j, "s", 1.5), 1.5);
    // One element of the wrong type rejects the whole array; the 1 that would fit is not kept.
    EXPECT_EQ(JsonGet<std::vector<int>>(j, "mixed", {9}), std::vector<int>{9});
    EXPECT_EQ(JsonGet<int>(j["arr"], "i", -1), -1);  // not an object
    EXPECT_EQ(JsonGet<int>(Json(), "i", -1), -1);
}

TEST(Json, DumpSurvivesBadUtf8) {
    Json j = {{"name", std::string("bad \xff byte")}};
    std::string out = eng::JsonDump(j);
    EXPECT_NE(out.find("bad"), std::string::npos);
    // The parser rejects a raw 0xff byte, so a successful parse shows that the dump did not pass
    // it through.
    EXPECT_TRUE(eng::JsonParse(out));
}

TEST(Json, FileRoundTripAndBrokenFiles) {
    ScratchDir dir;
    Json j = {{"level", 12}, {"words", {"cat", "act"}}, {"ü", "é"}};
    ASSERT_TRUE(eng::JsonSaveFile(dir / "state.json", j));
    EXPECT_EQ(eng::JsonLoadFile(dir / "state.json"), j);

    // Starts after the successful round trip, so that the missing file can be checked against an
    // empty log.
    eng::LogCapture cap;
    EXPECT_FALSE(eng::JsonLoadFile(dir / "missing.json"));
    EXPECT_TRUE(cap.Entries().empty());
    // Written as plain text, since saving a Json value could not produce the missing brace.
    eng::Files::WriteFile(dir / "broken.json", "{\"level\": 1");
    EXPECT_FALSE(eng::JsonLoadFile(dir / "broken.json"));
    EXPECT_TRUE(cap.Contains("broken.json"));
}
