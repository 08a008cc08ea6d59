// The VIP track's rules that need no scene: the cursor, the tiles, the layout tables, the
// compliment slots, the rocket's pick, the milestone position and the select list's marks.
#include <gtest/gtest.h>

#include <set>

#include "common/TestWorld.h"
#include "engine/Random.h"
#include "engine/Resources.h"
#include "engine/render/SpriteRegistry.h"
#include "modes/ComplimentVipPuzzle.h"
#include "modes/LineDrawerVipPuzzle.h"
#include "modes/MainVipPuzzleController.h"
#include "modes/PanVipPuzzle.h"
#include "modes/SelectLevelVipPuzzleController.h"
#include "modes/VipPuzzleController.h"
#include "modes/WinVipPuzzleDialog.h"
#include "modes/WordRegionVipPuzzle.h"

// Checks the pure rules of the VIP mode by calling static functions with plain numbers and
// strings, so most cases need no scene and no set-up. Functions that draw random numbers are
// seeded first and then run for many rounds, with the checks covering what has to hold for every
// draw. The picture tests at the end touch global registries, so they reset the world before they
// start and clear the resource providers when they finish.
TEST(VipRules, DoubleStrIsTheLastMultiLetterTile) {
    EXPECT_EQ(MainVipPuzzleController::DoubleStrOf("a|th|e|s"), "TH");
    EXPECT_EQ(MainVipPuzzleController::DoubleStrOf("a|b|c"), std::nullopt);
    // With two such tiles the later one wins: RT, not CH.
    EXPECT_EQ(MainVipPuzzleController::DoubleStrOf("ch|a|rt|s"), "RT");
}

TEST(VipRules, CursorAdvancesThroughSubWorldsAndWorldsAndStopsAtTheEnd) {
    // Each case holds a start address, the expected address and whether a step is possible. Levels
    // run 0 to 9, sub-worlds 0 to 14 and worlds 0 to 30, so 2/14/9 carries twice and becomes
    // 3/0/0.
    struct Case {
        int w, s, l, ew, es, el;
        bool moves;
    } cases[] = {{0, 0, 3, 0, 0, 4, true}, {0, 4, 9, 0, 5, 0, true}, {2, 14, 9, 3, 0, 0, true},
                 {30, 14, 8, 30, 14, 9, true}, {30, 14, 9, 30, 14, 9, false}};
    for (auto c : cases) {
        // NextAddress changes its arguments in place, so it gets copies and the failure text can
        // still print the start. At the last address it returns false and leaves them as they
        // were.
        int w = c.w, s = c.s, l = c.l;
        EXPECT_EQ(MainVipPuzzleController::NextAddress(w, s, l), c.moves) << c.w << "/" << c.s << "/" << c.l;
        EXPECT_EQ(std::tie(w, s, l), std::tie(c.ew, c.es, c.el)) << c.w << "/" << c.s << "/" << c.l;
    }
}

TEST(VipRules, TilesAndLayoutByTileCount) {
    // Outer spaces are dropped and letters raised to capitals, while a tile of two letters stays
    // in one piece.
    EXPECT_EQ(PanVipPuzzle::SplitTiles(" a|b|th|e "), (std::vector<std::string>{"A", "B", "TH", "E"}));
    // A two-letter tile gets a smaller font than a single letter on the same wheel, 57 against 82.
    EXPECT_EQ(PanVipPuzzle::TileFontSize("TH", PanVipPuzzle::FontSizeFor(4)), 57);
    EXPECT_EQ(PanVipPuzzle::TileFontSize("A", PanVipPuzzle::FontSizeFor(4)), 82);
    for (int n : {9, 10}) {
        EXPECT_FLOAT_EQ(PanVipPuzzle::RadiusFor(n), 156);
        EXPECT_EQ(PanVipPuzzle::FontSizeFor(n), 66);
    }
    // The result scales with the radius passed in: 0.72 is 1.2 times 0.6 for nine tiles, 1.44 is
    // 2.4 times for four. Crowded wheels need the smaller circle so that neighbours do not catch
    // the same touch.
    EXPECT_FLOAT_EQ(LineDrawerVipPuzzle::HitRadiusFor(9, 0.6f), 0.72f);
    EXPECT_FLOAT_EQ(LineDrawerVipPuzzle::RingScaleFor(9), 0.88f);
    EXPECT_FLOAT_EQ(LineDrawerVipPuzzle::HitRadiusFor(4, 0.6f), 1.44f);
}

TEST(VipRules, BoardAppearTimeHasItsOwnSteps) {
    // The time does not simply grow with the argument: it falls from 0.8 to 0.6 and then rises to
    // 1.3, so one straight formula cannot replace the steps.
    EXPECT_FLOAT_EQ(WordRegionVipPuzzle::ShowTime(16), 0.8f);
    EXPECT_FLOAT_EQ(WordRegionVipPuzzle::ShowTime(20), 0.6f);
    EXPECT_FLOAT_EQ(WordRegionVipPuzzle::ShowTime(40), 1.3f);
}

TEST(VipRules, ComplimentSlotsByAnswerCount) {
    // Four and twelve answers give fixed results. For seven, eight and ten some slots are random,
    // so only the limits on them are checked.
    eng::Random::Seed(3);
    EXPECT_EQ(ComplimentVipPuzzle::AnswerShowCompliment(4), (std::vector<int>{1, 4}));
    EXPECT_TRUE(ComplimentVipPuzzle::AnswerShowCompliment(12).empty());
    for (int round = 0; round < 200; ++round) {
        auto seven = ComplimentVipPuzzle::AnswerShowCompliment(7);
        // The size is asserted first because reading past the end of a vector is undefined.
        ASSERT_EQ(seven.size(), 3u);
        EXPECT_TRUE(seven[2] == 2 || seven[2] == 3);
        auto eight = ComplimentVipPuzzle::AnswerShowCompliment(8);
        ASSERT_EQ(eight.size(), 4u);
        EXPECT_NE(eight[3], 7);
        auto ten = ComplimentVipPuzzle::AnswerShowCompliment(10);
        ASSERT_EQ(ten.size(), 5u);
        EXPECT_NE(ten[2], ten[3]);
    }
}

TEST(VipRules, RocketPicksAllOfFewOrThreeToFiveDistinct) {
    eng::Random::Seed(5);
    EXPECT_EQ(MainVipPuzzleController::RandomCellShow(2).size(), 2u);
    std::set<size_t> sizesOf5, sizesOf10;
    // Comparing the collected sizes as sets demands two things: no other size ever appears, and
    // each listed size turns up at least once in 300 rounds. Five hidden cells give 3 or 4 picks,
    // ten give 3 to 5.
    for (int round = 0; round < 300; ++round) {
        sizesOf5.insert(MainVipPuzzleController::RandomCellShow(5).size());
        auto ten = MainVipPuzzleController::RandomCellShow(10);
        sizesOf10.insert(ten.size());
        // A set drops duplicates, so equal sizes prove that no cell was picked twice.
        EXPECT_EQ(std::set<int>(ten.begin(), ten.end()).size(), ten.size());
    }
    EXPECT_EQ(sizesOf5, (std::set<size_t>{3, 4}));
    EXPECT_EQ(sizesOf10, (std::set<size_t>{3, 4, 5}));
}

TEST(VipRules, WinSliderStartsFromTheBlockPosition) {
    // Newest level 5 of the first block (sub-world 0, level 4) starts the slider at 4.
    EXPECT_EQ(WinVipPuzzleDialog::LvUnlockFor(true, 0, 4, 5), 4);
    // Level 50 (sub-world 4, level 9) starts at 49; level 51 of world 0 at 0.
    EXPECT_EQ(WinVipPuzzleDialog::LvUnlockFor(true, 4, 9, 50), 49);
    // Sub-world 5, level 0 is position 50 counted from zero, which wraps to 0 in the next block of
    // 50.
    EXPECT_EQ(WinVipPuzzleDialog::LvUnlockFor(true, 5, 0, 51), 0);
    // A replay shows the newest path's progress.
    EXPECT_EQ(WinVipPuzzleDialog::LvUnlockFor(false, 0, 1, 12), 12);
}

TEST(VipRules, SelectListMarksGoldAndProgress) {
    // Gold lies at 5, 15, 30 and 50 of a block and repeats: 55 is 5 in the second block, 100 is
    // its 50. Level 20 has none, so not every multiple of five counts.
    for (int n : {5, 15, 30, 50, 55, 100}) EXPECT_TRUE(ChapterBlockVipPuzzle::IsLevelHasGold(n)) << n;
    for (int n : {0, 4, 16, 20, 49, 51}) EXPECT_FALSE(ChapterBlockVipPuzzle::IsLevelHasGold(n)) << n;
    EXPECT_EQ(SelectLevelVipPuzzleController::SliderLabel(13), "13/50");
    // 63 - 50 = 13, so the label starts over in the second block.
    EXPECT_EQ(SelectLevelVipPuzzleController::SliderLabel(63), "13/50");
}

TEST(VipRules, ConstellationNamesAndMissingPictures) {
    testkit::ResetWorld();
    eng::Resources::ClearProviders();
    // Without a provider the list is empty, not an error. Registering the built-in stars then
    // fills it.
    EXPECT_TRUE(VipPuzzleController::GetSpriteStars().empty());
    VipPuzzleController::RegisterBuiltInStars();
    auto stars = VipPuzzleController::GetSpriteStars();
    ASSERT_FALSE(stars.empty());
    EXPECT_EQ(stars, VipPuzzleController::BuiltInStars());
    // The part up to the dot is cut off and the rest put in capitals, with inner spaces kept.
    EXPECT_EQ(VipPuzzleController::StarName("vipstar.Orion"), "ORION");
    EXPECT_EQ(VipPuzzleController::StarName("vipstar.Ursa Major"), "URSA MAJOR");
    eng::Resources::ClearProviders();
}

// Every block of 50 levels of the shipped track has a picture of its own, drawn on first use.
TEST(VipRules, EachConstellationBlockHasItsOwnPicture) {
    testkit::ResetWorld();
    VipPuzzleController::RegisterBuiltInStars();
    const auto& stars = VipPuzzleController::BuiltInStars();
    EXPECT_EQ(stars.size(), 93u) << "4,650 levels in blocks of 50";
    std::set<std::string> names;
    for (auto& s : stars) names.insert(VipPuzzleController::StarName(s));
    EXPECT_EQ(names.size(), stars.size()) << "no name repeats";
    auto& reg = eng::SpriteRegistry::Default();
    // Returns a copy of the pixel bytes, so two pictures are compared by content and not by name.
    auto pixels = [&](const std::string& name) { return reg.Info(reg.Find(name))->image.rgba; };
    EXPECT_EQ(reg.NativeSize(reg.Find(stars[0])), eng::Vec2(160, 160));
    EXPECT_NE(pixels(stars[0]), pixels(stars[1]));
    EXPECT_NE(pixels(stars[1]), pixels(stars.back()));
    eng::Resources::ClearProviders();
}
