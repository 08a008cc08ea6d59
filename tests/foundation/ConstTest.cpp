/*
 * Pins the game's constant tables, dates and texts, so that an accidental edit fails here before
 * it changes what players are paid or when an event runs. The checks look at sizes, sums, limits
 * and a few chosen entries rather than copying whole tables. No fixture is needed, since the tests
 * read constants and leave the engine alone. An intended change to a table has to be matched by
 * the number expected here.
 */
#include <gtest/gtest.h>

#include <numeric>
#include <set>
#include <sstream>

#include "foundation/Const.h"

namespace {
// A template, so tables with different element types fit the same list of rows.
template <class T> size_t N(const std::vector<T>& v) { return v.size(); }
int Sum(const std::vector<int>& v) { return std::accumulate(v.begin(), v.end(), 0); }
}  // namespace

TEST(Const, TablesHaveTheirCounts) {
    // The name is carried along for the failure message, as a bare pair of sizes would not tell
    // which table is wrong.
    struct Row { const char* name; size_t size, expected; };
    // Tables that belong together have equal counts, such as the 5 types and 5 values of the Black
    // Friday daily reward. Lengthening one of a pair breaks its row and is a reminder to extend
    // the other.
    const Row rows[] = {
        {"INDEX_ITEM_HAS_LEVEL_ENDLESS_REWARD", N(Const::INDEX_ITEM_HAS_LEVEL_ENDLESS_REWARD), 9},
        {"NUM_LEVEL_ENDLESS_REWARD", N(Const::NUM_LEVEL_ENDLESS_REWARD), 9},
        {"STAR_CHANGE_RELOAD", N(Const::STAR_CHANGE_RELOAD), 3},
        {"LEVEL_IN_ONE_PROCESS_MINI_GAMES", N(Const::LEVEL_IN_ONE_PROCESS_MINI_GAMES), 3},
        {"LEVEL_IN_ONE_GAME_MINI_GAMES", N(Const::LEVEL_IN_ONE_GAME_MINI_GAMES), 3},
        {"TIME_IN_ONE_GAME_MINI_GAMES", N(Const::TIME_IN_ONE_GAME_MINI_GAMES), 3},
        {"VALUE_SLIDES", N(Const::VALUE_SLIDES), 10},
        {"LST_RADIUS_MARLIX", N(Const::LST_RADIUS_MARLIX), 8},
        {"LST_GIFT_MARLIX", N(Const::LST_GIFT_MARLIX), 8},
        {"LST_GIFT_MARLIX_GROUP_B", N(Const::LST_GIFT_MARLIX_GROUP_B), 8},
        {"LST_TYPE_GIFT_MARLIX", N(Const::LST_TYPE_GIFT_MARLIX), 8},
        {"LST_TYPE_GIFT_MARLIX_GROUP_B", N(Const::LST_TYPE_GIFT_MARLIX_GROUP_B), 8},
        {"NumLevelsHasEventWordSpelling", N(Const::NumLevelsHasEventWordSpelling), 3},
        {"GAME_PROMOTION", N(Const::GAME_PROMOTION), 5},
        {"GAME_PROMOTION_LINK", N(Const::GAME_PROMOTION_LINK), 5},
        {"GAME_TITLE", N(Const::GAME_TITLE), 5},
        {"CURRENT_LANDMARK_ORIGIN_VIP_PUZZLE", N(Const::CURRENT_LANDMARK_ORIGIN_VIP_PUZZLE), 4},
        {"GOLD_EARN_VIP_PUZZLE", N(Const::GOLD_EARN_VIP_PUZZLE), 4},
        {"COLLECT_WORD_COIN_BONUS", N(Const::COLLECT_WORD_COIN_BONUS), 6},
        {"COLLECT_WORD_TYPES_BONUS", N(Const::COLLECT_WORD_TYPES_BONUS), 6},
        {"VALUE_COLLECT_WORD_NEED_EARN_BY_STEP", N(Const::VALUE_COLLECT_WORD_NEED_EARN_BY_STEP), 6},
        {"COLLECT_KEY_COIN_BONUS", N(Const::COLLECT_KEY_COIN_BONUS), 6},
        {"COLLECT_KEY_TYPES_BONUS", N(Const::COLLECT_KEY_TYPES_BONUS), 6},
        {"VALUE_COLLECT_KEY_NEED_EARN_BY_STEP", N(Const::VALUE_COLLECT_KEY_NEED_EARN_BY_STEP), 6},
        {"COLLECT_LEAF_COIN_BONUS", N(Const::COLLECT_LEAF_COIN_BONUS), 6},
        {"COLLECT_LEAF_TYPES_BONUS", N(Const::COLLECT_LEAF_TYPES_BONUS), 6},
        {"VALUE_LEAF_NEED_EARN_BY_STEP", N(Const::VALUE_LEAF_NEED_EARN_BY_STEP), 6},
        {"COLLECT_LETTER_COIN_BONUS", N(Const::COLLECT_LETTER_COIN_BONUS), 6},
        {"COLLECT_LETTER_TYPES_BONUS", N(Const::COLLECT_LETTER_TYPES_BONUS), 6},
        {"VALUE_COLLECT_LETTER_NEED_EARN_BY_STEP", N(Const::VALUE_COLLECT_LETTER_NEED_EARN_BY_STEP), 6},
        {"OptionSpecial", N(Const::OptionSpecial), 5},
        {"NUM_REWARD_DAILY_CHALLENGE", N(Const::NUM_REWARD_DAILY_CHALLENGE), 4},
        {"TYPE_REWARD_DAILY_CHALLENGE", N(Const::TYPE_REWARD_DAILY_CHALLENGE), 4},
        {"TARGET_REWARD_DAILY_CHALLENGE", N(Const::TARGET_REWARD_DAILY_CHALLENGE), 4},
        {"REWARD_COLLECT_EVENT_BRONZE", N(Const::REWARD_COLLECT_EVENT_BRONZE), 4},
        {"REWARD_COLLECT_EVENT_SILVER", N(Const::REWARD_COLLECT_EVENT_SILVER), 4},
        {"REWARD_COLLECT_EVENT_GOLD", N(Const::REWARD_COLLECT_EVENT_GOLD), 4},
        {"BLACKFRIDAY_DAILY_REWARD_TYPES", N(Const::BLACKFRIDAY_DAILY_REWARD_TYPES), 5},
        {"BLACKFRIDAY_DAILY_REWARD_VALUES", N(Const::BLACKFRIDAY_DAILY_REWARD_VALUES), 5},
        {"BLACKFRIDAY_DAILY_ITEMS_DISCOUNT", N(Const::BLACKFRIDAY_DAILY_ITEMS_DISCOUNT), 11},
        {"IAP_BLACK_FRIDAY_BUNDLE", N(Const::IAP_BLACK_FRIDAY_BUNDLE), 4},
        {"IAP_BLACK_FRIDAY_MEGA_BUNDLE", N(Const::IAP_BLACK_FRIDAY_MEGA_BUNDLE), 4},
    };
    // EXPECT lets the loop go on, so one run names each table whose size is off.
    for (const Row& r : rows) EXPECT_EQ(r.size, r.expected) << r.name;
    // The outer count is checked above; this holds each option to exactly two entries.
    for (auto& option : Const::OptionSpecial) EXPECT_EQ(option.size(), 2u);
    // Daily-challenge gifts pay their kinds and amounts position by position.
    for (size_t i = 0; i < 4; ++i)
        EXPECT_EQ(Const::NUM_REWARD_DAILY_CHALLENGE[i].size(), Const::TYPE_REWARD_DAILY_CHALLENGE[i].size()) << i;
}

// Each total is the sum over the table's six steps, so raising a single step by one moves the
// total by one and has to be followed here.
TEST(Const, WeekdayEventsAreFullAtTheSumOfTheirSteps) {
    EXPECT_EQ(Sum(Const::VALUE_COLLECT_KEY_NEED_EARN_BY_STEP), 15);
    EXPECT_EQ(Sum(Const::VALUE_LEAF_NEED_EARN_BY_STEP), 54);
    EXPECT_EQ(Sum(Const::VALUE_COLLECT_WORD_NEED_EARN_BY_STEP), 290);
    EXPECT_EQ(Sum(Const::VALUE_COLLECT_LETTER_NEED_EARN_BY_STEP), 170);
}

TEST(Const, DatedConstantsEndOneSecondBeforeMidnight) {
    using eng::DateTime;
    // Start dates carry no time of day, so they mean midnight and the first day counts from its
    // first second.
    EXPECT_EQ(Const::START_DATE_EVENT_BUTTER_GARDEN, DateTime(2022, 12, 2));
    EXPECT_EQ(Const::END_DATE_EVENT_BUTTER_GARDEN, DateTime(2022, 12, 27, 23, 59, 59));
    EXPECT_EQ(Const::DATE_START_DAILY_CHALLENGE, DateTime(2025, 1, 1));
    EXPECT_EQ(Const::TIME_START_BLACKFRIDAY_SALE, DateTime(2025, 11, 25));
    EXPECT_EQ(Const::TIME_END_BLACKFRIDAY_SALE, DateTime(2025, 12, 7, 23, 59, 59));
    // One second past 23:59:59 on the 27th is midnight on the 28th, which shows that the last day
    // is included in full.
    EXPECT_EQ(Const::END_DATE_EVENT_BUTTER_GARDEN.AddSeconds(1), DateTime(2022, 12, 28));
    EXPECT_EQ(Const::TIME_END_BLACKFRIDAY_SALE.AddSeconds(1), DateTime(2025, 12, 8));
}

TEST(Const, BadWordListHas221DistinctLowerCaseWords) {
    // The length covers the separators too: 221 words need 220 bars, which leaves 1159 letters.
    EXPECT_EQ(Const::BAD_WORD.size(), 1379u);
    std::stringstream s(Const::BAD_WORD);
    std::string w;
    std::set<std::string> words;
    int count = 0;
    // Two bars in a row would come out of getline as an empty word, which the check in the loop
    // catches.
    while (std::getline(s, w, '|')) {
        ++count;
        EXPECT_FALSE(w.empty());
        // Lower-case letters alone are allowed, so a space, digit or capital slipped into the list
        // is reported with its word.
        EXPECT_EQ(w.find_first_not_of("abcdefghijklmnopqrstuvwxyz"), std::string::npos) << w;
        words.insert(w);
    }
    EXPECT_EQ(count, 221);
    // The set drops repeats, so a size equal to the count means that no word is listed twice.
    EXPECT_EQ(words.size(), 221u);
    // Both ends are pinned as well, which shows that the text neither begins nor ends with a bar.
    EXPECT_EQ(Const::BAD_WORD.substr(0, 14), "anal|anus|ass|");
    EXPECT_EQ(Const::BAD_WORD.substr(Const::BAD_WORD.size() - 10), "womb|woody");
}

TEST(Const, BlackFridayOffersKeepTheirArgumentOrder) {
    // Prices, quantity and percentage are all plain numbers, so arguments in the wrong order could
    // still compile. Different values in each place make a swap visible.
    const auto& last = Const::BLACKFRIDAY_DAILY_ITEMS_DISCOUNT.back();
    EXPECT_EQ(last.Type(), VirtualCurrencyNameType::ROCKET);
    EXPECT_EQ(last.OriginalPrice(), 150);
    EXPECT_EQ(last.DiscountPrice(), 120);
    EXPECT_EQ(last.Quantity(), 5);
    // The percentage agrees with the prices: 30 off 150 is 20 percent.
    EXPECT_EQ(last.DiscountPercent(), 20);
    // Index 8 is the ninth of the 11 offers counted above.
    const auto& ninth = Const::BLACKFRIDAY_DAILY_ITEMS_DISCOUNT[8];
    EXPECT_EQ(ninth.Type(), VirtualCurrencyNameType::FLASH);
    EXPECT_EQ(ninth.DiscountPercent(), 25);
}

TEST(Const, AndroidLinkNamesThePackage) {
    // Looks for the path and package part alone, so the start of the link is not fixed by this
    // test.
    EXPECT_NE(Const::LINK_GAME_ANDROID.find("/store/apps/details?id=com.korvana.quillfen"), std::string::npos);
    // Just the lengths of the two ids are held here, not their characters.
    EXPECT_EQ(Const::STORE_ID.size(), 10u);
    EXPECT_EQ(Const::ONE_LINK_ID.size(), 4u);
}
