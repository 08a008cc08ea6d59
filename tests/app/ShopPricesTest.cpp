// Every price the shop shows is the store catalogue's price of the product its card sells, with
// the sales off and with each sale running (sale cards also show their struck full price).
#include <gtest/gtest.h>

#include <functional>
#include <string>

#include "app/Scenes.h"
#include "common/TestWorld.h"
#include "engine/Clock.h"
#include "engine/Engine.h"
#include "engine/input/Screen.h"
#include "engine/ui/Text.h"
#include "foundation/CPlayerPrefs.h"
#include "foundation/CUtilsPrefs.h"
#include "foundation/CUtilsTime.h"
#include "foundation/DialogController.h"
#include "foundation/Prefs.h"
#include "platform/store/Store.h"
#include "puzzle/LevelPacks.h"
#include "shop/ItemShop.h"
#include "shop/Purchaser.h"
#include "shop/ShopDialog.h"

namespace {

// Opens the shop over the home scene once per sales setup and compares the price label of each
// active card with the catalogue string of the product behind its placement. Each case starts from
// a reset world and a fixed clock, writes its sale state to the preferences, and only then loads
// the scene and opens the dialog. Cards that are shown are collected along the way, so the case
// can also demand that certain placements appeared.
std::string In(double hours) {
    return CUtils::ConvertDateTimeToString(eng::Clock::Now() + eng::TimeSpan::FromHours(hours));
}

// A card without a label or text yields a marker string instead of a crash, so the comparison with
// the catalogue fails with a readable message.
std::string PriceOn(eng::Node* card) {
    eng::Node* label = card->FindDeep("Price");
    auto* text = label ? label->GetComponent<eng::Text>() : nullptr;
    return text ? text->text : "<no price label>";
}

TEST(ShopPrices, EveryPriceInTheShopIsTheCataloguePriceOfItsProduct) {
    struct Case {
        const char* sales;
        // Deferred until the loop has reset the world and fixed the clock, because In() counts
        // from the current time: at a clock of noon, In(24) is noon the next day.
        std::function<void()> run;
        std::vector<PlacementIAP> mustShow;
    };
    const Case cases[] = {
        {"none", [] {}, {PlacementIAP::LV1, PlacementIAP::PACK2, PlacementIAP::REMOVE_ADS_IN_SHOP}},
        {"starter kit, remove-ads and biggest sales",
         [] {
             CUtils::SetTimeOffSale("time_end_starter_kit_sale", In(24));
             CUtils::SetNumCanBuySalePack("start_pack", 1);
             CUtils::SetTimeEndRemoveAdsSale(In(12));
             Prefs::IsShowInterNewDay(true);  // the remove-ads sale runs once interstitials have shown
             CUtils::SetTimeOffSale("time_end_biggest_sale", In(12));
             CUtils::SetNumCanBuySalePack("bigest_sale_ever", 1);
         },
         {PlacementIAP::PACK1, PlacementIAP::SALE_REMOVE_ADS_IN_SHOP, PlacementIAP::SALE_BIGEST_IN_SHOP}},
        {"double coins", [] { CUtils::SetTimeOffSale("TimeOffDoubleGoldSale", In(12)); },
         {PlacementIAP::SALE_DOUBLE_IN_SHOP}},
    };
    // The store's catalogue: every product has a price to show.
    for (const auto& def : Purchaser::StoreCatalogue()) {
        EXPECT_GT(def.localizedPrice, 0) << def.id;
        // An empty catalogue string would let a blank label pass the comparison further down.
        EXPECT_FALSE(def.localizedPriceString.empty()) << def.id;
    }
    for (const auto& c : cases) {
        SCOPED_TRACE(c.sales);
        testkit::ResetWorld();
        auto dir = testkit::FreshDataDir("wv_shopprices");
        eng::Screen::SetSize(720, 1280);
        eng::Clock::Set(eng::DateTime(2026, 3, 10, 12, 0, 0));
        plat::Store::ResetForTests();
        LevelPacks::Register();
        wv::RegisterScenes();
        CPlayerPrefs::SetInt("first_play", 1);
        CPlayerPrefs::SetInt("unlocked_level", 4);
        // Sale state goes in after the reset and before the load, so home and the shop find it
        // already in place.
        c.run();
        eng::SceneManager::LoadSceneNow(1);
        eng::Engine::Instance().StepSeconds(2.f);
        ASSERT_TRUE(plat::Store::Instance().IsInitialized());
        DialogController::instance->ShowDialog(DialogType::Shop, DialogShow::REPLACE_CURRENT);
        eng::Engine::Instance().StepSeconds(1.5f);
        auto* shop = DialogController::instance->GetShopDialog();
        ASSERT_NE(shop, nullptr);

        std::vector<PlacementIAP> shown;
        auto check = [&](eng::Node* card, PlacementIAP placement) {
            // A hidden card is neither checked nor counted as shown, so a required placement whose
            // card stays inactive fails the mustShow loop.
            if (!card->activeInHierarchy()) return;
            shown.push_back(placement);
            const plat::StoreProduct* product = plat::Store::Instance().Find(Purchaser::GetProductId(placement));
            // Inside the lambda a failed ASSERT returns from this call only; the remaining cards
            // are still checked.
            ASSERT_NE(product, nullptr) << card->name << " sells nothing the store knows";
            EXPECT_EQ(PriceOn(card), product->definition.localizedPriceString) << card->name;
            if (eng::Node* old = card->FindDeep("OldPrice")) {
                std::string full = old->GetComponent<eng::Text>()->text;
                EXPECT_FALSE(full.empty()) << card->name;
                // The struck price must differ from the price being charged, or the card would
                // advertise no reduction.
                EXPECT_NE(full, product->definition.localizedPriceString) << card->name;
            }
        };
        for (auto& h : shop->itemShops)
            if (h) check(h->node(), h->placementIAP);
        for (auto& h : shop->beeItemShops)
            if (h) check(h->node(), h->placementIAP);
        // Without this loop a shop with no active cards would pass, since the price checks run
        // only on what is shown.
        for (PlacementIAP p : c.mustShow)
            EXPECT_NE(std::find(shown.begin(), shown.end(), p), shown.end()) << "placement " << int(p) << " not shown";

        eng::Engine::Reset();
        eng::Clock::Reset();
        // The error_code overload keeps a failed clean-up of the data folder from throwing and
        // failing the test.
        std::error_code ec;
        std::filesystem::remove_all(dir, ec);
    }
}

}  // namespace
