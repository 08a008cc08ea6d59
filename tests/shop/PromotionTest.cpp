/*
 * Tests how promotion banners are loaded and played, and how the controller tracks installed
 * games. Small GIFs are encoded in memory and written to the banner cache, so decoding can be
 * checked without a network. The playback test steps time across the frame delays. Links and the
 * installed-package list go through replaceable static hooks, which the fixture puts back after
 * each test.
 */
#include <gtest/gtest.h>

#include <gif_lib.h>

#include "engine/Files.h"
#include "engine/web/WebRequest.h"
#include "engine/ui/Image.h"
#include "online/AdsController.h"
#include "shop/PromotionController.h"
#include "ShopSceneFixture.h"
#include "shell/ExternalLinks.h"
#include "shell/PlatformPrompts.h"

namespace {

// A small GIF in memory: one colour per frame, with the given delays in 1/100 s.
std::string MakeGif(const std::vector<int>& delays) {
    std::string out;
    int error = 0;
    // giflib hands encoded bytes to this callback. UserData is the string passed to EGifOpen, and
    // the return value must equal the bytes taken, or giflib treats the write as failed.
    GifFileType* gif = EGifOpen(&out, [](GifFileType* g, const GifByteType* data, int n) {
        static_cast<std::string*>(g->UserData)->append(reinterpret_cast<const char*>(data), size_t(n));
        return n;
    }, &error);
    GifColorType colors[2] = {{255, 0, 0}, {0, 0, 255}};
    ColorMapObject* map = GifMakeMapObject(2, colors);
    // Frame delays live in the graphics control extension, which belongs to GIF89a, so the newer
    // version is requested before the header is written.
    EGifSetGifVersion(gif, true);
    EGifPutScreenDesc(gif, 4, 3, 1, 0, map);
    for (size_t f = 0; f < delays.size(); ++f) {
        GraphicsControlBlock gcb{};
        gcb.DelayTime = delays[f];
        gcb.TransparentColor = NO_TRANSPARENT_COLOR;
        GifByteType ext[4];
        size_t len = EGifGCBToExtension(&gcb, ext);
        // The extension applies to the image that follows it, so it has to be written before the
        // image descriptor.
        EGifPutExtension(gif, GRAPHICS_EXT_FUNC_CODE, int(len), ext);
        EGifPutImageDesc(gif, 0, 0, 4, 3, false, nullptr);
        // Even frames use colour 0, red, and odd frames colour 1, blue.
        GifPixelType line[4] = {GifPixelType(f % 2), GifPixelType(f % 2), GifPixelType(f % 2), GifPixelType(f % 2)};
        for (int y = 0; y < 3; ++y) EGifPutLine(gif, line, 4);
    }
    // Closing writes the trailer and frees the encoder, so the string is a complete GIF only after
    // this call. The colour map is still owned here and is freed separately.
    EGifCloseFile(gif, &error);
    GifFreeMapObject(map);
    return out;
}

class PromotionTest : public ShopSceneFixture {
protected:
    void SetUp() override {
        ShopSceneFixture::SetUp();
        FirebaseAnalyticsController::instance->InitDefaultConfigAds();  // the local remote values
        promotion = game->AddComponent<PromotionController>();
        Step();
    }
    void TearDown() override {
        // The hooks may hold lambdas that capture a test's local variables by reference, so they
        // must be dropped before anything can call them again.
        StorePlatform::installedPackages = nullptr;
        ExternalLinks::Reset();
        ShopSceneFixture::TearDown();
    }
    PromotionController* promotion = nullptr;
};

TEST_F(PromotionTest, CachedBannersAreDecodedWithoutDownloading) {
    // Putting the files in the cache first is what lets the load finish in two frames without a
    // download.
    eng::Files::WriteFile(PromotionController::CachePath("qab_0"), MakeGif({10, 20}));
    eng::Files::WriteFile(PromotionController::CachePath("qjo_0"), MakeGif({5}));
    promotion->LoadBgFromServer();
    Step(2);
    ASSERT_EQ(promotion->dataPromotions.size(), 2u);
    EXPECT_EQ(promotion->dataPromotions[0].strGame, "qab_0");
    EXPECT_EQ(promotion->dataPromotions[0].gif.frames.size(), 2u);
    // Delays are converted from hundredths to seconds: 20 / 100 = 0.2.
    EXPECT_FLOAT_EQ(promotion->dataPromotions[0].gif.frames[1].delay, 0.2f);
    EXPECT_EQ(promotion->dataPromotions[1].strGame, "qjo_0");
    promotion->LoadBgFromServer();
    Step(2);
    EXPECT_EQ(promotion->dataPromotions.size(), 2u) << "loaded once per run";
}

TEST_F(PromotionTest, BrokenFilesAndUnsafeNamesAreSkipped) {
    // A banner name becomes part of a cache path, so names that contain a path are rejected.
    EXPECT_TRUE(PromotionController::IsUnsafeName("../prefs"));
    EXPECT_TRUE(PromotionController::IsUnsafeName("a/b"));
    EXPECT_FALSE(PromotionController::IsUnsafeName("qab_0"));
    eng::Files::WriteFile(PromotionController::CachePath("broken"), "not a gif");
    EXPECT_FALSE(promotion->LoadBG("broken"));
    EXPECT_FALSE(promotion->LoadBG("missing"));
    EXPECT_TRUE(promotion->dataPromotions.empty());

    // With no content server every download fails; the routine logs and goes on to the end.
    promotion->LoadBgFromServer();
    // Waits for the downloads to fail, for at most 60 steps of 0.1 s, so a request that never ends
    // cannot hang the test.
    for (int i = 0; i < 60 && eng::Web::Pending() > 0; ++i) StepSeconds(0.1f);
    Step(2);
    EXPECT_TRUE(promotion->dataPromotions.empty());
    // A failed download must leave no cache file, as the next load would take it for a banner.
    EXPECT_FALSE(std::filesystem::exists(PromotionController::CachePath("qab_0")));
}

TEST_F(PromotionTest, BannerFramesPlayInALoopAndASingleFrameOnce) {
    eng::Files::WriteFile(PromotionController::CachePath("loop"), MakeGif({1, 30}));
    ASSERT_TRUE(promotion->LoadBG("loop"));
    auto* image = eng::Node::Create("Banner")->AddComponent<eng::Image>();
    promotion->Play(promotion->dataPromotions[0].gif, image);
    EXPECT_EQ(image->sprite, "promotion_loop_0");
    StepSeconds(0.05f);
    EXPECT_EQ(image->sprite, "promotion_loop_0") << "a delay below 0.02 s is shown for 0.1 s";
    // Frame 0 lasts 0.1 s and frame 1 lasts 0.3 s, so one loop takes 0.4 s. The checks fall at
    // 0.05 s in frame 0, 0.15 s in frame 1, and 0.47 s, which is 0.07 s into the second loop.
    StepSeconds(0.1f);
    EXPECT_EQ(image->sprite, "promotion_loop_1");
    StepSeconds(0.32f);
    EXPECT_EQ(image->sprite, "promotion_loop_0") << "wraps to the first frame";
    EXPECT_EQ(image->node()->size(), (eng::Vec2{4, 3}));
}

TEST_F(PromotionTest, InstalledFlagsRefreshOnReturnsNotFromAds) {
    std::vector<std::string> opened;
    ExternalLinks::openURL = [&](const std::string& url) { opened.push_back(url); };
    promotion->OpenLink(GameID::QUN);
    promotion->OpenLink(GameID(12));
    EXPECT_EQ(opened, (std::vector<std::string>{PromotionController::storeLinks[3], ""}));

    bool installed = true;
    int redraws = 0;
    // The lambda reads the flag by reference, so changing it later changes what the next query
    // reports.
    StorePlatform::installedPackages = [&] {
        return installed ? std::vector<std::string>{"com.korvana.qej"} : std::vector<std::string>{};
    };
    PromotionController::onCheckAppInstall.Subscribe(promotion->lifetime(), [&] { ++redraws; });
    promotion->InitInstallApp();
    EXPECT_TRUE(promotion->HasInstallQEJ());
    EXPECT_FALSE(promotion->HasInstallQAB());
    EXPECT_EQ(redraws, 1);

    auto* ads = game->AddComponent<AdsController>();
    Step();
    installed = false;
    ads->resumeFromAds = true;
    // Sends the event for a return to the app. With resumeFromAds set, the package list is not
    // read again, so the old flag stays although the game is now gone.
    eng::Engine::Instance().SendPause(false);
    EXPECT_TRUE(promotion->HasInstallQEJ()) << "a return from an ad changes nothing";
    ads->resumeFromAds = false;
    eng::Engine::Instance().SendPause(false);
    EXPECT_FALSE(promotion->HasInstallQEJ());
    // One redraw from InitInstallApp and one from the ordinary return. The return from the ad
    // added none.
    EXPECT_EQ(redraws, 2);
}

}  // namespace
