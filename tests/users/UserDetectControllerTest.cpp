/*
 * Checks how stored counters and preferences are turned into player classes, how an accidental buy
 * tap is recognised, and how the country is looked up over HTTP. The classification tests write a
 * value through a static setter or CPlayerPrefs and read the result without a component. The
 * others create the controller in the engine. The lookup tests point its host setting at a
 * loopback server and use RunUntil to pump frames and main-thread work until the answer arrives.
 */
#include "online/UserDetectController.h"

#include "UsersFixture.h"
#include "engine/Log.h"
#include "foundation/CUtilsPrefsEvents.h"
#include "web/LoopbackServer.h"

namespace {

class UserDetectTest : public UsersFixture {
protected:
    // The frame step lets the component start before it is returned; the recovery test relies on
    // this and calls nothing else.
    UserDetectController* Make() {
        auto* n = eng::Node::Create("GameManager");
        auto* c = n->AddComponent<UserDetectController>();
        eng::Engine::Instance().StepFrames(1);
        return c;
    }
};

TEST_F(UserDetectTest, AdEngagementFollowsPaidRewardedVideos) {
    struct Case {
        int views;
        UserType type;
    } cases[] = {{0, UserType::ZERO}, {1, UserType::ENGAGED}, {10, UserType::ENGAGED}, {11, UserType::ADS_WHALE}};
    for (auto c : cases) {
        UserDetectController::TotalViewReward(c.views);
        EXPECT_EQ(UserDetectController::GetUserType(), c.type) << c.views;
    }
}

// Stored numbers 0 to 4 map to the enum, and 7 and -1 fall back to NONE. A cancelled purchase (1)
// does not make a buyer; 2, 3 and 4 do.
TEST_F(UserDetectTest, PurchaseBehaviourOutsideItsRangeReadsAsNone) {
    struct Case {
        int stored;
        PayingPredict read;
        bool buyer;
    } cases[] = {{0, PayingPredict::NONE, false},        {1, PayingPredict::BUY_CANCEL, false},
                 {2, PayingPredict::BUY_CONSUME, true},  {3, PayingPredict::BUY_NON_CONSUME, true},
                 {4, PayingPredict::BUY_BOTH, true},     {7, PayingPredict::NONE, false},
                 {-1, PayingPredict::NONE, false}};
    for (auto c : cases) {
        CPlayerPrefs::SetInt("paying_user_type", c.stored);
        EXPECT_EQ(UserDetectController::payingPredict(), c.read) << c.stored;
        EXPECT_EQ(UserDetectController::IsUserBuyIAP(), c.buyer) << c.stored;
    }
}

TEST_F(UserDetectTest, BuyTapSoonAfterTheShopOpensCountsAsAccidental) {
    auto* users = Make();
    users->timeStartShowShop = eng::Clock::Now();
    // The clock is moved by hand, so no real waiting is involved: 1.5 s after opening is still an
    // accident, 2.5 s is not.
    eng::Clock::Move(eng::TimeSpan::FromSeconds(1.5));
    EXPECT_TRUE(users->IsUserIAPClickMistake());
    // The check also has a side effect: it records the moment of the tap.
    EXPECT_EQ(users->timeClickBuyIap, eng::Clock::Now());

    users->IsHintClickShowShop(true);  // a shop opened from the hint button is no accident
    EXPECT_FALSE(users->IsUserIAPClickMistake());

    // The flag must be off again, otherwise the last result would come from the hint and not from
    // the elapsed time.
    users->IsHintClickShowShop(false);
    eng::Clock::Move(eng::TimeSpan::FromSeconds(1.0));  // 2.5 s after opening
    EXPECT_FALSE(users->IsUserIAPClickMistake());
}

// The count is set to 1 when three things hold: the install version is 1.0.2 or 1.0.3, there is
// revenue, and the count is 0. An existing count of 3 stays 3.
TEST_F(UserDetectTest, OldPurchasersOfTwoVersionsGetTheirPurchaseCountBack) {
    struct Case {
        const char* version;
        float revenue;
        int count, expected;
    } cases[] = {{"1.0.2", 4.99f, 0, 1}, {"1.0.3", 0.99f, 0, 1}, {"1.0.4", 4.99f, 0, 0},
                 {"1.0.2", 0.f, 0, 0},   {"1.0.3", 4.99f, 3, 3}};
    for (auto c : cases) {
        CUtils::SetVerInstallApp(c.version);
        UserDetectController::TotalRevIAP(c.revenue);
        UserDetectController::numberOfInAppPurchases(c.count);
        UserDetectController::RecoveryOldUser();
        EXPECT_EQ(UserDetectController::numberOfInAppPurchases(), c.expected) << c.version << " " << c.revenue;
    }
}

TEST_F(UserDetectTest, StartClearsTheHintFlagAndRecovers) {
    // Stored before Make, because the recovery happens while the component starts.
    CUtils::SetVerInstallApp("1.0.2");
    UserDetectController::TotalRevIAP(1.f);
    auto* users = Make();
    EXPECT_FALSE(users->IsHintClickShowShop());
    EXPECT_EQ(UserDetectController::numberOfInAppPurchases(), 1);
}

TEST_F(UserDetectTest, CountryIsLookedUpOnceAndStored) {
    LoopbackServer server;
    server.On("/json", [](const LoopbackServer::Request&) {
        LoopbackServer::Reply r;
        r.body = R"({"status":"success","country":"France","countryCode":"FR","lat":48.8})";
        return r;
    });
    // Sends the lookup to the local server, so the test needs no outside network.
    eng::WebConfig::Set(UserDetectController::GEO_HOST_SETTING, server.Url(""));
    auto* users = Make();
    users->GetCountry();
    ASSERT_TRUE(RunUntil([] { return !CUtils::GetCountry().empty(); }));
    EXPECT_EQ(CUtils::GetCountry(), "FR");
    EXPECT_NE(server.Last().head.find("application/json; charset=utf-8"), std::string::npos);

    users->GetCountry();  // a stored code skips the request
    // The condition never holds, so all 20 frames run and a second request would have time to
    // reach the server.
    RunUntil([] { return false; }, 20);
    EXPECT_EQ(server.Answered("/json"), 1);
}

TEST_F(UserDetectTest, FailedOrUnreadableLookupLeavesTheCountryEmpty) {
    LoopbackServer server;
    int calls = 0;
    server.On("/json", [&calls](const LoopbackServer::Request&) {
        LoopbackServer::Reply r;
        // The first request fails at the HTTP level; the second gets a reply whose body is not
        // JSON.
        if (++calls == 1) {
            r.status = 503;
            r.reason = "Unavailable";
        } else {
            r.body = "<html>";
        }
        return r;
    });
    eng::WebConfig::Set(UserDetectController::GEO_HOST_SETTING, server.Url(""));
    auto* users = Make();
    for (int attempt = 0; attempt < 2; ++attempt) {
        // A new capture for each attempt, so the second check cannot be met by the first attempt's
        // log line.
        eng::LogCapture log;
        // A start value that differs from the empty result shows whether the callback ran at all.
        std::string got = "unset";
        users->GetCountTryName([&got](const std::string& code) { got = code; });
        ASSERT_TRUE(RunUntil([&got] { return got != "unset"; }));
        EXPECT_EQ(got, "");
        EXPECT_TRUE(log.Contains("[IP Adrress] GetCountry Error :")) << attempt;
        EXPECT_EQ(CUtils::GetCountry(), "");
    }
}

}  // namespace
