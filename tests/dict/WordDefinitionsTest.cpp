// Word definitions: the request against a loopback server, the reply records, failures, the
// numbered text and what a definition page shows of it.
#include <gtest/gtest.h>

#include <filesystem>
#include <optional>
#include <thread>

#include "engine/Engine.h"
#include "engine/Log.h"
#include "engine/MainThread.h"
#include "engine/web/WebConfig.h"
#include "engine/web/WebRequest.h"
#include "puzzle/WordDefinitionItem.h"
#include "puzzle/WordDefinitions.h"
#include "puzzle/WordNetStore.h"
#include "tests/web/LoopbackServer.h"

namespace {

// The first record fills the nested lists, the second leaves out all but the word and text, and
// the third has a part of speech but no attribution. Formatting therefore has to number records 1
// and 3 as 1 and 2, and take the closing line from the first.
const std::string kReply = R"([
 {"word":"cat","partOfSpeech":"noun","text":"A small <i>carnivorous</i> mammal.","attributionText":"from AHD","score":1.5,
  "labels":[{"text":"zool","type":"field"}],"citations":[],"exampleUses":[{"text":"the cat sat"}],
  "relatedWords":[{"relationshipType":"synonym","words":["kitty","puss"]}],"notes":[{"noteType":"x","pos":2,"appliesTo":["a"]}],
  "textProns":[{"raw":"kat","seq":0}]},
 {"word":"cat","text":"A lion, tiger or leopard."},
 {"word":"cat","partOfSpeech":"verb","text":"To hoist an anchor."}
])";

// Each test gets a fresh loopback server and a manager pointed at it. LookUp turns the callback
// interface into a plain return value by stepping frames until the answer arrives, so the tests
// can be written as straight-line code.
class WordDefinitions : public ::testing::Test {
protected:
    void SetUp() override {
        eng::Log::SetEcho(false);
        eng::Engine::Reset();
        // Settings are cleared before the host is set below; the other way round the manager would
        // have no server to ask.
        eng::WebConfig::Reset();
        using Reply = LoopbackServer::Reply;
        // Four kinds of reply: "cat" gives records, "qzx" a valid but empty list, "odd" an object
        // where a list is expected, and "down" an HTTP error. The first two count as results, the
        // last two as failures.
        server.On("/v4/word.json/cat/definitions", [](auto&) { return Reply{200, "OK", kReply, {}}; });
        server.On("/v4/word.json/qzx/definitions", [](auto&) { return Reply{200, "OK", "[]", {}}; });
        server.On("/v4/word.json/odd/definitions", [](auto&) { return Reply{200, "OK", R"({"error":"x"})", {}}; });
        server.On("/v4/word.json/down/definitions", [](auto&) { return Reply{503, "Service Unavailable", "", {}}; });
        eng::WebConfig::Set(WordnikManager::HOST_SETTING, server.Url(""));
        manager = eng::Node::Create("Wordnik")->AddComponent<WordnikManager>();
    }
    void TearDown() override {
        // Requests are cancelled first, then worker tasks finish and their queued main-thread work
        // runs, all while the engine and the manager's node still exist. Resetting the engine
        // earlier would let that work meet a manager that is gone.
        eng::Web::CancelAll();
        eng::MainThread::WaitForTasks();
        eng::MainThread::Drain();
        eng::WebConfig::Reset();
        eng::Engine::Reset();
        eng::Log::SetEcho(true);
    }
    // The callback's result once it arrived; bounded so a broken build fails instead of hanging.
    std::optional<std::optional<DefinitionSearchResults>> LookUp(const std::string& word) {
        // The outer optional is empty until the callback has run; the inner one is empty when the
        // look-up failed. Tests therefore check got before *got.
        std::optional<std::optional<DefinitionSearchResults>> got;
        manager->WNDefinitions(word, [&](const std::optional<DefinitionSearchResults>& r) { got = r; });
        // At most 2000 rounds with a 2 ms sleep, so a missing answer costs about 4 seconds and
        // comes back as an empty outer optional.
        for (int i = 0; i < 2000 && !got; ++i) {
            eng::Engine::Instance().StepFrames(1);
            if (!got) std::this_thread::sleep_for(std::chrono::milliseconds(2));
        }
        return got;
    }

    LoopbackServer server;
    // Not owned here: the component belongs to its node and goes when the engine is reset.
    WordnikManager* manager = nullptr;
};

}  // namespace

TEST_F(WordDefinitions, RequestAsksForDefinitionsAndTheReplyIsReadIntoRecords) {
    manager->_apiKey = "0123456789abcdef0123456789abcdef0123456789abcdef0";
    auto got = LookUp("cat");
    ASSERT_TRUE(got && *got);
    // The whole query is compared, so a changed limit, a new parameter or a different order fails
    // here.
    EXPECT_EQ(server.Last().path,
              "/v4/word.json/cat/definitions?limit=200&sourceDictionary=ahd&includeRelated=false&useCanonical=false"
              "&includeTags=false&api_key=0123456789abcdef0123456789abcdef0123456789abcdef0");
    const auto& r = (*got)->results;
    ASSERT_EQ(r.size(), 3u);
    EXPECT_EQ(r[0].word, "cat");
    EXPECT_EQ(r[0].partOfSpeech, "noun");
    EXPECT_EQ(r[0].attributionText, "from AHD");
    EXPECT_FLOAT_EQ(r[0].score, 1.5f);
    EXPECT_EQ(r[0].relatedWords.at(0).words, (std::vector<std::string>{"kitty", "puss"}));
    EXPECT_EQ(r[0].notes.at(0).pos, 2);
    // A field absent from the JSON reads as an empty string and does not fail the whole reply.
    EXPECT_EQ(r[1].partOfSpeech, "");

    // The second has no part of speech: numbering skips it, the first's attribution closes the text.
    EXPECT_EQ(WordnikManager::FormatDataDefinitions(r),
              "1. (noun) A small <i>carnivorous</i> mammal.\n\n2. (verb) To hoist an anchor.\n\n<size=23>from AHD</size>");
    // The same text as above without the <i> pair; the closing size tag stays because the page
    // uses it.
    EXPECT_EQ(DictionaryItem::FilterContent(WordnikManager::FormatDataDefinitions(r)),
              "1. (noun) A small carnivorous mammal.\n\n2. (verb) To hoist an anchor.\n\n<size=23>from AHD</size>");

    // An empty list is a successful answer with no records, unlike the failures in the next test,
    // which give no result at all.
    auto empty = LookUp("qzx");
    ASSERT_TRUE(empty && *empty);
    EXPECT_TRUE((*empty)->results.empty());
    EXPECT_EQ(WordnikManager::FormatDataDefinitions((*empty)->results), "");
}

TEST_F(WordDefinitions, FailuresWithNoLocalStoreGiveNoResultWithALogLineThatNeverShowsTheKey) {
    manager->_apiKey = "feedfacefeedfacefeedfacefeedfacefeedfacefeedfacef";
    // The path names no existing database, so the fallback has nothing to answer with. With the
    // default store a failed "cat" look-up would still return definitions and hide the failure.
    WordNetStore none(std::filesystem::temp_directory_path() / "wv-no-such-definitions.db");
    manager->localStore = &none;
    eng::LogCapture log;
    // An HTTP error, a reply of the wrong JSON shape, and a path the server does not know.
    for (auto word : {"down", "odd", "nosuchpage/../x"}) {
        auto got = LookUp(word);
        ASSERT_TRUE(got) << word;
        EXPECT_FALSE(*got) << word;
    }
    // The word stays one path segment.
    EXPECT_EQ(server.Last().path.substr(0, server.Last().path.find('?')), "/v4/word.json/nosuchpage%2F..%2Fx/definitions");

    // "cat" has a good page on the server, so only the lost connection can make this fail.
    // Reachability is restored before the next case so that the empty host is tested alone.
    eng::WebConfig::SetReachable(false);
    auto offline = LookUp("cat");
    ASSERT_TRUE(offline);
    EXPECT_FALSE(*offline);
    eng::WebConfig::SetReachable(true);

    eng::WebConfig::Set(WordnikManager::HOST_SETTING, "");
    auto noHost = LookUp("cat");
    ASSERT_TRUE(noHost);
    EXPECT_FALSE(*noHost);

    // Five look-ups fail above, and at least four error lines are required.
    EXPECT_GE(log.Count(eng::LogLevel::Error), 4);
    // The key repeats this eight-letter piece, so a shortened key in a message is caught as well
    // as a whole one.
    for (auto& e : log.Entries()) EXPECT_EQ(e.message.find("feedface"), std::string::npos) << e.message;
}

// With no host the shipped WordNet store answers, on a later frame like a web reply; with a host,
// a failed request falls back to it, while a good reply (even an empty one) stands.
TEST_F(WordDefinitions, TheLocalStoreAnswersWithNoHostAndWhenTheServiceFails) {
    const std::string firstCat = "1. (noun) feline mammal usually having thick soft fur and no ability to roar";
    // A failed ASSERT leaves only this lambda, not the test, and it needs a function returning
    // void.
    auto localCat = [&](const std::optional<DefinitionSearchResults>& r) {
        ASSERT_TRUE(r);
        ASSERT_FALSE(r->results.empty());
        EXPECT_EQ(r->results.front().sourceDictionary, "wordnet");
        EXPECT_EQ(r->results.front().word, "cat");
        std::string text = WordnikManager::FormatDataDefinitions(r->results);
        // rfind with position 0 can match only at the start, so a result of 0 means the text
        // begins with firstCat.
        EXPECT_EQ(text.rfind(firstCat, 0), 0u) << text;
        EXPECT_NE(text.find("\n\n2. (noun) "), std::string::npos) << text;
        EXPECT_NE(text.find("<size=23>from WordNet 3.0 Copyright 2006 by Princeton University."), std::string::npos);
    };

    // Takes the place of the good "cat" page from SetUp, so the request reaches the server and
    // fails there.
    server.On("/v4/word.json/cat/definitions", [](auto&) { return LoopbackServer::Reply{503, "Busy", "", {}}; });
    auto fallback = LookUp("cat");
    ASSERT_TRUE(fallback);
    localCat(*fallback);
    auto empty = LookUp("qzx");  // the service's own empty answer is not overridden
    ASSERT_TRUE(empty && *empty);
    EXPECT_TRUE((*empty)->results.empty());

    eng::WebConfig::Set(WordnikManager::HOST_SETTING, "");
    bool called = false;
    manager->WNDefinitions("cat", [&](const std::optional<DefinitionSearchResults>& r) {
        called = true;
        localCat(r);
    });
    EXPECT_FALSE(called);  // never inside the call
    // Two frames with no sleep are enough, since no network reply is awaited.
    eng::Engine::Instance().StepFrames(2);
    EXPECT_TRUE(called);
    // One request for the failed "cat" and one for "qzx"; the fallback adds none.
    EXPECT_EQ(server.Requests(), 2);  // the last look-up sent none
}

TEST_F(WordDefinitions, APageShowsTextWithoutMarkupButKeepsTheAttributionSize) {
    struct Case {
        const char* in;
        const char* out;
    };
    // In the fourth case the second-to-last '<' opens the size tag, so the xref and i tags before
    // it go and the rest stays whole. In "<b>bold</b>" that '<' is the first character, which
    // leaves nothing to strip. The third case holds a backslash and an 'n' as two characters,
    // which become a real line break.
    const Case cases[] = {
        {"", ""},
        {"Definitions not found", "Definitions not found"},
        {"line one\\nline two", "line one\nline two"},
        {"1. (noun) <xref>big</xref> <i>cat</i>\n\n<size=23>from AHD</size>", "1. (noun) big cat\n\n<size=23>from AHD</size>"},
        {"<b>bold</b>", "<b>bold</b>"},  // the part from the second-to-last '<' on is kept
        {"<tag", "tag"},             // one '<': only a leading '<' or '>' goes
        {">x <y", "x <y"},
        {"a <b", "a <b"},
    };
    for (auto& c : cases) EXPECT_EQ(DictionaryItem::FilterContent(c.in), c.out) << c.in;
}

// A second add for the same word is ignored, not an overwrite. An unknown word gives an empty
// string, so Has is the way to ask whether a word is held.
TEST_F(WordDefinitions, GameplayCacheKeepsTheFirstTextOfAWord) {
    WordDefinitionCache cache;
    EXPECT_EQ(cache.GetDefinitions("cat"), "");
    cache.AddWordDefinitions("cat", "first");
    cache.AddWordDefinitions("cat", "second");
    EXPECT_EQ(cache.GetDefinitions("cat"), "first");
    cache.Clear();
    EXPECT_FALSE(cache.Has("cat"));
}
