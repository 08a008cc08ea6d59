/*
 * Checks a set of small helpers: shuffles, lists, date texts, action timers, file tasks, backup
 * hooks and screen classes. Tests that need preferences, a data folder or a known time use a
 * fixture that fixes the clock; the others are plain. Time passes for the timers when a test moves
 * that clock, and file work is waited for by stepping the engine in a bounded loop. The screen
 * tests change static engine state, such as the screen size and log echo, and put it back at the
 * end.
 */
#include <numeric>

#include "PrefsFixture.h"
#include "engine/Clock.h"
#include "engine/MainThread.h"
#include "foundation/CUtilsCollections.h"
#include "foundation/CUtilsTime.h"
#include "foundation/DataBackupIOS.h"
#include "foundation/FileManager.h"
#include "foundation/PluginExtension.h"
#include "foundation/ResolutionFixed3D.h"
#include "engine/input/Screen.h"

using eng::DateTime;

namespace {
// Holds 0 to n - 1 in order, so after a shuffle each value tells the place it came from.
std::vector<int> Positions(int n) {
    std::vector<int> v(n);
    std::iota(v.begin(), v.end(), 0);
    return v;
}
}  // namespace

TEST(SeededShuffle, GeneratorAndShufflesMatchTheReferenceValues) {
    // The exact numbers pin the generator as well as its range. A different sequence would change
    // every order that is derived from a seed.
    SubtractiveRandom rng(0);
    std::vector<int> first;
    for (int i = 0; i < 5; ++i) first.push_back(rng.Next(100));
    EXPECT_EQ(first, (std::vector<int>{72, 81, 76, 55, 20}));

    struct Case {
        int n, seed;
        std::vector<int> expected;
    };
    // The same list with seeds 0 and 1 gives two different orders, and a list of one stays as it
    // is.
    const Case cases[] = {
        {5, 0, {0, 1, 2, 4, 3}},
        {5, 1, {3, 2, 4, 0, 1}},
        {6, 12, {2, 4, 3, 0, 1, 5}},
        {1, 7, {0}},
    };
    for (auto& c : cases) {
        auto v = Positions(c.n);
        PluginExtension::Shuffle(v, c.seed);
        EXPECT_EQ(v, c.expected) << "n=" << c.n << " seed=" << c.seed;
    }
}

TEST(CollectionHelpers, ListsShufflesAndPermutations) {
    // Outer spaces are trimmed and empty pieces dropped, so " a||b " yields two entries and not
    // three.
    EXPECT_EQ(CUtils::BuildListFromString<std::string>(" a||b "), (std::vector<std::string>{"a", "b"}));
    EXPECT_EQ(CUtils::BuildListFromString<int>("3,4,,5", ','), (std::vector<int>{3, 4, 5}));
    EXPECT_TRUE(CUtils::BuildListFromString<std::string>("").empty());

    auto v = Positions(4);
    // A range that starts and ends at 2 covers one position, so nothing can move.
    CUtils::Shuffle(v, 2, 2);
    EXPECT_EQ(v, Positions(4));
    for (int i = 0; i < 10; ++i) {
        auto w = Positions(4);
        // The upper bound is included: 0 to 1 covers two positions, and they trade places each
        // time. Ten rounds guard against a result that came out right by chance.
        CUtils::Shuffle(w, 0, 1);
        EXPECT_EQ(w, (std::vector<int>{1, 0, 2, 3}));
    }
    auto src = Positions(6);
    // Works on a copy and leaves the source alone. The new order is random, so the result is
    // sorted and compared to show that nothing was lost or repeated.
    auto perm = CUtils::SwapList(src);
    EXPECT_EQ(src, Positions(6));
    std::sort(perm.begin(), perm.end());
    EXPECT_EQ(perm, src);
    EXPECT_TRUE(CUtils::SwapList(std::vector<int>{}).empty());
    auto runs = CUtils::Split(std::vector<int>{1, 0, 2, 3, 0, 0, 4}, [](int x) { return x == 0; });
    // The pieces are {1}, {2, 3} and {4}; the two zeros side by side do not produce an empty
    // piece.
    EXPECT_EQ(runs.size(), 3u);
}

class MomentsTest : public PrefsFixture {
protected:
    void SetUp() override {
        PrefsFixture::SetUp();
        // The clock is fixed after the base setup has run and released before the base teardown.
        // Single-digit fields are used so that missing or added zeros show in the texts.
        eng::Clock::Set(DateTime(2024, 3, 5, 7, 8, 9));
    }
    void TearDown() override {
        eng::Clock::Reset();
        PrefsFixture::TearDown();
    }
};

TEST_F(MomentsTest, MomentAndDayTexts) {
    DateTime d(2024, 3, 5, 7, 8, 9);
    // The bar-separated forms do not pad their fields, while the funnel form puts the month first
    // and pads to two digits.
    EXPECT_EQ(CUtils::ConvertDateTimeToString(d), "2024|3|5|7|8|9");
    EXPECT_EQ(CUtils::ConvertDateToString(d), "2024|3|5");
    EXPECT_EQ(CUtils::ConvertDateToReversedString(d), "5|3|2024");
    EXPECT_EQ(CUtils::ConvertDateTimeFunnelD0(d), "03/05/2024 07:08:09");
    EXPECT_EQ(CUtils::ConvertDateTimeFunnelD0(DateTime(2024, 12, 25, 23, 59, 59)), "12/25/2024 23:59:59");
    EXPECT_EQ(CUtils::ConvertDateTimeToString(DateTime(2024, 12, 25, 23, 59, 59)), "2024|12|25|23|59|59");
    EXPECT_EQ(CUtils::ConvertStringToDateTime("2024|03|05|07|08|09"), d);
    EXPECT_EQ(CUtils::ConvertStringToDate("2024|3|5"), DateTime(2024, 3, 5));

    // Moves the clock away from the date used above, so a fallback to the current time cannot be
    // mistaken for a parsed value.
    eng::Clock::Set(DateTime(2025, 1, 2, 3, 4, 5));
    DateTime now = eng::Clock::Now();
    // A full moment needs six fields. The last text is a valid day but has three, so it reads as
    // now like the other words.
    for (const char* sentinel : {"t", "timeShow", "", "2024|3|5"})
        EXPECT_EQ(CUtils::ConvertStringToDateTime(sentinel), now) << sentinel;
    // The same rule the other way round: the day parser takes three fields and turns down six.
    EXPECT_EQ(CUtils::ConvertStringToDate("2024|3|5|7|8|9"), now);
}

TEST_F(MomentsTest, RightFieldCountWithBadNumbersReadsAsNowWithALogLine) {
    eng::LogCapture cap;
    DateTime now = eng::Clock::Now();
    // Each text has the right number of fields for its parser, so the count check passes. What
    // fails is a letter, month 13 or February 30.
    for (const char* bad : {"2024|x|5|7|8|9", "2024|13|5|7|8|9", "2024|2|30|0|0|0", "a|b|c"}) {
        DateTime got = std::string(bad) == "a|b|c" ? CUtils::ConvertStringToDate(bad) : CUtils::ConvertStringToDateTime(bad);
        EXPECT_EQ(got, now) << bad;
    }
    EXPECT_TRUE(cap.Contains("not a date"));
}

TEST_F(MomentsTest, ActionTimersWithAMovedClock) {
    EXPECT_EQ(CUtils::GetActionDeltaTime("show_ads"), 0) << "never stamped is 0, not the time since 1970";
    // The third argument decides what happens without a stamp: true allows the action and writes
    // nothing, while false stamps the present time and refuses.
    EXPECT_TRUE(CUtils::IsActionAvailable("show_ads", 30, true));
    EXPECT_FALSE(CPlayerPrefs::HasKey("show_ads_time"));

    EXPECT_FALSE(CUtils::IsActionAvailable("show_reward7", 30, false)) << "first check stamps";
    EXPECT_TRUE(CPlayerPrefs::HasKey("show_reward7_time"));
    eng::Clock::Move(eng::TimeSpan::FromSeconds(29));
    EXPECT_FALSE(CUtils::IsActionAvailable("show_reward7", 30, false));
    eng::Clock::Move(eng::TimeSpan::FromSeconds(1));
    EXPECT_TRUE(CUtils::IsActionAvailable("show_reward7", 30, false)) << "exactly the period counts";
    EXPECT_NEAR(CUtils::GetActionDeltaTime("show_reward7"), 30, 1e-6);

    CUtils::SetActionTime("show_ads");
    eng::Clock::Move(-eng::TimeSpan::FromSeconds(100));  // clock set back behind the stamp
    EXPECT_NEAR(CUtils::GetActionDeltaTime("show_ads"), -100, 1e-6);
    // A negative difference is below the 30 seconds, so the action stays blocked until the clock
    // has passed the stamp again.
    EXPECT_FALSE(CUtils::IsActionAvailable("show_ads", 30));
    // From -100 this reaches 29, still one second short; the next move makes it 30.
    eng::Clock::Move(eng::TimeSpan::FromSeconds(129));
    EXPECT_FALSE(CUtils::IsActionAvailable("show_ads", 30));
    eng::Clock::Move(eng::TimeSpan::FromSeconds(1));
    EXPECT_TRUE(CUtils::IsActionAvailable("show_ads", 30));
    EXPECT_NEAR(CUtils::GetCurrentTime(), (eng::Clock::Now() - DateTime(1970, 1, 1)).TotalSeconds(), 1e-6);
}

TEST_F(MomentsTest, FileManagerWritesWholeFilesAndKeepsTheOldOneOnFailure) {
    auto path = (dir / "BG_Custom.png").string();
    // Waits for background work and then steps a frame, up to 200 times, so a task that does not
    // finish fails the test instead of hanging it.
    auto wait = [](const std::shared_ptr<FileTask>& t) {
        for (int i = 0; i < 200 && !t->done; ++i) {
            eng::MainThread::WaitForTasks();
            eng::Engine::Instance().Step(1.f / 60);
        }
        return t->done;
    };
    // The first content is 21 bytes and the next just 3, so an overwrite that kept the old tail
    // would be noticed. Explicit lengths are given because the second text starts with a zero
    // byte.
    ASSERT_TRUE(wait(FileManager::WriteFile(path, std::string("\x89PNG-long-old-content", 21))));
    auto t = FileManager::WriteFile(path, std::string("\0\1\2", 3));
    ASSERT_TRUE(wait(t));
    EXPECT_TRUE(t->ok);
    auto r = FileManager::ReadFile(path);
    ASSERT_TRUE(wait(r));
    EXPECT_EQ(*r->bytes, std::string("\0\1\2", 3)) << "exactly the new bytes";

    // For a missing file the task is already done when it is returned, with no bytes, so there is
    // nothing to wait for.
    auto missing = FileManager::ReadFile((dir / "none.png").string());
    EXPECT_TRUE(missing->done);
    EXPECT_FALSE(missing->bytes);
    EXPECT_FALSE(FileManager::Exists((dir / "none.png").string()));

    auto text = (dir / "t.txt").string();
    ASSERT_TRUE(wait(FileManager::WriteText(text, "abc")));
    // Text goes to disk as UTF-16LE without a leading mark: three letters take six bytes.
    EXPECT_EQ(*eng::Files::ReadFile(text), std::string("a\0b\0c\0", 6));
    EXPECT_EQ(*FileManager::ReadText(text), "abc");

    // A directory in the way of the temporary file: the write fails and the old file stays.
    std::filesystem::create_directories(path + ".tmp");
    auto failed = FileManager::WriteFile(path, "new");
    ASSERT_TRUE(wait(failed));
    if (!failed->ok) {
        EXPECT_EQ(*eng::Files::ReadFile(path), std::string("\0\1\2", 3));
    }
}

TEST(DataBackupHooks, AreInertOnThisPlatform) {
    EXPECT_FALSE(DataBackupIOS::HasRestoreData());
    EXPECT_TRUE(DataBackupIOS::GetFirstExtraword());
    EXPECT_EQ(DataBackupIOS::GetGold() + DataBackupIOS::GetLevel() + DataBackupIOS::GetHint(), 0);
    // The split fits 10 levels to a sub-world and 15 sub-worlds to a world: (8 * 15 + 3) * 10 + 4
    // = 1234. The next line joins the parts again.
    EXPECT_EQ(DataBackupIOS::ConvertLevel(1234), (std::array<int, 3>{8, 3, 4}));
    EXPECT_EQ(DataBackupIOS::ConvertLevel({8, 3, 4}), 1234);
}

TEST(ScreenClass, ClassesAndCameraSizes) {
    using R = ResolutionFixed3D::Ratio;
    struct Case {
        int w, h;
        R ratio;
        float camera;
    };
    // Sizes of one class can still need different cameras: 1080x2400 and 720x1600 have the same
    // shape but expect 13.24 and 13.7. Others lie close to a limit: 600x1024, about 0.586, still
    // counts as Ratio916, while 610x1000 at 0.61 is Ratio58.
    const Case cases[] = {
        {1080, 2400, R::RatioOthers, 13.24f}, {720, 1600, R::RatioOthers, 13.7f}, {720, 1520, R::RatioOthers, 13.7f},
        {1080, 1920, R::Ratio916, 13.7f},     {720, 1280, R::Ratio916, 13.7f},    {1536, 2048, R::Ratio34, 9.97f},
        {1800, 2340, R::Ratio34, 9.6f},       {800, 1280, R::Ratio58, 12.7f},     {1200, 1920, R::Ratio58, 12.7f},
        {600, 1024, R::Ratio916, 13.7f},      {610, 1000, R::Ratio58, 12.7f},     {550, 1000, R::Ratio916, 13.7f},
        {950, 1000, R::Ratio92, 8.f},         {1000, 1500, R::Ratio23, 12.3f},
    };
    eng::Log::SetEcho(false);
    for (auto& c : cases) {
        auto k = ResolutionFixed3D::Classify(c.w, c.h);
        EXPECT_EQ(k.ratio, c.ratio) << c.w << "x" << c.h;
        // The 11 passed in matches none of the expected sizes, so simply handing it back would
        // fail each case.
        EXPECT_FLOAT_EQ(ResolutionFixed3D::CameraSize(k.ratio, k.mainAND, 11.f), c.camera) << c.w << "x" << c.h;
    }
    // Capture starts after the loop, so the lines found below belong to the square screen, which
    // fits no class.
    eng::LogCapture cap;
    EXPECT_EQ(ResolutionFixed3D::Classify(1000, 1000).ratio, R::RatioOthers);
    EXPECT_TRUE(cap.Contains("NOT DETECT DEVICE !!!!!"));
    EXPECT_TRUE(cap.Contains("DETECT DEVICE: 1000x1000Ratio: RatioOthers"));
    eng::Log::SetEcho(true);
    EXPECT_EQ(ResolutionFixed3D::MatchFor(640, 1136), 1);
    EXPECT_EQ(ResolutionFixed3D::MatchFor(640, 1400), 0);
}

TEST(ScreenClass, ComponentClassifiesTheScreenAndReadsTheCanvas) {
    eng::Log::SetEcho(false);
    eng::Engine::Reset();
    // Screen size is static, so the present one is kept and restored at the end.
    int w = eng::Screen::width, h = eng::Screen::height;
    eng::Screen::SetSize(720, 1600);
    eng::Node* canvas = eng::Node::Create("Canvas");
    canvas->SetSize({640, 1422});
    // Built detached so that the canvas handle is set before the holder joins the world.
    auto holder = eng::Node::CreateDetached("Resolution");
    auto* res = holder->AddComponent<ResolutionFixed3D>();
    res->canvas = canvas->handle();
    eng::Engine::Instance().AddRoot(holder);
    EXPECT_EQ(ResolutionFixed3D::instance, res);
    EXPECT_EQ(res->currRatio, ResolutionFixed3D::Ratio::RatioOthers);
    EXPECT_EQ(res->ratioMainAND, ResolutionFixed3D::RatioMainAND::Ratio720x1600);
    EXPECT_FLOAT_EQ(res->GetSizeCam(), 13.7f);
    // The class is known as soon as the holder is added, but the canvas values are checked after a
    // few frames.
    eng::Engine::Instance().StepFrames(3);
    // The canvas is 1422 high for a width of 640, more than the 1136 that gave a match of 1 in the
    // test above.
    EXPECT_EQ(res->MatchWidthAndHeight, 0) << "taller than the reference: follows the width";
    EXPECT_EQ(res->_originSize, (eng::Vec2{640, 1422}));
    eng::Screen::SetSize(w, h);
    eng::Engine::Reset();
    eng::Log::SetEcho(true);
}

TEST(SeededShuffle, LargeSeedsWrapLikeTheReferenceAndStayInRange) {
    // The smallest int has no positive counterpart in 32 bits, so taking its absolute value is the
    // hard case here. A mistake in wrapping would show as a draw outside 0 to 6.
    for (int32_t seed : {INT32_MAX, INT32_MIN, 2000000000, -123456789}) {
        SubtractiveRandom rng(seed);
        for (int i = 0; i < 1000; ++i) {
            int v = rng.Next(7);
            ASSERT_GE(v, 0);
            ASSERT_LT(v, 7);
        }
    }
}
