// The game's fixed tuning: level gates, costs and rewards, store packs, pacing, event dates and the
// tables of the events, sales and mini games. Nothing changes them at run time.
#pragma once
#include <string>
#include <utility>
#include <vector>

#include "engine/Clock.h"

// Stored currencies and items.
enum class VirtualCurrencyNameType { COIN = 0, SPIN = 1, HINT = 2, PICK_UP = 3, FLASH = 4, BEE = 5, ROCKET = 6 };
// The numbering differs from VirtualCurrencyNameType, so a cast between the two picks the wrong
// item: HINT is 1 here but 2 there, where 1 means SPIN, and BEE is 4 here but 5 there. Convert by
// name, with a case for each value.
enum class TypeGift { GOLD = 0, HINT = 1, POWERUP = 2, PICKUP = 3, BEE = 4, ROCKET = 5 };
// Cross-promoted games.
enum class GameID { QAB = 0, QEJ = 1, QLO = 2, QUN = 3, QAY = 4, QOB = 5, QEK = 6, QYA = 7, QNU = 8 };

// One discounted offer of the black-friday sale.
class BlackFridayItemDiscount {
public:
    // Stores the five values as given, with no check that they agree. The percent is not worked
    // out from the prices, so whoever adds an offer has to compute it: 600 down to 480 saves 120,
    // which is 20 percent. Four adjacent int parameters also mean that two swapped arguments still
    // compile.
    constexpr BlackFridayItemDiscount(VirtualCurrencyNameType type, int originalPrice, int discountPrice, int quantity,
                                      int discountPercent)
        : type(type), originalPrice(originalPrice), discountPrice(discountPrice), quantity(quantity),
          discountPercent(discountPercent) {}
    constexpr VirtualCurrencyNameType Type() const { return type; }
    constexpr int OriginalPrice() const { return originalPrice; }
    // The price of the whole offer, not of one item. Six hints at 480 come to 80 apiece, so
    // multiplying this by Quantity() would charge six times too much.
    constexpr int DiscountPrice() const { return discountPrice; }
    constexpr int Quantity() const { return quantity; }
    constexpr int DiscountPercent() const { return discountPercent; }

private:
    // Private and without setters, so an offer can be read but not edited once built. The members
    // are declared in the order the constructor initialises them; keep both in step when adding
    // one.
    VirtualCurrencyNameType type;
    int originalPrice, discountPrice, quantity, discountPercent;
};

using ItemAmount = std::pair<VirtualCurrencyNameType, int>;

// A namespace-like holder reached through Const::NAME. The constexpr members are compile-time
// values, usable in array sizes and case labels. The strings, vectors and dates are inline
// variables, so all source files that include the header share one object of each, and members
// built from others depend on the order of declaration.
struct Const {
    // Rules out a plain `Const c;`, since the struct has no per-object state and its members are
    // static.
    Const() = delete;
    // Level structure and counts
    static constexpr int TOTAL_LEVEL_ENGLISH_IN_GAME = 24150;
    static constexpr int TOTAL_LEVEL_FRENCH_IN_GAME = 6900;
    // Both level totals above are whole multiples of this: 24150 / 10 gives 2415 chapters and 6900
    // / 10 gives 690. A total that is not a multiple would leave a short last chapter.
    static constexpr int NUM_LEVEL_IN_CHAPTER = 10;
    static constexpr int TOTAL_WORDSPELLING_LEVELS = 211;
    static constexpr int MAXIMUM_BG = 702;
    static constexpr int LEVEL_HARD_START = 55;
    // Upper end of the range that LEVEL_HARD_START opens at 55. The two are separate numbers, so
    // moving one must keep the start at or below the end or the range becomes empty.
    static constexpr int LEVEL_HARD_END = 1000;

    // Feature unlock and guide levels
    static constexpr int LEVEL_UNLOCK_SHUFFLE = 3;
    static constexpr int LEVEL_UNLOCK_HINT_LAMP = 6;
    static constexpr int LEVEL_UNLOCK_HINT_GLASS = 9;
    // This gate is a level only. The sale also has a calendar window, TIME_START_BLACKFRIDAY_SALE
    // to TIME_END_BLACKFRIDAY_SALE, and neither value implies the other.
    static constexpr int LEVEL_UNLOCK_BLACKFRIDAY_SALE = 9;
    static constexpr int LEVEL_UNLOCK_DAILY_PUZZLE = 12;
    static constexpr int LEVEL_UNLOCK_SPIN = 13;
    static constexpr int LEVEL_UNLOCK_PICKUP = 30;
    static constexpr int LEVEL_UNLOCK_POWUP = 50;
    // Counting levels from 1 with ten to a chapter, 81 is 8 x 10 + 1, the first level of the ninth
    // chapter. The gates 51 and 301 fall on chapter starts in the same way, while 30 and 50 are
    // the last levels of theirs.
    static constexpr int LEVEL_UNLOCK_VIP_PUZZLE = 81;
    static constexpr int LEVEL_SHOW_EDIT_PROFILE_BTN = 1;
    static constexpr int LEVEL_ACTIVE_BUTTON = 11;
    static constexpr int LevelStartEventDaisy = 11;
    static constexpr int LEVEL_INVITE_SUCCESS = 12;
    static constexpr int LEVEL_ACTIVE_COUNTDOWN_ADS = 14;
    static constexpr int LevelShowBrainMaster = 21;
    static constexpr int LEVEL_GUIDE_MEAN_WORD = 22;
    static constexpr int LEVEL_SHOW_GUILDE_QUEST = 24;
    // Two levels above LEVEL_SHOW_GUILDE_QUEST, which is 24. Nothing ties the two together, so
    // shifting one means deciding on the other as well.
    static constexpr int LEVEL_OPEN_QUEST = 26;
    static constexpr int LEVEL_OPEN_QUAD_CHAPTER_REWARD = 51;
    static constexpr int LEVEL_OPEN_MINIGAME = 301;

    // Board items: bees, squirrels and leaves
    static constexpr int LEVEL_START_BEE = 37;
    static constexpr int BEE_NUM_IN_LEVEL = 3;
    static constexpr int BEE_REWARD_FIRST = 12;
    static constexpr int BEE_REWARD = 5;
    static constexpr int BEE_REWARD_END_LEVEL = 3;
    static constexpr int LEVEL_START_SQUIRREL = 68;
    static constexpr int LEVEL_LOOP_SQUIRREL = 20;
    static constexpr int LEVEL_START_LEAF = 102;
    static constexpr int LEVEL_LOOP_LEAF = 80;
    static constexpr int LEAF_NUM_FULL = 30;
    // Test-mode counterpart of LEAF_NUM_FULL, a tenth of it. It is a separate number and does not
    // follow a change of the full count.
    static constexpr int LEAF_NUM_FULL_TEST_MODE = 3;
    static constexpr int LEAF_COIN_BONUS = 400;
    static constexpr int LEAF_HINT_BONUS = 1;
    static constexpr int NUMHINTLAMP_BONUSLEAF = 1;

    // Coin costs and coin rewards
    static constexpr int HINT_COST = 100;
    // The black-friday table repeats the unit prices 100, 200 and 300 as literals: hints at 100
    // each, pick-ups at 200 and flashes at 300, as in 1200 for 4. Changing a cost in this group
    // leaves those original prices and their percentages as they were.
    static constexpr int GOLD_USE_TARGET_COST = 200;
    static constexpr int GOLD_USE_ROCKET_COST = 300;
    static constexpr int GOLD_EXTRA_WORD = 20;
    static constexpr int REWARD_VIDEO = 25;
    static constexpr int REWARD_RATE = 150;
    static constexpr int GOLD_ONE_STAR = 1;
    static constexpr int GOLD_ONE_STAR_DAILY = 10;
    static constexpr int COME_BACK_REWARD = 100;
    static constexpr int GOLD_WELCOME_GIFT = 150;
    static constexpr int GOLD_INVITE_ONE_PEOPLE = 300;
    static constexpr int GOLD_SHARE_FIRST_IN_DAY = 300;
    static constexpr int GOLD_END_CHAPTER = 25;
    // The L1, L2 and L3 amounts equal GOLD_END_CHAPTER today but are independent literals, so a
    // new chapter reward has to be entered in each constant it should affect.
    static constexpr int GOLD_END_CHAPTER_L1 = 25;
    static constexpr int GOLD_END_CHAPTER_L2 = 25;
    static constexpr int GOLD_END_CHAPTER_L3 = 25;
    static constexpr int END_LEVEL_REWARD = 5;
    static constexpr int END_VIDEO_REWARD = 50;
    static constexpr int GOLD_REWARD_WORD_SPELLING = 5;

    // Daily quests and lifetime achievements (targets and coin rewards)
    static constexpr int ACHIVEMENT_ITEM_COMPLETE_1_LEVEL_INDAY = 10;
    // The count inside such a name is only text. The real target is a constant of its own further
    // down, so raising a target means checking the matching name and reward too.
    static constexpr int ACHIVEMENT_ITEM_COMPLETE_3_LEVEL_INDAY = 15;
    static constexpr int ACHIVEMENT_ITEM_COMPLETE_15_LEVEL_INDAY = 50;
    static constexpr int ACHIVEMENT_ITEM_COMPLETE_5_LEVEL_DAILY = 500;
    static constexpr int ACHIVEMENT_ITEM_ACTIVE_SEVEN_DAY_INAROW = 300;
    static constexpr int ACHIVEMENT_SCORE_ITEM_FEEDBACK = 150;
    static constexpr int ACHIVEMENT_SCORE_ITEM_FACEBOOK = 300;
    static constexpr int ACHIEVEMENT_WATCH_VIDEO = 90;
    static constexpr int ACHIEVEMENT_USE_HINT = 2;
    static constexpr int ACHIEVEMENT_USE_SPIN = 50;
    static constexpr int ACHIEVEMENT_PURCHASE = 300;
    static constexpr int ACHIEVEMENT_NOTIFICATION = 100;
    static constexpr int ACHIEVEMENT_ALLOW_TRACKING = 100;
    static constexpr int ACHIEVEMENT_PROMOTION = 150;
    // Goes with ACHIVEMENT_ITEM_COMPLETE_15_LEVEL_INDAY, worth 50. In the same way
    // targetDailyInGame (5) matches the reward of 500 and targetDailyActive (7) the seven-day
    // reward of 300.
    static constexpr int targetLevelInDay = 15;
    static constexpr int targetDailyInGame = 5;
    static constexpr int targetDailyActive = 7;
    static constexpr int targetExtrawordEarnGold = 20;
    static constexpr int targetNumShareInDay = 1;
    static constexpr int targetNumOpenedFeedBack = 1;

    // Pacing of returns, pop-ups and endless rewards
    static constexpr int TIME_NEXT_BACK_HOME = 30;
    static constexpr int TIME_NEXT_SHOW_INTER_POP_GAME = 5;
    static constexpr int TIME_NEXT_SHOW_DAILY = 1;
    static constexpr int TIME_NEXT_SHOW_COMBACK = 2;
    static constexpr int TIME_NEXT_SHOW_SALE = 3;
    static constexpr int TIME_END_SHOW_SALE = 24;
    static constexpr int TIME_NEXT_SHOW_REMOVEADS = 24;
    static constexpr int PACING_INTER_COME_BACK_TO_GAME = 30;
    static constexpr int PERIODS_INTER_COME_BACK_TO_GAME = 120;
    static constexpr int DURATION_TIME_ENDLESS_REWARD = 2;
    // The highest position named in INDEX_ITEM_HAS_LEVEL_ENDLESS_REWARD is 33, which fits under
    // this limit. An entry added there beyond 35 needs this raised as well.
    static constexpr int MAX_INDEX_ENDLESS_REWARD = 35;

    // Timed sales: LEVEL_START_ from which level, TIME_END_ hours one showing runs, TIME_NEXT_ hours before it returns
    static constexpr int LEVEL_START_SALE_DOUBLE = 20;
    // With TIME_NEXT_SALE_DOUBLE the values describe a cycle: shown for 24 hours, then away for 3,
    // so successive showings start 27 hours apart if the break is counted from the end of a
    // showing.
    static constexpr int TIME_END_SALE_DOUBLE = 24;
    static constexpr int TIME_NEXT_SALE_DOUBLE = 3;
    static constexpr int LEVEL_START_SALE_SPECIAL = 13;
    static constexpr int TIME_END_SALE_SPECIAL = 24;
    static constexpr int TIME_NEXT_SALE_SPECIAL = 3;
    static constexpr int LEVEL_START_SALE_STATER_KIT = 12;
    // Half the running time of the double, special and remove-ads sales, with a break of 1 hour.
    // It also opens at level 12, one level before the special and remove-ads sales.
    static constexpr int TIME_END_SALE_STATER_KIT = 12;
    static constexpr int TIME_NEXT_SALE_STARTER_KIT = 1;
    static constexpr int LEVEL_START_SALE_REMOVE_ADS = 13;
    static constexpr int TIME_END_SALE_REMOVE_ADS = 24;
    static constexpr int TIME_NEXT_SALE_REMOVE_ADS = 2;
    static constexpr int LEVEL_SUPER_SALE_SPLIT = 150;
    static constexpr int TIME_END_SALE_SUPER = 10;
    static constexpr int TIME_END_SALE_SPIN = 10;
    static constexpr int LEVEL_START_BIGEST_SALE = 200;
    static constexpr int TIME_END_SALE_BIGEST = 10;

    // Piggy bank (PIGGY_BANK_TIME_END in days)
    static constexpr int PIGGY_BANK_LEVEL_START_EVENT = 41;
    static constexpr int PIGGY_BANK_DISTANCE_LEVEL = 200;
    // Days, unlike the hours of the timed sales above: 2 here is 48 hours. Passing it to code that
    // expects hours would end the event after two.
    static constexpr int PIGGY_BANK_TIME_END = 2;
    static constexpr int PIGGY_DISTANCE_LEVEL_MAXOUT = 10;

    // Store coin packs
    static constexpr int IAP_LV_1 = 300;
    // The pack size already contains the extra named by IAP_MORE_LV2. A base of 1500 plus 10
    // percent is 1650, so adding the percentage again when paying out would give too much.
    static constexpr int IAP_LV_2 = 1650;
    static constexpr int IAP_MORE_LV2 = 10;
    // The same sum as pack 2, with the extra included: 3000 plus 20 percent is 3600. Pack 4 is
    // 6000 plus 30 percent, and pack 5 is 15000 plus 100 percent. Change a size and its percentage
    // together.
    static constexpr int IAP_LV_3 = 3600;
    static constexpr int IAP_MORE_LV3 = 20;
    static constexpr int IAP_LV_4 = 7800;
    static constexpr int IAP_MORE_LV4 = 30;
    static constexpr int IAP_LV_5 = 30000;
    static constexpr int IAP_MORE_LV5 = 100;

    // Sale packs: IAP_PACKn_ITEM and the extra shown, IAP_MORE_PACKn
    static constexpr int IAP_PACK1_GOLD = 1000;
    static constexpr int IAP_PACK1_HINT = 5;
    static constexpr int IAP_PACK1_PICK_UP = 5;
    static constexpr int IAP_PACK1_FLASH = 20;
    static constexpr int IAP_PACK1_ROCKET = 20;
    static constexpr int IAP_PACK1_BEE = 20;
    static constexpr int IAP_MORE_PACK1 = 300;
    // Same coins as pack 1 but fewer items: 3 hints and pick-ups instead of 5, and 10 flashes,
    // rockets and bees instead of 20. The two packs differ only in their items and the extra
    // shown.
    static constexpr int IAP_PACK2_GOLD = 1000;
    static constexpr int IAP_PACK2_HINT = 3;
    static constexpr int IAP_PACK2_PICK_UP = 3;
    static constexpr int IAP_PACK2_FLASH = 10;
    static constexpr int IAP_PACK2_ROCKET = 10;
    static constexpr int IAP_PACK2_BEE = 10;
    static constexpr int IAP_MORE_PACK2 = 50;
    static constexpr int IAP_PACK3_GOLD = 3000;
    static constexpr int IAP_PACK3_HINT = 7;
    static constexpr int IAP_PACK3_PICK_UP = 7;
    static constexpr int IAP_PACK3_FLASH = 35;
    static constexpr int IAP_PACK3_ROCKET = 35;
    static constexpr int IAP_PACK3_BEE = 35;
    static constexpr int IAP_MORE_PACK3 = 80;
    // Packs 4 and 5 define no rocket or bee amount, unlike packs 1 to 3. Code that handles the
    // packs alike must treat those two items as absent here.
    static constexpr int IAP_PACK4_GOLD = 15900;
    static constexpr int IAP_PACK4_HINT = 11;
    static constexpr int IAP_PACK4_PICK_UP = 11;
    static constexpr int IAP_PACK4_FLASH = 11;
    static constexpr int IAP_MORE_PACK4 = 80;
    static constexpr int IAP_PACK5_GOLD = 7000;
    static constexpr int IAP_PACK5_HINT = 11;
    static constexpr int IAP_PACK5_PICK_UP = 11;
    static constexpr int IAP_PACK5_FLASH = 11;
    static constexpr int IAP_MORE_PACK5 = 80;

    // Other store offers
    static constexpr int IAP_BASE_GOLD_SALE = 1200;
    // An amount of its own, not a multiple worked out from IAP_BASE_GOLD_SALE: twice 1200 would be
    // 2400 and three times 3600, against 2500 and 4000 here. Changing the base does not move
    // these.
    static constexpr int IAP_GOLD_SPECIAL_EVENT_X2 = 2500;
    static constexpr int IAP_GOLD_SPECIAL_EVENT_X3 = 4000;
    static constexpr int IAP_SUPER_GOLD = 3000;
    static constexpr int IAP_REMOVE_ADS_SALE_GOLD = 600;
    static constexpr int IAP_BIGEST_GOLD = 30000;
    static constexpr int IAP_BIGEST_HINT = 50;
    static constexpr int IAP_BIGEST_PICKUP = 50;
    static constexpr int IAP_BIGEST_FLASH = 250;
    static constexpr int IAP_BIGEST_BEE = 50;
    // The ten deals form five pairs in which the second value doubles the first: 400 and 800, 4
    // and 8, 3 and 6, 2 and 4, 20 and 40. The numbers carry no item type, so the code that pays a
    // deal has to supply it.
    static constexpr int IAP_DAILY_DEAL_1 = 400;
    static constexpr int IAP_DAILY_DEAL_2 = 800;
    static constexpr int IAP_DAILY_DEAL_3 = 4;
    static constexpr int IAP_DAILY_DEAL_4 = 8;
    static constexpr int IAP_DAILY_DEAL_5 = 3;
    static constexpr int IAP_DAILY_DEAL_6 = 6;
    static constexpr int IAP_DAILY_DEAL_7 = 2;
    static constexpr int IAP_DAILY_DEAL_8 = 4;
    static constexpr int IAP_DAILY_DEAL_9 = 20;
    static constexpr int IAP_DAILY_DEAL_10 = 40;

    // Subscription
    static constexpr int IAP_SUBSCRIPTION_GOLD_DAILY = 500;
    // The bonus doubles with the length of the period: 1000 for a week, 2000 for a month, 4000 for
    // a year. The resubscription bonus equals the monthly one but is set separately.
    static constexpr int IAP_SUBSCRIPTION_GOLD_BONUS_WEEK = 1000;
    static constexpr int IAP_SUBSCRIPTION_GOLD_BONUS_MONTH = 2000;
    static constexpr int IAP_SUBSCRIPTION_GOLD_BONUS_YEAR = 4000;
    static constexpr int IAP_SUBSCRIPTION_GOLD_BONUS_RESUB = 2000;

    // Bee packs
    static constexpr int IAP_BEE_PACK1 = 30;
    static constexpr int IAP_BEE_PACK2 = 100;
    // The coin-pack sum does not come out even here: 100 with 33 percent taken back gives about
    // 75.2, and 220 with 50 gives about 146.7. Do not derive a base count of bees from these
    // figures.
    static constexpr int IAP_BEE_MORE_PACK2 = 33;
    static constexpr int IAP_BEE_PACK3 = 220;
    static constexpr int IAP_BEE_MORE_PACK3 = 50;
    static constexpr int IAP_BEE_PACK4 = 1600;
    static constexpr int IAP_BEE_MORE_PACK4 = 100;

    // Spins and daily capping
    static constexpr int NUM_SPIN_BUY_IAP = 10;
    static constexpr int NUM_SALE_SPIN_BUY_IAP = 20;
    static constexpr int NUM_SPIN_VIP = 2;
    static constexpr int CAPPING_SPIN = 10;
    static constexpr int CAPPING_COMEBACK = 2;
    static constexpr int CAPPING_DAILY_BONUS_WELCOME = 100;

    // Mini games
    static constexpr int ORIGIN_NUM_CHANGE_MINIGAME = 3;
    static constexpr int DAY_MINIGAME = 2;
    static constexpr int ADD_END_NUM_BETWEEN_EVENTS = 10;
    static constexpr int NUM_LEVEL_PLAY_MINIGAME = 5;
    // Equal to NUM_LEVEL_PLAY_MINIGAME but a separate setting, so one can change without the
    // other. Both are counts of levels, whereas LEVEL_OPEN_MINIGAME is a level number.
    static constexpr int NUM_LEVEL_PLAY_TO_UNLOCK_MINGAME = 5;

    // Butterfly garden
    static constexpr int LEVEL_START_BUTTERFLIES_GARDEN = 15;
    static constexpr int NUM_BUTTERFLIES_GARDEN = 9;
    static constexpr int MIN_COCOON_BUTTERFLIES_GARDEN = 20;
    // Upper end of the range begun by MIN_COCOON_BUTTERFLIES_GARDEN. The minimum must not pass it,
    // or a draw between the two has no valid value.
    static constexpr int MAX_COCOON_BUTTERFLIES_GARDEN = 22;
    static constexpr int GOLD_REWARD_BUTTER_GARDEN = 500;

    // Weekday collect events
    static constexpr int INDEX_DAY_INWEEK_START_FOUR_LEAF = 1;
    // The events run leaf, key, letter, word here, while their tables further down are listed
    // word, key, leaf, letter. Pair them by name, not by position in the file.
    static constexpr int INDEX_DAY_INWEEK_START_COLLECT_KEY = 2;
    static constexpr int INDEX_DAY_INWEEK_START_COLLECT_LETTER = 3;
    static constexpr int INDEX_DAY_INWEEK_START_COLLECT_WORD = 4;

    // Scene numbers
    static constexpr int INDEX_SCENE_HOME = 1;
    static constexpr int INDEX_SCENE_MAIN = 2;
    static constexpr int INDEX_SCENE_SELECT_LEVEL = 3;
    static constexpr int INDEX_SCENE_MINI_GAME = 4;
    // The two VIP scenes sit three above their ordinary counterparts: main 2 and 5, level select 3
    // and 6. The offset is a result of the numbering and breaks if a scene is inserted between
    // them.
    static constexpr int INDEX_SCENE_MAIN_VIP_PUZZLE = 5;
    static constexpr int INDEX_SCENE_SELECT_LEVEL_VIP_PUZZLE = 6;

    // Ad pacing action names (each an action timer stored under NAME + "_time")
    static inline const std::string ACTION_INTERSTITAL = "show_ads";
    // Stored under "show_ads_delay_time", apart from the "show_ads_time" of the plain interstitial
    // action. Renaming an action changes its storage key, so a time already saved under the old
    // name would no longer be found.
    static inline const std::string ACTION_INTERSTITAL_DELAY = "show_ads_delay";
    static inline const std::string ACTION_REWARD = "show_reward";

    // Board layout
    static constexpr float CELL_GAP_COEF = 0.08f;
    static constexpr float COL_GAP_COEF = 0.5f;
    static constexpr float MAXSIZECELL = 110.f;
    static constexpr float DISTANCECELL = 5.f;

    // Identity, links and switches
    static inline const std::string NAME_GAME = "Dadud of Marlix";
    // Must stay declared above LINK_GAME_ANDROID. Static members are initialised in order of
    // declaration, so a link built before this string would read an object not yet constructed.
    // STORE_ID has the same tie to LINK_GAME_IOS.
    static inline const std::string PACKAGE_ID = "com.korvana.quillfen";
    // Kept as text although it is all digits, because LINK_GAME_IOS joins it to a string with +,
    // which std::string does not offer for an int.
    static inline const std::string STORE_ID = "1647203958";
    static inline const std::string ONE_LINK_ID = "kvqf";
    static inline const std::string LINK_GAME_ANDROID = "https://play.google.com/store/apps/details?id=" + PACKAGE_ID;
    static inline const std::string LINK_GAME_IOS = "https://apps.apple.com/app/id" + STORE_ID;
    static inline const std::string POLICY_LINK = "https://korvana.com/privacy-policy";
    static inline const std::string TERM_OF_SERVICE_LINK = "https://korvana.com/terms-of-use";
    static inline const std::string SEGMENT_PAYING = "kvm_paying";
    static inline const std::string SEGMENT_ADSWHALE = "kvm_ads_whale";
    static inline const std::string SEGMENT_NEW_USER = "kvm_new_user";
    static inline const std::string TestNameCurrent = "test_name_v";
    // Fixed at compile time and separate from ConfigController::EnableABTest, a run-time flag that
    // starts as false. Setting one has no effect on the other.
    static constexpr bool ENABLE_AB_TEST_LEVEL = true;
    static constexpr bool IS_TEST_EVENT = false;

    // Texts
    static inline const std::string TITLE_SALE_X2 = "DOUBLE COINS SALE";
    static inline const std::string TITLE_SALE_X3 = "TRIPLE COINS SALE";
    static inline const std::string TITLE_SALE_EVENT_X2 = "Double Lucky Day!";
    static inline const std::string TITLE_SALE_EVENT_X3 = "Triple Lucky Day!";
    static inline const std::string TOAST_CONNECT_MESSAGE = "This device is not connecting to internet";
    // Words a level never shows, joined by "|".
    static inline const std::string BAD_WORD =
        "anal|anus|ass|asses|bimbo|bitched|bitching|boned|boner|boobs|breasts|brothel|busty|"
        "carcass|chink|cock|cocks|coking|coon|cowgirl|crap|crappy|cripple|crotch|cuckold|dammit|"
        "damn|damned|dicker|dickers|dildo|dink|dong|dopey|erect|erotic|facial|fanny|fart|fecal|"
        "flange|fondle|fuckups|gal|gay|gays|goiter|hell|hemp|heroin|herpes|hoar|homos|hooter|"
        "hooters|horny|hump|hussy|hymen|jerk|junkie|kill|knob|lees|leper|loin|loins|loon|loony|"
        "lube|lust|lusty|massa|maxi|meth|molest|moron|morons|muffin|muffins|muffle|muffled|muffler|"
        "murder|naked|napalm|nappy|nazi|nipple|nipples|nob|nude|nudes|opium|oral|orally|organ|"
        "orgasm|orgy|paddy|panties|panty|pasty|pecker|pee|perv|pervert|pimp|pissing|playboy|poo|"
        "poof|poon|poop|pornos|potty|prick|pricks|prig|prono|prude|psycho|pubic|puss|queer|queers|"
        "racy|rape|raped|raping|rapist|raunch|rectal|rectum|reefer|retard|revue|rump|screw|screwed|"
        "scum|seamen|seduce|semen|senile|sex|sexed|sexual|shag|shit|slave|slaved|slaver|slavery|"
        "slaves|sleaze|sleazy|slope|sloppy|sluts|smut|snatch|snot|snotty|snuff|sodom|sodomy|souse|"
        "soviet|sperm|spic|spunk|steamy|stoned|stroke|stupid|stupidity|suck|sucked|suckers|sucking|"
        "tampon|tang|tangs|tawdry|teat|teats|thrust|thug|tinkle|tit|titi|tits|toots|tosser|tramp|"
        "trashy|turd|tush|undies|unwed|urinal|urine|uterus|virgin|vixen|vomit|voyeur|weed|weenie|"
        "weirdo|wench|wetback|whitey|whiz|whore|whores|willies|willy|womb|woody";

    // Tables (position carries meaning: a step, a tier, a weekday offset, a promoted app)
    static inline const std::vector<int> INDEX_ITEM_HAS_LEVEL_ENDLESS_REWARD = {3, 6, 9, 13, 17, 22, 26, 30, 33};
    // Runs parallel to the nine positions in INDEX_ITEM_HAS_LEVEL_ENDLESS_REWARD: the item at
    // position 3 goes with 5 levels, the one at 6 with 10 and the one at 33 with 45. Both lists
    // must keep the same length.
    static inline const std::vector<int> NUM_LEVEL_ENDLESS_REWARD = {5, 10, 15, 20, 25, 30, 35, 40, 45};
    static inline const std::vector<int> STAR_CHANGE_RELOAD = {100, 50, 25};
    static inline const std::vector<int> LEVEL_IN_ONE_PROCESS_MINI_GAMES = {2, 3, 4};
    // Holds the same numbers as LEVEL_IN_ONE_PROCESS_MINI_GAMES but is a list of its own. These
    // two and TIME_IN_ONE_GAME_MINI_GAMES have three entries, so an index is valid from 0 to 2 in
    // all of them.
    static inline const std::vector<int> LEVEL_IN_ONE_GAME_MINI_GAMES = {2, 3, 4};
    static inline const std::vector<int> TIME_IN_ONE_GAME_MINI_GAMES = {60, 60, 60};
    static inline const std::vector<int> VALUE_SLIDES = {0, 1, 2, 3, 4, 5, 6, 7, 8, 9};
    // Eight angles 45 degrees apart, which fill the circle of 360; entry i is i x 45. The gift
    // amounts and types below also have eight entries, so adding a ninth gift would mean respacing
    // the angles too.
    static inline const std::vector<float> LST_RADIUS_MARLIX = {0, 45, 90, 135, 180, 225, 270, 315};
    // Amounts only; the item comes from the same position in LST_TYPE_GIFT_MARLIX. Position 0 is
    // 400 gold, position 1 is one pick-up, position 2 is 5 bees and position 3 is 2 hints.
    static inline const std::vector<int> LST_GIFT_MARLIX = {400, 1, 5, 2, 100, 10, 25, 1};
    // Valid only with LST_TYPE_GIFT_MARLIX_GROUP_B. Position 1 is 50 gold there, but read against
    // the other type list it would become 50 pick-ups.
    static inline const std::vector<int> LST_GIFT_MARLIX_GROUP_B = {100, 50, 10, 1, 1, 20, 75, 1};
    static inline const std::vector<TypeGift> LST_TYPE_GIFT_MARLIX = {
        TypeGift::GOLD, TypeGift::PICKUP, TypeGift::BEE, TypeGift::HINT,
        TypeGift::GOLD, TypeGift::BEE,    TypeGift::GOLD, TypeGift::POWERUP};
    // Group B moves items to other positions and includes a rocket gift, which the first list
    // lacks: position 5 is 20 rockets here and 10 bees there. Choose amounts and types by the same
    // group.
    static inline const std::vector<TypeGift> LST_TYPE_GIFT_MARLIX_GROUP_B = {
        TypeGift::GOLD,   TypeGift::GOLD,   TypeGift::BEE,  TypeGift::HINT,
        TypeGift::PICKUP, TypeGift::ROCKET, TypeGift::GOLD, TypeGift::POWERUP};
    static inline const std::vector<int> NumLevelsHasEventWordSpelling = {3, 8, 15};
    // Five of the nine GameID values, and not a straight run: QAY is left out, so QOB has enum
    // value 5 but position 4. Look up the link and title by position in this list;
    // int(GameID::QOB) would read past their ends.
    static inline const std::vector<GameID> GAME_PROMOTION = {GameID::QAB, GameID::QEJ, GameID::QLO, GameID::QUN, GameID::QOB};
    static inline const std::vector<std::string> GAME_PROMOTION_LINK = {"QAB", "QEJ", "QLO", "QUN", "QOB"};
    // Same order and length as GAME_PROMOTION and GAME_PROMOTION_LINK. Adding, removing or
    // reordering a game has to be done in the three lists together.
    static inline const std::vector<std::string> GAME_TITLE = {"Word Bloom", "Letter Jam", "Crossword Lore", "Word Unity",
                                                               "Word Orbit"};
    static inline const std::vector<int> CURRENT_LANDMARK_ORIGIN_VIP_PUZZLE = {5, 15, 30, 50};
    // Position pairs each amount with CURRENT_LANDMARK_ORIGIN_VIP_PUZZLE: landmark 5 goes with 50
    // gold, 15 with 100, 30 with 200 and 50 with 300.
    static inline const std::vector<int> GOLD_EARN_VIP_PUZZLE = {50, 100, 200, 300};
    static constexpr int MAX_VIP_BG = 90;
    static inline const eng::DateTime START_DATE_EVENT_BUTTER_GARDEN{2022, 12, 2, 0, 0, 0};
    // Ends one second before midnight so that the last day counts in full, which makes 26 calendar
    // days. With a time of 0:00:00 nearly all of that day would be lost.
    static inline const eng::DateTime END_DATE_EVENT_BUTTER_GARDEN{2022, 12, 27, 23, 59, 59};

    // Weekday collect events: six steps each; step i needs the i-th count and pays the i-th item in
    // the i-th amount.
    static inline const std::vector<int> COLLECT_WORD_COIN_BONUS = {10, 20, 5, 50, 20, 100};
    // Gives the item for the amounts in COLLECT_WORD_COIN_BONUS, which are not all coins despite
    // that name. The first step pays 10 rockets, the third 5 bees and the last 100 coins.
    static inline const std::vector<VirtualCurrencyNameType> COLLECT_WORD_TYPES_BONUS = {
        VirtualCurrencyNameType::ROCKET, VirtualCurrencyNameType::COIN,   VirtualCurrencyNameType::BEE,
        VirtualCurrencyNameType::COIN,   VirtualCurrencyNameType::ROCKET, VirtualCurrencyNameType::COIN};
    static inline const std::vector<int> VALUE_COLLECT_WORD_NEED_EARN_BY_STEP = {5, 20, 40, 50, 75, 100};
    static inline const std::vector<int> COLLECT_KEY_COIN_BONUS = {10, 3, 6, 50, 9, 100};
    static inline const std::vector<VirtualCurrencyNameType> COLLECT_KEY_TYPES_BONUS = {
        VirtualCurrencyNameType::ROCKET, VirtualCurrencyNameType::BEE,    VirtualCurrencyNameType::BEE,
        VirtualCurrencyNameType::COIN,   VirtualCurrencyNameType::ROCKET, VirtualCurrencyNameType::COIN};
    // Neighbouring steps can need the same count: the second and third both need 2, the fourth and
    // fifth both 3. A count alone therefore does not identify the step, which has to be known
    // separately.
    static inline const std::vector<int> VALUE_COLLECT_KEY_NEED_EARN_BY_STEP = {1, 2, 2, 3, 3, 4};
    static inline const std::vector<int> COLLECT_LEAF_COIN_BONUS = {25, 10, 50, 6, 75, 20};
    // Coins and items alternate in the opposite phase to the other three events: this list opens
    // with coins and ends with rockets. The fourth step needs 10 leaves and pays 6 bees.
    static inline const std::vector<VirtualCurrencyNameType> COLLECT_LEAF_TYPES_BONUS = {
        VirtualCurrencyNameType::COIN, VirtualCurrencyNameType::ROCKET, VirtualCurrencyNameType::COIN,
        VirtualCurrencyNameType::BEE,  VirtualCurrencyNameType::COIN,   VirtualCurrencyNameType::ROCKET};
    static inline const std::vector<int> VALUE_LEAF_NEED_EARN_BY_STEP = {1, 3, 5, 10, 15, 20};
    static inline const std::vector<int> COLLECT_LETTER_COIN_BONUS = {10, 20, 5, 50, 20, 100};
    static inline const std::vector<VirtualCurrencyNameType> COLLECT_LETTER_TYPES_BONUS = {
        VirtualCurrencyNameType::ROCKET, VirtualCurrencyNameType::COIN,   VirtualCurrencyNameType::BEE,
        VirtualCurrencyNameType::COIN,   VirtualCurrencyNameType::ROCKET, VirtualCurrencyNameType::COIN};
    // The letter event has the same amounts and items as the word event but different counts,
    // reaching its last step at 60 instead of 100. The lists are copies, so a change to one
    // event's rewards leaves the other alone.
    static inline const std::vector<int> VALUE_COLLECT_LETTER_NEED_EARN_BY_STEP = {5, 10, 20, 30, 45, 60};

    // Item bundle of the special sale whose configuration names option k.
    static inline const std::vector<std::vector<ItemAmount>> OptionSpecial = {
        {{VirtualCurrencyNameType::BEE, 20}, {VirtualCurrencyNameType::HINT, 2}},
        {{VirtualCurrencyNameType::BEE, 15}, {VirtualCurrencyNameType::HINT, 3}},
        {{VirtualCurrencyNameType::HINT, 4}, {VirtualCurrencyNameType::BEE, 5}},
        {{VirtualCurrencyNameType::HINT, 3}, {VirtualCurrencyNameType::FLASH, 1}},
        {{VirtualCurrencyNameType::FLASH, 2}, {VirtualCurrencyNameType::HINT, 1}}};

    // Daily challenge: four gifts a month, by collected total.
    static inline const eng::DateTime DATE_START_DAILY_CHALLENGE{2025, 1, 1, 0, 0, 0};
    static inline const std::vector<std::vector<int>> NUM_REWARD_DAILY_CHALLENGE = {{100}, {100, 1}, {200}, {200, 1}};
    // Must match NUM_REWARD_DAILY_CHALLENGE in both the outer and the inner lengths, here 1, 2, 1
    // and 2. The second gift reads 100 and 1 against COIN and HINT, so it pays 100 coins and one
    // hint.
    static inline const std::vector<std::vector<VirtualCurrencyNameType>> TYPE_REWARD_DAILY_CHALLENGE = {
        {VirtualCurrencyNameType::COIN},
        {VirtualCurrencyNameType::COIN, VirtualCurrencyNameType::HINT},
        {VirtualCurrencyNameType::COIN},
        {VirtualCurrencyNameType::COIN, VirtualCurrencyNameType::HINT}};
    // Thresholds on the month's running total, not amounts to gather anew for each gift. Going
    // from the third gift to the fourth takes 80 more, from 80 to 160. Keep them ascending and as
    // many as the gifts.
    static inline const std::vector<int> TARGET_REWARD_DAILY_CHALLENGE = {20, 40, 80, 160};
    static constexpr int TOTAL_LEVEL_DAILY_ENGLISH = 3866;
    static constexpr int DEFAULT_ID_AVATAR_MONDAY = 101;
    // The ids do not follow one formula: Monday is 101 while the next three days are 200, 300 and
    // 400. Multiplying a day number by 100 would miss Monday's.
    static constexpr int DEFAULT_ID_AVATAR_TUESDAY = 200;
    static constexpr int DEFAULT_ID_AVATAR_WEDNESDAY = 300;
    static constexpr int DEFAULT_ID_AVATAR_THURSDAY = 400;

    // Collect-event chests by tier (0 bronze, 1 silver, 2 gold); one entry is paid at random.
    static inline const std::vector<ItemAmount> REWARD_COLLECT_EVENT_BRONZE = {
        {VirtualCurrencyNameType::COIN, 25}, {VirtualCurrencyNameType::COIN, 30},
        {VirtualCurrencyNameType::BEE, 3},   {VirtualCurrencyNameType::ROCKET, 5}};
    // The three tiers list the same kinds in the same order, two coin entries, bees, then rockets,
    // with rising amounts. Since one entry is drawn, adding another changes the chances of the
    // rest, and the draw has to follow the size of the list.
    static inline const std::vector<ItemAmount> REWARD_COLLECT_EVENT_SILVER = {
        {VirtualCurrencyNameType::COIN, 40}, {VirtualCurrencyNameType::COIN, 50},
        {VirtualCurrencyNameType::BEE, 5},   {VirtualCurrencyNameType::ROCKET, 7}};
    static inline const std::vector<ItemAmount> REWARD_COLLECT_EVENT_GOLD = {
        {VirtualCurrencyNameType::COIN, 75}, {VirtualCurrencyNameType::COIN, 100},
        {VirtualCurrencyNameType::BEE, 7},   {VirtualCurrencyNameType::ROCKET, 10}};

    // Black friday: the window is inclusive at both ends. Moments are local times.
    static inline const eng::DateTime TIME_START_BLACKFRIDAY_SALE{2025, 11, 25, 0, 0, 0};
    // The last second of the final day, giving 13 full days. Because the end belongs to the
    // window, a strict less-than test would close it one second early.
    static inline const eng::DateTime TIME_END_BLACKFRIDAY_SALE{2025, 12, 7, 23, 59, 59};
    static inline const std::vector<VirtualCurrencyNameType> BLACKFRIDAY_DAILY_REWARD_TYPES = {
        VirtualCurrencyNameType::COIN, VirtualCurrencyNameType::COIN, VirtualCurrencyNameType::COIN,
        VirtualCurrencyNameType::BEE, VirtualCurrencyNameType::ROCKET};
    // Amounts for BLACKFRIDAY_DAILY_REWARD_TYPES by position: 15, 20 or 25 coins, 2 bees or 2
    // rockets. Both lists need the same length.
    static inline const std::vector<int> BLACKFRIDAY_DAILY_REWARD_VALUES = {15, 20, 25, 2, 2};
    // Columns are item, original price, sale price, quantity and percent off, with prices for the
    // whole quantity. In the 1200 to 900 row, 300 off is 25 percent for 4 flashes. Recompute the
    // percent whenever a price changes, as nothing does so at run time.
    static inline const std::vector<BlackFridayItemDiscount> BLACKFRIDAY_DAILY_ITEMS_DISCOUNT = {
        {VirtualCurrencyNameType::HINT, 100, 90, 1, 10},      {VirtualCurrencyNameType::HINT, 200, 170, 2, 15},
        {VirtualCurrencyNameType::HINT, 600, 480, 6, 20},     {VirtualCurrencyNameType::HINT, 800, 560, 8, 30},
        {VirtualCurrencyNameType::PICK_UP, 200, 180, 1, 10},  {VirtualCurrencyNameType::PICK_UP, 600, 510, 3, 15},
        {VirtualCurrencyNameType::PICK_UP, 1000, 800, 5, 20}, {VirtualCurrencyNameType::FLASH, 600, 540, 2, 10},
        {VirtualCurrencyNameType::FLASH, 1200, 900, 4, 25},   {VirtualCurrencyNameType::BEE, 150, 120, 5, 20},
        {VirtualCurrencyNameType::ROCKET, 150, 120, 5, 20}};
    static constexpr int IAP_BLACK_FRIDAY_BUNDLE_COINS = 5000;
    // Items only; the coins are in IAP_BLACK_FRIDAY_BUNDLE_COINS, so paying out this list alone
    // would leave out 5000 coins. Rockets are not part of the bundle.
    static inline const std::vector<ItemAmount> IAP_BLACK_FRIDAY_BUNDLE = {
        {VirtualCurrencyNameType::HINT, 5}, {VirtualCurrencyNameType::PICK_UP, 5},
        {VirtualCurrencyNameType::BEE, 5},  {VirtualCurrencyNameType::FLASH, 5}};
    static constexpr int IAP_BLACK_FRIDAY_MEGA_BUNDLE_COINS = 60000;
    // Also without its coins, which are held in the constant above. The mega bundle does not scale
    // evenly from the small one: items go from 5 to 100, twenty times, but coins from 5000 to
    // 60000, twelve times.
    static inline const std::vector<ItemAmount> IAP_BLACK_FRIDAY_MEGA_BUNDLE = {
        {VirtualCurrencyNameType::HINT, 100}, {VirtualCurrencyNameType::PICK_UP, 100},
        {VirtualCurrencyNameType::BEE, 100},  {VirtualCurrencyNameType::FLASH, 100}};
};
