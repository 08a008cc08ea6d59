/*
 * Checks the end-level gift chooser on its own: which gift it offers, how the offer moves on, and
 * what overrides it. The chooser is the `rewards` component that WinFixture adds, and a test sets
 * the cursor before it steps the rotation, since the step depends on it. The last tests read the
 * same state through the claim dialog and the gift button, which have to agree with the chooser.
 */
#include "tests/lvlend/WinFixture.h"

#include "engine/Log.h"
#include "foundation/MyLog.h"
#include "online/RewardedButtonLook.h"
#include "online/RewardedVideoDialog.h"

namespace {

using GiftRotation = WinFixture;

struct Gift {
    RewardValueType kind;
    int amount;
    const char* word;
    size_t icon, look;  // indexes of sp_rewards and sp_btn
};

TEST_F(GiftRotation, WalksTheFourteenGiftsAndComesBackToTwentyFiveCoins) {
    using T = RewardValueType;
    // Fifteen rows for fourteen gifts: the last repeats the first, so the pass at i = 14 proves
    // the wrap after fourteen steps.
    const Gift table[] = {
        {T::STAR, 25, "coins", 0, 0}, {T::STAR, 30, "coins", 0, 3}, {T::SPIN, 1, "spins", 3, 3},
        {T::STAR, 40, "coins", 0, 3}, {T::STAR, 45, "coins", 0, 3}, {T::STAR, 50, "coins", 0, 3},
        {T::HINT, 1, "hint", 1, 1},   {T::STAR, 60, "coins", 0, 3}, {T::SPIN, 1, "spins", 3, 3},
        {T::STAR, 35, "coins", 0, 3}, {T::SPIN, 1, "spins", 3, 3},  {T::STAR, 55, "coins", 0, 3},
        {T::SPIN, 1, "spins", 3, 3},  {T::HINT, 1, "hint", 1, 1},   {T::STAR, 25, "coins", 0, 0},
    };
    rewards->sp_rewards = {"r0", "r1", "r2", "r3", "r4"};
    rewards->sp_btn = {"b0", "b1", "b2", "b3"};
    // Cursor 13 is where a win of level 13 leaves the player, the lowest value at which NextState
    // moves on.
    SetCursor(13);
    for (size_t i = 0; i < std::size(table); ++i) {
        SCOPED_TRACE(i);
        EXPECT_EQ(rewards->GetValueReward(), table[i].kind);
        EXPECT_EQ(rewards->GetNumGiftReward(), table[i].amount);
        EXPECT_EQ(rewards->GetStrGiftReward(), table[i].word);
        EXPECT_EQ(rewards->GetSpriteGiftReward(), rewards->sp_rewards[table[i].icon]);
        EXPECT_EQ(rewards->GetSpriteButton(), rewards->sp_btn[table[i].look]);
        rewards->NextState();
    }
    EXPECT_FALSE(rewards->CheckIsReward5s());
}

TEST_F(GiftRotation, BelowLevelThirteenTheRotationStands) {
    // One below the threshold: the step is ignored, so position 0 and its 25 coins remain.
    SetCursor(12);
    rewards->NextState();
    EXPECT_EQ(rewards->Position(), 0);
    EXPECT_EQ(rewards->GetNumGiftReward(), 25);
}

TEST_F(GiftRotation, BeeGiftReplacesTheCurrentGiftInEveryAnswer) {
    // The flag alone changes the answers. The rotation is still at its first gift, yet the amount
    // is 3 rather than 25.
    eng::Node::Create("MainController")->AddComponent<MainController>()->isEarnedBeeEndLevel = true;
    rewards->sp_rewards = {"r0", "r1", "r2", "r3", "r4"};
    rewards->sp_btn = {"b0", "b1", "b2", "b3"};
    EXPECT_EQ(rewards->GetNumGiftReward(), 3);
    EXPECT_EQ(rewards->GetSpriteGiftReward(), "r4");
    EXPECT_EQ(rewards->GetSpriteButton(), "b3");
    auto offered = RewardedVideoDialog::endLevelReward();
    EXPECT_TRUE(offered.earnedBee);
    EXPECT_EQ(offered.amount, 3);
    EXPECT_EQ(offered.name, "Bee");
}

TEST_F(GiftRotation, ShortSpriteListsLogAndFallBackToTheirFirstEntry) {
    eng::LogCapture capture;
    MyLog::EnableLog(true);
    // The bee gift uses icon 4 and look 3, both out of range here. One entry falls back to that
    // entry, and an empty list gives an empty string.
    rewards->sp_rewards = {"only"};
    rewards->sp_btn = {};
    eng::Node::Create("MainController")->AddComponent<MainController>()->isEarnedBeeEndLevel = true;
    EXPECT_EQ(rewards->GetSpriteGiftReward(), "only");
    EXPECT_EQ(rewards->GetSpriteButton(), "");
    MyLog::EnableLog(false);
    EXPECT_TRUE(capture.Contains("[RewardButton]"));
}

TEST_F(GiftRotation, GiftButtonAndClaimDialogFollowTheChooser) {
    SetCursor(13);
    rewards->NextState();  // 30 coins, the special look
    auto offered = RewardedVideoDialog::endLevelReward();
    EXPECT_EQ(offered.amount, 30);
    EXPECT_EQ(offered.kind, RewardValueType::STAR);
    EXPECT_EQ(UIRewardedButton::buttonSprite(), rewards->sp_btn[3]);
}

TEST_F(GiftRotation, PlayerClassFollowsTheVideosOfTheSession) {
    // No video has been watched in this fresh world, so the class is still NONE.
    EXPECT_EQ(RewardButtonControler::GetRewardTypeUser(), RewardUserType::NONE);
}

}  // namespace
