#include <gtest/gtest.h>

#include "tests/common/BannerSaleKit.h"
#include "shop/ShopDialog.h"
#include "engine/ui/Canvas.h"

#include "engine/ui/Image.h"
#include "engine/ui/ScrollRect.h"
#include "foundation/CUtilsPrefs.h"
#include "foundation/CUtilsTime.h"
#include "foundation/Prefs.h"
#include "shop/ItemShop.h"
#include "shop/SaleButtons.h"
#include "shop/SaleDialog.h"
#include "shop/SaleIAPDialog.h"
#include "ShopSceneFixture.h"

namespace {

class SaleDialogsTest : public ShopSceneFixture {};

TEST_F(SaleDialogsTest, AutomaticDialogFitsItsPanelToThePresentedCards) {
    CUtils::SetTimeOffSale("TimeOffDoubleGoldSale", Moment(10));
    sales->PackSales = {PackSaleIAP::DOUBLE_COIN};
    sales->AutoShowDialogSale = true;
    auto* dialog = dynamic_cast<SaleDialog*>(Open(DialogType::SaleDialog));
    ASSERT_NE(dialog, nullptr);
    EXPECT_FALSE(sales->AutoShowDialogSale);
    EXPECT_TRUE(dialog->itemSales[0]->node()->activeSelf());
    EXPECT_FALSE(dialog->itemSales[1]->node()->activeSelf()) << "a pack not presented is hidden";
    EXPECT_FLOAT_EQ(dialog->backgroundRect->size().y, 90 + 305);
    EXPECT_EQ(dialog->backgroundRect->anchoredPosition, (eng::Vec2{0, -425}));
    EXPECT_FALSE(dialog->scrollRect->enabled());
    dialog->Close();
    StepSeconds(0.6f);

    // Opened any other way every card is set up; cards of sales that do not run hide themselves.
    CUtils::SetTimeOffSale("time_end_biggest_sale", Moment(10));
    CUtils::SetNumCanBuySalePack("bigest_sale_ever", 5);
    dialog = dynamic_cast<SaleDialog*>(Open(DialogType::SaleDialog));
    ASSERT_NE(dialog, nullptr);
    EXPECT_TRUE(dialog->itemSales[0]->node()->activeSelf());
    EXPECT_TRUE(dialog->itemSales[1]->node()->activeSelf());
    EXPECT_FLOAT_EQ(dialog->contentHeight, 610);
    EXPECT_FLOAT_EQ(dialog->backgroundRect->size().y, 90 + 610);
    EXPECT_FALSE(dialog->scrollRect->enabled()) << "700 is not above 850";
}

TEST(SaleCountdownFormat, TwoLargestUnitsAndNoNegativeSpans) {
    using eng::TimeSpan;
    struct Case {
        TimeSpan span;
        const char* text;
    } cases[] = {{TimeSpan::FromHours(26) + TimeSpan::FromSeconds(300), "1d 2h"},
                 {TimeSpan::FromSeconds(3 * 3600 + 125), "3h 2m"},
                 {TimeSpan::FromSeconds(125), "2m 5s"},
                 {TimeSpan::FromSeconds(59), "59s"},
                 {TimeSpan::FromSeconds(-3), "0d 0h 0m"}};
    for (const auto& c : cases) EXPECT_EQ(SaleIAPDialog::FormatTimeEndEndLess(c.span), c.text);
}

TEST_F(SaleDialogsTest, SingleOfferClosesItselfOnceItsSaleHasEnded) {
    CUtils::SetTimeOffSale("TimeOffDoubleGoldSale", CUtils::ConvertDateTimeToString(eng::Clock::Now().AddSeconds(3)));
    auto* dialog = dynamic_cast<SaleIAPDialog*>(Open(DialogType::SaleDoubleGold));
    ASSERT_NE(dialog, nullptr);
    EXPECT_EQ(Text(dialog->title), "DOUBLE COINS SALE");
    EXPECT_EQ(Text(dialog->valueGoldSaleText), "2400");
    EXPECT_EQ(Text(dialog->textTime).rfind("End in : ", 0), 0u);
    eng::Handle<SaleIAPDialog> alive(dialog);
    StepSeconds(3.5f);
    EXPECT_FALSE(alive && alive->IsShowing());
}

TEST_F(SaleDialogsTest, SpecialOfferWithoutItsBannerClosesAtOnce) {
    BannerSaleConfig config;
    config.option = "1";
    testkit::HoldBanner(config, false);
    auto* dialog = dynamic_cast<SaleIAPDialog*>(Open(DialogType::SaleSpecial));
    EXPECT_TRUE(dialog == nullptr || !dialog->IsShowing());

    config.color = "#FF8000";
    testkit::WriteBannerPictures(testkit::HoldBanner(config, true));
    CUtils::SetTimeOffSpecialSale(Moment(5));
    dialog = dynamic_cast<SaleIAPDialog*>(Open(DialogType::SaleSpecial));
    ASSERT_NE(dialog, nullptr);
    EXPECT_TRUE(dialog->IsShowing());
    EXPECT_EQ(Text(dialog->rewardText2), "15");
    EXPECT_EQ(Text(dialog->rewardText3), "3");
    EXPECT_EQ(Text(dialog->rewardText1), "2500");
    EXPECT_EQ(dialog->borderBox->color, eng::Color::FromRGBA8(255, 128, 0));
}

TEST_F(SaleDialogsTest, StarterLabelHidesOnceTheKitIsBought) {
    CUtils::SetTimeOffSale("time_end_starter_kit_sale", Moment(10));
    CUtils::SetNumCanBuySalePack("start_pack", 1);
    eng::Node* n = eng::Node::Create("Label");
    auto* label = n->AddComponent<TextTimeEndSale>();
    label->textTime = eng::HandleOf(n->AddComponent<eng::Text>());
    StepSeconds(1.1f);
    EXPECT_EQ(Text(label->textTime), "9h 59m");
    CUtils::SetNumCanBuySalePack("start_pack", 0);
    StepSeconds(1.1f);
    EXPECT_FALSE(n->activeSelf());
}

TEST_F(SaleDialogsTest, SaleButtonOpensTheShopWhenASpecialEventHasNoRunningSale) {
    auto* button = eng::Node::Create("SaleButton")->AddComponent<SaleButton>();
    Step();
    BannerSaleConfig config;
    config.timeStart = "2026-3-1-0-0-0";
    config.timeEnd = "2026-3-30-0-0-0";
    testkit::HoldBanner(config, true);
    CUtils::SetTimeOffDoubleGoldSale(Moment(5));
    button->OnSaleClick();
    StepSeconds(0.6f);
    ASSERT_TRUE(dialogs->current);
    EXPECT_EQ(dialogs->current->dialogType, DialogType::Shop);
    dialogs->current->Close();
    StepSeconds(0.6f);

    testkit::HoldBanner(std::nullopt, false);
    button->OnSaleClick();
    StepSeconds(0.6f);
    ASSERT_TRUE(dialogs->current);
    EXPECT_EQ(dialogs->current->dialogType, DialogType::SaleDoubleGold);
}

}  // namespace

namespace {

TEST_F(SaleDialogsTest, SaleIconPopsInOncePerVisitToTheMiniGame) {
    eng::SceneManager::Register(7, "MainMiniGame", [] {});
    eng::SceneManager::LoadSceneNow(7);
    Step();
    IconSaleButton::isScaleSaleMiniGame = true;
    Prefs::IsCanEarnStarShopNewDay(true);
    eng::Node* n = eng::Node::Create("SaleIcon");
    auto* icon = n->AddComponent<IconSaleButton>();
    icon->sale = eng::Node::Create("Sale", n)->handle();
    icon->scratchLabel = eng::Node::Create("Scratch", n)->handle();
    Step();
    EXPECT_TRUE(icon->scratchLabel->activeSelf());
    EXPECT_FALSE(icon->sale->activeSelf());
    StepSeconds(1.2f);
    EXPECT_NEAR(icon->scratchLabel->localScale.x, 0.5f, 0.01f);
    EXPECT_FALSE(IconSaleButton::isScaleSaleMiniGame);

    icon->scratchLabel->localScale = {0.7f, 0.7f, 1};
    DialogControllerNew::OnShowDialogSale.Raise();
    StepSeconds(1.2f);
    EXPECT_FLOAT_EQ(icon->scratchLabel->localScale.x, 0.7f) << "no second pop in the same visit";
    IconSaleButton::isScaleSaleMiniGame = true;
}

}  // namespace

// Out of hints with no special sale and no store sale, the shop opens and brings its pro pack forward.
TEST_F(SaleDialogsTest, OutOfHintsWithoutASaleOpensTheShopAtItsProPack) {
    DialogControllerNew::instance->CheckShowSaleHint();
    StepSeconds(0.7f);
    ASSERT_TRUE(dialogs->current);
    ASSERT_EQ(dialogs->current->dialogType, DialogType::Shop);
    auto* shop = dialogs->GetShopDialog();
    ASSERT_NE(shop, nullptr);
    ASSERT_TRUE(shop->proPack);
    auto* canvas = shop->proPack->GetComponent<eng::Canvas>();
    ASSERT_NE(canvas, nullptr);
    EXPECT_TRUE(canvas->overrideSorting);
    EXPECT_EQ(canvas->sortingOrder, 2);
}
