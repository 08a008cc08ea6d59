// A fresh data folder and store per test, with the game-state objects the catalogues call into
// (game state, analytics, day-cycle keeper, language holder, daily challenge) and a fake shop.
#pragma once
#include <gtest/gtest.h>

#include <memory>

#include "foundation/CurrencyController.h"
#include "foundation/MyLog.h"
#include "localisation/LanguageControl.h"
#include "modes/DailyChallengeController.h"
#include "platform/analytics/AnalyticsRecord.h"
#include "shop/ShopCounterLabels.h"
#include "tests/foundation/PrefsFixture.h"

// Records calls in the order they arrive, as a label tag and the number passed, so a test can
// check which counter was updated, by how much and in what order.
struct FakeShop : ShopCounterLabels {
    std::vector<std::pair<std::string, int>> calls;
    void UpdateHintText(int d) override { calls.push_back({"hint", d}); }
    void UpdatePickUpText(int d) override { calls.push_back({"pickup", d}); }
    void UpdateFlashText(int d) override { calls.push_back({"flash", d}); }
    void UpdateRocketText(int d) override { calls.push_back({"rocket", d}); }
    void UpdateBeeText(int d) override { calls.push_back({"bee", d}); }
};

// Resets static state on both sides of a test, so neither leftovers nor an earlier failure reach
// the next one.
class CatalogueFixture : public PrefsFixture {
protected:
    void SetUp() override {
        PrefsFixture::SetUp();
        MyLog::EnableLog(true);
        ShopSeam::currentShop = nullptr;
        CurrencyController::onBalanceReduce.Clear();
        CurrencyController::onBallanceIncreased.Clear();
    }
    void TearDown() override {
        // The installed callable captures this fixture, so it must be gone before the fixture is
        // destroyed.
        ShopSeam::currentShop = nullptr;
        // Instance is a plain pointer to the object owned by daily, which is destroyed after
        // TearDown.
        DailyChallengeController::Instance = nullptr;
        CurrencyController::onBalanceReduce.Clear();
        CurrencyController::onBallanceIncreased.Clear();
        MyLog::EnableLog(false);
        PrefsFixture::TearDown();
    }
    void OpenShop() {
        ShopSeam::currentShop = [this] { return &shop; };
    }
    LanguageControl* AddLanguageHolder() {
        // Starts the game if the test has not, so callers need no StartGame beforehand.
        if (!game) StartGame();
        return game->AddComponent<LanguageControl>();
    }
    void StartDaily(const eng::DateTime& day) {
        daily = std::make_unique<DailyChallengeController>();
        // This day decides which record the daily-progress accessors use.
        daily->IndexDayClick = day;
        DailyChallengeController::Instance = daily.get();
    }
    static size_t Events(std::string_view name) { return plat::AnalyticsRecord::Read(name).size(); }

    FakeShop shop;
    std::unique_ptr<DailyChallengeController> daily;
};
