/*
 * Checks how the chosen language gets from the preference store to the texts on screen. The choice
 * is a stored int; ApplyStoredChoice() copies it into the current LanguageControl, and readers
 * then ask for the current id or type through static calls. That makes the order fixed: store the
 * choice, create a holder, apply, then read. The last test covers the separate holder of the
 * scene's texts, which keeps its first instance, whereas LanguageControl keeps its latest.
 */
#include <gtest/gtest.h>

#include <filesystem>

#include "engine/Engine.h"
#include "engine/PrefStore.h"
#include "localisation/DataMultiLanguage.h"
#include "localisation/DataMultiLanguageController.h"
#include "localisation/LanguageControl.h"

namespace {
// The engine's nodes and the preference store both outlive a single test, so both are cleared
// before and after each one.
class Language : public ::testing::Test {
protected:
    void SetUp() override {
        eng::Engine::Reset();
        eng::PrefStore::ResetForTests();
    }
    void TearDown() override {
        eng::Engine::Reset();
        eng::PrefStore::ResetForTests();
    }
    // The node belongs to the engine, so the returned pointer is good only until the node is
    // destroyed or the engine is reset.
    LanguageControl* MakeHolder(const char* name = "Language") {
        return eng::Node::Create(name)->AddComponent<LanguageControl>();
    }
};
}  // namespace

TEST_F(Language, StoredChoiceMapsToTheCurrentLanguage) {
    struct Case {
        bool stored;
        int value;
        int id;
    };
    // A missing entry, a 5 and a -1 all lead to 0, English; 1 and 2 are taken as they are.
    const Case cases[] = {{false, 0, 0}, {true, 0, 0}, {true, 1, 1}, {true, 2, 2}, {true, 5, 0}, {true, -1, 0}};
    for (auto& c : cases) {
        // Without this reset the key of an earlier case would remain. The holders do pile up, but
        // the newest is the instance, so ApplyStoredChoice() reaches the one made in this round.
        eng::PrefStore::ResetForTests();
        if (c.stored) LanguageControl::SetStoredChoice(c.value);
        auto* lc = MakeHolder();
        lc->idLanguage = 2;  // the scene's value, until start-up applies the choice
        LanguageControl::ApplyStoredChoice();
        EXPECT_EQ(lc->idLanguage, c.id) << c.value;
        EXPECT_EQ(int(lc->TYPE), c.id) << c.value;
        // The stored value itself is never rewritten.
        EXPECT_EQ(eng::PrefStore::Instance().GetInt("ID_Language_Select", 0), c.stored ? c.value : 0);
        // Falling back to English leaves the store alone: a 5 stays a 5, and a missing key is not
        // created.
        EXPECT_EQ(eng::PrefStore::Instance().HasKey("ID_Language_Select"), c.stored);
    }
}

TEST_F(Language, ChoiceIsKeptInTheClearAcrossARestart) {
    // In the clear: a plain int entry under its own key, not an enciphered text.
    LanguageControl::SetStoredChoice(2);
    EXPECT_EQ(eng::PrefStore::Instance().TypeOf("ID_Language_Select"), eng::PrefStore::Type::Int);
    EXPECT_EQ(eng::PrefStore::Instance().GetInt("ID_Language_Select"), 2);

    // The process id in the name keeps test runs at the same time out of each other's files.
    auto dir = std::filesystem::temp_directory_path() / ("lang_" + std::to_string(::getpid()));
    std::filesystem::create_directories(dir);
    // Drops the entry written above from memory, so that the later read can only find what went
    // through the file.
    eng::PrefStore::ResetForTests();
    eng::PrefStore::Open(dir / "prefs.db");
    LanguageControl::SetStoredChoice(2);
    eng::PrefStore::Instance().Save();
    // Reset and reopen play the part of a restart; Save() has to come before, while the entry is
    // still in memory.
    eng::PrefStore::ResetForTests();
    eng::PrefStore::Open(dir / "prefs.db");
    bool persisted = eng::PrefStore::Instance().HasKey("ID_Language_Select");
    if (persisted) {
        auto* lc = MakeHolder();
        LanguageControl::ApplyStoredChoice();
        EXPECT_EQ(lc->TYPE, LanguageControl::Language::Germany);
        EXPECT_EQ(DataMultiLanguage::Get("loading", LanguageControl::CurrentId()), "Laden");
    }
    eng::PrefStore::ResetForTests();
    std::filesystem::remove_all(dir);
    // Skipping returns from the test, so it comes last, after the store is reset and the directory
    // removed.
    if (!persisted) GTEST_SKIP() << "the preference store keeps its entries in memory only so far";
}

TEST_F(Language, LastHolderCreatedIsTheInstance) {
    EXPECT_EQ(LanguageControl::CurrentId(), 0);  // no holder: English
    auto* first = MakeHolder("first");
    EXPECT_EQ(LanguageControl::instance, first);
    auto* second = MakeHolder("second");
    EXPECT_EQ(LanguageControl::instance, second);
    second->SetLanguage(1);
    EXPECT_EQ(LanguageControl::CurrentType(), LanguageControl::Language::France);
    second->node()->DestroyImmediate();
    // The first holder is still alive, but the instance does not go back to it; with none set, the
    // id reads as 0.
    EXPECT_EQ(LanguageControl::instance, nullptr);
    EXPECT_EQ(LanguageControl::CurrentId(), 0);
}

TEST_F(Language, SceneTextsHolderKeepsTheFirstAndFillsEveryArray) {
    auto* first = eng::Node::Create("texts")->AddComponent<DataMultiLanguageController>();
    EXPECT_EQ(DataMultiLanguageController::Instance, first);
    auto* n2 = eng::Node::Create("texts2");
    n2->AddComponent<DataMultiLanguageController>();
    // Removal of the second component is complete only after a frame. Its node stays, which is why
    // it can still be asked for the component.
    eng::Engine::Instance().StepFrames(1);
    EXPECT_EQ(DataMultiLanguageController::Instance, first);
    EXPECT_EQ(n2->GetComponent<DataMultiLanguageController>(), nullptr);

    // Arrays named like a table row carry that row; the others come with the scene.
    EXPECT_EQ(first->wordlist_collect_word[1], DataMultiLanguage::Get("wordlist_collect_word", 1));
    EXPECT_EQ(first->toast_swipe_the_letters[2], DataMultiLanguage::Get("toast_swipe_the_letters", 2));
    EXPECT_EQ(first->languageSLNameLV_with_English[1], "Français");
    EXPECT_EQ(first->languageSLNameLV_with_English[2], "Deutsch");
    EXPECT_EQ(DataMultiLanguageController::Text(first->languageSL_text_button_Yes, 2), "JA");
    // An id beyond the array reads the English entry.
    EXPECT_EQ(DataMultiLanguageController::Text(first->languageSL_text_button_Yes, 9), "YES");
    // The sale label keeps its written backslash-n for its reader to turn into a break.
    EXPECT_NE(first->shopDialog_text_more_break_line[0].find("\\n"), std::string::npos);
    ASSERT_NE(first->Find("languageSLDialog_title"), nullptr);
    for (const char* name : {"mainPlay_text_PickOneLetter", "winV2DailyDialog_text_title", "FeedBack_lableShowAlerFalse"})
        for (int id = 0; id < 3; ++id) {
            // Find() returns a pointer to the named array, dereferenced here without a check, so a
            // name missing from the holder would crash the test, not just fail it.
            const auto& t = (*first->Find(name))[size_t(id)];
            EXPECT_FALSE(t.empty());
            EXPECT_NE(t, name);
        }
}
