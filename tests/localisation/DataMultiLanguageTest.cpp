/*
 * Checks the table of interface texts, in which a key selects a row and a column id from 0 to 5
 * selects the language. The tests go from the shape of the table (row count, order, filled cells)
 * to exact wordings, then to formatting with arguments, and end with failed lookups and damaged
 * input. The table is static state shared by all of them, and the last test replaces its contents,
 * so the fixture resets it around each one.
 */
#include <gtest/gtest.h>

#include "engine/Log.h"
#include "localisation/DataMultiLanguage.h"
#include "localisation/TextFormat.h"

namespace {
class UiTextTable : public ::testing::Test {
protected:
    // Reset on both sides: before, so that rows loaded elsewhere cannot leak in, and after, so
    // that the small fixture table of the last test does not stay behind.
    void SetUp() override { DataMultiLanguage::ResetForTests(); }
    void TearDown() override { DataMultiLanguage::ResetForTests(); }
};
}  // namespace

TEST_F(UiTextTable, HasAllRowsWithSixFilledCells) {
    // A lower bound, so further rows may be added at the end without touching this test. It is an
    // assert because the checks below make no sense on a table that failed to load.
    ASSERT_GE(DataMultiLanguage::Count(), 702);  // the 701 rows of the game's table, then our own
    for (auto& key : DataMultiLanguage::Keys())
        for (int id = 0; id < DataMultiLanguage::COLUMNS; ++id)
            EXPECT_FALSE(DataMultiLanguage::Get(key, id).empty()) << key << " column " << id;
    // Declaration order: the first and last listed rows, the install rows where they belong.
    auto& keys = DataMultiLanguage::Keys();
    EXPECT_EQ(keys.front(), "iap_text_check_internet");
    // Gives the zero-based position of a key. A missing key yields the size of the list, which
    // then fails the position checks instead of crashing.
    auto at = [&](const char* k) { return std::find(keys.begin(), keys.end(), k) - keys.begin(); };
    // Distances rather than positions: 11 apart means ten rows lie between the two, and 3 apart
    // means two rows do.
    EXPECT_EQ(at("achievement_purchase") - at("achievement_dialog_lifetime_quest"), 11);
    EXPECT_EQ(at("allow_notification_message") - at("doASurvey"), 3);
    EXPECT_EQ(at("guide_achievement_message"), 698);
    // Position 701 is the 702nd row, the first one after the 701 of the game's table.
    EXPECT_EQ(at("credits_wordnet"), 701);
}

TEST_F(UiTextTable, EveryRowTheScreensReadIsThere) {
    const char* read[] = {
        "_continue", "_double", "apr", "april", "aug", "august", "brainMasterGuide1", "brainMasterGuide2",
        "brainMasterGuide3", "brainMasterGuide4", "brainMasterTitle", "buyspin", "claim",
        "comeback_dialog_message_0", "comeback_dialog_title", "countdown_spin_vip",
        "daily_challenge_message_0", "daily_shopping_reward", "dayTime", "dec", "december", "feb",
        "february", "free", "friday", "got_it", "guide_select_level_vip", "hourTime",
        "iap_text_check_internet", "jan", "january", "jul", "july", "jun", "june", "loading",
        "lucky_spin_dialog_message_0", "lucky_spin_title", "lucky_spin_you_earn", "mar", "march", "may",
        "may2", "monday", "next_scratch_start_in", "nov", "november", "oct", "october", "play",
        "reward_buy_spin", "saturday", "select_level_vip_message_0", "select_level_vip_message_1", "sep",
        "september", "spin", "spin_for", "spinning", "subscribe", "sunday", "tap_to_continue",
        "tap_to_spin", "thursday", "time_free", "toast_level_unlock_daily", "toast_no_internet_to_spin",
        "transaction_canceled", "transaction_canceled_message", "transaction_duplicate",
        "transaction_duplicate_message", "transaction_no_internet", "transaction_no_internet_message",
        "transaction_pending_message_0", "transaction_pending_message_1", "transaction_pending_title",
        "transaction_unknown", "transaction_unknown_message", "tuesday", "wednesday",
        "word_spelling_home_message_0", "word_spelling_home_title", "word_spelling_main_message_0",
    };
    // Guards the list itself: a key dropped or added by accident changes the count, while the loop
    // below would still pass.
    EXPECT_EQ(std::size(read), 83u);
    for (const char* key : read) EXPECT_TRUE(DataMultiLanguage::Has(key)) << key;
}

TEST_F(UiTextTable, QuotedTextsReadAsWritten) {
    struct Case {
        const char* key;
        int id;
        const char* text;
    };
    // Column 0 is English, 1 French and 2 German. The cases include accents, a typographic
    // apostrophe and an unfilled {0}, all of which must come through loading byte for byte.
    const Case cases[] = {
        {"loading", 0, "Loading"},
        {"loading", 1, "Chargement"},
        {"loading", 2, "Laden"},
        {"claim", 1, "RÉCLAMER"},
        {"claim", 2, "EINLÖSEN"},
        {"dayTime", 1, "j"},
        {"hourTime", 2, "std"},
        {"monday", 1, "Lu"},
        {"sunday", 2, "So"},
        {"toast_level_unlock_daily", 2, "Schließe Level {0} ab, um es freizuschalten"},
        {"restore_dialog_message_0", 0,
         "We\u2019ve found previous progress linked to this device. Would you like to restore it?"},
        {"achievement_find_x_words", 0, "Find {0} Words"},
        {"brainMasterGuide1", 0, "Find Words"},
        {"level_unlock_powerup", 0, "Complete 47 more levels to unlock Magic Wand"},
    };
    for (auto& c : cases) EXPECT_EQ(DataMultiLanguage::Get(c.key, c.id), c.text) << c.key << " " << c.id;
}

TEST_F(UiTextTable, RowsFormatWithTheirArguments) {
    int fr = 1;
    // The first argument fills {0} and the second {1}, so 12 and 40 read as 12/40.
    EXPECT_EQ(l10n::Format(DataMultiLanguage::Get("wordlist_collect_word", fr), 12, 40), "Vous avez collecté 12/40 mots");
    EXPECT_EQ(l10n::Format(DataMultiLanguage::Get("wordlist_collect_word", 2), 12, 40), "Du hast 12/40 Wörter gesammelt");
    // Second argument on the first line, first argument on the last.
    std::string lose = l10n::Format(DataMultiLanguage::Get("lose_minigame_dialog_message_0", 0), 300, "5/10");
    // The text before the first line break must be the second argument alone, although 300 is
    // passed first: placeholders go by number, not by their order in the text.
    EXPECT_EQ(lose.substr(0, lose.find('\n')), "5/10");
    EXPECT_NE(lose.substr(lose.rfind('\n')).find("300 coins"), std::string::npos);
    // English has its number written in: formatting leaves it unchanged.
    const auto& powerup = DataMultiLanguage::Get("level_unlock_powerup");
    // With no placeholder in the English cell, the extra argument is ignored rather than appended
    // or refused. The French cell does have one and takes the 9.
    EXPECT_EQ(l10n::Format(powerup[0], 9), powerup[0]);
    EXPECT_NE(l10n::Format(powerup[1], 9).find("9"), std::string::npos);
    // Markup and line breaks reach the reader unchanged.
    EXPECT_EQ(DataMultiLanguage::Get("guide_butterfly_garden_intro_dialog_name_garden_1", 0), "<color=yellow>SNOW</color>\nCASTLE");
}

TEST_F(UiTextTable, TheWordPlaceholderTokenIsGone) {
    // Get() without a column id returns the whole row, so each language is searched and not just
    // English.
    for (auto& key : DataMultiLanguage::Keys())
        for (auto& cell : DataMultiLanguage::Get(key)) EXPECT_EQ(cell.find("Dadud"), std::string::npos) << key;
}

TEST_F(UiTextTable, LoadingTestMatchesAnyColumn) {
    EXPECT_TRUE(DataMultiLanguage::IsAnyCell("loading", "Loading"));
    EXPECT_TRUE(DataMultiLanguage::IsAnyCell("loading", "Laden"));
    // Column 5 is the last one, so the match has to reach the end of the row.
    EXPECT_TRUE(DataMultiLanguage::IsAnyCell("loading", DataMultiLanguage::Get("loading", 5)));
    EXPECT_FALSE(DataMultiLanguage::IsAnyCell("loading", "$0.99"));
}

TEST_F(UiTextTable, BadLookupsAndBrokenTablesFallBackVisibly) {
    // The capture has to exist before the lookups, since the message about the missing row is
    // checked afterwards.
    eng::LogCapture log;
    // A missing row gives back its own key, so the gap shows on screen as a readable name.
    EXPECT_EQ(DataMultiLanguage::Get("no_such_row", 1), "no_such_row");
    EXPECT_EQ(DataMultiLanguage::Get("loading", 7), "Loading");  // id out of range reads English
    EXPECT_TRUE(log.Contains("no_such_row"));

    // An empty cell shows English; a short row is dropped; nothing throws.
    EXPECT_TRUE(DataMultiLanguage::LoadFromText("key\ten\tfr\tde\tes\tpt\tja\n"
                                                "ok\tOK\t\tOK\tOK\tOK\tOK\n"
                                                "short\tone\n",
                                                "fixture"));
    // Loading replaces the table instead of adding to it: of the two rows given, only the complete
    // one remains. The short row does not make the load fail.
    EXPECT_EQ(DataMultiLanguage::Count(), 1);
    EXPECT_EQ(DataMultiLanguage::Get("ok", 1), "OK");
    EXPECT_FALSE(DataMultiLanguage::Has("short"));
    EXPECT_FALSE(DataMultiLanguage::LoadFromText("garbage", "fixture"));
    // The built-in row went when the fixture text was loaded, so the lookup falls back to the key
    // in lower case, not to "Loading".
    EXPECT_EQ(DataMultiLanguage::Get("loading", 0), "loading");
}
