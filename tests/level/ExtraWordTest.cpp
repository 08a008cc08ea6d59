// Extra words: collecting a new dictionary word, the bubble for a word found before, the
// progress ring, the one-time guide, and the claim dialog with its target.
#include <gtest/gtest.h>

#include "engine/ui/Selectable.h"
#include "engine/web/WebConfig.h"
#include "puzzle/WordDefinitionItem.h"
#include "foundation/CUtilsPrefs.h"
#include "foundation/Prefs.h"
#include "level/WinVeskoDialog.h"
#include "online/RewardedButton.h"
#include "puzzle/TextPreview.h"
#include "tests/level/LevelFixture.h"

// Plays extra words through the whole chain: a word goes into ProcessWorld, lands in the
// collected-word store, flies to the button, fills the ring and, at ten words, opens the claim
// dialog. The set-up starts a scene on level index 4, and the tests then step engine time by hand,
// so a check before and one after a delay pin down when something happens. Some tests put words
// straight into the store to skip the flight and reach a given count. The dialog's state is read
// through the handle or pointer of the dialog now open.
class ExtraWordTest : public LevelTest {
protected:
    void SetUp() override {
        LevelTest::SetUp();
        AtLevel(4);
        StartScene();
    }
    // Reads the first child of the bubble, which the fixture creates as its label. A child without
    // a text component gives an empty string.
    std::string BubbleText() const {
        auto* t = bubble->GetChild(0)->GetComponent<eng::Text>();
        return t ? t->text : "";
    }
};

TEST_F(ExtraWordTest, ANewDictionaryWordIsCollectedOnceAndShowsTheButton) {
    // Hidden by hand first, so that finding it active further down proves that collecting the word
    // brought it up.
    main->extraWordButton->SetActive(false);
    extra->ProcessWorld("TEA");
    EXPECT_EQ(ExtraWord::Count(), 1);
    EXPECT_EQ(store->GetExtraWord().front().word, "TEA");
    EXPECT_EQ(store->GetExtraWord().front().level, 4);
    // The two lists differ in case: the store keeps TEA as it came in, while the passed words hold
    // it in lower case.
    EXPECT_EQ(main->WordPass, std::vector<std::string>{"tea"});
    EXPECT_TRUE(main->extraWordButton->activeSelf());
    EXPECT_EQ(Prefs::numExtraWordEarnGoldAchivement(), 1);
    // Background work has to end before its results are drained on the main thread. With the two
    // swapped, the second find could run before the first one is settled.
    eng::MainThread::WaitForTasks();
    eng::MainThread::Drain();

    // The same word again: not collected, the bubble shows it and the preview shakes.
    extra->ProcessWorld("tea");
    EXPECT_EQ(ExtraWord::Count(), 1);
    EXPECT_TRUE(bubble->activeSelf());
    EXPECT_EQ(BubbleText(), "TEA");
    EXPECT_FALSE(extra->IsExtraWordAlready) << "still among the collected words: no found-before message";
    EXPECT_TRUE(extra->IsCloseExtrawordDialog);
    Seconds(4);
    EXPECT_FALSE(extra->isMessageShowing) << "the bubble went down after 0.3 + 3 + 0.3 s";
}

TEST_F(ExtraWordTest, AWordFoundInAnEarlierLevelIsRememberedForTheDialog) {
    // The get() waits until the word is marked as found, so ProcessWorld can't run ahead of it.
    // The store stays empty, which makes this the other kind of old word: known from before, yet
    // not among those collected now.
    dm->CheckExtraWordCheat("eat", 0, 0, 1).get();
    extra->ProcessWorld("EAT");
    EXPECT_EQ(ExtraWord::Count(), 0);
    EXPECT_TRUE(extra->IsExtraWordAlready);
    EXPECT_EQ(extra->ExtraWordAlready, "EAT");
    // A second old word while the bubble is up takes its place.
    dm->CheckExtraWordCheat("ate", 0, 0, 1).get();
    extra->ProcessWorld("ATE");
    EXPECT_EQ(BubbleText(), "ATE");
    EXPECT_EQ(extra->_currentExistWord, "ATE");
    // The start of the next level forgets it.
    MainController::OnStartGame.Raise();
    EXPECT_FALSE(extra->IsExtraWordAlready);
    EXPECT_EQ(extra->ExtraWordAlready, "");
}

TEST_F(ExtraWordTest, TheRingFillsWithTheCountAndItsMarkersHideWhenEmpty) {
    main->UpdateExtraWordButton(true);
    EXPECT_FLOAT_EQ(ring->fillAmount, 0.f);
    EXPECT_FALSE(main->pointRotate->activeSelf());
    EXPECT_FALSE(main->pointIdle->activeSelf());
    // These go directly into the store, so they need not be dictionary words and nothing flies.
    Extras({"a1", "a2", "a3", "a4", "a5"});
    main->UpdateExtraWordButton(true);
    EXPECT_FLOAT_EQ(ring->fillAmount, 0.5f);
    // The marker turns with the fill, clockwise as a negative angle: 5 of 10 words is 0.5 of the
    // ring, and 0.5 * -360 is -180.
    EXPECT_FLOAT_EQ(main->pointRotate->localRotation, -180.f);
    EXPECT_TRUE(main->pointIdle->activeSelf());
    Extras({"a6"});
    // With false the ring tweens instead of jumping as it did above, so the check has to wait out
    // the 1 s tween.
    main->UpdateExtraWordButton(false);
    Seconds(1.2f);
    EXPECT_NEAR(ring->fillAmount, 0.6f, 1e-4f) << "tweened over 1 s";
}

TEST_F(ExtraWordTest, TheFirstExtraWordShowsTheGuideAfterItsFlightUnlessTheWinDialogIsUp) {
    extra->ProcessWorld("TEA");
    // Still in flight at 0.5 s, as the word needs 0.8 s to land.
    Seconds(0.5f);
    EXPECT_FALSE(main->extrawordDialogSuggest->activeSelf());
    // The clock now stands at 1.9 s. The guide is due at 0.8 + 0.8 = 1.6 s and the ring at 0.8 + 1
    // = 1.8 s, so both are done.
    Seconds(1.4f);  // the flight lands after 0.8 s; the guide follows 0.8 s later, the ring takes 1 s
    EXPECT_TRUE(main->extrawordDialogSuggest->activeSelf());
    EXPECT_TRUE(CUtils::GetExtraWordCollectFirstTime());
    EXPECT_FALSE(LineDrawer::instance->isTouch);
    EXPECT_NEAR(ring->fillAmount, 0.1f, 1e-4f) << "the ring moved when the word landed";
    main->CloseDialogExtraWordOnFirstWord();
    EXPECT_FALSE(main->extrawordDialogSuggest->activeSelf());
    EXPECT_TRUE(LineDrawer::instance->isTouch);

    // With the end-of-level dialog showing, the first word's arrival does nothing more.
    CUtils::SetExtraWordCollectFirstTime(false);
    eng::Node* win = eng::Node::Create("WinVeskoDialog");
    win->AddComponent<WinVeskoDialog>();
    extra->ProcessWorld("ETA");
    Seconds(2);
    EXPECT_FALSE(main->extrawordDialogSuggest->activeSelf());
}

TEST_F(ExtraWordTest, ReachingTheTargetOpensTheDialogThatMustBeClaimed) {
    // Marks the first word as already seen, which keeps the guide out of this test.
    CUtils::SetExtraWordCollectFirstTime(true);
    // Nine words leave the count one short, so TEA is the tenth and reaches the target.
    Extras({"w1", "w2", "w3", "w4", "w5", "w6", "w7", "w8", "w9"});
    int coins = CurrencyController::GetBalance();
    extra->ProcessWorld("TEA");
    EXPECT_EQ(OpenDialog(), nullptr) << "not before the word lands";
    Seconds(1);
    eng::Handle<ExtraWordDialog> d = eng::HandleOf(OpenDialog());
    ASSERT_TRUE(d);
    Seconds(1);
    EXPECT_FALSE(d->buttonCloseDialog->activeSelf()) << "the player has to claim";
    EXPECT_TRUE(d->blockBtns->activeSelf());
    // One child of the container is not a word row, hence the minus one.
    EXPECT_EQ(d->container->childCount() - 1, 10) << "one row per collected word";

    d->OnClaimClick();
    d->OnClaimClick();  // a second tap while the coins fly pays nothing more
    // The words are taken at the moment of the claim, before the coins land. The second tap
    // therefore finds none left to pay for.
    EXPECT_EQ(ExtraWord::Count(), 0);
    EXPECT_FALSE(d->buttonCloseDialog->activeSelf()) << "back when the coins have landed";
    Seconds(1);
    EXPECT_EQ(CurrencyController::GetBalance(), coins + 20);
    EXPECT_TRUE(d->buttonCloseDialog->activeSelf());
    EXPECT_EQ(d->progressText->text, "0/10");
    EXPECT_EQ(OpenDialog(), d.get()) << "the dialog stays open";
}

TEST_F(ExtraWordTest, AClaimThatLeavesEnoughWordsOpensTheDialogAgain) {
    // A claim takes ten words, so 25 leave 15, which is still at or over the target and brings the
    // dialog up again. Adding to the store opens nothing by itself, which is why UpdateUI is
    // called.
    for (int i = 0; i < 25; ++i) store->AddToExtraWord(WordModel("x" + std::to_string(i), true, 0, 0, 0));
    extra->UpdateUI();
    Seconds(1);
    eng::Handle<ExtraWordDialog> first = eng::HandleOf(OpenDialog());
    ASSERT_TRUE(first);
    first->Claim(false);
    Seconds(1);
    EXPECT_EQ(ExtraWord::Count(), 15);
    ExtraWordDialog* second = OpenDialog();
    ASSERT_NE(second, nullptr);
    EXPECT_TRUE(second->blockBtns->activeSelf()) << "ready for the next claim";
}

TEST_F(ExtraWordTest, TheVideoPaysDoubleAndHidesItsButton) {
    Extras({"w1", "w2", "w3", "w4", "w5", "w6", "w7", "w8", "w9", "w10"});
    extra->UpdateUI();
    Seconds(1);
    eng::Handle<ExtraWordDialog> d = eng::HandleOf(OpenDialog());
    ASSERT_TRUE(d);
    int coins = CurrencyController::GetBalance();
    d->VideoRewarded();
    Seconds(1);
    // Twice the 20 coins of a plain claim, for the same ten words.
    EXPECT_EQ(CurrencyController::GetBalance(), coins + 40);
    EXPECT_FALSE(d->rewardedButton->node()->activeSelf());
    EXPECT_EQ(ExtraWord::Count(), 0);
    d->VideoRewarded();  // a late second settlement
    Seconds(1);
    EXPECT_EQ(CurrencyController::GetBalance(), coins + 40) << "no coins without words";
}

TEST_F(ExtraWordTest, TappingAWordShowsItsDefinitionFromTheLevelsCacheOrSaysItIsOffline) {
    Extras({"tea"});
    // Opened by hand, because a single word is far below the target that would open it.
    DialogController::instance->ShowDialog(DialogType::ExtraWord, DialogShow::REPLACE_CURRENT);
    Seconds(1);
    eng::Handle<ExtraWordDialog> d = eng::HandleOf(OpenDialog());
    ASSERT_TRUE(d);
    auto* item = d->dictionaryItem.get();
    ASSERT_NE(item, nullptr);
    eng::WebConfig::SetReachable(true);
    main->dataDefinitios.AddWordDefinitions("tea", "A hot drink.");
    // The spaces and capitals are deliberate: the word must be trimmed for display and still match
    // the cache entry stored as "tea".
    d->ShowDictionary(" TEA ");
    EXPECT_TRUE(d->dictionaryBlock->activeSelf());
    EXPECT_FALSE(d->itemExtrawordContain->activeSelf());
    EXPECT_EQ(d->wordDicText->text, "TEA");
    EXPECT_EQ(item->_contentText->text, "A hot drink.") << "no request for a cached word";
    EXPECT_FALSE(d->loadPanel->activeSelf());
    d->OnCloseDic();
    EXPECT_TRUE(d->itemExtrawordContain->activeSelf());

    eng::WebConfig::SetReachable(false);
    // This word was never cached, so without a connection the item can show nothing but the
    // offline text.
    d->ShowDictionary("eat");
    EXPECT_EQ(item->_contentText->text, "Your device may not be connected to the internet");
    // Reachability is static and would otherwise stay off for the tests that follow.
    eng::WebConfig::SetReachable(true);

    // A new level empties the cache.
    main->InitStart();
    EXPECT_FALSE(main->dataDefinitios.Has("tea"));
}
