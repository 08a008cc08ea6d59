/*
 * Feeds literal inputs to CUtils and compares the answers with results worked out by hand. Vectors
 * are compared within 1e-5 per axis, while strings, signs and counts must match exactly. The
 * geometry and text helpers run without a fixture; the scene counters write to player prefs and
 * therefore run on World.
 */
#include <gtest/gtest.h>

#include "foundation/CUtilsGeneral.h"
#include "tests/foundation2/Fixture.h"

namespace {

void ExpectNear(eng::Vec3 a, eng::Vec3 b) {
    EXPECT_NEAR(a.x, b.x, 1e-5f);
    EXPECT_NEAR(a.y, b.y, 1e-5f);
    EXPECT_NEAR(a.z, b.z, 1e-5f);
}

}  // namespace

// The bend is the in-plane direction turned a quarter to the left, scaled by delta and dir and
// added to the midpoint. From {0,0,0} to {0,2,4} the midpoint is {0,1,2} and the left normal
// {-1,0}, so delta 3 gives {-3,1,2}.
TEST(MiddlePoint, BendsToTheChosenSideInTheScreenPlane) {
    struct Case {
        eng::Vec3 begin, end;
        float delta;
        int dir;
        eng::Vec3 expected;
    } cases[] = {
        {{0, 0, 0}, {2, 0, 0}, 1, 1, {1, 1, 0}},
        {{0, 0, 0}, {2, 0, 0}, 1, -1, {1, -1, 0}},
        {{0, 0, 0}, {0, 2, 4}, 3, 1, {-3, 1, 2}},       // z of the midpoint, bend in x/y only
        {{1, 1, 0}, {1, 1, 0}, 5, 1, {1, 1, 0}},        // same point: the midpoint
        {{0, 0, 0}, {0, 0, 6}, 5, -1, {0, 0, 3}},       // no extent in the plane
        {{0, 0, 0}, {4, 0, 0}, -.4f, 1, {2, -.4f, 0}},  // the flights' negative offset
        {{0, 0, 0}, {4, 0, 0}, 3, 0, {2, 0, 0}},        // dir 0: straight
    };
    for (auto& c : cases) ExpectNear(CUtils::GetMiddlePoint(c.begin, c.end, c.delta, c.dir), c.expected);
    // Bends to the dir -1 side without taking a side argument.
    ExpectNear(CUtils::GetMiddlePointOther({0, 0, 0}, {2, 0, 0}, 1), {1, -1, 0});
    ExpectNear(CUtils::GetMiddlePoint({0, 0, 0}, {2, 0, 0}), {1, 0, 0});
}

TEST(SmallHelpers, LinesSignsAndJoins) {
    EXPECT_EQ(CUtils::SeparateLines("a\r\nb\rc\nd"), (std::vector<std::string>{"a", "b", "c", "d"}));
    EXPECT_EQ(CUtils::SeparateLines(""), (std::vector<std::string>{""}));
    EXPECT_EQ(CUtils::GetSign({0, 1, 0}, {0, 0, 0}, {1, 0, 0}), 1);
    EXPECT_EQ(CUtils::GetSign({0, -1, 0}, {0, 0, 0}, {1, 0, 0}), -1);
    EXPECT_TRUE(CUtils::EqualVector3({1, 2, 3}, {1, 2, 3.0001f}));
    EXPECT_FALSE(CUtils::EqualVector3({1, 2, 3}, {1, 2, 3.01f}));
    EXPECT_EQ(CUtils::BuildStringFromCollection({"a", "b", "c"}, '|'), "a|b|c");
    // The offset from the pivot, {1,0}, turns counterclockwise to {0,1}; adding the pivot back
    // gives {1,2}.
    ExpectNear(CUtils::RotatePointAroundPivot({2, 1, 0}, {1, 1, 0}, 90), {1, 2, 0});
}

class SceneCounter : public World {};

TEST_F(SceneCounter, CountsEntriesPerSceneUnderItsKey) {
    EXPECT_EQ(CUtils::IncreaseNumofEnterScene("Home"), 1);
    EXPECT_EQ(CPlayerPrefs::GetInt("numof_enter_scene_Home", -1), 1);
    EXPECT_EQ(CUtils::IncreaseNumofEnterScene("Home"), 2);
    EXPECT_EQ(CUtils::GetNumofEnterScene("Main"), 0);
    CUtils::SetNumofEnterScene("Main", 7);
    EXPECT_EQ(CUtils::IncreaseNumofEnterScene("Main"), 8);
    EXPECT_EQ(CUtils::GetNumofEnterScene("Home"), 2);
}
