// Stored records that the game rewrites: one that does not parse is kept aside, exactly as it
// was stored, before the game starts it afresh and writes it back.
#include <gtest/gtest.h>

#include <functional>

#include "foundation/CUtilsPrefs.h"
#include "foundation/CUtilsPrefsEvents.h"
#include "modes/DailyChallengeController.h"
#include "puzzle/WordListController.h"
#include "tests/foundation/PrefsFixture.h"

class SetAsideRecordTest : public PrefsFixture {};

TEST_F(SetAsideRecordTest, AnUnreadableRecordIsKeptAsideBeforeItIsRewritten) {
    StartGame();
    auto* daily = game->AddComponent<DailyChallengeController>();
    auto* words = game->AddComponent<WordListController>();
    struct Case {
        const char* key;
        std::function<void()> readThenRewrite;
    } cases[] = {
        {"iap_bill", [&] { dialogs->InitIapBill(); }},
        {"data_gold_by_level",
         [&] {
             dialogs->InitGoldByLevel();
             dialogs->UpdateGoldByLevel(3, 10);
         }},
        {"DailyChallengeData", [&] { daily->ReloadData(); }},
        {"extra_word_process",
         [&] {
             words->InitExtraWordProcess();
             words->AddToExtraWord(WordModel{});
         }},
        {"event_tracking", [] { CUtils::SetEventTracking(CUtils::GetEventTracking()); }},
        {"HistoryUser", [] { CUtils::SetHistoryUser(CUtils::GetHistoryUser()); }},
    };
    auto& store = eng::PrefStore::Instance();
    for (auto& c : cases) {
        SCOPED_TRACE(c.key);
        CPlayerPrefs::SetString(c.key, "{\"half a record\": [1, 2");
        const std::string damaged = store.GetString(c.key);
        eng::LogCapture log;
        c.readThenRewrite();
        EXPECT_NE(store.GetString(c.key), damaged) << "not rewritten: the case proves nothing";
        EXPECT_EQ(store.GetString(std::string(c.key) + ".unreadable"), damaged);
        EXPECT_TRUE(log.Contains("kept aside"));
        // The same damage met again is not copied twice.
        CPlayerPrefs::SetString(c.key, "{\"half a record\": [1, 2");
        c.readThenRewrite();
        EXPECT_FALSE(store.HasKey(std::string(c.key) + ".unreadable2"));
    }
}
