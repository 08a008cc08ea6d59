// The support tool reads what the catalogues wrote, deciphered, from a data folder.
#include <array>
#include <cstdio>

#include "foundation/CUtilsPrefs.h"
#include "foundation/Prefs.h"
#include "shell/LoadingStartup.h"
#include "tests/prefs/PrefsCatalogueFixture.h"

// Writes through the game's own accessors, then runs the tool as a separate process on the same
// folder and searches its output.
TEST_F(CatalogueFixture, PrefsToolListsTheKeysTheGameWroteDeciphered) {
    std::string tool = std::string(WV_BINARY_DIR) + "/tools/prefs/wordvesko-prefs";
    // Skips and does not fail, since the tool may be left out of a build.
    if (!std::filesystem::exists(tool)) GTEST_SKIP() << "wordvesko-prefs not built";
    eng::PrefStore::Open(dir / "prefs.db");
    StartGame();
    LoadingStartup::InitWallet();
    // 100 to start with plus 150 gives the 250 expected for both coins and max_coins;
    // CoinEarnInLevel counts just the 150.
    CurrencyController::CreditBalance(150, VirtualCurrencyFrom::QUEST, VirtualCurrencyValueType::FREE);
    Prefs::numHint(5);
    Prefs::DataWheelSpin("0-1-0-0-0-0-0-0");
    CUtils::SetLevelDone({{0, {4, 7}}, {1, {}}, {2, {}}});
    CUtils::SetIDLanguage(1);
    dialogs->SaveData(false);

    std::string cmd = tool + " --data-dir '" + dir.string() + "' list 2>/dev/null";
    FILE* p = popen(cmd.c_str(), "r");
    // Reading from a null stream would crash, so the test stops here.
    ASSERT_NE(p, nullptr);
    std::string out;
    std::array<char, 256> buf;
    while (fgets(buf.data(), int(buf.size()), p)) out += buf.data();
    EXPECT_EQ(pclose(p), 0);
    // The closing newline pins the whole value: 5 would not match 50.
    for (const char* line : {"coins\t250\n", "max_coins\t250\n", "num_hint\t5\n", "DataWheelSpin\t0-1-0-0-0-0-0-0\n",
                             "level_donee\t4|7__\n", "CoinEarnInLevel\t150\n"})
        EXPECT_NE(out.find(line), std::string::npos) << line << " missing from:\n" << out;
    EXPECT_NE(out.find("ID_Language_Select"), std::string::npos) << out;
}
