// The collected-word store: its stored JSON form, reload after a restart, level clear, claims
// with duplicates, and unreadable stored values.
#include <gtest/gtest.h>

#include "foundation/CPlayerPrefs.h"
#include "puzzle/WordListController.h"
#include "tests/dict/DictFixture.h"

namespace {

// Checks that collected words survive in the preferences between controllers. Make() builds a
// controller and loads it from the stored value, so destroying one and making another plays the
// part of a restart. Words() flattens the records into short strings that are easy to compare.
// Every test reads or writes the one key "extra_word_process", so the cases that run in a loop set
// or clear it first.
class WordListStore : public DictFixture {
protected:
    WordListController* Make() {
        auto* c = eng::Node::Create("WordList")->AddComponent<WordListController>();
        c->InitExtraWordProcess();
        return c;
    }
    // Extra words get a trailing plus: {"TAC", true} becomes "TAC+" and {"CAT", false} stays
    // "CAT". Order and duplicates are kept.
    static std::vector<std::string> Words(const std::vector<WordModel>& list) {
        std::vector<std::string> out;
        for (auto& m : list) out.push_back(m.word + (m.isExtraWord ? "+" : ""));
        return out;
    }
};

}  // namespace

TEST_F(WordListStore, NewInstallIsEmptyAndEveryChangeIsStoredInItsJsonForm) {
    auto* store = Make();
    EXPECT_TRUE(store->ExtraWordProcess().wordModel.empty());
    EXPECT_TRUE(store->GetExtraWord().empty());
    // Loading an empty store must not create the key; only a change writes it.
    EXPECT_FALSE(CPlayerPrefs::HasKey("extra_word_process"));

    store->AddToExtraWord({"CAT", false, 3, 1, 0});
    store->AddToExtraWord({"TAC", true, 3, 1, 0});
    EXPECT_EQ(CPlayerPrefs::GetString("extra_word_process"),
              R"({"wordModel":[{"word":"CAT","isExtraWord":false,"level":3,"subworld":1,"world":0},)"
              R"({"word":"TAC","isExtraWord":true,"level":3,"subworld":1,"world":0}]})");

    // A restart mid-level keeps the answer; completing the level drops it and keeps the extra word.
    store->node()->DestroyImmediate();
    store = Make();
    EXPECT_EQ(Words(store->ExtraWordProcess().wordModel), (std::vector<std::string>{"CAT", "TAC+"}));
    // Compares the whole record, because Words() leaves out the level, subworld and world numbers.
    EXPECT_EQ(store->ExtraWordProcess().wordModel[0], WordModel("CAT", false, 3, 1, 0));
    store->ClearExtraWordProcess(true);
    EXPECT_EQ(Words(store->ExtraWordProcess().wordModel), (std::vector<std::string>{"TAC+"}));
    store->node()->DestroyImmediate();
    // Loads again to show that the clearing was stored and not just applied in memory.
    store = Make();
    EXPECT_EQ(Words(store->ExtraWordProcess().wordModel), (std::vector<std::string>{"TAC+"}));

    store->ClearAllExtraWordProcess();
    // The fallback "x" would come back if the key were missing, which tells a removed key from a
    // stored value.
    EXPECT_EQ(CPlayerPrefs::GetString("extra_word_process", "x"), "");
    store->SaveExtraWordProcess();
    EXPECT_EQ(CPlayerPrefs::GetString("extra_word_process"), R"({"wordModel":[]})");
}

TEST_F(WordListStore, ClaimsRemoveExtraRecordsFromTheFrontDuplicatesIncluded) {
    struct Case {
        int claim;
        std::vector<std::string> left;
    };
    // The claim counts records, not distinct words. A claim of 2 removes both "dog" records and
    // leaves "cow" and "bee"; 4 removes all the extra words and 40 stops there too. Zero and
    // negative claims remove nothing, and the level answers "ANT" and "ONE" stay in every case.
    const Case cases[] = {
        {0, {"ANT", "dog+", "ONE", "dog+", "cow+", "bee+"}},
        {2, {"ANT", "ONE", "cow+", "bee+"}},
        {4, {"ANT", "ONE"}},
        {40, {"ANT", "ONE"}},
        {-3, {"ANT", "dog+", "ONE", "dog+", "cow+", "bee+"}},
    };
    for (auto& c : cases) {
        // The previous case left its records in the preferences, and Make() would load them again.
        CPlayerPrefs::DeleteAll();
        auto* store = Make();
        store->AddToExtraWord({"ANT", false, 0, 0, 0});
        store->AddToExtraWord({"dog", true, 0, 0, 0});
        store->AddToExtraWord({"ONE", false, 0, 0, 0});
        for (auto w : {"dog", "cow", "bee"}) store->AddToExtraWord({w, true, 0, 0, 0});
        // The same word twice counts once towards the target; "Dog" would be another word.
        EXPECT_EQ(Words(store->GetExtraWord()), (std::vector<std::string>{"dog+", "cow+", "bee+"}));
        store->OnClaimExtraWord(c.claim);
        EXPECT_EQ(Words(store->ExtraWordProcess().wordModel), c.left) << c.claim;
        store->node()->DestroyImmediate();
        // A new controller must see the same words, so the claim has to be saved as well as
        // applied.
        EXPECT_EQ(Words(Make()->ExtraWordProcess().wordModel), c.left) << c.claim;
    }
}

TEST_F(WordListStore, UnreadableStoredValueStartsEmptyWithALogLineAndSalvagesGoodRecords) {
    struct Case {
        const char* stored;
        std::vector<std::string> words;
    };
    // The first three values have no usable list and give an empty store. In the last one the
    // entry without a word and the bare 7 are dropped. "CAT" is kept although its numbers are
    // missing, and "OWL" although its level is a string.
    const Case cases[] = {
        {"not json at all", {}},
        {R"({"wordModel":5})", {}},
        {R"([1,2])", {}},
        {R"({"wordModel":[{"word":"CAT","isExtraWord":false},{"isExtraWord":true},7,{"word":"OWL","isExtraWord":true,"level":"x"}]})",
         {"CAT", "OWL+"}},
    };
    for (auto& c : cases) {
        CPlayerPrefs::SetString("extra_word_process", c.stored);
        // The capture has to exist before Make(), because the warning is logged while the value is
        // loaded. It is new for each case, so earlier warnings do not count.
        eng::LogCapture log;
        auto* store = Make();
        EXPECT_EQ(Words(store->ExtraWordProcess().wordModel), c.words) << c.stored;
        EXPECT_GE(log.Count(eng::LogLevel::Warning), 1) << c.stored;
        // Nothing is rewritten until the store changes.
        EXPECT_EQ(CPlayerPrefs::GetString("extra_word_process"), c.stored);
        store->node()->DestroyImmediate();
    }
}
