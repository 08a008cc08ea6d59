/*
 * Checks what reaches the platform's share sheet, and the preference and event side effects around
 * sharing. The sheet keeps a history that the tests read in place of a real dialog. ShareOneLink
 * appears there at once, while ShareSheet and OneStepSharing are given a frame step before the
 * tests look. Captured images are checked through their PNG header, which needs no decoder.
 */
#include "online/KVSocial.h"

#include <filesystem>
#include <nlohmann/json.hpp>

#include "UsersFixture.h"
#include "engine/Files.h"
#include "engine/input/Screen.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/Image.h"
#include "events/AchievementController.h"
#include "foundation/CUtilsPrefs.h"
#include "foundation/CUtilsPrefsEvents.h"
#include "foundation/Prefs.h"
#include "online/GameAnalyticsController.h"
#include "shell/iOSHapticFeedback.h"

namespace {

class SharingTest : public UsersFixture {
protected:
    void SetUp() override {
        UsersFixture::SetUp();
        // A small screen keeps the captures small, and both sides fit in the lowest byte of the
        // PNG's size fields.
        eng::Screen::SetSize(90, 160);
        auto* game = eng::Node::Create("GameManager");
        social = game->AddComponent<KVSocial>();
        game->AddComponent<GameAnalyticsController>();
        // Runs a frame so that the new components are set up before the test body.
        eng::Engine::Instance().StepFrames(1);
    }
    // Belongs to the GameManager node and is assigned anew in each SetUp.
    KVSocial* social = nullptr;
};

TEST_F(SharingTest, InvitationEndsWithALineBreakAndTheStoreLink) {
    eng::WebConfig::Set("store_page", "https://store.example/wordvesko");
    KVSocial::ShareOneLink();
    ASSERT_EQ(plat::ShareSheet::History().size(), 1u);
    EXPECT_EQ(plat::ShareSheet::History()[0].text, "Let's play Dadud of Marlix together!\nhttps://store.example/wordvesko");
}

// Both shares must name the same file, so the second picture replaces the first, while the texts
// differ by isWordList.
TEST_F(SharingTest, ScreenshotSharesReplaceOneFileAfterTheFrame) {
    social->ShareSheet(Korvana::ShareType::SHARE_SCREENSHOT, /*isWordList*/ false);
    EXPECT_TRUE(plat::ShareSheet::History().empty());  // waits for the end of the frame
    eng::Engine::Instance().StepFrames(1);
    social->ShareSheet(Korvana::ShareType::SHARE_SCREENSHOT, /*isWordList*/ true);
    eng::Engine::Instance().StepFrames(1);

    const auto& shares = plat::ShareSheet::History();
    ASSERT_EQ(shares.size(), 2u);
    auto file = eng::Files::DataDir() / "OneStepScreenshot.png";
    EXPECT_EQ(shares[0].imagePath, file.string());
    EXPECT_EQ(shares[1].imagePath, file.string());
    EXPECT_NE(shares[0].text, shares[1].text);  // the main and the end-of-chapter texts
    auto bytes = eng::Files::ReadFile(file);
    // The size fields end at byte 23, so the reads below need at least 24 bytes.
    ASSERT_TRUE(bytes && bytes->size() > 24);
    EXPECT_EQ(bytes->substr(1, 3), "PNG");
    // PNG stores numbers with the highest byte first. After the 8-byte signature and the 8 bytes
    // of chunk length and type, the width starts at byte 16 and the height at byte 20.
    auto be = [&](int at) {
        // Without the unsigned cast a byte above 127 could turn negative where char is signed; the
        // height 160 is such a byte.
        auto b = [&](int i) { return int(static_cast<unsigned char>((*bytes)[size_t(at + i)])); };
        return b(0) << 24 | b(1) << 16 | b(2) << 8 | b(3);
    };
    EXPECT_EQ(be(16), 90);
    EXPECT_EQ(be(20), 160);
}

TEST_F(SharingTest, TextShareAndScreenRectangles) {
    social->OneStepSharing(Korvana::ShareType::SHARE_ONLY_TEXT);
    eng::Engine::Instance().StepFrames(1);
    ASSERT_EQ(plat::ShareSheet::History().size(), 1u);
    EXPECT_TRUE(plat::ShareSheet::History()[0].imagePath.empty());

    // From x 80 there are 10 columns left of 90, and from y 150 there are 10 rows left of 160.
    std::string png = KVSocial::CaptureScreenshot(80, 150, 30, 30);  // clipped to 10 x 10
    ASSERT_GT(png.size(), 24u);
    // Bytes 19 and 23 are the lowest bytes of width and height, enough for values below 256.
    EXPECT_EQ(static_cast<unsigned char>(png[19]), 10);
    EXPECT_EQ(static_cast<unsigned char>(png[23]), 10);
    EXPECT_TRUE(KVSocial::CaptureScreenshot(200, 200, 10, 10).empty());  // wholly off screen
    EXPECT_EQ(KVSocial::SaveScreenshot(200, 200, 10, 10, "nothing"), "");
}

TEST_F(SharingTest, RateNeedsTheNetworkAndAndroidHelperNeedsItsFile) {
    eng::WebConfig::SetReachable(false);
    social->ShowRate();
    EXPECT_FALSE(CPlayerPrefs::GetBool("rate_game", false));
    eng::WebConfig::SetReachable(true);
    // Compared with the count before the call, so taps made earlier do not matter.
    int taps = iOSHapticFeedback::Instance()->taps;
    social->ShowRate();
    EXPECT_TRUE(CPlayerPrefs::GetBool("rate_game", false));
    EXPECT_EQ(iOSHapticFeedback::Instance()->taps, taps + 1);

    eng::LogCapture log;
    Korvana::AndroidNativeShare::ShareImage((dir / "missing.png").string(), "hi", "subject");
    EXPECT_TRUE(log.Contains("Sharing failed: image file not found."));
    EXPECT_TRUE(plat::ShareSheet::History().empty());
}

TEST_F(SharingTest, ShareQuestRefreshesAchievementsOnlyWhileUnclaimed) {
    int refreshed = 0;
    social->node()->AddComponent<AchievementController>();
    // The event is static and the handler holds a reference to a local, so it has to be
    // unsubscribed before the test returns.
    auto token = AchievementController::onNumAchievemntUpdate.Subscribe([&refreshed](bool, int) { ++refreshed; });
    KVSocial::CheckQuestShare();  // counter 0
    Prefs::numShareTheGameAchivement(1);
    KVSocial::CheckQuestShare();
    CUtils::SetIsClaimAchivementShareInDay(true);
    KVSocial::CheckQuestShare();
    // Of the three calls just the middle one fires: at first the counter is 0, and at the end the
    // day's reward is already claimed.
    EXPECT_EQ(refreshed, 1);
    AchievementController::onNumAchievemntUpdate.Unsubscribe(token);
}

// The differing numbers tell the constructor's integer arguments apart: 12 must come out as level
// and 5 as tournamentScore. The country score is set separately, after construction.
TEST(UserModelTest, JsonCarriesEveryField) {
    Korvana::Model::UserModel u("7", "Ana", "t1", "FR", "a.png", 12, 300, 5);
    u.SetScoreByCountry("FR:300");
    auto j = nlohmann::json::parse(u.GetJsonObjUser());
    EXPECT_EQ(j["name"], "Ana");
    EXPECT_EQ(j["level"], 12);
    EXPECT_EQ(j["tournamentScore"], 5);
    EXPECT_EQ(j["scoreByCountry"], "FR:300");
}

}  // namespace
