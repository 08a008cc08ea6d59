#include <gtest/gtest.h>

#include "engine/input/Input.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/Mask.h"
#include "engine/ui/ScrollRect.h"
#include "engine/ui/Slider.h"
#include "foundation/CPlayerPrefs.h"
#include "foundation/CurrencyController.h"
#include "foundation/Prefs.h"
#include "modes/daily/Scratch.h"
#include "shop/DailyShoppingReward.h"
#include "shop/ShopDialog.h"
#include "ShopSceneFixture.h"

namespace {

class ScratchCardTest : public ShopSceneFixture {
protected:
    DailyShoppingReward* OpenCard() {
        auto* shop = dynamic_cast<ShopDialog*>(Open(DialogType::Shop));
        return shop ? shop->dailyShoppingReward.get() : nullptr;
    }
    void CloseShop() {
        if (dialogs->current) dialogs->current->Close();
        StepSeconds(0.5f);
    }
    // A finger rubs the ticket along its two rows, in screen pixels; the list holds still meanwhile.
    void ScratchAll(DailyShoppingReward* card) {
        eng::Node* cover = card->scratch->node();
        eng::Canvas* canvas = eng::CanvasOf(cover);
        auto screen = [&](float x, float y) { return canvas->WorldToScreenMatrix().Apply(cover->TransformPoint({x, y})); };
        for (float y : {25.f, -25.f}) {
            eng::Vec2 a = screen(-200, y);
            eng::Input::InjectPointerDown(a.x, a.y);
            Step();
            for (float x = -200; x <= 200; x += 20) {
                eng::Vec2 p = screen(x, y);
                eng::Input::InjectPointerMove(p.x, p.y);
                Step();
            }
            if (auto* scroll = card->scrollRect.get(); card->scratch->enabled()) {
                EXPECT_FALSE(scroll->enabled());
            }
            eng::Input::InjectPointerUp();
            Step();
        }
    }
};

TEST(ScratchPrize, DrawsComeOutInTheStatedProportions) {
    int counts[101] = {};
    for (int r = 0; r < 100; ++r) ++counts[DailyShoppingReward::PrizeFor(r)];
    EXPECT_EQ(counts[10], 56);
    EXPECT_EQ(counts[20], 30);
    EXPECT_EQ(counts[50], 12);
    EXPECT_EQ(counts[100], 2);
}

TEST_F(ScratchCardTest, PrizeIsDrawnOnceAndPaidOnceByTheScratch) {
    Prefs::IsCanEarnStarShopNewDay(true);
    DailyShoppingReward* card = OpenCard();
    ASSERT_NE(card, nullptr);
    int prize = CPlayerPrefs::GetInt(DailyShoppingReward::PREF_GOLD, 0);
    EXPECT_TRUE(prize == 10 || prize == 20 || prize == 50 || prize == 100) << prize;
    EXPECT_EQ(Text(card->goldText), "x" + std::to_string(prize));
    EXPECT_TRUE(card->scratch->enabled());
    EXPECT_TRUE(card->objStampUp->activeSelf());
    CloseShop();

    card = OpenCard();
    EXPECT_EQ(Text(card->goldText), "x" + std::to_string(prize)) << "reopening keeps the prize";
    int before = CurrencyController::GetBalance();
    EXPECT_FLOAT_EQ(card->goldText->color.a, 0.f) << "the prize is under the cover";
    ScratchAll(card);
    EXPECT_FALSE(card->scratch->lstCurrentPos.empty()) << "the finger left stamps";
    EXPECT_FLOAT_EQ(card->goldText->color.a, 1.f);
    EXPECT_FALSE(Prefs::IsCanEarnStarShopNewDay());
    EXPECT_FALSE(card->scratch->enabled());
    EXPECT_TRUE(card->mask->enabled());
    StepSeconds(0.2f);
    EXPECT_EQ(CurrencyController::GetBalance(), before + prize) << "paid before the coins land";
    StepSeconds(3.f);
    EXPECT_EQ(CurrencyController::GetBalance(), before + prize);
    EXPECT_TRUE(card->scratchNoText->node()->activeSelf());
    EXPECT_NE(Text(card->timer).find("NEXT SCRATCH STARTS IN 11:"), std::string::npos) << Text(card->timer);

    // A later report (the surface re-enabled by hand) pays nothing: the flag is clear.
    card->OnCompleteScratch(card->scratch.get());
    StepSeconds(3.f);
    EXPECT_EQ(CurrencyController::GetBalance(), before + prize);
    EXPECT_EQ(CPlayerPrefs::GetInt(DailyShoppingReward::PREF_GOLD, 0), prize) << "the claim keeps the prize stored";
}

TEST_F(ScratchCardTest, CountdownPassingMidnightMakesTheCardScratchableOnce) {
    // The session keeper's own new-day handling is not under test here.
    eng::Node::Destroy(DialogControllerNew::instance);
    Step();
    eng::Clock::Set(eng::DateTime(2026, 3, 10, 23, 59, 58));
    DailyShoppingReward* card = OpenCard();
    ASSERT_NE(card, nullptr);
    EXPECT_FALSE(card->scratch->enabled());
    CPlayerPrefs::SetInt(DailyShoppingReward::PREF_GOLD, 0);
    eng::Handle<DailyShoppingReward> alive(card);
    StepSeconds(3.f);
    ASSERT_TRUE(alive) << "the shop stays open over midnight";
    EXPECT_TRUE(Prefs::IsCanEarnStarShopNewDay());
    EXPECT_TRUE(card->scratch->enabled());
    int prize = CPlayerPrefs::GetInt(DailyShoppingReward::PREF_GOLD, 0);
    EXPECT_GT(prize, 0);
    StepSeconds(3.f);
    EXPECT_EQ(CPlayerPrefs::GetInt(DailyShoppingReward::PREF_GOLD, 0), prize) << "drawn once, kept until claimed";
    ScratchAll(card);
    StepSeconds(3.f);
    EXPECT_EQ(card->midnight, eng::DateTime(2026, 3, 12, 0, 0, 0));
}

class BalanceLabelTest : public ShopSceneFixture {
protected:
    void SetUp() override {
        ShopSceneFixture::SetUp();
        label = eng::Node::Create("Coins");
        label->AddComponent<eng::Text>();
        icon = eng::Node::Create("CoinIcon");
        balance = label->AddComponent<CurrencyBallance>();
        balance->imageGold = icon->handle();
        Step();
    }
    int Shown() { return std::stoi(label->GetComponent<eng::Text>()->text); }
    eng::Node* label = nullptr;
    eng::Node* icon = nullptr;
    CurrencyBallance* balance = nullptr;
};

TEST_F(BalanceLabelTest, CreditsCountUpBySizeAndDebitsOnlyPulse) {
    struct Case {
        int credit;
        float unfinishedAt, finishedAt;
    } cases[] = {{100, 0.1f, 0.25f}, {101, 0.3f, 0.55f}};
    for (const auto& c : cases) {
        int before = CurrencyController::GetBalance();
        CurrencyController::CreditBalance(c.credit, VirtualCurrencyFrom::NONE, VirtualCurrencyValueType::GAME);
        StepSeconds(c.unfinishedAt);
        EXPECT_LT(Shown(), before + c.credit) << c.credit;
        StepSeconds(c.finishedAt - c.unfinishedAt);
        EXPECT_EQ(Shown(), before + c.credit) << c.credit;
        StepSeconds(0.5f);
        EXPECT_FLOAT_EQ(icon->localScale.x, 1.f);
    }
    CurrencyController::DebitBalance(ItemName::HINT, 50);
    EXPECT_EQ(Shown(), CurrencyController::GetBalance());
    StepSeconds(0.08f);
    EXPECT_GT(icon->localScale.x, 1.f);
    StepSeconds(0.2f);
    EXPECT_FLOAT_EQ(icon->localScale.x, 1.f);
}

TEST_F(BalanceLabelTest, CountUpStartsFromAHigherShownNumber) {
    int balanceNow = CurrencyController::GetBalance();
    label->GetComponent<eng::Text>()->text = std::to_string(balanceNow + 40);
    CurrencyController::CreditBalance(50, VirtualCurrencyFrom::NONE, VirtualCurrencyValueType::GAME);
    Step();
    EXPECT_GE(Shown(), balanceNow + 40);
    StepSeconds(0.3f);
    EXPECT_EQ(Shown(), balanceNow + 50);
    label->SetActive(false);
    CurrencyController::CreditBalance(5, VirtualCurrencyFrom::NONE, VirtualCurrencyValueType::GAME);
    EXPECT_EQ(Shown(), balanceNow + 50) << "a hidden label is not subscribed";
}

}  // namespace
