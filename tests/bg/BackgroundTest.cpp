// The background store and view: ids per level, the cell colours, chapter titles, effects, the
// offline and failure fallbacks of the chapter, banner and loading pictures.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>

#include "engine/Engine.h"
#include "engine/Log.h"
#include "engine/web/WebConfig.h"
#include "foundation/CPlayerPrefs.h"
#include "foundation/ConfigController.h"
#include "foundation/MyLog.h"
#include "foundation/Prefs.h"
#include "shell/AssetBundleController.h"
#include "shell/BackGroundController.h"
#include "tests/common/TestWorld.h"

namespace fs = std::filesystem;

// Checks which background a level gets and what is shown when a picture, record or server is
// missing. The fixture builds a controller with its store and gives the store plain sprite
// renderers, so a test sets a level, calls a fetch and reads the sprite name and id. The device
// starts offline with an empty data folder, so a test that wants a network, a server or a cached
// file sets it up itself. Level and records travel through saved preferences, which the store
// reads when it fetches.
class BackgroundTest : public ::testing::Test {
protected:
    void SetUp() override {
        testkit::ResetWorld();
        MyLog::EnableLog(true);
        dir = testkit::FreshDataDir("wv_bg");
        eng::WebConfig::Reset();
        // Offline from the start, so the fallbacks are reached without any real request.
        eng::WebConfig::SetReachable(false);
        game = eng::Node::Create("Game");
        config = game->AddComponent<ConfigController>();
        bgNode = eng::Node::Create("Background");
        bg = bgNode->AddComponent<BackGroundController>();
        // A borrowed pointer to the controller's own store; it must not be used once the
        // controller is destroyed.
        store = bg->assetBundleController.get();
        store->mainBgSprRen = eng::HandleOf(eng::Node::Create("Main", bgNode)->AddComponent<eng::SpriteRenderer>());
        bg->bgNextRenSpr = eng::HandleOf(eng::Node::Create("Next", bgNode)->AddComponent<eng::SpriteRenderer>());
        eng::Engine::Instance().StepFrames(2);
    }
    void TearDown() override {
        eng::Engine::Reset();
        eng::WebConfig::Reset();
        std::error_code ec;
        fs::remove_all(dir, ec);
    }
    // In world 0 the level index is ten times the sub-world plus the level: (0, 1, 5) is 15 and
    // (0, 6, 0) is 60.
    void AtLevel(int world, int sub, int level) {
        ConfigController::CurrentWorld(world);
        ConfigController::CurrentSubWorld(sub);
        ConfigController::CurrentLevel(level);
    }
    void WriteData(const std::string& name, const std::string& bytes) {
        // Binary mode keeps the bytes as given, and the temporary stream closes here, so the store
        // sees the full file.
        std::ofstream(dir / name, std::ios::binary) << bytes;
    }
    std::string MainSprite() const { return store->mainBgSprRen->sprite; }

    fs::path dir;
    eng::Node* game = nullptr;
    eng::Node* bgNode = nullptr;
    ConfigController* config = nullptr;
    BackGroundController* bg = nullptr;
    AssetBundleController* store = nullptr;
};

TEST_F(BackgroundTest, BackgroundIdFollowsTheLevelIndexAndCycles) {
    // Below 12 a background lasts four levels: 11 / 4 is 2. From 12 on it lasts ten, shifted by
    // two and wrapped at 703: 20 gives 2 + 2 = 4, and 7010 gives (701 + 2) % 703 = 0.
    const std::pair<int, int> cases[] = {{0, 0},  {3, 0},  {4, 1},     {7, 1},   {8, 2},    {11, 2},
                                         {12, 3}, {19, 3}, {20, 4},    {29, 4},  {30, 5},   {7009, 702},
                                         {7010, 0}, {7019, 0}, {7020, 1}};
    for (auto [level, id] : cases) EXPECT_EQ(AssetBundleController::BgIdOfLevel(level), id) << level;
}

TEST_F(BackgroundTest, NextIdWrapsAfterTheLastBackground) {
    // With a server set, a picture that is not on disk has to be downloaded, and being offline
    // then leads to the default. Without a server a built-in picture would stand in.
    eng::WebConfig::Set("content", "https://content.invalid");
    AtLevel(46, 8, 9);  // index 7089 -> (708 + 2) % 703 = 7
    store->FetchBg();
    EXPECT_EQ(store->CurIdBG(), 0);  // background 7 is not on disk and the device is offline
    AtLevel(46, 10, 9);             // index 7009 -> 702
    store->FetchBg();
    store->FetchBgNext();
    EXPECT_EQ(store->NextIdBG(), 0);
}

TEST_F(BackgroundTest, ColoursFollowTheTableOnlineAndTheFallbackOffline) {
    // Index 9 is below 12, so 9 / 4 gives background 2.
    AtLevel(0, 0, 9);  // background 2: "1_4"
    EXPECT_EQ(bg->GetColor(), "2_1");
    EXPECT_EQ(bg->CellEmpty(), eng::Color(1, 1, 1, 1));
    EXPECT_EQ(bg->FilledCell(), BackGroundController::HexToColor("5485f3"));
    // Colours are worked out at each call, so changing the network state is enough; nothing is
    // fetched in between.
    eng::WebConfig::SetReachable(true);
    EXPECT_EQ(bg->GetColor(), "1_4");
    EXPECT_EQ(bg->CellEmpty(), eng::Color(0, 0, 0, 1));
    EXPECT_EQ(bg->FilledCell(), BackGroundController::HexToColor("#467f2d"));
    AtLevel(0, 0, 0);
    EXPECT_EQ(bg->GetVipColor(), "1_2");  // VIP key 0 is not in the table
}

TEST_F(BackgroundTest, EntryColoursAndHexParsing) {
    struct Case {
        const char* entry;
        eng::Color empty;
        const char* filled;
    };
    // The part before the underscore sets the empty cell, 1 for black and 2 for white; the number
    // after it picks the fill. Numbers 7 and 9 and an unreadable entry share the fill #c95235, and
    // the unreadable one gets a white empty cell.
    const Case cases[] = {{"1_1", {0, 0, 0, 1}, "#5485f3"}, {"2_6", {1, 1, 1, 1}, "#f3b22e"},
                          {"2_7", {1, 1, 1, 1}, "#c95235"}, {"1_9", {0, 0, 0, 1}, "#c95235"},
                          {"junk", {1, 1, 1, 1}, "#c95235"}};
    for (const auto& c : cases) {
        EXPECT_EQ(BackGroundController::EmptyColorOf(c.entry), c.empty) << c.entry;
        EXPECT_EQ(BackGroundController::FilledColorOf(c.entry), BackGroundController::HexToColor(c.filled)) << c.entry;
    }
    // The leading # is optional.
    EXPECT_EQ(BackGroundController::HexToColor("#c95235"), BackGroundController::HexToColor("c95235"));
    eng::Color c = BackGroundController::HexToColor("#ff8000");
    EXPECT_FLOAT_EQ(c.r, 1.f);
    // Hex 80 is 128, so green is 128 / 255, about 0.502.
    EXPECT_NEAR(c.g, 128 / 255.f, 1e-6);
    EXPECT_FLOAT_EQ(c.b, 0.f);
    // broken colours give a colour, never a crash
    EXPECT_EQ(BackGroundController::HexToColor("zz").a, 1.f);
    EXPECT_EQ(BackGroundController::HexToColor("").r, 0.f);
}

TEST_F(BackgroundTest, ChapterTitlesAndLightFlag) {
    auto* data = game->AddComponent<DataMiniGame>();
    // A title is the line without its first three characters and its last 13, with slashes dropped
    // and underscores turned into spaces. 01_Green_Hills/xxwhitexx.jpg leaves Green_Hills/ and so
    // Green Hills. The second line keeps an underscore before its marker, hence the space at the
    // end of Night Sky.
    data->Parse("01_Green_Hills/xxwhitexx.jpg\n02_Night_Sky_xxdarkxxx.jpg\n03_Sea/Side__bg_dark_1.jpg\n");
    // The newline at the end adds no fourth chapter.
    ASSERT_EQ(data->lstTextChapter.size(), 3u);
    EXPECT_EQ(data->GetTextChapter(0), "Green Hills");
    EXPECT_FALSE(data->GetInforBG(0).isBGWhite);
    EXPECT_EQ(data->GetTextChapter(1), "Night Sky ");
    // The flag goes with the marker in the file name: true for dark, false for white.
    EXPECT_TRUE(data->GetInforBG(1).isBGWhite);
    EXPECT_EQ(data->GetTextChapter(2), "SeaSide  ");  // the 13-character marker is "bg_dark_1.jpg"
    EXPECT_EQ(data->GetTextChapter(3), "Green Hills");  // id equal to the count wraps
    // Just one step past the end wraps; beyond that the title is empty, while GetInforBG falls
    // back to the last entry.
    EXPECT_EQ(data->GetTextChapter(4), "");
    EXPECT_TRUE(data->GetInforBG(99).isBGWhite);  // clamped to the last
    AtLevel(0, 0, 0);
    // The first chapter has none before it, so the previous title is its own.
    EXPECT_EQ(bg->GetPreviousTitleChapter(), "Green Hills");
    EXPECT_EQ(bg->GetNextTitleChapter(), "Night Sky ");
}

TEST_F(BackgroundTest, EffectsOfABackgroundAndTheChapterChangeRule) {
    std::vector<std::string> made;
    // Two effects are known here, so asking for another one takes the failure path tested further
    // down.
    for (const char* id : {"2_1", "4"})
        eng::Templates::Register(std::string("BG/Effect/E_") + id, [&made, id](eng::Node&) { made.push_back(id); });
    AtLevel(0, 0, 9);  // background 2: "2_1-4"
    store->FetchBg();
    ASSERT_FALSE(MainSprite().empty());
    bg->bgNextRenSpr->sprite = "BG/Chapter/BG_3";
    eng::LogCapture log;
    bg->LoadEffectBackground(false);
    // The entry 2_1-4 is split at the dash, and each part names one template, loaded in that
    // order.
    EXPECT_EQ(made, (std::vector<std::string>{"2_1", "4"}));
    EXPECT_EQ(bg->backgroundEffectList.size(), 2u);
    // A part matches by its leading number as well: 2 is found in 2_1.
    EXPECT_TRUE(bg->CheckEffect("2"));
    EXPECT_FALSE(bg->CheckEffect("6"));
    bg->LoadEffectBackground(false);  // effects alive: nothing more
    EXPECT_EQ(made.size(), 2u);
    // Must come before the chapter change check, because living effects alone would already keep a
    // new load from happening.
    bg->ClearEffectBackground();
    EXPECT_TRUE(bg->backgroundEffectList.empty());

    // a chapter change out of the default picture loads nothing for a list holding "2"
    store->mainBgSprRen->sprite = AssetBundleController::DEFAULT_MAIN;
    bg->LoadEffectBackground(true);
    EXPECT_EQ(made.size(), 2u);
    // a missing effect is skipped with a log line
    AtLevel(0, 0, 4);  // background 1: "2-6"
    // The list 2-6 needs E_2 and E_6, and neither is registered, so both fail and the list stays
    // empty.
    store->FetchBg();
    bg->LoadEffectBackground(false);
    EXPECT_TRUE(log.Contains("Load effect background is fail!"));
    EXPECT_TRUE(bg->backgroundEffectList.empty());
    AtLevel(1, 0, 0);  // background 17: no effects
    EXPECT_FALSE(bg->CheckEffect("1"));
}

TEST_F(BackgroundTest, BuiltInBackgroundNeedsNoFileNorNetwork) {
    // 15 / 10 + 2 gives 3.
    AtLevel(0, 1, 5);  // index 15 -> background 3
    store->FetchBg();
    EXPECT_EQ(MainSprite(), "BG/Chapter/BG_3");
    EXPECT_EQ(store->CurIdBG(), 3);
    // The built-in picture is in place at once, with no download started.
    EXPECT_FALSE(store->Downloading());
}

TEST_F(BackgroundTest, OfflineWithoutFileShowsTheDefaultAndIdZero) {
    eng::WebConfig::Set("content", "https://content.invalid");
    AtLevel(0, 6, 0);  // index 60 -> background 8
    eng::LogCapture log;
    store->FetchBg();
    EXPECT_TRUE(log.Contains("No Internet Connection!"));
    // The id falls to 0 together with the default picture, although the level asks for 8.
    EXPECT_EQ(store->CurIdBG(), 0);
    EXPECT_EQ(MainSprite(), AssetBundleController::DEFAULT_MAIN);
}

TEST_F(BackgroundTest, WithoutAContentServerBuiltInPicturesStandInForTheDownloads) {
    // Without a server the network state must make no difference, so both states go through the
    // same checks.
    for (bool reachable : {true, false}) {
        eng::WebConfig::SetReachable(reachable);
        AtLevel(0, 6, 0);  // background 8: a picture of its own
        // A new capture in each pass, so the message has to be logged again and not just found
        // from the pass before.
        eng::LogCapture log;
        store->FetchBg();
        EXPECT_TRUE(log.Contains("content server not set"));
        EXPECT_FALSE(store->Downloading());
        EXPECT_EQ(store->CurIdBG(), 8) << "titles and colours keep following the chapter";
        EXPECT_EQ(MainSprite(), "BG/Chapter/BG_8");
        AtLevel(1, 0, 0);  // background 17: the pictures come round again
        store->FetchBg();
        // Background 17 shows picture 7 and 18 shows picture 8, ten below their ids.
        EXPECT_EQ(MainSprite(), "BG/Chapter/BG_7");
        // the chapter change to background 18 takes its stand-in too
        store->FetchBgNext();
        EXPECT_EQ(store->GetSpriterNext(), "BG/Chapter/BG_8");
    }
}

TEST_F(BackgroundTest, LowMemoryOrCachedFilesSkipTheDownload) {
    AtLevel(0, 6, 0);
    // A file of this name counts as already downloaded, so the store does not ask for the network
    // even though the device is offline.
    WriteData("bg_8", "not a picture");
    eng::LogCapture log;
    store->FetchBg();
    // an unreadable cached file gives the default picture, not a crash
    EXPECT_EQ(store->CurIdBG(), 8);
    EXPECT_EQ(MainSprite(), AssetBundleController::DEFAULT_MAIN);
    EXPECT_FALSE(log.Contains("No Internet"));
}

TEST_F(BackgroundTest, FilesAreNeverOverwrittenAndEmptyPicturesDeleted) {
    WriteData("bg_9", "old");
    // An existing file wins over new bytes, so the old content must still be there afterwards.
    store->WriteBgFromFile("bg_9", "new");
    std::ifstream in(dir / "bg_9");
    std::string got((std::istreambuf_iterator<char>(in)), {});
    EXPECT_EQ(got, "old");
    WriteData("empty.png", "");
    // The name is given without .png, which ReadFile adds. An empty file is deleted, so it cannot
    // pass for a downloaded picture next time.
    EXPECT_EQ(store->ReadFile("empty"), "");
    EXPECT_FALSE(fs::exists(dir / "empty.png"));
    // A missing file gives the same empty text as an empty one, so a caller cannot tell them apart
    // by the result.
    EXPECT_EQ(store->ReadFile("missing"), "");
}

TEST_F(BackgroundTest, BannerRecordParsingAndStoredFallback) {
    auto c = AssetBundleController::ParseBannerSaleConfig(
        R"({"id":7,"timeStart":"2026-1-1-0-0-0","timeEnd":"2027-1-1-0-0-0","typeEvent":"special","option":2,"color":"#c95235"})");
    ASSERT_TRUE(c);
    EXPECT_EQ(c->id, 7);
    // The record holds the number 2, but the field is text. A field left out, such as eventName,
    // comes back empty.
    EXPECT_EQ(c->option, "2");
    EXPECT_EQ(c->eventName, "");
    EXPECT_FALSE(AssetBundleController::ParseBannerSaleConfig("{broken"));
    // Valid JSON that is not an object is refused just like broken text.
    EXPECT_FALSE(AssetBundleController::ParseBannerSaleConfig("[1,2]"));

    // level 12 reached: offline, the stored record is used
    Prefs::BannerSaleConfig(R"({"id":3,"eventName":"Spring"})");
    // One level below the limit: the stored record is there, yet it must not be used. At 12 the
    // same call picks it up.
    config->levelMaxReached = 11;
    eng::LogCapture log;
    store->FetchBannerSale();
    EXPECT_FALSE(store->GetBannerSaleConfig());
    config->levelMaxReached = 12;
    store->FetchBannerSale();
    ASSERT_TRUE(store->GetBannerSaleConfig());
    EXPECT_EQ(store->GetBannerSaleConfig()->eventName, "Spring");
    EXPECT_TRUE(log.Contains("[REMOTE BANNER] FetchBanner"));
}

TEST_F(BackgroundTest, NewBannerIdRemovesTheOldPictures) {
    Prefs::BannerSaleConfig(R"({"id":4})");
    // The pictures on disk belong to banner 3 while the record names 4, so the fetch has to remove
    // them as out of date.
    Prefs::idCurrentBannerSale(3);
    for (const char* f : {"special_sale_in_shop_x2.png", "special_sale_in_dialog_x2.png", "icon_special_sale.png"})
        WriteData(f, "x");
    config->levelMaxReached = 20;
    EXPECT_FALSE(store->BannerSaleIsReady());  // no record yet
    store->FetchBannerSale();
    EXPECT_FALSE(store->BannerSaleIsReady());
    EXPECT_FALSE(fs::exists(dir / "special_sale_in_shop_x2.png"));
    EXPECT_FALSE(fs::exists(dir / "special_sale_in_dialog_x2.png"));
    // With the id matching the record and both sale pictures back on disk, the banner is ready
    // without another fetch.
    Prefs::idCurrentBannerSale(4);
    for (const char* f : {"special_sale_in_shop_x2.png", "special_sale_in_dialog_x2.png"}) WriteData(f, "x");
    EXPECT_TRUE(store->BannerSaleIsReady());
}

TEST_F(BackgroundTest, LoadingBackgroundKeepsItsIdWhenNothingArrives) {
    Prefs::LoadingConfig(R"({"refesh_id":5})");
    eng::LogCapture log;
    store->FetchBGLoading();
    // The new id is not stored unless the picture arrives. Storing it early would make later
    // fetches believe that picture 5 is already there.
    EXPECT_EQ(Prefs::LoadingRefeshId(), -1);
    EXPECT_EQ(store->GetBGLoading(), AssetBundleController::DEFAULT_LOADING);
    // With the stored id equal to the configured one, the fetch reports it as ready.
    Prefs::LoadingRefeshId(5);
    store->FetchBGLoading();
    EXPECT_TRUE(log.Contains("refesh_id = 5 is ready"));
}

TEST_F(BackgroundTest, MissingCustomPictureClearsTheChoice) {
    Prefs::HasCustomBackground(true);
    store->homeSprRen = eng::HandleOf(eng::Node::Create("Home", bgNode)->AddComponent<eng::SpriteRenderer>());
    // The choice is set but no picture file exists, so the first call clears the choice and the
    // second shows the original home picture.
    store->ShowHideBGHome(true);
    EXPECT_FALSE(Prefs::HasCustomBackground());
    store->ShowHideBGHome(true);
    EXPECT_EQ(store->homeSprRen->sprite, store->originBGHome);
}

TEST_F(BackgroundTest, InstancesReachTheStoreAndFaderCallsBack) {
    ASSERT_EQ(BackGroundController::Instance, bg);
    ASSERT_EQ(AssetBundleController::Instance(), store);
    AtLevel(0, 0, 5);
    BackGroundController::Instance->FetchBg();
    EXPECT_EQ(MainSprite(), "BG/Chapter/BG_1");
    int calls = 0;
    // With nothing faded in there is nothing to wait for, so the callback runs inside the call.
    bg->FaderOutBG([&] { ++calls; });  // no fade-in yet: at once
    EXPECT_EQ(calls, 1);
    bg->FaderInBG([&] { ++calls; }, false);
    // A real fade reports at its end, so the count must not have moved yet; 0.6 s is enough for it
    // to finish.
    EXPECT_EQ(calls, 1);
    eng::Engine::Instance().StepSeconds(0.6f);
    EXPECT_EQ(calls, 2);
    EXPECT_TRUE(bg->HasFaderInBG());
    bg->FaderOutBG([&] { ++calls; });
    eng::Engine::Instance().StepSeconds(0.6f);
    EXPECT_EQ(calls, 3);
    EXPECT_FALSE(bg->HasFaderInBG());
    bgNode->Destroy();
    // Destruction is finished by the next frame, after which both instance pointers must be null
    // and not point at freed objects.
    eng::Engine::Instance().StepFrames(1);
    EXPECT_EQ(BackGroundController::Instance, nullptr);
    EXPECT_EQ(AssetBundleController::Instance(), nullptr);
}
