// The built dictionary end to end: first use in a fresh data folder, look-ups, a found word
// marked on the worker, the collected words across a restart, and a definitions request.
#include <gtest/gtest.h>

#include <thread>

#include "engine/web/WebConfig.h"
#include "engine/web/WebRequest.h"
#include "foundation/CPlayerPrefs.h"
#include "puzzle/WordDefinitions.h"
#include "puzzle/WordListController.h"
#include "tests/dict/DictFixture.h"
#include "tests/web/LoopbackServer.h"

// The stages share one data folder and build on each other, so their order matters: the mark made
// for "ACT" is counted again after the restart, and the words put in the store before it are
// compared after it. The web part comes last and needs only the restarted node.
TEST_F(DictFixture, BuiltDictionaryFromFirstUseToADefinition) {
    eng::Resources::Roots() = savedRoots;  // the database and word list the build made
    ASSERT_TRUE(eng::Resources::FindFile("dictionary.db")) << "build the dictionary target first";
    // World 0, sub-world 1, level 4: the first claim below must store these same numbers in the
    // word's row.
    SetCursor(0, 1, 4);

    auto* dm = Start();
    ASSERT_TRUE(std::filesystem::exists(StoreFile()));
    EXPECT_FALSE(std::filesystem::exists(DbFile())) << "the word tables stay in the package";
    EXPECT_GT(dm->GetNumAllWord(0), 50000);
    EXPECT_GT(dm->GetNumAllWord(1), 50000);
    EXPECT_GT(dm->GetNumAllWord(2), 50000);
    EXPECT_TRUE(dm->CheckContainDictionaryByLanguage("CAT"));
    EXPECT_FALSE(dm->CheckContainDictionaryByLanguage("QZX"));

    bool claim = false;
    dm->CheckExtraWordByLanguage("ACT", claim);
    EXPECT_TRUE(claim);
    // The mark is written on a worker task, so the row may be read only once that task has
    // finished.
    eng::MainThread::WaitForTasks();
    eng::Engine::Instance().StepFrames(1);
    auto act = dm->DicDataService()->GetWordEN("act");
    ASSERT_TRUE(act);
    EXPECT_EQ((std::vector{act->State, act->IdWorld, act->IdSubWorld, act->IdLevel}), (std::vector{1, 0, 1, 4}));
    // claim is still true from the first find, so this also proves that a repeat find writes false
    // into it.
    dm->CheckExtraWordByLanguage("act", claim);
    EXPECT_FALSE(claim);
    EXPECT_EQ(dm->GetWordPass(0), 1);

    auto* store = dm->node()->AddComponent<WordListController>();
    store->InitExtraWordProcess();
    // The numbers run level, sub-world, world, the reverse of SetCursor's order.
    store->AddToExtraWord({"CAT", false, 4, 1, 0});
    store->AddToExtraWord({"ACT", true, 4, 1, 0});
    // Two words were added but one is listed: this list comes from the marks in the database, and
    // "CAT" was looked up but never claimed.
    ASSERT_EQ(store->GetListWordPass().size(), 1u);
    EXPECT_EQ(store->GetListWordPass()[0].word, "act");

    // Restart: store and database come back as they were left.
    ASSERT_TRUE(CPlayerPrefs::Save());
    // Destroying the node takes both components with it, so dm and store must be assigned anew
    // before they are used again.
    dm->node()->DestroyImmediate();
    auto* again = eng::Node::Create("Dictionary");
    dm = again->AddComponent<DictionaryManager>();
    dm->Init();
    store = again->AddComponent<WordListController>();
    store->InitExtraWordProcess();
    EXPECT_EQ(store->ExtraWordProcess().wordModel,
              (std::vector<WordModel>{{"CAT", false, 4, 1, 0}, {"ACT", true, 4, 1, 0}}));
    EXPECT_EQ(dm->GetWordPass(0), 1);

    // Definitions of a found word, then a failed request that the local WordNet store answers.
    LoopbackServer server;
    server.On("/v4/word.json/act/definitions", [](auto&) {
        return LoopbackServer::Reply{200, "OK", R"([{"word":"act","partOfSpeech":"noun","text":"A deed.","attributionText":"AHD"}])", {}};
    });
    eng::WebConfig::Reset();
    eng::WebConfig::Set(WordnikManager::HOST_SETTING, server.Url(""));
    auto* wordnik = again->AddComponent<WordnikManager>();
    // Neither outcome gives "?", since a failure gives an empty text, so the loop below can tell
    // an answer from no answer yet.
    std::string text = "?";
    bool fellBack = false;
    wordnik->WNDefinitions("act", [&](const std::optional<DefinitionSearchResults>& r) {
        text = r ? WordnikManager::FormatDataDefinitions(r->results) : "";
    });
    // The server has no page for "cat", which makes this request fail.
    wordnik->WNDefinitions("cat", [&](const std::optional<DefinitionSearchResults>& r) {
        fellBack = r && !r->results.empty() && r->results.front().sourceDictionary == "wordnet";
    });
    // The wait ends when both answers are in, or after 2000 rounds of at least 2 ms, about 4
    // seconds.
    for (int i = 0; i < 2000 && (text == "?" || !fellBack); ++i) {
        eng::Engine::Instance().StepFrames(1);
        std::this_thread::sleep_for(std::chrono::milliseconds(2));
    }
    EXPECT_EQ(text, "1. (noun) A deed.\n\n<size=23>AHD</size>");
    EXPECT_TRUE(fellBack);
    // The callbacks refer to text and fellBack, so requests still open after a timed-out wait must
    // end before these locals do.
    eng::Web::CancelAll();
    eng::WebConfig::Reset();
}
