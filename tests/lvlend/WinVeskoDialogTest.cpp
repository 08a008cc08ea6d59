#include "foundation/OwedGrants.h"
#include "tests/lvlend/WinFixture.h"

#include "engine/ui/Image.h"

namespace {

TEST(WinChapters, LengthPositionProgressAndNextRangeFollowTheChapterTable) {
    struct Case {
        int L, length, position, progress, first, last;
    };
    const Case cases[] = {
        {1, 4, 0, 1, 2, 5},      {4, 4, 3, 4, 5, 8},      {8, 4, 3, 4, 9, 12},     {12, 4, 3, 4, 13, 16},
        {13, 8, 0, 1, 14, 20},   {20, 8, 7, 8, 21, 30},   {21, 10, 0, 1, 22, 31},  {30, 10, 9, 10, 31, 40},
        {157, 10, 6, 7, 158, 167},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.L);
        EXPECT_EQ(WinVeskoDialog::NumLevelInChapter(c.L), c.length);
        EXPECT_EQ(WinVeskoDialog::PositionInChapter(c.L), c.position);
        EXPECT_EQ(WinVeskoDialog::ProgressCount(c.L), c.progress);
        EXPECT_EQ(WinVeskoDialog::NextChapterRange(c.L).first, c.first);
    }
    // The card after a chapter: 4 -> 5-8, 8 -> 9-12, 12 -> 13-20, 20 -> 21-30, 30 -> 31-40.
    EXPECT_EQ(WinVeskoDialog::NextChapterRange(4).second, 8);
    EXPECT_EQ(WinVeskoDialog::NextChapterRange(8).second, 12);
    EXPECT_EQ(WinVeskoDialog::NextChapterRange(12).second, 20);
    EXPECT_EQ(WinVeskoDialog::NextChapterRange(20).second, 30);
    EXPECT_EQ(WinVeskoDialog::NextChapterRange(30).second, 40);
}

TEST(WinScore, DigitsAreGroupedInThrees) {
    const std::pair<long long, const char*> cases[] = {
        {0, "0"}, {999, "999"}, {1000, "1,000"}, {1234567, "1,234,567"}, {100000, "100,000"}};
    for (auto [n, text] : cases) EXPECT_EQ(WinVeskoDialog::valueCoreShow(n), text);
}

using WinDialog = WinFixture;

TEST_F(WinDialog, NewestLevelWinMovesTheRingAndUnlocksAndContinueStartsTheNextLevelOnce) {
    CUtils::SetScoreUser(1000);
    CUtils::SetScoreThisLevel(234);
    Win(13);
    EXPECT_FALSE(win->IsChapterEnd());
    EXPECT_EQ(Unlocked(), 13);
    EXPECT_EQ(config->levelMaxReached, 13);
    EXPECT_EQ(Text(win->txt_progress_endchapter), "0/8");
    EXPECT_EQ(Text(win->continueText), "LEVEL 14");
    EXPECT_EQ(CUtils::GetScoreUser(), 1234);
    EXPECT_EQ(CUtils::GetScoreThisLevel(), 0);
    EXPECT_EQ(Prefs::CandyProgress(), -1);
    EXPECT_FALSE(ContinueShown());

    Seconds(1.4f + 3.f / 8 + 0.1f);
    EXPECT_EQ(Text(win->txt_progress_endchapter), "1/8");
    EXPECT_EQ(Text(win->textScores), "1,234");
    EXPECT_NEAR(win->_fillSlider->fillAmount, 1.f / 8, 1e-4);
    EXPECT_NEAR(win->_handlePoint->localRotation, -45.f, 1e-3);
    EXPECT_FALSE(ContinueShown());
    Seconds(1.4f);
    ASSERT_TRUE(ContinueShown());

    Press(Target());
    Press(Target());  // the press disabled it; a second settlement must not start a second level
    win->NextLevel();
    Seconds(0.3f);
    Frames(2);
    EXPECT_FALSE(win->node()->activeSelf());
    EXPECT_EQ(nextLevels, 1);
    EXPECT_FALSE(WinVeskoDialog::instance);
}

TEST_F(WinDialog, ChapterEndOfFourPaysTheGiftOnceAndShowsTheNextChapterCard) {
    ChapterTitles("Spring Meadow");
    int before = CurrencyController::GetBalance();
    Win(4);
    EXPECT_TRUE(win->IsChapterEnd());
    EXPECT_EQ(win->GoldReward(), 25);
    EXPECT_FALSE(win->endChapterRewardedButton->node()->activeSelf());  // no doubling below level 13
    EXPECT_FALSE(win->endLevelRewardedButton->node()->activeSelf());
    EXPECT_EQ(Text(win->continueText), "CLAIM 25");
    EXPECT_TRUE(win->textGoldEarnEndChapter->node()->activeSelf());
    Seconds(1.4f + 0.75f + 1.5f + 1.4f);
    ASSERT_TRUE(ContinueShown());

    Press(Target());
    win->OnContinueClick();  // pressed again before the coins land
    EXPECT_TRUE(win->IsClaimEndChapter());
    Seconds(1.f);
    EXPECT_EQ(CurrencyController::GetBalance(), before + 25);
    EXPECT_EQ(win->CountClickContinue(), 2);

    Seconds(1.5f);  // the gameplay screen's chapter change plays first (1 s)
    auto* card = win->introChapter.get();
    ASSERT_NE(card, nullptr);
    EXPECT_TRUE(card->node()->activeSelf());
    EXPECT_EQ(card->txt_1->text, "Spring Meadow");
    EXPECT_EQ(card->txt_3->text, "Levels 5 - 8");
    EXPECT_EQ(nextLevels, 0);  // the card's last frame starts the level
    EXPECT_FALSE(AllShown());
    Seconds(1.f);
    EXPECT_FALSE(win->node()->activeSelf());
    Seconds(2.5f);
    EXPECT_FALSE(card->node()->activeSelf());
    EXPECT_EQ(nextLevels, 1);
    EXPECT_TRUE(AllShown());
    EXPECT_EQ(CurrencyController::GetBalance(), before + 25);
}

// The win that ends a chapter owes its gift from the same save: claimed, it is paid and struck
// off together; left unclaimed by a game that dies, the next start pays it, and the claim of an
// opening whose gift is already paid pays nothing more.
TEST_F(WinDialog, AChaptersGiftIsOwedFromTheWinUntilItIsPaidOnce) {
    const int before = CurrencyController::GetBalance();
    Win(4);
    ASSERT_TRUE(win->IsChapterEnd());
    auto owed = OwedGrants::Find(WinVeskoDialog::ChapterGiftId(4));
    ASSERT_TRUE(owed);
    EXPECT_EQ(owed->coins, 25);
    EXPECT_EQ(owed->from, VirtualCurrencyFrom::END_CHAPTER);
    Seconds(5.f);
    Press(Target());
    Seconds(0.6f);  // the coins leave: paid and struck off at once, before they land
    EXPECT_EQ(CurrencyController::GetBalance(), before + 25);
    EXPECT_FALSE(OwedGrants::IsOwed("chapter:4"));
    EXPECT_EQ(OwedGrants::RecentlyPaid(), std::vector<std::string>{"chapter:4"});
    Seconds(4.f);

    // Level 8 ends the next chapter; this time the game "dies" before the claim and the next
    // start pays what is owed.
    Win(8);
    ASSERT_TRUE(OwedGrants::IsOwed("chapter:8"));
    EXPECT_EQ(OwedGrants::PayAll(), 1);
    EXPECT_EQ(CurrencyController::GetBalance(), before + 50);
    EXPECT_EQ(OwedGrants::PayAll(), 0);
    Seconds(5.f);
    Press(Target());
    Seconds(3.f);
    EXPECT_EQ(CurrencyController::GetBalance(), before + 50) << "paid twice";
    // A grant once paid is not owed again.
    OwedGrants::Owe({"chapter:8", 25, {}, VirtualCurrencyFrom::END_CHAPTER, VirtualCurrencyValueType::GAME});
    EXPECT_FALSE(OwedGrants::IsOwed("chapter:8"));
}

// The doubling video raises what is owed at once, so a kill after the video pays the doubled gift.
TEST_F(WinDialog, TheDoublingVideoDoublesWhatIsOwed) {
    Win(20);
    Seconds(5.f);
    win->VideoRewarded();
    auto owed = OwedGrants::Find("chapter:20");
    ASSERT_TRUE(owed);
    EXPECT_EQ(owed->coins, 50);
}

TEST_F(WinDialog, ChapterEndWithoutATitleGoesStraightToTheNextLevel) {
    Win(8);
    ASSERT_TRUE(win->IsChapterEnd());
    Seconds(5.f);
    Press(Target());
    Seconds(1.5f);
    EXPECT_EQ(nextLevels, 1);
    EXPECT_FALSE(win->introChapter->node()->activeSelf());
}

TEST_F(WinDialog, DoublingVideoAtLevelTwentyPaysTwiceTheGiftOnlyOnce) {
    int before = CurrencyController::GetBalance();
    Win(20);
    ASSERT_TRUE(win->IsChapterEnd());
    EXPECT_TRUE(win->endChapterRewardedButton->node()->activeSelf());
    EXPECT_EQ(Text(win->endChapterVideoText), "CLAIM 50");
    Seconds(5.f);
    win->VideoRewarded();
    EXPECT_EQ(Text(win->goldEndChapterText), "50");
    win->OnContinueClick();  // the back key or a late tap: the doubled payment stands alone
    Seconds(2.f);
    EXPECT_EQ(CurrencyController::GetBalance(), before + 50);
    EXPECT_EQ(Text(win->textGoldEarnEndChapter), "+ 50");
    EXPECT_EQ(nextLevels, 1);
}

TEST_F(WinDialog, ReplayingAnOldLevelNeverEndsAChapterNorMovesTheUnlockedCursor) {
    Win(4, false, 30);
    EXPECT_FALSE(win->IsChapterEnd());
    EXPECT_EQ(Unlocked(), 30);
    EXPECT_TRUE(win->btnContinue_2->activeSelf());
    EXPECT_FALSE(win->btnContinue->activeSelf());
    EXPECT_EQ(Text(win->continueText_2), "LEVEL 5");
    Seconds(4.f);
    EXPECT_TRUE(ContinueShown());
    EXPECT_EQ(Target(), win->btnContinue_2.get());
}

TEST_F(WinDialog, BackupShowsTheContinueControlsFiveSecondsAfterTheChapterStepButNotAtAChapterEnd) {
    Win(2);
    Seconds(4.f);
    ASSERT_TRUE(ContinueShown());
    win->_blockButton->SetActive(false);  // as if the animation path had not shown them
    Seconds(2.2f);                        // 6.2 s: the backup (1.3 s + 5 s) is still due
    EXPECT_FALSE(win->_blockButton->activeSelf());
    Seconds(1.6f);
    EXPECT_TRUE(ContinueShown());

    win->node()->SetActive(false);
    Win(4);
    Seconds(5.f);
    ASSERT_TRUE(ContinueShown());
    win->_blockButton->SetActive(false);
    Seconds(4.f);
    EXPECT_FALSE(win->_blockButton->activeSelf());
}

TEST_F(WinDialog, BackKeyPressesContinueOnlyOnceItShows) {
    Win(2);
    Frames(2);
    eng::Input::InjectKey("escape");
    Frames(1);
    EXPECT_EQ(win->CountClickContinue(), 0);
    EXPECT_TRUE(win->node()->activeSelf());
    Seconds(4.f);
    ASSERT_TRUE(ContinueShown());
    eng::Input::InjectKey("escape");
    Frames(1);
    EXPECT_EQ(win->CountClickContinue(), 1);
    Seconds(0.5f);
    EXPECT_EQ(nextLevels, 1);
}

TEST_F(WinDialog, GiftRotationAdvancesOnlyWhenLeavingANewestLevelFromThirteenOn) {
    for (int L = 1; L <= 12; ++L) {
        Win(L);
        win->NextLevel();
        Seconds(0.5f);
    }
    EXPECT_EQ(rewards->Position(), 0);
    Win(13);
    win->NextLevel();
    Seconds(0.5f);
    EXPECT_EQ(rewards->Position(), 1);
    Win(14, false, 40);  // a replay keeps the gift where it is
    win->NextLevel();
    Seconds(0.5f);
    EXPECT_EQ(rewards->Position(), 1);
}

TEST_F(WinDialog, BeeGiftAtTheNewestLevelShiftsTheBeeLevelAndHoldsTheRotation) {
    gameplay->isEarnedBeeEndLevel = true;
    CUtils::SetLevelVideoRewardBee(37);
    SetCursor(39);
    SetUnlocked(40);  // the level before the newest was replayed: the cursor stands on the newest
    config->UpdateLevelMaxReached();
    gameplay->IncreaseLevel();
    win->node()->SetActive(true);
    win->InitStart();
    EXPECT_EQ(CUtils::GetLevelVideoRewardBee(), 40);
    EXPECT_TRUE(win->IgnoreNextStateRewardBtn());
    auto map = win->GetVideoRewardValueEndLevel();
    ASSERT_EQ(map.size(), 1u);
    EXPECT_EQ(map[0], (std::pair<std::string, int>{"bee", 3}));
    win->UpdateGoldRewardEndlevel();
    EXPECT_EQ(CUtils::GetLevelVideoRewardBee(), -1);
    EXPECT_FALSE(gameplay->isEarnedBeeEndLevel);
    win->NextLevel();
    Seconds(0.5f);
    EXPECT_EQ(rewards->Position(), 0);
}

TEST_F(WinDialog, OpeningCountsTheLevelAndFiresItsStartEvent) {
    int started = 0;
    WinVeskoDialog::OnStart.Subscribe([&started] { ++started; });
    Prefs::WordSpellingEventsIsLock(true);
    Prefs::CountPlayLevelMainToOpenMiniGame(4);
    Win(6);
    EXPECT_EQ(started, 1);
    EXPECT_EQ(config->LevelPassThisSession, 1);
    EXPECT_FALSE(Prefs::WordSpellingEventsIsLock());
    EXPECT_EQ(Prefs::CountPlayLevelMainToOpenMiniGame(), 0);
    EXPECT_FALSE(CUtils::GetShowDialogRewardBee());
}

}  // namespace

#include "engine/render/Renderer.h"
#include "engine/ui/UiRenderer.h"

namespace {
// Pictures of the two openings for a look by eye (in the build folder).
TEST_F(WinDialog, RendersTheNormalAndTheChapterEndOpenings) {
    CUtils::SetScoreUser(1200);
    CUtils::SetScoreThisLevel(35);
    Win(14);
    Seconds(4.f);
    eng::DrawList list;
    eng::UiRenderer::BuildFrame(list);
    EXPECT_TRUE(eng::RenderToPng(list, 720, 1280, std::string(WV_BINARY_DIR) + "/lvlend_win_level.png",
                                 eng::UiRenderer::ClearColor()));
    win->node()->SetActive(false);
    Win(20);
    Seconds(5.f);
    eng::DrawList chapter;
    eng::UiRenderer::BuildFrame(chapter);
    EXPECT_TRUE(eng::RenderToPng(chapter, 720, 1280, std::string(WV_BINARY_DIR) + "/lvlend_win_chapter.png",
                                 eng::UiRenderer::ClearColor()));
}
}  // namespace

namespace {
TEST_F(WinDialog, RendersTheChapterCard) {
    ChapterTitles("Spring Meadow");
    Win(12);
    Seconds(5.f);
    Press(Target());
    Seconds(2.2f);
    eng::DrawList list;
    eng::UiRenderer::BuildFrame(list);
    EXPECT_TRUE(eng::RenderToPng(list, 720, 1280, std::string(WV_BINARY_DIR) + "/lvlend_chapter_card.png",
                                 eng::UiRenderer::ClearColor()));
    EXPECT_EQ(win->introChapter->txt_3->text, "Levels 13 - 20");
}
}  // namespace

#include "online/AdDialogViews.h"
#include "online/RewardedVideoDialog.h"

namespace {
// The end-level video: the claim dialog opens over this one, pays the chooser's gift and lets
// this dialog refresh its gift button.
TEST_F(WinDialog, EndLevelVideoPaysTheOfferedGiftThroughTheClaimDialog) {
    AdDialogViews::RegisterTemplates();
    AdDialogViews::AssignSlots(*DialogController::instance);
    gameplay->isEarnedBeeEndLevel = true;
    CUtils::SetLevelVideoRewardBee(40);
    Win(15);
    Seconds(4.f);
    config->videoRewardType = VideoRewardType::END_LEVEL;
    int bees = CurrencyController::GetBee();
    win->VideoRewarded();
    Frames(2);
    auto* claim = DialogController::instance->GetCurrentAs<RewardedVideoDialog>();
    ASSERT_NE(claim, nullptr);
    EXPECT_EQ(claim->message->text, "You received 3 Bee");
    EXPECT_TRUE(win->node()->activeSelf());  // shown over this dialog
    claim->Claim();
    Seconds(1.f);
    EXPECT_EQ(CurrencyController::GetBee(), bees + 3);
    EXPECT_EQ(CUtils::GetLevelVideoRewardBee(), -1);
    EXPECT_FALSE(gameplay->isEarnedBeeEndLevel);
    EXPECT_EQ(RewardedVideoDialog::endLevelReward().amount, 25);  // the rotation's gift again
}
}  // namespace

#include "engine/Clock.h"
#include "foundation/CUtilsPrefsEvents.h"
#include "shell/DialogControllerNew.h"

namespace {
TEST_F(WinDialog, ChapterRewardEventTriplesTheGiftShowsThePlainOneStruckAndOffersNoDoubling) {
    eng::Clock::Set(eng::DateTime(2026, 3, 14, 12, 0, 0));  // a Saturday
    CUtils::SetDayQuadPrevious(eng::DateTime(2026, 3, 13, 0, 0, 0));
    game->AddComponent<DialogControllerNew>();
    Frames(1);
    int before = CurrencyController::GetBalance();
    Win(60);
    ASSERT_TRUE(win->IsChapterEnd());
    EXPECT_EQ(win->GoldReward(), 75);
    EXPECT_EQ(Text(win->goldEndChapterText), "75");
    EXPECT_EQ(Text(win->textGoldEarnEndChapter), "+ 75");
    EXPECT_EQ(Text(win->textGoldEarnEndEvent), "25");
    EXPECT_TRUE(win->textGoldEarnEndEvent->node()->activeSelf());
    EXPECT_TRUE(win->imgX3->activeSelf());
    EXPECT_FALSE(win->endChapterRewardedButton->node()->activeSelf());
    Seconds(5.f);
    Press(Target());
    Seconds(1.f);
    EXPECT_EQ(CurrencyController::GetBalance(), before + 75);
}
}  // namespace
