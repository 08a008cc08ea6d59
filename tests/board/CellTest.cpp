/*
 * Checks what a single cell does beyond holding its letter: listing the solved words that run
 * through it, tilting when picked up, showing an item while hidden, and offering a letter for a
 * video. Each test loads the small CAT and ACT board and then drives one cell directly. Results
 * are read from the cell's own nodes, from flags on the shared config, or from preferences.
 */
#include "BoardFixture.h"
#include "engine/Random.h"
#include "engine/ui/Toggle.h"
#include "foundation/DialogController.h"
#include "foundation/DialogViews.h"
#include "localisation/LanguageControl.h"
#include "puzzle/BoardRewardDialog.h"

TEST_F(BoardTest, DictionaryButtonListsTheCellsSolvedWordsInEnglishOnly) {
    LoadAndWait(CatAct());
    Cell* crossing = board->cellMap[0][1];
    crossing->ShowDictionary();
    EXPECT_FALSE(config->IsShowDicByClickCell) << "no solved word through it";

    // Only CAT's cells are shown, so the crossing cell lists cat and leaves out the unsolved ACT
    // that also runs through it.
    for (Cell* c : board->cellMap[0]) c->isShown = true;
    crossing->ShowDictionary();
    EXPECT_TRUE(config->IsShowDicByClickCell);
    EXPECT_EQ(config->ListWordPass, (std::vector<std::string>{"cat"}));

    // The flag is lowered by hand; left up from the previous call, it would hide whether the next
    // call did anything.
    config->IsShowDicByClickCell = false;
    auto* lang = eng::Node::Create("Language")->AddComponent<LanguageControl>();
    lang->SetLanguage(1);
    crossing->ShowDictionary();
    EXPECT_FALSE(config->IsShowDicByClickCell) << "definitions are English only";
}

TEST_F(BoardTest, PickUpTiltStaysWithinItsRange) {
    LoadAndWait(CatAct());
    Cell* a = board->cellMap[0][0];
    Cell* b = board->cellMap[0][2];
    eng::Vec3 home = a->node()->position();
    for (int i = 0; i < 20; ++i) {
        a->MoveCellByPickUp(b, 1.f, 0.2f);
        // Sampled twice per round: at 0.05 seconds the tilt must lie between 0 and 5, and by 0.35
        // seconds the cell must be home and upright, so no round adds to the next.
        Seconds(0.05f);
        float angle = a->node()->localRotation;
        EXPECT_GE(angle, 0.f);
        EXPECT_LE(angle, 5.f);
        Seconds(0.3f);
        EXPECT_EQ(a->node()->position(), home) << "back where it was";
        EXPECT_NEAR(a->node()->localRotation, 0.f, 1e-3f) << "and upright again";
    }
}

TEST_F(BoardTest, ItemsShowWhileTheCellIsHidden) {
    LoadAndWait(CatAct());
    Cell* c = board->cellMap[0][0];
    struct Case {
        TypeCell kind;
        bool star, gift, cocoon;
    } cases[] = {
        {TypeCell::STAR, true, false, false},  {TypeCell::GOLD_SQUIRREL, true, false, false},
        {TypeCell::GIFT, false, true, false},  {TypeCell::BUTTER_GARDEN, false, false, true},
        {TypeCell::BTF, false, false, false},
    };
    // All rows reuse one cell, so InitState must also switch off the previous item: after
    // GOLD_SQUIRREL, the GIFT row expects the star block to be gone.
    for (auto& k : cases) {
        c->InitState(k.kind);
        EXPECT_EQ(c->starBlock->activeSelf(), k.star) << int(k.kind);
        EXPECT_EQ(c->gift->activeSelf(), k.gift) << int(k.kind);
        EXPECT_EQ(c->cocoonImage->node()->activeSelf(), k.cocoon) << int(k.kind);
    }
    c->isShown = true;
    c->InitState(TypeCell::STAR);
    EXPECT_FALSE(c->starBlock->activeSelf()) << "a shown cell hides its item";
}

TEST_F(BoardTest, RewardedLetterNoticeRemembersDoNotShowAgainWhenClosed) {
    // The dialog layer and the dialog's registration are set up before the cell asks for the
    // dialog.
    DialogViews::EnsureDialogLayer();
    ReawardInCellDialog::Register();
    LoadAndWait(CatAct());
    Cell* pick = board->CellHasReward();
    ASSERT_NE(pick, nullptr);
    // Two buttons take turns on the cell: one opens the notice, the other goes straight to the
    // video. Ticking the toggle and closing the notice swaps them.
    pick->ToggleAdsInCell(false);
    EXPECT_TRUE(pick->buttonShowDialogAdsIncell->activeSelf());
    EXPECT_FALSE(pick->buttonShowAdsReady->activeSelf());

    pick->ShowDialogGetAdsInCell();
    auto* dialog = dynamic_cast<ReawardInCellDialog*>(DialogController::instance->current.get());
    ASSERT_NE(dialog, nullptr);
    Seconds(0.5f);
    ASSERT_TRUE(dialog->toggleIsOn);
    EXPECT_FALSE(dialog->toggleIsOn->isOn());
    dialog->toggleIsOn->SetIsOn(true);
    dialog->Close();
    EXPECT_TRUE(CPlayerPrefs::GetBool("IsDontShowAgainLetterInCell"));
    EXPECT_TRUE(pick->buttonShowAdsReady->activeSelf()) << "the cell now offers the video at once";
    EXPECT_FALSE(pick->buttonShowDialogAdsIncell->activeSelf());
}
