// What counts as an English text left on a French screen: a row's English wording in any case,
// with its placeholders filled and its markup and line breaks aside, unless the player's
// language writes it the same.
#include <gtest/gtest.h>

#include "localisation/EnglishLeft.h"

TEST(EnglishLeft, TellsEnglishRowsFromTheirTranslations) {
    l10n::EnglishLeft fr;
    fr.Add("HOW TO PLAY", "COMMENT JOUER");
    fr.Add("Level {0}", "Niveau {0}");
    fr.Add("You have collected {0}/{1} words", "Vous avez collecté {0}/{1} mots");
    fr.Add("<color=#ffff00>{0}</color> words left\nto the next reward", "Encore <color=#ffff00>{0}</color> mots");
    fr.Add("OK", "OK");            // the same in both
    fr.Add("VIP", "VIP");
    fr.Add("x{0}", "x{0}");        // no words of its own
    fr.Add("{0}d", "{0}j");
    fr.Add("Velmora (Default)", "Velmora (par défaut)");
    fr.Add("Green Meadow {0}", "Prairie verte {0}");
    struct Case {
        const char* shown;
        bool english;
    };
    const Case cases[] = {
        {"HOW TO PLAY", true},
        {"How to play", true},  // upper-cased or not
        {"COMMENT JOUER", false},
        {"Level 12", true},
        {"LEVEL 5", true},
        {"Niveau 12", false},
        {"You have collected 3/40 words", true},
        {"7 words left to the next reward", true},  // markup and line breaks aside
        {"Encore 7 mots", false},
        {"OK", false},
        {"VIP", false},
        {"x25", false},
        {"3d", false},
        {"Velmora (par défaut)", false},
        {"Green Meadow III", true},
        {"Prairie verte III", false},
        {"Knowledge is power.", false},  // not a row of these tables
    };
    for (auto& c : cases) EXPECT_EQ(fr.IsEnglish(c.shown), c.english) << c.shown;
}
