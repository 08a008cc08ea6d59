// Writes with side effects: the cached level cursor, the booster writes and the out-of-booster
// report.
#include "foundation/Prefs.h"
#include "tests/prefs/PrefsCatalogueFixture.h"

class SideEffectsTest : public CatalogueFixture {
protected:
    // Counts the captured entries that contain the text, whatever their level, so a test can tell
    // one message from none or from a repeat.
    static int Warnings(const eng::LogCapture& log, std::string_view text) {
        int n = 0;
        for (auto& e : log.Entries()) n += e.message.find(text) != std::string::npos;
        return n;
    }
};

TEST_F(SideEffectsTest, WritingTheMainCursorKeepsTheGameStateCacheInStep) {
    StartGame();
    EXPECT_EQ(ConfigController::CurrentLevel(), 0);  // cache filled
    {
        eng::LogCapture log;
        // Writing the value the cursor already holds logs no hint to use the cached accessor. This
        // inner capture ends before the next one begins, so the two counts stay apart.
        Prefs::currentLevel(0);
        EXPECT_EQ(Warnings(log, "ConfigController.CurrentLevel"), 0);
    }
    eng::LogCapture log;
    Prefs::currentLevel(7);
    EXPECT_EQ(ConfigController::CurrentLevel(), 7);
    EXPECT_EQ(Prefs::currentLevel(), 7);
    EXPECT_EQ(Warnings(log, "Dùng ConfigController.CurrentLevel để tối ưu hơn"), 1);
    Prefs::unlockedWorld(2);
    EXPECT_EQ(ConfigController::UnlockedWorld(), 2);
    EXPECT_EQ(Warnings(log, "Dùng ConfigController.UnlockedWorld để tối ưu hơn"), 1);
    EXPECT_FALSE(Prefs::IsLastLevel());
}

TEST_F(SideEffectsTest, BoosterWriteTellsTheOpenShopTheDifferenceBeforeStoring) {
    StartGame();
    OpenShop();
    // Gives hints a non-zero start, and the call list is then cleared. The write of 8 must
    // therefore reach the shop as 8 - 5 = 3; the other boosters start from 0, so their differences
    // equal the written counts.
    Prefs::numHint(5);
    shop.calls.clear();
    Prefs::numHint(8);
    Prefs::numPickUp(2);
    Prefs::numPowUp(1);
    Prefs::NumRocket(4);
    EXPECT_EQ(shop.calls, (std::vector<std::pair<std::string, int>>{{"hint", 3}, {"pickup", 2}, {"flash", 1}, {"rocket", 4}}));
    EXPECT_EQ(Prefs::numHint(), 8);
    // The out-of-booster check afterwards sees the stored counts.
    EXPECT_FALSE(Prefs::OnOutOfHint());
}

TEST_F(SideEffectsTest, BoosterWriteWithoutShopOrAnalyticsStillStores) {
    Prefs::numHint(3);  // no dialog, no analytics object
    EXPECT_EQ(Prefs::numHint(), 3);
    EXPECT_TRUE(shop.calls.empty());
    EXPECT_EQ(Events("out_of_hint"), 0u);
}

TEST_F(SideEffectsTest, OutOfBoostersIsReportedOnceWhileCoinsAreShort) {
    StartGame();
    CurrencyController::SetBalance(50);  // no boosters, few coins: reported
    EXPECT_EQ(Events("out_of_hint"), 1u);
    EXPECT_TRUE(Prefs::OnOutOfHint());
    // Writing a zero count while the report stands must not send it again.
    Prefs::numPowUp(0);
    EXPECT_EQ(Events("out_of_hint"), 1u);
    Prefs::numHint(1);  // holding a booster clears the report
    EXPECT_FALSE(Prefs::OnOutOfHint());
    Prefs::NumRocket(2);  // rockets do not count
    // Two rockets are still held here, yet dropping the last hint reports again, which makes the
    // second event.
    Prefs::numHint(0);
    EXPECT_EQ(Events("out_of_hint"), 2u);
    auto e = plat::AnalyticsRecord::Read("out_of_hint").back();
    EXPECT_EQ(e["params"]["puzzle_name"], "main");
    // The level cursor is still 0 after the start, and the record gives it 1-based.
    EXPECT_EQ(e["params"]["level_name"], 1);
}
