// The local definitions store the build makes from WordNet: look-ups, base forms, damaged files,
// and a definition for every answer a player meets in the first 1,000 main levels.
#include <gtest/gtest.h>

#include <set>
#include <sstream>

#include "engine/Files.h"
#include "engine/Log.h"
#include "engine/Resources.h"
#include "engine/ScratchDir.h"
#include "puzzle/DictionaryManager.h"
#include "puzzle/GameLevel.h"
#include "puzzle/LevelPacks.h"
#include "puzzle/WordNetStore.h"

namespace {
constexpr const char* kAttribution = "from WordNet 3.0 Copyright 2006 by Princeton University. All rights reserved.";
}

TEST(WordNetStore, WordsAndTheirBaseFormsInTheReplyRecords) {
    auto& store = WordNetStore::Shipped();
    struct Case {
        const char* word;
        const char* partOfSpeech;  // of the first definition
        const char* firstText;     // its start
    };
    const Case cases[] = {
        {"cat", "noun", "feline mammal"},
        {" Cat\n", "noun", "feline mammal"},     // keys are trimmed and lower-cased
        {"cats", "noun", "cat: feline mammal"},  // detachment: -s
        {"boxes", "noun", "box: "},              // -xes
        {"ran", "verb", "run: "},                // verb exception list
        {"geese", "noun", "goose: "},            // noun exception list
        {"happier", "adjective", "happy: "},     // adjective exception list
        {"carried", "verb", "carry: "},          // -ied
        {"parred", "verb", "par: "},             // a doubled consonant undone
    };
    for (auto& c : cases) {
        auto r = store.Lookup(c.word);
        ASSERT_TRUE(r && !r->empty()) << c.word;
        const Definition& d = r->front();
        EXPECT_EQ(d.partOfSpeech, c.partOfSpeech) << c.word;
        EXPECT_EQ(d.text.rfind(c.firstText, 0), 0u) << c.word << ": " << d.text;
        EXPECT_EQ(d.word, DictionaryText::Key(c.word));
        EXPECT_EQ(d.attributionText, kAttribution);
        EXPECT_EQ(d.sourceDictionary, "wordnet");
    }
    // Words WordNet leaves out come from our supplement, under its own source and attribution.
    auto the = store.Lookup("the");
    ASSERT_TRUE(the && !the->empty());
    EXPECT_EQ(the->front().partOfSpeech, "article");
    EXPECT_EQ(the->front().sourceDictionary, "wordvesko");
    EXPECT_EQ(the->front().attributionText.rfind("from Word Vesko's own notes", 0), 0u);
    auto shes = store.Lookup("shes");  // through the supplement's noun she
    ASSERT_TRUE(shes && !shes->empty());
    EXPECT_EQ(shes->front().text.rfind("she: ", 0), 0u);
    // A word that is a lemma and an inflection has its own senses first, then its base's, each once.
    auto saw = store.Lookup("saw");
    ASSERT_TRUE(saw);
    EXPECT_EQ(saw->front().text.find("see: "), std::string::npos);
    size_t firstSee = 0;
    while (firstSee < saw->size() && (*saw)[firstSee].text.rfind("see: ", 0) != 0) ++firstSee;
    ASSERT_LT(firstSee, saw->size());
    for (size_t i = firstSee; i < saw->size(); ++i) EXPECT_EQ((*saw)[i].text.rfind("see: ", 0), 0u) << (*saw)[i].text;
    // Examples stay out of the text.
    auto leaf = store.Lookup("leaf");
    ASSERT_TRUE(leaf && !leaf->empty());
    EXPECT_EQ(leaf->front().text.find('"'), std::string::npos) << leaf->front().text;

    for (const char* none : {"qzxvk", "", "café", "co-op"}) {
        auto r = store.Lookup(none);
        ASSERT_TRUE(r) << none;
        EXPECT_TRUE(r->empty()) << none;
    }
}

TEST(WordNetStore, DetachmentRulesInWordNetsOrder) {
    struct Case {
        const char* word;
        const char* partOfSpeech;
        std::vector<std::string> bases;
    };
    const Case cases[] = {
        {"boxes", "noun", {"boxe", "box"}},
        {"churches", "noun", {"churche", "church"}},
        {"women", "noun", {"woman"}},
        {"ponies", "noun", {"ponie", "pony"}},
        {"glass", "noun", {}},  // nouns in -ss keep their s
        {"glasses", "noun", {"glasse", "glass"}},
        {"is", "verb", {}},     // too short
        {"hoped", "verb", {"hope", "hop"}},
        {"hoping", "verb", {"hope", "hop"}},
        {"tries", "verb", {"trie", "try", "tri"}},
        {"larger", "adjective", {"larg", "large"}},
        {"hopped", "verb", {"hoppe", "hopp", "hop"}},
        {"bigger", "adjective", {"bigg", "bigge", "big"}},
        {"tarrier", "adjective", {"tarri", "tarrie", "tarry"}},
        {"fastest", "adverb", {}},  // adverbs have no rules
    };
    for (auto& c : cases)
        EXPECT_EQ(WordNetStore::DetachmentCandidates(c.word, c.partOfSpeech), c.bases) << c.word << " " << c.partOfSpeech;
}

TEST(WordNetStore, AMissingOrDamagedStoreGivesNoAnswerAndOneLogLine) {
    ScratchDir dir;
    ASSERT_TRUE(eng::Files::WriteFile(dir / "broken.db", std::string(4096, 'x')));
    for (const char* name : {"missing.db", "broken.db"}) {
        eng::LogCapture log;
        WordNetStore store(dir / name);
        EXPECT_FALSE(store.Lookup("cat")) << name;
        EXPECT_FALSE(store.Lookup("dog")) << name;
        EXPECT_EQ(log.Count(eng::LogLevel::Error), 1) << name;
    }
}

// Counts the answers with no definition; any miss fails.
TEST(WordNetStore, EveryAnswerOfTheFirstThousandMainLevelsHasADefinition) {
    LevelPacks::Register();
    auto& store = WordNetStore::Shipped();
    std::vector<std::string> missing;
    int answers = 0;
    for (int i = 0; i < 1000; ++i) {
        const std::string path = "English/World_" + std::to_string(i / 150) + "/SubWorld_" + std::to_string(i % 150 / 10) +
                                 "/Level_" + std::to_string(i % 10);
        auto level = GameLevel::Load(path);
        ASSERT_TRUE(level) << path;
        std::stringstream list(level->answers);
        for (std::string answer; std::getline(list, answer, '|');) {
            ++answers;
            auto r = store.Lookup(answer);
            ASSERT_TRUE(r);
            if (r->empty()) missing.push_back(answer + " (" + path + ")");
        }
    }
    EXPECT_GT(answers, 3000);
    EXPECT_TRUE(missing.empty()) << missing.size() << " answers without a definition, e.g. "
                                 << (missing.empty() ? "" : missing.front());
    for (auto& m : missing) std::printf("no definition: %s\n", m.c_str());
}
