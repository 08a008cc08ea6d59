/*
 * Opens the shop inside a simulated scene and checks what it shows, stores, reports and leaves
 * behind. A test writes prefs, sale end times or the play mode first, opens the shop through the
 * dialog manager, steps the engine so that tweens and layout can run, then reads the widgets.
 * State set after opening reaches the cards through UpdateUI or a purchase, while the header
 * counters follow the prefs by themselves. The dialog, the purchaser and the global hooks in
 * ShopScreens share this state, so the order of writing, opening and stepping matters throughout.
 */
#include <gtest/gtest.h>

#include "tests/common/BannerSaleKit.h"

#include "engine/anim/Animator.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/CanvasGroup.h"
#include "engine/world/Collider2D.h"
#include "level/MainController.h"
#include "modes/minigames/MiniGameController.h"
#include "online/UserDetectController.h"
#include "engine/ui/CanvasScaler.h"
#include "engine/ui/Layout.h"
#include "engine/ui/ScrollRect.h"
#include "foundation/CUtilsPrefs.h"
#include "foundation/CUtilsTime.h"
#include "foundation/CurrencyController.h"
#include "foundation/Prefs.h"
#include "foundation/ResolutionFixed3D.h"
#include "shop/ItemShop.h"
#include "shop/ShopAnalytics.h"
#include "shop/ShopDialog.h"
#include "ShopSceneFixture.h"

namespace {

class ShopDialogTest : public ShopSceneFixture {
protected:
    // The cast gives null both when nothing is open and when another kind of dialog is on top,
    // which is why callers assert the result before using it.
    ShopDialog* OpenShop() { return dynamic_cast<ShopDialog*>(Open(DialogType::Shop)); }
    // Returns the first card whose placement matches, skipping empty handles, or null when there
    // is none. The pointer belongs to that shop's node and must be fetched again after the shop is
    // closed and reopened.
    static ItemShop* Card(ShopDialog* shop, PlacementIAP p) {
        for (auto& c : shop->itemShops)
            if (c && c->placementIAP == p) return c.get();
        return nullptr;
    }
    // A missing card counts as not shown, so the result can be used without a null check.
    static bool Shown(ItemShop* card) { return card && card->node()->activeSelf(); }
};

// Works on one shop throughout: the counts stored before opening appear at once, later changes are
// counted up over several frames.
TEST_F(ShopDialogTest, HeaderShowsStoredCountsAndCountsUpWhileTheShopIsOnTop) {
    Prefs::numHint(3);
    Prefs::NumRocket(2);
    CurrencyController::SetBee(7);
    ShopDialog* shop = OpenShop();
    ASSERT_NE(shop, nullptr);
    EXPECT_EQ(Text(shop->hintText), "3");
    EXPECT_EQ(Text(shop->rocketText), "2");
    EXPECT_EQ(Text(shop->beeText), "7");
    EXPECT_EQ(Text(shop->title), "SHOP");

    Prefs::numHint(13);
    // The count from 3 to 13 must still be under way after 0.25 s and finished after 0.65 s in
    // total, so both step lengths depend on the tween's duration.
    StepSeconds(0.25f);
    int midway = std::stoi(Text(shop->hintText));
    EXPECT_GT(midway, 3);
    EXPECT_LT(midway, 13);
    StepSeconds(0.4f);
    EXPECT_EQ(Text(shop->hintText), "13");

    // Another dialog on top: the shop's counters are left alone.
    Open(DialogType::buyRemoveAds, DialogShow::STACK);
    // STACK keeps the shop alive underneath, so its text can still be read. The 0.7 s is longer
    // than the 0.65 s the earlier count was given, so a counter that was still following would
    // have moved from 13 to 20.
    Prefs::numHint(20);
    StepSeconds(0.7f);
    EXPECT_EQ(Text(shop->hintText), "13");
}

// Two layouts cover four ratios: the first two cases take the tall detector box, match 0 and the
// larger top padding, the other two the shorter box, match 1 and the smaller padding.
TEST_F(ShopDialogTest, ScreenRatioSetsDetectorCanvasMatchAndListMargin) {
    auto* fixer = game->AddComponent<ResolutionFixed3D>();
    // The component gets its first frame before the loop writes currRatio, so the forced ratio is
    // assigned after that start-up.
    Step();
    struct Case {
        ResolutionFixed3D::Ratio ratio;
        float boxHeight, match, top;
    } cases[] = {{ResolutionFixed3D::Ratio::RatioIphoneX, 1200, 0, 225},
                 {ResolutionFixed3D::Ratio::RatioOthers, 1200, 0, 225},
                 {ResolutionFixed3D::Ratio::Ratio916, 980, 1, 155},
                 {ResolutionFixed3D::Ratio::Ratio34, 980, 1, 155}};
    for (const auto& c : cases) {
        // The ratio has to be in place before the shop opens, since the checks read the layout
        // right after opening with no refresh in between.
        fixer->currRatio = c.ratio;
        ShopDialog* shop = OpenShop();
        ASSERT_NE(shop, nullptr);
        auto* box = shop->checkImpressionIAP->node()->GetComponent<eng::BoxCollider2D>();
        EXPECT_EQ(box->size, (eng::Vec2{600, c.boxHeight})) << int(c.ratio);
        EXPECT_FLOAT_EQ(shop->node()->GetComponent<eng::CanvasScaler>()->matchWidthOrHeight, c.match);
        EXPECT_FLOAT_EQ(shop->itemShopSize->GetComponent<eng::LayoutGroup>()->padding.top, c.top);
        shop->Close();
        // Gives the close time to finish, so the next ratio is tested on a new opening and not on
        // the dialog that is going away.
        StepSeconds(0.5f);
    }
}

// The same header button has two outcomes, chosen by the play mode: the video offer in the normal
// game, a lost round in the mini game.
TEST_F(ShopDialogTest, HeaderCloseOpensTheFreeCoinsVideoAndEndsALostMiniGame) {
    ShopDialog* shop = OpenShop();
    ASSERT_NE(shop, nullptr);
    EXPECT_TRUE(utils->closeButton->node()->activeSelf());
    utils->closeButton->onClick.Raise();
    // The shop has to go and the next dialog has to appear, so both are checked after the
    // animation time and not straight after the click.
    StepSeconds(0.6f);
    EXPECT_EQ(dialogs->GetShopDialog(), nullptr);
    ASSERT_TRUE(dialogs->current);
    EXPECT_EQ(dialogs->current->dialogType, DialogType::watchVideoDialog);
    EXPECT_TRUE(ConfigController::instance->IsShowWatchVideoFromShop);

    // In the trivia mini game the shop pauses it, resumes it on close, and the close button
    // then ends it as lost.
    dialogs->current->Close();
    // The video dialog must be gone before the mini game part starts, otherwise it would still be
    // the current dialog when the shop opens again.
    StepSeconds(0.5f);
    ConfigController::instance->playMode = PlayMode::MINIGAME;
    eng::Node::Create("Main")->AddComponent<MainController>();
    std::vector<bool> pauses;
    int lost = 0;
    // The hooks record calls instead of acting on a real game. The vector keeps the order too, so
    // a resume before the pause would fail as well as a missing one.
    ShopScreens::pauseMiniGame = [&](bool p) { pauses.push_back(p); };
    ShopScreens::loseMiniGame = [&] { ++lost; };
    shop = OpenShop();
    ASSERT_NE(shop, nullptr);
    // Closing the shop by itself yields pause then resume and no loss. The loss is counted when
    // the header button is raised afterwards, which keeps the two effects apart.
    shop->CloseShopDialog();
    EXPECT_EQ(pauses, (std::vector<bool>{true, false}));
    EXPECT_EQ(lost, 0);
    utils->closeButton->onClick.Raise();
    EXPECT_EQ(lost, 1);
}

// Follows a tap from the card's button to the purchaser, which must hold the placement and the
// card's node as the start point for flying coins.
TEST_F(ShopDialogTest, BuyTapRoutesThroughTheShopAndRefusesRemoveAdsTwice) {
    ShopDialog* shop = OpenShop();
    ASSERT_NE(shop, nullptr);
    ItemShop* lv1 = Card(shop, PlacementIAP::LV1);
    ASSERT_NE(lv1, nullptr);
    lv1->node()->GetComponent<eng::Button>()->onClick.Raise();
    EXPECT_TRUE(purchaser->_isClickBuyProduct);
    EXPECT_EQ(purchaser->_placementIAP, PlacementIAP::LV1);
    EXPECT_EQ(purchaser->posMoveGold.get(), lv1->node());

    // The first tap left this flag set. Without clearing it, the refused purchase below could not
    // be told from an accepted one.
    purchaser->_isClickBuyProduct = false;
    CUtils::SetRemoveAds(true);
    shop->ClickBuyProduct(PlacementIAP::REMOVE_ADS_IN_SHOP, false, true);
    EXPECT_FALSE(purchaser->_isClickBuyProduct);
}

// Keeps one shop open and changes the stored sales under it, calling UpdateUI after each change to
// have the cards chosen again.
TEST_F(ShopDialogTest, SaleCardsFollowTheRunningSales) {
    // Writes both halves of the starter kit's state: its end time relative to the simulated clock,
    // where negative hours mean it has ended, and the number of purchases left.
    auto starter = [&](double hours, int buys) {
        CUtils::SetTimeOffSale("time_end_starter_kit_sale", Moment(hours));
        CUtils::SetNumCanBuySalePack("start_pack", buys);
    };
    CUtils::SetTimeOffSale("TimeOffDoubleGoldSale", Moment(5));
    // Both sales run here, with the clock near noon: double gold until about 17:00 and the starter
    // kit until about 22:00 with one purchase left. The kit takes precedence.
    starter(10, 1);
    ShopDialog* shop = OpenShop();
    ASSERT_NE(shop, nullptr);
    EXPECT_TRUE(Shown(Card(shop, PlacementIAP::PACK1)));
    EXPECT_FALSE(Shown(Card(shop, PlacementIAP::SALE_DOUBLE_IN_SHOP))) << "the starter kit hides the double-gold card";
    EXPECT_EQ(Text(Card(shop, PlacementIAP::PACK1)->goldText), "x1000");
    EXPECT_EQ(Text(Card(shop, PlacementIAP::PACK2)->moreText), "50%\nMORE");
    EXPECT_EQ(Text(Card(shop, PlacementIAP::LV3)->moreText), "+20%");

    // Time left is not enough: with 10 hours to go but 0 purchases the kit's card disappears.
    starter(10, 0);
    shop->UpdateUI();
    EXPECT_FALSE(Shown(Card(shop, PlacementIAP::PACK1)));
    // With the kit's time in the past, the double-gold card, whose own sale still has hours to
    // run, takes its turn.
    starter(-1, 0);
    shop->UpdateUI();
    EXPECT_TRUE(Shown(Card(shop, PlacementIAP::SALE_DOUBLE_IN_SHOP)));

    // Remove-ads: the plain card, or the sale card (600 coins) while its sale runs.
    EXPECT_TRUE(Shown(Card(shop, PlacementIAP::REMOVE_ADS_IN_SHOP)));
    EXPECT_FALSE(Shown(Card(shop, PlacementIAP::SALE_REMOVE_ADS_IN_SHOP)));
    // The sale card is expected once both the new-day flag and an end time in the future are
    // stored, so the two are written before the refresh.
    Prefs::IsShowInterNewDay(true);
    CUtils::SetTimeEndRemoveAdsSale(Moment(3));
    shop->UpdateUI();
    EXPECT_FALSE(Shown(Card(shop, PlacementIAP::REMOVE_ADS_IN_SHOP)));
    EXPECT_TRUE(Shown(Card(shop, PlacementIAP::SALE_REMOVE_ADS_IN_SHOP)));
    EXPECT_EQ(Text(Card(shop, PlacementIAP::SALE_REMOVE_ADS_IN_SHOP)->goldText), "x600");
    // Ownership outranks the sale: its three hours are still running, yet neither remove-ads card
    // may remain.
    CUtils::SetRemoveAds(true);
    shop->UpdateUI();
    EXPECT_FALSE(Shown(Card(shop, PlacementIAP::REMOVE_ADS_IN_SHOP)));
    EXPECT_FALSE(Shown(Card(shop, PlacementIAP::SALE_REMOVE_ADS_IN_SHOP)));
}

// Shows that a purchase refreshes an open shop without anyone calling UpdateUI, and that the
// scroll content shrinks with the list.
TEST_F(ShopDialogTest, PurchaseWhileOpenRelabelsAndResizesTheList) {
    CUtils::SetTimeOffSale("TimeOffDoubleGoldSale", Moment(5));
    ShopDialog* shop = OpenShop();
    ASSERT_NE(shop, nullptr);
    // The height is measured after extra frames, so that the comparison starts from a settled
    // layout.
    StepSeconds(0.6f);
    ItemShop* doubleGold = Card(shop, PlacementIAP::SALE_DOUBLE_IN_SHOP);
    ASSERT_TRUE(Shown(doubleGold));
    float before = shop->rectContentSize->size().y;
    // The sale is ended before the purchase is reported. Nothing refreshes the shop in between, so
    // the card's disappearance comes from the purchase handling.
    CUtils::SetTimeOffSale("TimeOffDoubleGoldSale", Moment(-1));
    purchaser->ProductPurchased(ProductFor("lv1"), false);
    EXPECT_FALSE(Shown(doubleGold));
    // The card hides at once but the new height needs layout frames, hence the wait between the
    // two checks.
    StepSeconds(0.6f);
    EXPECT_LT(shop->rectContentSize->size().y, before);
    EXPECT_FLOAT_EQ(shop->rectContentSize->size().y, shop->itemShopSize->size().y);
}

// A normalized scroll position runs from 1 at the top to 0 at the bottom. The target must lie in
// that range, with 0.001 allowed for float error, and must differ from the top.
TEST_F(ShopDialogTest, ScrollToPack3StaysWithinTheList) {
    ShopDialog* shop = OpenShop();
    ASSERT_NE(shop, nullptr);
    StepSeconds(0.6f);
    shop->ScrollToPack3();
    StepSeconds(0.6f);
    float v = shop->scrollRect->verticalNormalizedPosition();
    EXPECT_GE(v, -0.001f);
    EXPECT_LE(v, 1.001f);
    EXPECT_LT(v, 0.99f) << "pack 3 sits below the first screen";
    // The highlighted pack gets its own canvas with a sorting override, so order 2 applies to it
    // independently of its parent's canvas.
    auto* canvas = shop->proPack->GetComponent<eng::Canvas>();
    ASSERT_NE(canvas, nullptr);
    EXPECT_TRUE(canvas->overrideSorting);
    EXPECT_EQ(canvas->sortingOrder, 2);
    EXPECT_TRUE(shop->proPack->GetComponent<eng::Animator>()->enabled());
}

TEST_F(ShopDialogTest, EachCardIsReportedOncePerOpening) {
    // Reads the recorded events anew at each call and counts those for the LV2 product, so views
    // of other cards don't disturb the numbers.
    auto views = [] {
        size_t n = 0;
        for (const auto& e : plat::AnalyticsRecord::Read("view_item"))
            if (e["params"]["product_id"] == Purchaser::GetNameItem(PlacementIAP::LV2)) ++n;
        return n;
    };
    ShopDialog* shop = OpenShop();
    ASSERT_NE(shop, nullptr);
    ItemShop* card = Card(shop, PlacementIAP::LV2);
    auto* collider = card->node()->GetComponent<eng::BoxCollider2D>();
    size_t before = views();
    // The trigger is called by hand, twice, to imitate a card that enters the detector again while
    // scrolling.
    shop->checkImpressionIAP->OnTriggerEnter2D(*collider);
    shop->checkImpressionIAP->OnTriggerEnter2D(*collider);
    // The opening may already have reported this card, so the first bound accepts zero or one new
    // event. The second makes sure that it was reported at least once.
    EXPECT_LE(views(), before + 1);
    EXPECT_GE(views(), 1u);
    size_t firstOpening = views();
    shop->Close();
    StepSeconds(0.5f);
    shop = OpenShop();
    // The earlier card pointer belonged to the closed shop, so the lookup is repeated on the new
    // one.
    card = Card(shop, PlacementIAP::LV2);
    shop->checkImpressionIAP->OnTriggerEnter2D(*card->node()->GetComponent<eng::BoxCollider2D>());
    // The total is exact here: whether the opening or the manual trigger reports the card first,
    // the second opening adds one event.
    EXPECT_EQ(views(), firstOpening + 1) << "a new opening reports the card again";
}

// The special card takes its option from the banner configuration as text, so out-of-range and
// non-numeric values are tried along with a valid one.
TEST_F(ShopDialogTest, SpecialCardOptionIsClampedAndPendingLabelsSkipDailyDeals) {
    ShopDialog* shop = OpenShop();
    ASSERT_NE(shop, nullptr);
    ItemShop* special = Card(shop, PlacementIAP::SALE_SPECIAL_IN_SHOP);
    ASSERT_NE(special, nullptr);
    // Option 7 is cut to 4, the last of five, and -1 is raised to 0. Text that is no number also
    // gives 0, so "junk" expects the same rewards as "-1".
    struct Case {
        const char* option;
        const char* reward2;
        const char* reward3;
        int shownOption;
    } cases[] = {{"7", "2", "1", 4}, {"-1", "20", "2", 0}, {"2", "4", "5", 2}, {"junk", "20", "2", 0}};
    for (const auto& c : cases) {
        BannerSaleConfig config;
        config.option = c.option;
        // The configuration must be held before the labels are built, because InitLabelPending is
        // what turns it into texts and visible options.
        testkit::HoldBanner(config, false);
        special->InitLabelPending();
        EXPECT_EQ(Text(special->rewardText2), c.reward2) << c.option;
        EXPECT_EQ(Text(special->rewardText3), c.reward3) << c.option;
        // Exactly one of the five option nodes may be active, so the option of the previous case
        // has to be switched off again.
        for (int i = 0; i < 5; ++i) EXPECT_EQ(special->optionSpecial[size_t(i)]->activeSelf(), i == c.shownOption);
        EXPECT_EQ(Text(special->moreText), "2X");
    }

    ItemShop* lv1 = Card(shop, PlacementIAP::LV1);
    // An ordinary card is turned into a daily deal, and the marker text shows whether the label
    // code wrote to it.
    lv1->placementIAP = PlacementIAP::DAILY_DEAL_3;
    lv1->goldText->text = "kept";
    lv1->InitLabelPending();
    EXPECT_EQ(Text(lv1->goldText), "kept");
}

}  // namespace

namespace {

// Every shop template opens over the others, runs a few seconds and closes without leaving a
// dialog behind.
TEST_F(ShopDialogTest, EveryShopTemplateOpensAndCloses) {
    // The single offers close at once when their sale does not run.
    for (const char* key : {"time_end_starter_kit_sale", "TimeOffDoubleGoldSale", "time_end_remove_ads_sale",
                            "time_end_biggest_sale"})
        CUtils::SetTimeOffSale(key, Moment(5));
    // Each type is opened with nothing left from the one before, which the last check of the pass
    // guarantees for the next.
    for (DialogType type : {DialogType::Shop, DialogType::SaleDialog, DialogType::SaleStarterKit,
                            DialogType::SaleDoubleGold, DialogType::SaleRemoveAds, DialogType::SaleSuper,
                            DialogType::SaleBigest, DialogType::buyRemoveAds, DialogType::VipRewardDialog,
                            DialogType::VipBenefit, DialogType::VipMusicSelect, DialogType::VipRewardReClaim,
                            DialogType::Promotion}) {
        Dialog* d = Open(type);
        ASSERT_NE(d, nullptr) << DialogTypeName(int(type));
        EXPECT_EQ(d->dialogType, type);
        StepSeconds(2.f);
        // A template may have closed itself during the two seconds, so the current dialog can
        // already be empty.
        if (dialogs->current) dialogs->current->Close();
        StepSeconds(0.6f);
        EXPECT_FALSE(dialogs->current) << DialogTypeName(int(type));
    }
}

}  // namespace

namespace {

TEST_F(ShopDialogTest, AShopOpenedFromTheHintButtonStampsItsOpening) {
    auto* user = game->AddComponent<UserDetectController>();
    Step();
    // The flag has to be set before the shop opens, since the opening is the moment that gets
    // stamped.
    user->IsHintClickShowShop(true);
    // Taken before OpenShop, which itself runs 0.6 s. A stamp made anywhere in that span stays
    // under the one second allowed.
    eng::DateTime opened = eng::Clock::Now();
    ShopDialog* shop = OpenShop();
    ASSERT_NE(shop, nullptr);
    EXPECT_LT(std::abs((user->timeStartShowShop - opened).TotalSeconds()), 1.0);
    EXPECT_FALSE(ShopAnalytics::IsUserIAPClickMistake()) << "a tap in a shop opened from the hint button";
    // Choosing the video ends the visit that began at the hint button, so the flag must be cleared
    // with it.
    shop->ShowWatchVideoClick();
    EXPECT_FALSE(user->IsHintClickShowShop());
}

}  // namespace

namespace {

// Sets no pause hook of its own, so the effect is read from the mini game controller's own state.
TEST_F(ShopDialogTest, TheShopPausesTheRunningTriviaGameItself) {
    ConfigController::instance->playMode = PlayMode::MINIGAME;
    eng::Node::Create("Main")->AddComponent<MainController>();
    auto* trivia = eng::Node::Create("MiniGame")->AddComponent<MiniGameController>();
    Step();
    ShopDialog* shop = OpenShop();
    ASSERT_NE(shop, nullptr);
    EXPECT_TRUE(trivia->isPause());
    // The game must resume in the call itself: no frame is stepped between closing and the check.
    shop->Close();
    EXPECT_FALSE(trivia->isPause());
}

}  // namespace
