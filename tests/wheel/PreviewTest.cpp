/*
 * Checks the box that shows the word being dragged: its tiles and widths, its theme colours, the
 * notice that takes its place, and the ways it leaves or moves. The tests drive the preview
 * directly, without a drag, and step the clock to look at its fades before, during and after they
 * run. The box and the notice exclude each other, and each animation has to leave the box as it
 * found it, ready for the next word.
 */
#include "WheelFixture.h"
#include "engine/ui/CanvasGroup.h"
#include "engine/ui/Image.h"

namespace {
// The node must carry a CanvasGroup, as the result of GetComponent is used without a check.
float GroupAlpha(const eng::Handle<eng::Node>& n) { return n->GetComponent<eng::CanvasGroup>()->alpha; }
}  // namespace

TEST_F(WheelTest, PreviewTilesAndWidthsFollowTheWord) {
    Frames();
    preview->word = "PLANE";
    // The indexes pick letters out of word in the order given, so 4, 3, 2, 1, 0 reads PLANE
    // backwards.
    preview->SetIndexes({4, 3, 2, 1, 0});
    EXPECT_EQ(preview->GetText(), "ENALP");
    auto tiles = preview->TileTexts();
    ASSERT_EQ(tiles.size(), 5u);
    EXPECT_EQ(tiles[0]->text, "E");
    EXPECT_EQ(tiles[0]->color, eng::Color::White());
    // Each tile takes 110, so five give 550. The backgrounds follow as 0.58 times that width plus
    // 50: 0.58 * 550 + 50 = 369.
    EXPECT_FLOAT_EQ(preview->blockBoder->sizeDelta.x, 550);
    EXPECT_FLOAT_EQ(preview->backgroundRT->sizeDelta.x, 369);
    EXPECT_FLOAT_EQ(preview->backgroundAnswer->node()->sizeDelta.x, 369);

    preview->SetIndexes({0});
    Frames();
    EXPECT_EQ(preview->TileTexts().size(), 1u) << "tiles of the longer word are gone";
    EXPECT_FLOAT_EQ(preview->backgroundRT->sizeDelta.x, 0.58f * 110 + 50);
}

TEST_F(WheelTest, PreviewShowsOnlyAWordAndTakesTheThemeColours) {
    // Set before the first frame, in which the preview starts and takes over the theme colour.
    main->FilledCell = eng::Color(0.2f, 0.4f, 0.8f, 1);
    Frames();
    EXPECT_EQ(preview->answerColor, main->FilledCell);
    EXPECT_EQ(preview->wrongColor, main->FilledCell);
    EXPECT_EQ(preview->backgroundRT->GetComponent<eng::Image>()->color, main->FilledCell);
    EXPECT_FALSE(preview->IsShown());
    EXPECT_FALSE(preview->contentNotify->activeSelf());

    preview->SetText("");
    preview->SetActive(true);
    EXPECT_FALSE(preview->IsShown()) << "an empty word keeps the box hidden";
    preview->SetText("A");
    preview->SetActive(true);
    EXPECT_TRUE(preview->IsShown());
    preview->SetActive(false);
    EXPECT_FALSE(preview->IsShown());
}

TEST_F(WheelTest, NoticeReplacesTheBoxAndFadesOut) {
    Frames();
    preview->SetText("CAT");
    preview->FadeIn();
    for (bool wordLength : {true, false}) {
        preview->ShowNotify("Words need three letters", wordLength);
        EXPECT_FALSE(preview->IsShown());
        EXPECT_TRUE(preview->contentNotify->activeSelf());
        EXPECT_EQ(preview->textNotify->text, "Words need three letters");
        EXPECT_FLOAT_EQ(preview->backgroundNotify->sizeDelta.x, wordLength ? 900 : 750);
        // The notice holds for 1 s and then fades. At 0.9 s it must still be up, and at 1.5 s in
        // total it must be gone.
        Seconds(0.9f);
        EXPECT_GT(GroupAlpha(preview->contentNotify), 0.89f) << "held for a second";
        Seconds(0.6f);
        EXPECT_FLOAT_EQ(GroupAlpha(preview->contentNotify), 0.f);
    }
    // Fading the box in also has to remove the notice, even though its alpha is already 0.
    preview->FadeIn();
    EXPECT_FALSE(preview->contentNotify->activeSelf());
    EXPECT_TRUE(preview->IsShown());
    EXPECT_FLOAT_EQ(GroupAlpha(preview->content), 1.f);
}

TEST_F(WheelTest, JudgedWordsLeaveTheBox) {
    Frames();
    preview->word = "CAT";
    preview->SetIndexes({0, 1, 2});
    preview->FadeIn();
    preview->FadeContent(0.3f, false);
    // The delay is 0.3 s: at 0.25 s nothing has happened yet, and by 0.6 s in total the fade is
    // over.
    Seconds(0.25f);
    EXPECT_TRUE(preview->IsShown()) << "waits for its delay";
    Seconds(0.35f);
    EXPECT_FALSE(preview->IsShown());
    EXPECT_FLOAT_EQ(GroupAlpha(preview->content), 1.f) << "ready for the next word";

    // An extra word shrinks both backgrounds, then everything is put back.
    preview->FadeIn();
    // The size is copied before the shrink, to compare with it once the box is put back.
    eng::Vec2 outer = preview->backgroundRT->sizeDelta;
    preview->FadeContent(0, true);
    // The text fades ahead of the shrink: it is nearly gone after 0.1 s, and the whole exit is
    // done by 0.4 s.
    Seconds(0.1f);
    EXPECT_LT(preview->textCanvasGroup->alpha, 0.1f);
    Seconds(0.3f);
    EXPECT_FALSE(preview->IsShown());
    EXPECT_EQ(preview->backgroundRT->sizeDelta, outer);
    EXPECT_EQ(preview->backgroundRT->localScale.x, 1.f);
    EXPECT_FLOAT_EQ(preview->textCanvasGroup->alpha, 1.f);
}

TEST_F(WheelTest, PreviewPulsesAndShakesBackToItsPlace) {
    Frames();
    preview->SetText("CAT");
    preview->FadeIn();
    eng::Node* box = preview->content.get();
    preview->AnimScaleContent();
    Seconds(0.1f);
    EXPECT_GT(box->localScale.x, 1.1f);
    Seconds(0.2f);
    EXPECT_FLOAT_EQ(box->localScale.x, 1.f);

    // An offset in x must be dropped and one in y kept, so the box ends at (0, 12).
    box->anchoredPosition = {30, 12};
    preview->VibratePreviewText();
    // Both start at 0, so a shake around the old x of 30 would push maxX far beyond 5.
    float minX = 0, maxX = 0;
    // Stepping single frames catches the extremes, which one longer step would pass over.
    for (int i = 0; i < 24; ++i) {
        Frames();
        minX = std::min(minX, box->anchoredPosition.x);
        maxX = std::max(maxX, box->anchoredPosition.x);
    }
    EXPECT_NEAR(minX, -5, 0.01f);
    EXPECT_NEAR(maxX, 5, 0.01f);
    EXPECT_EQ(box->anchoredPosition, eng::Vec2(0, 12));
}
