// The wallet: debits, credits, item credits, balance events, analytics records and the
// coalesced flush that puts coin changes on disk.
#include <sqlite3.h>

#include "foundation/CUtilsPrefs.h"
#include "foundation/CurrencyController.h"
#include "modes/MiniGameDialogSeam.h"
#include "foundation/Prefs.h"
#include "tests/prefs/PrefsCatalogueFixture.h"

class WalletTest : public CatalogueFixture {
protected:
    int reduces = 0;
    std::vector<int> increases;
    // The handlers capture this fixture, so they may only be raised while it lives. Tests call
    // this after StartGame, which keeps anything raised during start-up out of the counts.
    void Listen() {
        CurrencyController::onBalanceReduce.Subscribe([this] { ++reduces; });
        CurrencyController::onBallanceIncreased.Subscribe([this](int v) { increases.push_back(v); });
    }
};

TEST_F(WalletTest, DebitOfTheWholeBalanceSucceedsOneMoreIsRefusedUnreported) {
    StartGame();
    Listen();
    // The game starts with 100 coins, so this debit sits exactly on the limit. The record's
    // balance is the one left after the debit, and the source NONE leaves the placement out
    // altogether.
    EXPECT_TRUE(CurrencyController::DebitBalance(ItemName::HINT, 100, VirtualCurrencyFrom::NONE));
    EXPECT_EQ(CurrencyController::GetBalance(), 0);
    EXPECT_EQ(reduces, 1);
    auto spends = plat::AnalyticsRecord::Read("spend_virtual_currency");
    ASSERT_EQ(spends.size(), 1u);
    EXPECT_EQ(spends[0]["params"]["item_name"], "hint");
    EXPECT_EQ(spends[0]["params"]["value"], 100);
    EXPECT_EQ(spends[0]["params"]["balance"], 0);
    EXPECT_FALSE(spends[0]["params"].contains("placement"));
    EXPECT_EQ(Prefs::GetCurrencyUsedThisLevel(VirtualCurrencyNameType::COIN), 100);

    CurrencyController::SetBalance(10);
    // One coin more than the balance of 10. A refusal must leave no trace: the balance, the single
    // earlier record and the event count all stay as they were.
    EXPECT_FALSE(CurrencyController::DebitBalance(ItemName::HINT, 11, VirtualCurrencyFrom::SHOP_COIN, "pack"));
    EXPECT_EQ(CurrencyController::GetBalance(), 10);
    EXPECT_EQ(plat::AnalyticsRecord::Read("spend_virtual_currency").size(), 1u);
    EXPECT_EQ(reduces, 1);
}

TEST_F(WalletTest, PurchaseCreditRaisesLifetimeCoinsButNotTheLevelsEarnings) {
    StartGame();
    Listen();
    // Lines the lifetime figure up with the balance of 100, so that the credit of 50 takes both to
    // 150.
    CurrencyController::SetMaxBalance(CurrencyController::GetBalance());
    CurrencyController::CreditBalance(50, VirtualCurrencyFrom::PURCHASE, VirtualCurrencyValueType::IAP);
    EXPECT_EQ(CurrencyController::GetBalance(), 150);
    EXPECT_EQ(CurrencyController::GetMaxBalance(), 150);
    // Bought coins are not earned by playing, so the level's own total stays at 0 although the
    // credit raised the event and left a record.
    EXPECT_EQ(Prefs::CoinEarnInLevel(), 0);
    EXPECT_EQ(increases, std::vector<int>{50});
    auto earn = plat::AnalyticsRecord::Read("earn_virtual_currency");
    ASSERT_EQ(earn.size(), 1u);
    EXPECT_EQ(earn[0]["params"]["virtual_currency_name"], "coin");
    EXPECT_EQ(earn[0]["params"]["placement"], "purchase");
    EXPECT_EQ(earn[0]["params"]["balance"], 150);

    // The detail text is lower-cased and joined to the source with a colon, so "Bonus" under
    // EXTRA_WORD is recorded as "extra_word:bonus". A game credit also counts towards the level,
    // unlike the purchase above.
    CurrencyController::CreditBalance(20, VirtualCurrencyFrom::EXTRA_WORD, VirtualCurrencyValueType::GAME, "Bonus");
    EXPECT_EQ(Prefs::CoinEarnInLevel(), 20);
    EXPECT_EQ(plat::AnalyticsRecord::Read("earn_virtual_currency").back()["params"]["placement"], "extra_word:bonus");
}

TEST_F(WalletTest, NegativeCreditLowersOnlyTheBalanceAndIsStillReported) {
    StartGame();
    // Fixes the lifetime figure at the starting balance, so a change in either direction would
    // show after the negative credit.
    CurrencyController::SetMaxBalance(100);
    CurrencyController::CreditBalance(-20, VirtualCurrencyFrom::NONE, VirtualCurrencyValueType::GAME);
    EXPECT_EQ(CurrencyController::GetBalance(), 80);
    EXPECT_EQ(CurrencyController::GetMaxBalance(), 100);
    // The level's earnings stay at 0 instead of falling to -20.
    EXPECT_EQ(Prefs::CoinEarnInLevel(), 0);
    EXPECT_EQ(plat::AnalyticsRecord::Read("earn_virtual_currency").back()["params"]["value"], -20);
    // From 80, a credit of -200 gives -120; only DebitBalance compares the amount with the
    // balance.
    CurrencyController::CreditBalance(-200, VirtualCurrencyFrom::NONE, VirtualCurrencyValueType::GAME);
    EXPECT_EQ(CurrencyController::GetBalance(), -120);  // credits are not bounded
}

TEST_F(WalletTest, SilentCreditRaisesNoLabelEventUntilRelabelled) {
    StartGame();
    Listen();
    // The final false holds back the increase event. The caller then owes a later UpdateCoinUI
    // with the same amount, since that call raises the event with whatever number it is given.
    CurrencyController::CreditBalance(30, VirtualCurrencyFrom::LEVEL_COMPLETED, VirtualCurrencyValueType::GAME, "", false);
    EXPECT_TRUE(increases.empty());
    EXPECT_FALSE(config->NeedUpdateCoinUI);
    CurrencyController::UpdateCoinUI(30);
    EXPECT_EQ(increases, std::vector<int>{30});
}

TEST_F(WalletTest, ItemCreditsGoToTheirCountsAndTheOpenShop) {
    StartGame();
    OpenShop();
    CurrencyController::SetItems(VirtualCurrencyNameType::BEE, 2, VirtualCurrencyFrom::SHOP_COIN, VirtualCurrencyValueType::IAP);
    EXPECT_EQ(CurrencyController::GetBee(), 2);
    CurrencyController::SetItems(VirtualCurrencyNameType::HINT, 3, VirtualCurrencyFrom::QUEST, VirtualCurrencyValueType::FREE);
    CurrencyController::SetItems(VirtualCurrencyNameType::SPIN, 1, VirtualCurrencyFrom::AD_FOR_SPIN, VirtualCurrencyValueType::REWARDED_AD);
    CurrencyController::SetItems(VirtualCurrencyNameType::COIN, 500, VirtualCurrencyFrom::QUEST, VirtualCurrencyValueType::FREE);
    // Only the bee and the hint reach the open shop; the spin and coin credits are not passed to
    // it.
    EXPECT_EQ(shop.calls, (std::vector<std::pair<std::string, int>>{{"bee", 2}, {"hint", 3}}));
    EXPECT_EQ(Prefs::numHint(), 3);
    EXPECT_EQ(Prefs::HintEarnInLevel(), 3);
    // The player starts with 3 spins, and the one credited above makes 4.
    EXPECT_EQ(Prefs::NumLuckySpin(), 4);
    EXPECT_EQ(CurrencyController::GetBalance(), 100);  // coins only through CreditBalance
    auto earn = plat::AnalyticsRecord::Read("earn_virtual_currency");
    // Each of the four SetItems calls leaves one record, the coin call included although it does
    // not move the balance. The recorded balance is the item's own count after the credit: 2 bees,
    // 3 hints.
    ASSERT_EQ(earn.size(), 4u);
    EXPECT_EQ(earn[0]["params"]["virtual_currency_name"], "bee");
    EXPECT_EQ(earn[0]["params"]["balance"], 2);
    EXPECT_EQ(earn[1]["params"]["balance"], 3);
}

TEST_F(WalletTest, EarnRecordNamesTheLevelTheCreditBelongsTo) {
    StartGame();
    // Three different numbers, so that each record shows which one it was built from: cursor 4 is
    // reported as 5, the highest level reached as 9, and the mini-game progress as 6.
    ConfigController::CurrentLevel(4);
    config->levelMaxReached = 9;
    CUtils::SetProcessMiniGame(6);
    CurrencyController::CreditBalance(5, VirtualCurrencyFrom::EXTRA_WORD, VirtualCurrencyValueType::GAME);
    CurrencyController::CreditBalance(5, VirtualCurrencyFrom::LEVEL_COMPLETED, VirtualCurrencyValueType::GAME);
    CurrencyController::CreditBalance(5, VirtualCurrencyFrom::TRIVIA, VirtualCurrencyValueType::GAME);
    // Stands in for a mini-game dialog in front of the player. The same TRIVIA credit is named
    // "main" without it and "trivia" with it, so the source alone does not decide the puzzle name.
    MiniGameDialogSeam::isCurrent = [] { return true; };
    CurrencyController::CreditBalance(5, VirtualCurrencyFrom::TRIVIA, VirtualCurrencyValueType::GAME);
    // The hook is static and outlives the test. It is reset before the size assertion, which can
    // leave the test early and would otherwise let the hook reach later tests.
    MiniGameDialogSeam::isCurrent = nullptr;
    auto earn = plat::AnalyticsRecord::Read("earn_virtual_currency");
    ASSERT_EQ(earn.size(), 4u);
    EXPECT_EQ(earn[0]["params"]["level_name"], 5);  // the level on screen, 1-based
    EXPECT_EQ(earn[1]["params"]["level_name"], 9);  // the level just won
    EXPECT_EQ(earn[2]["params"]["puzzle_name"], "main");
    EXPECT_EQ(earn[3]["params"]["puzzle_name"], "trivia");
    // Taken as stored, without the step from 0-based to 1-based that the main level gets.
    EXPECT_EQ(earn[3]["params"]["level_name"], 6);
}

namespace {
// The coin balance as the store file on disk holds it, deciphered; -1 when absent.
int CoinsOnDisk(const std::filesystem::path& file) {
    sqlite3* db = nullptr;
    int coins = -1;
    // A separate read-only connection sees only what the store has committed to the file, never a
    // value still waiting in memory. That is what lets the test tell a changed balance from a
    // flushed one.
    if (sqlite3_open_v2(file.c_str(), &db, SQLITE_OPEN_READONLY, nullptr) == SQLITE_OK) {
        sqlite3_stmt* st = nullptr;
        if (sqlite3_prepare_v2(db, "SELECT value FROM prefs WHERE key = ?", -1, &st, nullptr) == SQLITE_OK) {
            sqlite3_bind_text(st, 1, "coins", -1, SQLITE_STATIC);
            if (sqlite3_step(st) == SQLITE_ROW) {
                // The text belongs to the statement and is gone once that is finalized, so it is
                // copied here.
                std::string stored(reinterpret_cast<const char*>(sqlite3_column_text(st, 0)));
                // The password depends on the key name and the current salt, so the name must be
                // the one used to look up the row. Text that cannot be deciphered leaves the
                // result at -1.
                auto text = PrefsCipher::Decrypt(stored, PrefsCipher::Password("coins", PrefsSettings::Current().salt)).text;
                if (text) coins = std::stoi(*text);
            }
        }
        // The statement is still null if preparing it failed; SQLite accepts that as a no-op.
        sqlite3_finalize(st);
    }
    // Runs after a failed open too, because SQLite can hand back a handle that still has to be
    // released.
    sqlite3_close(db);
    return coins;
}
}  // namespace

TEST_F(WalletTest, ThreeChangesWithinTwoSecondsReachDiskTwice) {
    // The file-backed store is opened before the game starts, so that the writes of the start go
    // to the same file.
    eng::PrefStore::Open(dir / "prefs.db");
    StartGame();
    auto& engine = eng::Engine::Instance();
    // Timeline in seconds: 110 is written at 0.0 and flushed at once; 120 at 0.5 sets a flush for
    // 2.5; 130 at 1.5 joins it. At 2.4 the file still holds 110, and at 2.6 it holds 130. Had the
    // third change restarted the wait, the flush would come at 3.5 and the last check would fail.
    CurrencyController::SetBalance(110);  // quiet start: flushed at once
    EXPECT_EQ(CoinsOnDisk(dir / "prefs.db"), 110);
    engine.StepSeconds(0.5f);
    CurrencyController::SetBalance(120);  // the coalesced flush is due 2 s from here
    engine.StepSeconds(1.0f);
    CurrencyController::SetBalance(130);  // third change: joins that flush, does not push it back
    engine.StepSeconds(0.9f);
    EXPECT_EQ(CoinsOnDisk(dir / "prefs.db"), 110) << "later changes wait for the coalesced flush";
    engine.StepSeconds(0.2f);
    EXPECT_EQ(CoinsOnDisk(dir / "prefs.db"), 130);
    // The mark of the first flush is cleared now, so the next change goes out at once.
    CurrencyController::SetBalance(140);
    EXPECT_EQ(CoinsOnDisk(dir / "prefs.db"), 140);
}
