/*
 * Drives the language dialog from opening to the rebuilt home screen. A flag press opens a
 * confirmation pop-up; Yes on a different language stores the choice, clears the saved progress
 * and loads the home scene, while No, or Yes on the current language, only hides the pop-up. The
 * effects come after the pop-up's closing clip, so the tests step time before they check them. The
 * scene change destroys the dialog and the fixture's holder, and pointers to either must not be
 * used afterwards.
 */
#include <gtest/gtest.h>

#include "engine/PrefStore.h"
#include "engine/ui/Image.h"
#include "engine/ui/Text.h"
#include "foundation/CPlayerPrefs.h"
#include "localisation/DataMultiLanguage.h"
#include "localisation/DataMultiLanguageController.h"
#include "localisation/LanguageControl.h"
#include "localisation/LanguageDialogView.h"
#include "localisation/LanguageSellectDialog.h"
#include "ui/UiFixture.h"

namespace {
// A stand-in home screen: the language holder, which takes the stored choice as start-up does,
// and two labels from the text table.
void BuildSampleHome() {
    // The holder must exist before the choice is applied, and the choice must be applied before
    // the id is read for the labels.
    eng::Node::Create("Language")->AddComponent<LanguageControl>();
    LanguageControl::ApplyStoredChoice();
    eng::Node::Create("Texts")->AddComponent<DataMultiLanguageController>();
    int id = LanguageControl::CurrentId();
    // The label takes its text once, when the scene is built, so a new language shows up here only
    // if the scene is really loaded again.
    eng::Node::Create("PlayLabel")->AddComponent<eng::Text>()->text = DataMultiLanguage::Get("play", id);
    eng::Node::Create("LoadingLabel")->AddComponent<eng::Text>()->text = DataMultiLanguage::Get("loading", id);
}

class LanguageDialog : public UiTest {
protected:
    void SetUp() override {
        UiTest::SetUp();
        // The store is emptied first and the settings are reloaded from it afterwards; the other
        // way round they could keep values of the previous test.
        eng::PrefStore::ResetForTests();
        PrefsSettings::ReloadForTests();
        eng::SceneManager::Register(0, "Loading", [] {});
        eng::SceneManager::Register(1, "Home", BuildSampleHome);
        LanguageDialogView::RegisterTemplate();
        // The holder is created after the load, so that it belongs to the scene now active.
        eng::SceneManager::LoadSceneNow(0);
        holder = eng::Node::Create("Language")->AddComponent<LanguageControl>();
        // Saved progress with recognisable values: a switch must clear these entries, and a
        // cancelled one must leave them as they are.
        CPlayerPrefs::SetString("level_progress", "cells");
        CPlayerPrefs::SetString("level_progress_daily", "daily cells");
        CPlayerPrefs::SetInt("butterfly_progress", 4);
    }
    void TearDown() override {
        UiTest::TearDown();
        eng::PrefStore::ResetForTests();
    }
    // Goes through the registered template and lets 30 frames pass, so the dialog has settled
    // before a test presses or measures anything.
    LanguageSellectDialog* Open() {
        eng::Node* root = eng::Templates::Instantiate(LanguageDialogView::TEMPLATE, nullptr);
        auto* d = root->GetComponent<LanguageSellectDialog>();
        d->Show();
        Frames(30);
        return d;
    }
    static std::string Text(const eng::Handle<eng::Text>& t) { return t ? t->text : "<none>"; }
    static bool Marked(LanguageSellectDialog* d, int id) { return d->imagesChoose[size_t(id)]->node()->activeSelf(); }
    void Seconds(float s) { eng::Engine::Instance().StepSeconds(s); }
    std::string Label(const char* name) { return eng::Engine::Instance().Find(name)->GetComponent<eng::Text>()->text; }

    LanguageControl* holder = nullptr;
};
}  // namespace

TEST_F(LanguageDialog, OpensInTheStoredLanguageWithTheCurrentFlagMarked) {
    LanguageControl::SetStoredChoice(1);
    // The store and the running holder are set separately, because no start-up step copies one to
    // the other in this test.
    holder->SetLanguage(1);
    auto* d = Open();
    EXPECT_EQ(Text(d->title), "LANGUE");
    EXPECT_FALSE(Marked(d, 0));
    EXPECT_TRUE(Marked(d, 1));
    EXPECT_FALSE(Marked(d, 2));
    EXPECT_FALSE(d->confirmGameObj->activeSelf());
}

TEST_F(LanguageDialog, ConfirmSpeaksTheStoredLanguageAndNamesThePressedOne) {
    LanguageControl::SetStoredChoice(1);
    holder->SetLanguage(1);
    auto* d = Open();
    // Two languages meet in the pop-up: its wording follows the current one, French, and only the
    // name inserted into the message comes from the pressed flag, 2.
    d->OnshowConfirm(2);
    EXPECT_TRUE(d->confirmGameObj->activeSelf());
    EXPECT_EQ(d->idSelectLanguage, 2);
    EXPECT_EQ(Text(d->titleConfirmLaguage), "CHANGER DE LANGUE");
    EXPECT_EQ(Text(d->textMessagerLaguage), "Passer la langue en Deutsch");
    EXPECT_EQ(Text(d->textButtonYes), "OUI");
    EXPECT_EQ(Text(d->textButtonNo), "NON");
}

TEST_F(LanguageDialog, YesOnTheStoredLanguageOnlyHidesThePopup) {
    auto* d = Open();
    // The handle turns false if the dialog is destroyed, so the assert below stops the test before
    // it follows a dead pointer.
    eng::Handle<LanguageSellectDialog> h(d);
    // Nothing is stored, so the current language is 0 and pressing flag 0 asks for no change.
    // Neither scene nor progress may be touched.
    d->OnshowConfirm(0);
    d->OnYesButtonClick();
    EXPECT_TRUE(d->confirmGameObj->activeSelf());  // hides once its clip has played
    Seconds(0.3f);
    ASSERT_TRUE(h);
    EXPECT_FALSE(d->confirmGameObj->activeSelf());
    EXPECT_TRUE(d->IsShowing());
    EXPECT_EQ(eng::SceneManager::GetActiveSceneIndex(), 0);
    EXPECT_EQ(CPlayerPrefs::GetString("level_progress"), "cells");
    EXPECT_EQ(CPlayerPrefs::GetInt("butterfly_progress"), 4);
}

TEST_F(LanguageDialog, NoHidesThePopupAndChangesNothing) {
    auto* d = Open();
    d->OnshowConfirm(2);
    d->ClosePopupConfirm();
    // Time for the closing clip; the pop-up is still active until it ends.
    Seconds(0.3f);
    EXPECT_FALSE(d->confirmGameObj->activeSelf());
    EXPECT_EQ(LanguageControl::GetStoredChoice(), 0);
    EXPECT_EQ(holder->idLanguage, 0);
    EXPECT_EQ(eng::SceneManager::GetActiveSceneIndex(), 0);
}

TEST_F(LanguageDialog, SwitchingToGermanStoresItClearsProgressAndRebuildsHomeInGerman) {
    auto* d = Open();
    eng::Handle<LanguageSellectDialog> h(d);
    // Through the real buttons: the German flag, then Yes.
    auto centre = [](eng::Node* n) {
        // Taps are given in screen coordinates, so the middle of the node's screen rectangle is
        // used.
        eng::Rect r = eng::Engine::Instance().screenRect(*n);
        return eng::Vec2{r.x + r.w / 2, r.y + r.h / 2};
    };
    eng::Vec2 flag = centre(d->node()->FindDeep("Flag2"));
    Tap(flag.x, flag.y);
    ASSERT_TRUE(d->confirmGameObj->activeSelf());
    // The pop-up needs some frames to settle. Measuring the Yes button earlier could give a point
    // it has moved away from by the time of the tap.
    Frames(20);
    eng::Vec2 yes = centre(d->confirmGameObj->FindDeep("Yes"));
    Tap(yes.x, yes.y);

    Seconds(0.25f);  // the pop-up's clip
    EXPECT_EQ(LanguageControl::GetStoredChoice(), 2);
    EXPECT_EQ(eng::PrefStore::Instance().TypeOf("ID_Language_Select"), eng::PrefStore::Type::Int);
    EXPECT_EQ(CPlayerPrefs::GetString("level_progress", "x"), "");
    EXPECT_EQ(CPlayerPrefs::GetString("level_progress_daily", "x"), "");
    // The default passed in is 9, so reading 0 means the entry was really reset and not merely
    // absent.
    EXPECT_EQ(CPlayerPrefs::GetInt("butterfly_progress", 9), 0);
    // The store is checked right after the clip, the scene only after this further step: choice
    // and progress are settled before the home scene is built from them.
    Seconds(0.5f);
    EXPECT_FALSE(h);  // closed and gone with the old scene
    EXPECT_EQ(eng::SceneManager::GetActiveSceneIndex(), 1);
    ASSERT_NE(LanguageControl::instance, nullptr);
    EXPECT_EQ(LanguageControl::instance->TYPE, LanguageControl::Language::Germany);
    EXPECT_EQ(Label("PlayLabel"), "SPIELEN");
    EXPECT_EQ(Label("LoadingLabel"), "Laden");
}

TEST_F(LanguageDialog, CheckMarkFollowsTheHolderWhenShownAgain) {
    auto* d = Open();
    d->OnshowConfirm(1);
    d->OnYesButtonClick();
    Seconds(1.f);
    EXPECT_EQ(eng::SceneManager::GetActiveSceneIndex(), 1);
    // The first dialog went with its scene, so a new one is opened. Its mark follows the holder
    // that the home scene created, not the fixture's own.
    auto* again = Open();
    EXPECT_TRUE(Marked(again, 1));
    EXPECT_FALSE(Marked(again, 0));
    EXPECT_EQ(Text(again->title), "LANGUE");
}
