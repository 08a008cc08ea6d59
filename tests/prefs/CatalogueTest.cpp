// Fresh-install defaults, key texts and key families of the three catalogues and the utility
// class's stored values.
#include <map>
#include <set>
#include <variant>

#include "foundation/CUtilsPrefs.h"
#include "foundation/CUtilsPrefsEvents.h"
#include "foundation/Prefs.h"
#include "tests/prefs/PrefsCatalogueFixture.h"

namespace {

using Value = std::variant<int64_t, bool, std::string>;

// One row of the defaults table. The read is held as a callable so the accessor runs inside the
// checking loop, after StartGame, and not while the table is built. Two variants are equal when
// both the held type and the value match, so I(1) does not equal B(true) and a row also pins the
// kind of value.
struct DefaultCase {
    const char* name;
    std::function<Value()> read;
    Value expected;
};

// Widening to int64_t lets int and 64-bit accessors share one alternative of the variant.
Value I(int64_t v) { return v; }
Value B(bool v) { return v; }
// Builds the std::string explicitly, because under the older variant conversion rules a bare char
// pointer could pick the bool alternative.
Value S(const char* v) { return std::string(v); }

}  // namespace

class CatalogueTest : public CatalogueFixture {};

// StartGame has to come first because some rows need the game state, such as the trivia row that
// goes through config. The rows are then read against an empty store, so the values seen are the
// accessors' own defaults. The wallet's 100 is one of them: it is reported while no coins key
// exists.
TEST_F(CatalogueTest, FreshInstallReadsEveryDefaultAndStoresNothing) {
    StartGame();
    // A new row must name an accessor whose read leaves the store untouched. GetLstCocoon and
    // GetDayQuadPrevious write their default on first read, as ListsTest expects, and would trip
    // the empty-store check after the loop.
    const std::vector<DefaultCase> cases = {
        // progress, boosters and settings
        {"numHint", [] { return I(Prefs::numHint()); }, I(0)},
        {"numPickUp", [] { return I(Prefs::numPickUp()); }, I(0)},
        {"numPowUp", [] { return I(Prefs::numPowUp()); }, I(0)},
        {"NumRocket", [] { return I(Prefs::NumRocket()); }, I(0)},
        {"NumLuckySpin", [] { return I(Prefs::NumLuckySpin()); }, I(3)},
        {"extraTarget", [] { return I(Prefs::extraTarget()); }, I(10)},
        {"isShowNoti", [] { return B(Prefs::isShowNoti()); }, B(true)},
        {"NewGrammarQuiz", [] { return B(Prefs::NewGrammarQuiz()); }, B(true)},
        {"RandomVipBGCurr", [] { return I(Prefs::RandomVipBGCurr()); }, I(0)},
        {"IsLastLevel", [] { return B(Prefs::IsLastLevel()); }, B(true)},
        {"IsLastLevelVip", [] { return B(Prefs::IsLastLevelVip()); }, B(true)},
        // modes, quests and achievements
        {"NumSpinSpecial", [] { return I(Prefs::NumSpinSpecial()); }, I(-5)},
        {"DataWheelSpin", [] { return S(Prefs::DataWheelSpin().c_str()); }, S("0-0-0-0-0-0-0-0")},
        {"NextLevelShowVipDialog", [] { return I(Prefs::NextLevelShowVipDialog()); }, I(81)},
        {"FirstSubVip", [] { return B(Prefs::FirstSubVip()); }, B(true)},
        {"IsClaimWelcomebackGift", [] { return B(Prefs::IsClaimWelcomebackGift()); }, B(true)},
        {"ViewBtnWordSpelling", [] { return B(Prefs::ViewBtnWordSpelling()); }, B(true)},
        {"FirstShowGuideOpenQuest", [] { return B(Prefs::FirstShowGuideOpenQuest()); }, B(true)},
        {"IsFirstTimeOpenQuest", [] { return B(Prefs::IsFirstTimeOpenQuest()); }, B(true)},
        {"TimeOpenSpinDialog", [] { return I(Prefs::TimeOpenSpinDialog()); }, I(-1)},
        {"CountResetDailyQuest", [] { return I(Prefs::CountResetDailyQuest()); }, I(1)},
        {"NextLevelToPlayWordSpelling", [] { return I(Prefs::NextLevelToPlayWordSpelling()); }, I(-1)},
        {"Score", [] { return S(Prefs::Score().c_str()); }, S("0")},
        // events, shop, ads and analytics
        {"NumberCointPiggyBankEvent", [] { return I(Prefs::NumberCointPiggyBankEvent()); }, I(2400)},
        {"VersionCheck", [] { return S(Prefs::VersionCheck().c_str()); }, S("none")},
        {"IndexDayInWeekShowCollectLeaf", [] { return I(Prefs::IndexDayInWeekShowCollectLeaf()); }, I(1)},
        {"IndexDayInWeekShowCollectKey", [] { return I(Prefs::IndexDayInWeekShowCollectKey()); }, I(2)},
        {"IndexDayInWeekShowCollectLetter", [] { return I(Prefs::IndexDayInWeekShowCollectLetter()); }, I(3)},
        {"IndexDayInWeekShowCollectWord", [] { return I(Prefs::IndexDayInWeekShowCollectWord()); }, I(4)},
        {"TypeKeyInCell", [] { return I(Prefs::TypeKeyInCell()); }, I(-1)},
        {"NumKeyRemain", [] { return I(Prefs::NumKeyRemain()); }, I(-1)},
        {"BrainMasterLevelRemaining", [] { return I(Prefs::BrainMasterLevelRemaining()); }, I(2)},
        {"DailyBlackFridayFreeRwIndex", [] { return I(Prefs::DailyBlackFridayFreeRwIndex()); }, I(-1)},
        {"IsFirstTimeShowBlackFridaySale", [] { return B(Prefs::IsFirstTimeShowBlackFridaySale()); }, B(true)},
        {"idCurrentBannerSale", [] { return I(Prefs::idCurrentBannerSale()); }, I(-1)},
        {"AdFomat", [] { return I(Prefs::AdFomat()); }, I(-1)},
        {"UserAnrGroup", [] { return I(Prefs::UserAnrGroup()); }, I(1)},
        {"LevelUnlockNow", [] { return I(Prefs::LevelUnlockNow()); }, I(1)},
        {"LoadingRefeshId", [] { return I(Prefs::LoadingRefeshId()); }, I(-1)},
        // utility class
        {"GetNumCurrentChangeMiniGame", [] { return I(CUtils::GetNumCurrentChangeMiniGame()); }, I(3)},
        {"GetCountDailyActive", [] { return I(CUtils::GetCountDailyActive()); }, I(1)},
        {"NeedResetDailyDeal", [] { return B(CUtils::NeedResetDailyDeal()); }, B(true)},
        {"GetLevelVideoRewardBee", [] { return I(CUtils::GetLevelVideoRewardBee()); }, I(-1)},
        {"LevelWhenMinigameDone", [] { return I(CUtils::LevelWhenMinigameDone()); }, I(-1)},
        {"IsFirstInitDictionary", [] { return B(CUtils::IsFirstInitDictionary()); }, B(true)},
        {"GetDateTime", [] { return S(CUtils::GetDateTime().c_str()); }, S("t")},
        {"GetDateTimeShowInter", [] { return S(CUtils::GetDateTimeShowInter().c_str()); }, S("timeShow")},
        {"GetDateTimeBackHome", [] { return S(CUtils::GetDateTimeBackHome().c_str()); }, S("timeBack")},
        {"GetDateTimeRemoveAdsShow", [] { return S(CUtils::GetDateTimeRemoveAdsShow().c_str()); }, S("timeRemoveAdsShow")},
        {"GetNumOpenPiggyBank", [] { return I(CUtils::GetNumOpenPiggyBank()); }, I(-1)},
        {"GetDateTimeAcornUsingHint", [] { return S(CUtils::GetDateTimeAcornUsingHint().c_str()); }, S("timeShow")},
        {"GeTimeCountDownEvent", [] { return I(CUtils::GeTimeCountDownEvent()); }, I(-2)},
        {"TimePauseGameCountDown", [] { return I(CUtils::TimePauseGameCountDown()); }, I(-1)},
        {"GetOffsetDayPassLevel50", [] { return I(CUtils::GetOffsetDayPassLevel50()); }, I(-1)},
        {"GetGroupABTest", [] { return I(CUtils::GetGroupABTest()); }, I(-1)},
        {"GetInstallationsToken", [] { return S(CUtils::GetInstallationsToken().c_str()); }, S("none")},
        {"GetLevelFunnel", [] { return S(CUtils::GetLevelFunnel().c_str()); }, S("0-0-0-0")},
        {"GetIndexQuestUnlock", [] { return I(CUtils::GetIndexQuestUnlock(QuestEventDaily::SpendTime)); }, I(-1)},
        {"GetProgressItemQuest", [] { return I(CUtils::GetProgressItemQuest(QuestEventDaily::SpendTime)); }, I(0)},
        {"GetLevelCurrentTrivia", [this] { return I(config->GetLevelCurrentTrivia()); }, I(1)},
        {"GetTimeShowIntroButterGarden",
         [] { return S(CUtils::GetTimeShowIntroButterGarden().ToString().c_str()); }, S("1998-01-01 00:00:00")},
        // wallet
        {"GetBalance", [] { return I(CurrencyController::GetBalance()); }, I(100)},
        {"GetMaxBalance", [] { return I(CurrencyController::GetMaxBalance()); }, I(100)},
        {"GetBee", [] { return I(CurrencyController::GetBee()); }, I(0)},
    };
    // EXPECT rather than ASSERT, so one wrong default does not hide the rows after it; the name
    // tells which row failed.
    for (const DefaultCase& c : cases) EXPECT_EQ(c.read(), c.expected) << c.name;
    // Runs after the whole loop, so it covers StartGame and the reads together. A failure here
    // does not say which accessor wrote; the keys left in the store do.
    EXPECT_TRUE(eng::PrefStore::Instance().Keys().empty()) << "a read stored its default";
}

// Works on the catalogues' descriptive rows and not on stored values. The rows are turned round
// into a map from key to accessor names, so two accessors that would overwrite each other's value
// show up as one key with two names.
TEST_F(CatalogueTest, EveryKeyBelongsToOneAccessorButTheOneSharedQuestFlag) {
    std::map<std::string, std::vector<std::string>> owners;
    // Generic because the row tables need not share a container type; what matters is that their
    // elements bind to PrefInfo. A key met again appends to the same list, so names stand in the
    // order the tables are added.
    auto add = [&](const auto& rows) {
        for (const PrefInfo& r : rows) owners[r.key].push_back(r.name);
    };
    add(Prefs::Progress);
    add(Prefs::Modes);
    add(Prefs::Events);
    add(CUtils::PlayerPrefsRows);
    add(CUtils::EventPrefsRows);
    for (auto& [key, names] : owners) {
        // The one permitted sharing is compared as an exact, ordered list, so a third accessor on
        // this key, or swapping the two rows, fails as well.
        if (key == "is_open_quest") {
            EXPECT_EQ(names, (std::vector<std::string>{"IsOpenQuest", "IsClaimQuest"}));
            continue;
        }
        // A map entry comes into being by a push_back, so names holds at least one element and
        // both names[0] and back() are valid. With three owners the message shows the first and
        // the last.
        EXPECT_EQ(names.size(), 1u) << key << " is used by " << names[0] << " and " << names.back();
    }
    // The wallet's keys are its own.
    for (const char* k : {"coins", "max_coins", "bee"}) EXPECT_EQ(owners.count(k), 0u) << k;
}

// Writes through one accessor and reads through the other. The first pair shares is_open_quest;
// the second is a setter and a getter with different names that must meet on the same item, with
// the time text coming back unchanged.
TEST_F(CatalogueTest, TwoAccessorsOnOneKeyReadEachOthersWrites) {
    Prefs::IsOpenQuest(true);
    EXPECT_TRUE(Prefs::IsClaimQuest());
    CUtils::SetTimeOffSale("sale_pack_1", "2024|3|5|7|8|9");
    EXPECT_EQ(CUtils::GetTimeNextSale("sale_pack_1"), "2024|3|5|7|8|9");
}

// These keys are put together at run time from an enumerator, an item name or numbers. The
// literals pin the stored spelling: if a builder changes, values saved under the old key are no
// longer found.
TEST_F(CatalogueTest, KeyFamiliesAreBuiltFromTheirParts) {
    // The key is spelled out for each listed currency type, because it does not follow from the
    // enumerator by itself: PICK_UP becomes pick_up_used, with its inner underscore kept.
    const std::pair<VirtualCurrencyNameType, const char*> used[] = {
        {VirtualCurrencyNameType::COIN, "coin_used"},     {VirtualCurrencyNameType::SPIN, "spin_used"},
        {VirtualCurrencyNameType::HINT, "hint_used"},     {VirtualCurrencyNameType::PICK_UP, "pick_up_used"},
        {VirtualCurrencyNameType::FLASH, "flash_used"},   {VirtualCurrencyNameType::BEE, "bee_used"},
        {VirtualCurrencyNameType::ROCKET, "rocket_used"}};
    for (auto [type, key] : used) EXPECT_EQ(Prefs::CurrencyUsedKey(type), key);

    // The three arguments become the key's suffix in call order, so 0, 2, 5 gives
    // numhint_used_0_2_5. Two calls leave 2, which shows that a call adds one and that a missing
    // count starts from zero.
    Prefs::AddToNumHint(0, 2, 5);
    Prefs::AddToNumHint(0, 2, 5);
    EXPECT_EQ(CPlayerPrefs::GetInt("numhint_used_0_2_5"), 2);
    // The first three numbers choose the key and the list is the value. The words are checked
    // through the getter and the key by name, so the text format of the list is left open here.
    Prefs::SetExtraWords(1, 0, 3, {"TAN", "ANT"});
    EXPECT_EQ(Prefs::GetExtraWords(1, 0, 3), (std::vector<std::string>{"TAN", "ANT"}));
    EXPECT_TRUE(CPlayerPrefs::HasKey("extra_words_1_0_3"));

    // Four values for one quest type, all different, so two setters writing to the same key would
    // be noticed. The type's name sits at the front, in the middle or at the end of the key
    // depending on the family: SpendTimeInDay, IndexSpendTimeInWeek, IndexQuestUnlockSpendTime.
    CUtils::SetProgressItemQuest(QuestEventDaily::SpendTime, 7);
    CUtils::SetIndexItemQuest(QuestEventDaily::SpendTime, 1);
    CUtils::SetIndexQuestUnlock(QuestEventDaily::SpendTime, 2);
    CUtils::SetProgressQuestInLevel(QuestEventDaily::SpendTime, 3);
    EXPECT_EQ(CPlayerPrefs::GetInt("SpendTimeInDay"), 7);
    EXPECT_EQ(CPlayerPrefs::GetInt("IndexSpendTimeInWeek"), 1);
    EXPECT_EQ(CPlayerPrefs::GetInt("IndexQuestUnlockSpendTime"), 2);
    EXPECT_EQ(CPlayerPrefs::GetInt("ProgressSpendTimeInLevel"), 3);

    // This key carries the number 15 for CELL_HINT_REWARD, where the quest keys carry a name. The
    // number that belongs to an enumerator therefore has to stay put, or stored counts would be
    // read for another reward.
    CUtils::SetRewardCapping(VideoRewardType::CELL_HINT_REWARD, 4);
    EXPECT_EQ(CPlayerPrefs::GetInt("reward_capping_15"), 4);
    // For sale packs the item name leads and the suffix tells the values apart, so two packs with
    // different names do not share a value.
    CUtils::SetShowIntroSale("sale_pack_1", true);
    CUtils::SetNumCanBuySalePack("sale_pack_1", 2);
    EXPECT_TRUE(CPlayerPrefs::GetBool("sale_pack_1_show_intro"));
    EXPECT_EQ(CPlayerPrefs::GetInt("sale_pack_1_num_can_buy"), 2);
    // The day or count is the suffix in these three families. Note the missing underscore in
    // claim_double_daily_reward_day4.
    CUtils::SetDayShowPiggyBank(3, true);
    CUtils::SetClaimDailyRewardDouble(4, true);
    CUtils::SetSendEventRewardCount(5, true);
    EXPECT_TRUE(CPlayerPrefs::GetBool("day_show_piggybank_3"));
    EXPECT_TRUE(CPlayerPrefs::GetBool("claim_double_daily_reward_day4"));
    EXPECT_TRUE(CPlayerPrefs::GetBool("send_event_rw_count_5"));
}

// Covers flags whose answer is not simply the stored value of the key they are named after.
TEST_F(CatalogueTest, FlagsThatReadBeyondTheirKey) {
    StartGame();
    // The answer flips between 37 and 38 with nothing written, so it follows from the level
    // reached. The missing show_intro_bee key confirms that neither read stored the result.
    config->levelMaxReached = 37;
    EXPECT_FALSE(CUtils::HasShowIntroBee());
    config->levelMaxReached = 38;
    EXPECT_TRUE(CUtils::HasShowIntroBee());
    EXPECT_FALSE(CPlayerPrefs::HasKey("show_intro_bee"));

    // Setting the no-ads flag makes IsAdsRemoved true and leaves IsOnlyAdsRemoved false, so the
    // two are not interchangeable for callers.
    CUtils::SetNoAds(true);
    EXPECT_TRUE(CUtils::IsAdsRemoved());
    EXPECT_FALSE(CUtils::IsOnlyAdsRemoved());

    // The setter takes no argument and turns the flag off: it reads true on a fresh install and
    // false once the first initialisation is marked as done.
    CUtils::SetFirstInitDictionary();
    EXPECT_FALSE(CUtils::IsFirstInitDictionary());
}

// Runs the clearing with no event key, with one, and with two present, because a player may have
// stored some of the keys and not others.
TEST_F(CatalogueTest, ClearDataEventDeletesOnlyThePastEventKeysPresent) {
    // An unrelated key that has to survive. Comparing the whole key list with it shows both that
    // it was kept and that clearing did not create the keys it looked for.
    CPlayerPrefs::SetInt("coins", 5);
    Prefs::ClearDataEvent();
    EXPECT_EQ(eng::PrefStore::Instance().Keys(), (std::vector<std::string>{"coins"}));
    Prefs::jigsaw(3);
    Prefs::ClearDataEvent();
    EXPECT_FALSE(CPlayerPrefs::HasKey("jigsaw"));
    Prefs::pumpkin(1);
    Prefs::jigsawData("{}");
    Prefs::ClearDataEvent();
    EXPECT_EQ(eng::PrefStore::Instance().Keys(), (std::vector<std::string>{"coins"}));
}

// Two resets that touch several keys at once: the sale reset deletes its keys, while the mini-game
// reset leaves usable starting values.
TEST_F(CatalogueTest, ClearDataSpecialSaleAndReloadMiniGame) {
    CUtils::SetTimeNextShowSpecialSale("2024|1|1|0|0|0");
    CUtils::SetTimeOffSpecialSale("2024|1|2|0|0|0");
    CUtils::ClearDataSpecialSale();
    EXPECT_FALSE(CPlayerPrefs::HasKey("TimeNextShowSpecialSale"));
    EXPECT_FALSE(CPlayerPrefs::HasKey("TimeOffSpecialSale"));

    CUtils::SetProcessMiniGame(5);
    // Set to 0 on purpose. The reset value 3 equals the fresh-install default, so without this
    // write the check below would pass even if ReloadMiniGame did nothing.
    CUtils::SetNumCurrentChangeMiniGame(0);
    CUtils::ReloadMiniGame();
    EXPECT_EQ(CUtils::GetProcessMiniGame(), 0);
    EXPECT_EQ(CUtils::GetNumCurrentChangeMiniGame(), 3);
    // The reset reaches across classes: a CUtils call also has to leave this Prefs flag true.
    EXPECT_TRUE(Prefs::IsPushEndTrivia());
}

// With nothing stored the getter answers with the present moment, so a caller cannot tell from the
// value alone that no end time was set.
TEST_F(CatalogueTest, MiniGameEndTimeReadsNowUntilStored) {
    // The clock is set to a known moment, since otherwise the expected ticks and the getter's
    // ticks could be taken at slightly different times.
    eng::Clock::Set(eng::DateTime(2025, 6, 1, 12, 0, 0));
    EXPECT_EQ(CUtils::TimeWhenMiniGameFinished(), eng::DateTime(2025, 6, 1, 12, 0, 0).Ticks());
    // The fallback must not be stored, or the end time would freeze at the moment of the first
    // read.
    EXPECT_FALSE(CPlayerPrefs::HasKey("minigame_endtime"));
    // The overload with an argument is the setter; from here on the stored 42 wins over the clock.
    CUtils::TimeWhenMiniGameFinished(42);
    EXPECT_EQ(CUtils::TimeWhenMiniGameFinished(), 42);
    // The clock is changed through static calls and would otherwise stay set for tests that run
    // later.
    eng::Clock::Reset();
}
