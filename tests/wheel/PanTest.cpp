#include <set>

#include "WheelFixture.h"
#include "engine/ui/CanvasGroup.h"
#include "engine/ui/Image.h"
#include "foundation/CPlayerPrefs.h"
#include "foundation/PluginExtension.h"
#include "level/Compliment.h"

namespace {
// Computes the expected order by shuffling 0..n-1 with the same seeded shuffle, so no order is
// written out by hand. It matches the wheel only while the wheel also starts from 0..n-1 and
// shuffles once per load.
std::vector<int> SeededOrder(int n, int seed) {
    std::vector<int> v;
    for (int i = 0; i < n; ++i) v.push_back(i);
    PluginExtension::Shuffle(v, seed);
    return v;
}
}  // namespace

TEST_F(WheelTest, LayoutFollowsTheLetterCount) {
    struct Case {
        int n;
        float radius;
        int font;
    };
    const Case cases[] = {{1, 156, 66}, {2, 144, 82},    {5, 144, 82}, {6, 150, 78},
                          {7, 150, 74}, {8, 153.6f, 70}, {9, 156, 66}, {12, 156, 66}};
    for (const Case& c : cases) {
        EXPECT_FLOAT_EQ(Pan::RadiusFor(c.n), c.radius) << c.n;
        EXPECT_EQ(Pan::FontSizeFor(c.n), c.font) << c.n;
    }
    // Place 0 is at the top and the places run counter-clockwise with y pointing up: with four
    // places each step is a quarter turn, so place 1 lies at (-100, 0).
    auto places = Pan::PlaceLocalPositions(4, 100);
    const eng::Vec2 expect[] = {{0, 100}, {-100, 0}, {0, -100}, {100, 0}};
    for (int s = 0; s < 4; ++s) {
        EXPECT_NEAR(places[size_t(s)].x, expect[s].x, 1e-3f) << s;
        EXPECT_NEAR(places[size_t(s)].y, expect[s].y, 1e-3f) << s;
    }

    LoadWord("  planet \n");
    EXPECT_EQ(pan->numLetters, 6) << "white space around the word is no letter";
    EXPECT_FLOAT_EQ(pan->RADIUS, 150);
    EXPECT_EQ(pan->FontSizeLetter(), 78);
    ASSERT_EQ(pan->letterTexts.size(), 6u);
    auto local = Pan::PlaceLocalPositions(6, 150);
    for (int s = 0; s < 6; ++s) {
        // letterTexts is in letter order and indexes maps a place to a letter, so the letter
        // standing at place s is found through indexes[s]. panWord is already in place order and
        // is read with s directly.
        auto* letter = pan->letterTexts[size_t(pan->indexes[size_t(s)])].get();
        EXPECT_EQ(letter->text[0], char(std::toupper(pan->panWord[size_t(s)])));
        EXPECT_EQ(letter->fontSize, 78);
        EXPECT_NEAR(letter->node()->localPosition().x, local[size_t(s)].x, 1e-3f);
        EXPECT_NEAR(letter->node()->localPosition().y, local[size_t(s)].y, 1e-3f);
        EXPECT_EQ(letter->node()->localScale.x, 1.f) << "scaled in";
    }
    EXPECT_EQ(drawer->letterPositions, pan->letterPositions);
    EXPECT_FLOAT_EQ(drawer->GetRadius(), 1.2f);
    std::string upper = pan->panWord;
    for (char& ch : upper) ch = char(std::toupper(ch));
    EXPECT_EQ(preview->word, upper);
}

TEST_F(WheelTest, TheLevelNumberSeedsTheOrder) {
    struct Case {
        PlayMode mode;
        int world, subWorld, level, daily;
        int seed;
    };
    // The seed is the level number in the main mode and the saved daily number in the daily mode:
    // the last case has level 3 but must shuffle with 41.
    const Case cases[] = {
        {PlayMode::MAIN, 0, 0, 7, 0, 7},
        {PlayMode::MAIN, 2, 9, 7, 0, 7},  // the place within the sub-world, not the global index
        {PlayMode::DAILY, 1, 1, 3, 41, 41},
    };
    Frames();
    for (const Case& c : cases) {
        ConfigController::CurrentWorld(c.world);
        ConfigController::CurrentSubWorld(c.subWorld);
        ConfigController::CurrentLevel(c.level);
        CPlayerPrefs::SetInt("current_levelDaily", c.daily);
        config->playMode = c.mode;
        // Loading twice shows that the same seed gives the same order again, and that the second
        // load does not add to the first: 7 letters, not 14.
        for (int load = 0; load < 2; ++load) {
            MainController::OnInitStart.Raise();
            GameLevel lv;
            lv.word = "strange";
            pan->Load(lv);
            Seconds(0.6f);
            EXPECT_EQ(pan->indexes, SeededOrder(7, c.seed)) << int(c.mode) << " seed " << c.seed;
            EXPECT_EQ(pan->letterTexts.size(), 7u) << "the last level's letters are gone";
        }
    }
}

TEST_F(WheelTest, ALoadBeforeTheLayoutReplacesTheOneBefore) {
    Frames();
    GameLevel a, b;
    a.word = "dog";
    b.word = "bird";
    pan->Load(a);
    // Short enough that the first word is still waiting for its layout when the second one
    // arrives.
    Seconds(0.2f);
    pan->Load(b);
    Seconds(0.7f);
    // Only "bird" may be laid out. If the pending load of "dog" still ran as well, there could be
    // 3 + 4 = 7 letters.
    EXPECT_EQ(pan->letterTexts.size(), 4u);
    EXPECT_EQ(pan->letterPositions.size(), 4u);
    pan->Load(a);
    Seconds(0.7f);
    EXPECT_EQ(pan->letterTexts.size(), 3u) << "a load without a level start lays out afresh";
}

TEST_F(WheelTest, ShuffleAlwaysMovesTheLettersToANewOrder) {
    // The shuffle button is hidden until a level has been passed, so progress is set before the
    // word is loaded.
    config->levelMaxReached = 3;
    LoadWord("aab");
    std::set<std::vector<int>> seen;
    for (int i = 0; i < 12; ++i) {
        // This has to be a copy, since the press changes pan->indexes in place.
        auto before = pan->indexes;
        pan->shuffleBtn->Press();
        // Orders are compared by letter index and not by spelling: {0, 1, 2} and {1, 0, 2} both
        // read "aab" but are different orders.
        EXPECT_NE(pan->indexes, before) << "repeated letters still count as different places";
        seen.insert(pan->indexes);
    }
    EXPECT_GT(seen.size(), 1u);
    // The indexes change at once with the press, while the letters need this time to reach their
    // new places.
    Seconds(0.2f);
    for (int s = 0; s < 3; ++s) {
        auto* letter = pan->letterTexts[size_t(pan->indexes[size_t(s)])]->node();
        EXPECT_NEAR(letter->localPosition().x, pan->letterLocalPositions[size_t(s)].x, 1e-3f);
        EXPECT_NEAR(letter->localPosition().y, pan->letterLocalPositions[size_t(s)].y, 1e-3f);
    }
    // One sound for each of the twelve presses. The count is taken before the locked shuffle
    // below.
    EXPECT_EQ(eng::Audio::Silent()->PlaysOf("sounds/shuffle").size(), 12u);
    EXPECT_EQ(pan->panWord.size(), 3u);

    // Locked input: only the shuffle guide closes.
    eng::Node* guide = eng::Node::Create("GuideShuffle");
    main->guideShuffle = guide->handle();
    // isTouch is the input lock that the shuffle looks at. With it off, the order must stay as it
    // is although the guide still closes.
    drawer->isTouch = false;
    auto locked = pan->indexes;
    pan->Shuffle();
    EXPECT_EQ(pan->indexes, locked);
    EXPECT_FALSE(guide->activeSelf());

    // One letter has one order: the shuffle returns.
    drawer->isTouch = true;
    LoadWord("a");
    pan->Shuffle();
    EXPECT_EQ(pan->indexes, std::vector<int>{0});
}

TEST_F(WheelTest, TheShuffleButtonWaitsForTheFirstPassedLevelAndStepsAsideWhileDragging) {
    LoadWord("atc");
    EXPECT_FALSE(pan->shuffleBtn->node()->activeSelf()) << "first main level";
    // Progress is raised before the level start and the load, so both run with the new value when
    // the button's visibility is checked.
    config->levelMaxReached = 1;
    MainController::OnInitStart.Raise();
    LoadWord("atc");
    eng::Node* btn = pan->shuffleBtn->node();
    EXPECT_TRUE(btn->activeSelf());
    EXPECT_EQ(btn->GetComponent<eng::Image>()->color, eng::Color(0.8f, 0.8f, 0.8f, 1)) << "white theme";
    // A press on a single letter is enough to count as a drag, and it is held until Release below.
    DragOver("c");
    Seconds(0.2f);
    EXPECT_LT(btn->GetComponent<eng::Image>()->color.a, 0.05f) << "faded out while the finger is down";
    Release();
    EXPECT_TRUE(btn->activeSelf());
    Seconds(0.1f);
    // The button comes back in plain white, not in the 0.8 grey it had after the load.
    EXPECT_EQ(btn->GetComponent<eng::Image>()->color, eng::Color::White());
}

TEST_F(WheelTest, ComboRingsGrowWithTheStreak) {
    LoadWord("atc");
    struct Case {
        int streak;
        float a0, a1, a2;  // < 0: hidden
    };
    const float t = 2.f / 3.f;
    // Each ring takes three steps, 1/2, 2/3 and 1, before the next one appears. Streak 6 is level
    // 4: ring 0 is full after levels 0 to 2, and ring 1 is on its second step, 2/3.
    const Case cases[] = {{0, .5f, -1, -1}, {1, .5f, -1, -1}, {2, .5f, -1, -1}, {3, t, -1, -1},
                          {4, 1, -1, -1},   {5, 1, .5f, -1},  {6, 1, t, -1},    {7, 1, 1, -1},
                          {8, 1, 1, .5f},   {9, 1, 1, t},     {10, 1, 1, 1},    {11, 1, 1, 1},
                          {30, 1, 1, 1}};
    eng::Node* rings[] = {pan->effectComboNormal.get(), pan->effectComboNormal1.get(), pan->effectComboNormal2.get()};
    for (const Case& c : cases) {
        pan->ShowCombo(c.streak);
        // Streaks up to 2 share level 0 and those from 11 on share level 9, so colorCombo needs at
        // least ten entries.
        int level = std::clamp(c.streak - 2, 0, 9);
        const float want[] = {c.a0, c.a1, c.a2};
        for (int r = 0; r < 3; ++r) {
            if (want[r] < 0) {
                EXPECT_FALSE(rings[r]->activeSelf()) << "streak " << c.streak << " ring " << r;
                continue;
            }
            ASSERT_TRUE(rings[r]->activeSelf()) << "streak " << c.streak << " ring " << r;
            auto col = rings[r]->GetComponent<eng::Image>()->color;
            EXPECT_FLOAT_EQ(col.a, want[r]) << "streak " << c.streak << " ring " << r;
            // Alpha is levelled out on both sides because it carries the ring's step and was
            // checked just above. All visible rings share the colour of the current level.
            EXPECT_EQ(col.WithAlpha(1), pan->colorCombo[size_t(level)].WithAlpha(1));
        }
    }
    // The badge read here belongs to the last case, streak 30, which is clamped to level 9.
    ASSERT_NE(pan->ComboBadge(), nullptr);
    // The badge's stars: the lower half of the level lights up (level 9: five of nine), tinted.
    auto* fx = pan->ComboBadge()->GetComponent<ComboFx>();
    ASSERT_NE(fx, nullptr);
    int lit = 0;
    for (auto& i : fx->img)
        if (i && i->node()->activeSelf()) {
            ++lit;
            EXPECT_EQ(i->color, pan->colorCombo[9]);
        }
    EXPECT_EQ(lit, 5);
    // Kept as a handle, not a pointer, so that it can be tested after the badge is destroyed: it
    // then reads as false.
    auto badge = pan->ComboBadge()->handle();
    Seconds(0.3f);
    EXPECT_FLOAT_EQ(rings[0]->GetComponent<eng::CanvasGroup>()->alpha, 1.f);
    pan->HideCombo();
    Seconds(0.3f);
    EXPECT_FALSE(rings[0]->activeSelf());
    Seconds(2.f);
    EXPECT_FALSE(badge) << "the badge goes after 2 s";
}

TEST_F(WheelTest, LevelStartClearsTheWheelAndPicksTheDishForTheTheme) {
    LoadWord("atc");
    pan->SetGuideDish(true);
    EXPECT_EQ(pan->dishCanvas->sortingOrder, 12);
    // A copy of the handle outlives the wheel's own list, which the level start empties, and turns
    // false once the letter is destroyed.
    auto first = pan->letterTexts[0];
    // The dish is picked from CellEmpty during the level start, so the colour must be set before
    // the event is raised.
    main->CellEmpty = eng::Color::Black();
    MainController::OnInitStart.Raise();
    Frames();
    EXPECT_FALSE(first) << "letters destroyed";
    EXPECT_TRUE(pan->indexes.empty());
    // The raised order 12 comes from the dish guide set above. The level start takes it back to 9
    // without a call to SetGuideDish(false).
    EXPECT_EQ(pan->dishCanvas->sortingOrder, 9);
    EXPECT_EQ(pan->dishImage->sprite, "wheel_dish");
    LoadWord("atc");
    EXPECT_EQ(pan->letterTexts[0]->color, eng::Color::White()) << "white letters on the dark dish";

    main->CellEmpty = eng::Color::White();
    MainController::OnInitStart.Raise();
    EXPECT_EQ(pan->dishImage->sprite, "wheel_dish_white");
    LoadWord("atc");
    EXPECT_EQ(pan->letterTexts[0]->color, eng::Color::Black());
}

TEST_F(WheelTest, FinalTestShuffleRevealsTheBoardCellByCell) {
    config->FinalTestMode = true;
    LoadWord("atc");
    for (int cells : {1, 4}) {
        standIn.cells = cells;
        standIn.revealed = standIn.built = 0;
        pan->ShuffleClick();
        // Long enough for all four reveals, which are spread over time.
        Seconds(1.5f);
        EXPECT_EQ(standIn.revealed, cells);
        EXPECT_EQ(standIn.built, 1) << cells << " cells";
    }
}
