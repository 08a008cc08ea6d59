/*
 * Opens the settings dialog in different surroundings and checks which entries it shows and what
 * its buttons store or open. The earlier cases use a dialog wired by hand from plain nodes, while
 * the last two register the SettingDialogView template and open it by type. Whether a
 * HomeController or a MainController exists affects the entries, so a case creates that controller
 * before it opens the dialog. Changed prefs or game state are checked through a fresh dialog.
 */
#include <gtest/gtest.h>

#include "engine/Engine.h"
#include "engine/ui/Selectable.h"
#include "engine/ui/Text.h"
#include "foundation/ConfigController.h"
#include "foundation/DialogController.h"
#include "foundation/DialogViews.h"
#include "foundation/Prefs.h"
#include "foundation/SettingDialog.h"
#include "foundation/SettingDialogView.h"
#include "foundation/UiKit.h"
#include "engine/ui/Image.h"
#include "engine/render/Renderer.h"
#include "engine/ui/UiRenderer.h"
#include "level/MainController.h"
#include "shell/HomeController.h"
#include "shell/LogConfig.h"
#include "tests/foundation2/Fixture.h"

class Settings : public World {
protected:
    void SetUp() override {
        World::SetUp();
        eng::Node* game = eng::Node::Create("Game");
        config = game->AddComponent<ConfigController>();
        // Has to come before the next line, which reads the controller instance that belongs to
        // this layer.
        DialogViews::EnsureDialogLayer();
        dc = DialogController::instance;
        // These types are pointed at the OkDialog path, so opening one by type needs no template
        // of its own.
        for (auto t : {DialogType::ChangeBackgroundDialog, DialogType::Setting, DialogType::HowtoPlay})
            dc->baseDialogs[int(t)] = "Dialog/OkDialog";
    }
    // The dialog with its entries; `entries` active children in the top row.
    SettingDialog* Open(int entries = 4) {
        eng::Node* n = eng::Node::Create("SettingDialog");
        // Stays inactive while the handles are filled in, so the dialog does not start up with
        // unset fields.
        n->SetActive(false);
        auto* d = n->AddComponent<SettingDialog>();
        auto child = [&](const char* name) { return eng::Node::Create(name, n)->handle(); };
        d->topBlock = child("TopBlock");
        for (int i = 0; i < entries; ++i) eng::Node::Create("Entry", d->topBlock.get());
        // Sits in the top block beside the entries, so Open(5) puts six children there.
        d->howToplayBtn = eng::Node::Create("HowToPlay", d->topBlock.get())->handle();
        d->homeButton = eng::HandleOf(child("Home")->AddComponent<eng::Button>());
        d->dictionaryBtn = child("Dictionary");
        d->changeBackgroundButton = child("ChangeBackground");
        d->newChangeBackground = child("NewBadge");
        d->restoreIOS = child("RestoreIOS");
        d->objSaveProgress = child("SaveProgress");
        d->textNameMusic = eng::HandleOf(child("Music")->AddComponent<eng::Text>());
        d->versionId = eng::HandleOf(child("Version")->AddComponent<eng::Text>());
        d->userId = eng::HandleOf(child("User")->AddComponent<eng::Text>());
        d->logConfig = eng::HandleOf(child("LogConfig")->AddComponent<LogConfig>());
        n->SetActive(true);
        dc->ShowDialog(d, DialogShow::REPLACE_CURRENT);
        Frames(2);
        return d;
    }

    ConfigController* config = nullptr;
    DialogController* dc = nullptr;
};

TEST_F(Settings, OnHomeTheWayHomeHidesAndTheBackgroundEntryShows) {
    // Created before Open so that the dialog finds itself on home; no scene is loaded for this.
    eng::Node* home = eng::Node::Create("Home");
    auto* hc = home->AddComponent<HomeController>();
    hc->newSetting = eng::Node::Create("Badge")->handle();
    auto* d = Open();
    EXPECT_FALSE(d->homeButton->node()->activeSelf());
    EXPECT_TRUE(d->changeBackgroundButton->activeSelf());
    EXPECT_FALSE(hc->newSetting->activeSelf());
    EXPECT_TRUE(Prefs::NewSetting());
    EXPECT_TRUE(d->newChangeBackground->activeSelf());
    EXPECT_FALSE(d->restoreIOS->activeSelf());
    EXPECT_FALSE(d->objSaveProgress->activeSelf());
    // With position 0, rfind can match at the very start alone, so a result of 0 means the text
    // has this prefix.
    EXPECT_EQ(d->versionId->text.rfind("Version: ", 0), 0u);
    EXPECT_EQ(d->userId->text.rfind("User ID: ", 0), 0u);
    d->OnBackHome();  // on home it only closes
    Frames(2);
    EXPECT_FALSE(Prefs::IsBackFromMiniGame());
}

TEST_F(Settings, InALevelTheDictionaryWaitsForAFoundWord) {
    eng::Node* main = eng::Node::Create("Main");
    auto* mc = main->AddComponent<MainController>();
    auto* d = Open();
    EXPECT_TRUE(d->homeButton->node()->activeSelf());
    EXPECT_FALSE(d->changeBackgroundButton->activeSelf());
    EXPECT_FALSE(d->dictionaryBtn->activeSelf());
    d->Close();
    Frames(30);
    mc->HasOpenWord = true;
    EXPECT_TRUE(Open()->dictionaryBtn->activeSelf());
}

TEST_F(Settings, HowToPlayShowsOnlyWithFewEntries) {
    // The boundary lies between five and six entries, not counting the how-to-play button itself,
    // which gives way when the row gets fuller.
    EXPECT_TRUE(Open(5)->howToplayBtn->activeSelf());
    EXPECT_FALSE(Open(6)->howToplayBtn->activeSelf());
}

TEST_F(Settings, MusicNameIsClampedToTheLastTrack) {
    Prefs::IndexMusicItemVipSelected(8);
    // There are seven names, so index 8 is cut back to 6, the last one.
    EXPECT_EQ(Open()->textNameMusic->text, "Wind -in-the - Pines");
    Prefs::IndexMusicItemVipSelected(2);
    EXPECT_EQ(Open()->textNameMusic->text, "Garden Rain");
}

TEST_F(Settings, DeveloperPanelOpensAfterTheTapLimit) {
    auto* d = Open();
    // Thirty taps stay within the limit; the next one opens the panel and sets the counter back to
    // 0.
    for (int i = 0; i < 30; ++i) d->OnShowLogClick();
    EXPECT_EQ(d->logConfig->shown, 0);
    d->OnShowLogClick();
    EXPECT_EQ(d->logConfig->shown, 1);
    EXPECT_EQ(d->tapCountLog, 0);
    config->FinalTestMode = true;
    // In this mode four taps are enough to open the panel once more, counted from the zero left by
    // the previous opening.
    for (int i = 0; i < 4; ++i) d->OnShowLogClick();
    EXPECT_EQ(d->logConfig->shown, 2);
}

TEST_F(Settings, BackgroundDialogOpensOverTheSettings) {
    auto* d = Open();
    d->OnChangeBackgroundClick();
    EXPECT_TRUE(Prefs::NewChangeBackground());
    EXPECT_FALSE(d->newChangeBackground->activeSelf());
    ASSERT_TRUE(dc->current);
    EXPECT_EQ(dc->current->dialogType, DialogType::ChangeBackgroundDialog);
    // The settings dialog stays on the stack underneath, which lets it become current again after
    // the close.
    EXPECT_GE(dc->StackCount(), 2);
    dc->current->Close();
    Frames(60);
    EXPECT_EQ(dc->current.get(), d);
}

TEST_F(Settings, GoingHomeFromTriviaMarksTheReturn) {
    eng::SceneManager::Register(4, "Trivia", [] {});
    // Going home needs a scene to load, so one is registered with an empty loader.
    eng::SceneManager::Register(1, "Home", [] {});
    eng::SceneManager::LoadSceneNow(4);
    auto* d = Open();
    d->OnBackHome();
    EXPECT_TRUE(Prefs::IsBackFromMiniGame());
}

TEST_F(Settings, TemplateOpensByTypeAndItsSwitchesStore) {
    SettingDialogView::Register();
    // Replaces the OkDialog path from SetUp, so that opening by type builds a SettingDialog.
    dc->baseDialogs[int(DialogType::Setting)] = SettingDialogView::PATH;
    dc->ShowDialog(DialogType::Setting, DialogShow::REPLACE_CURRENT);
    Frames(3);
    auto* d = dc->GetCurrentAs<SettingDialog>();
    ASSERT_NE(d, nullptr);
    eng::Node* sound = d->node()->FindDeep("Sound")->Find("Switch");
    ASSERT_NE(sound, nullptr);
    sound->GetComponent<eng::Button>()->Press();
    // The fallback is true, so false must come from a stored value.
    EXPECT_FALSE(CPlayerPrefs::GetBool("sound_enabled", true));
    // Off reads as off: the cross, the knob on the left, the track no longer green.
    EXPECT_EQ(sound->FindDeep("Icon")->GetComponent<eng::Image>()->sprite, "cross");
    EXPECT_LT(sound->Find("Knob")->anchoredPosition.x, 0);
    EXPECT_NE(sound->GetComponent<eng::Image>()->color, UiKit::Palette::Green);
    sound->GetComponent<eng::Button>()->Press();
    EXPECT_EQ(sound->GetComponent<eng::Image>()->color, UiKit::Palette::Green);
    EXPECT_GT(sound->Find("Knob")->anchoredPosition.x, 0);
    EXPECT_TRUE(d->homeButton->node()->activeSelf());
    EXPECT_FALSE(d->howToplayBtn->activeSelf() && d->changeBackgroundButton->activeSelf());
    auto* tap = d->userId->node()->GetComponent<eng::Button>();
    // Thirty taps within the limit plus the one that opens the panel, this time through the button
    // on the user ID label.
    for (int i = 0; i < 31; ++i) tap->Press();
    EXPECT_EQ(d->logConfig->shown, 1);
}

// Renders the settings dialog to a PNG in the build folder, for a look.
TEST_F(Settings, TemplateRenders) {
    SettingDialogView::Register();
    dc->baseDialogs[int(DialogType::Setting)] = SettingDialogView::PATH;
    dc->ShowDialog(DialogType::Setting, DialogShow::REPLACE_CURRENT);
    Seconds(.8f);
    eng::DrawList list;
    eng::UiRenderer::BuildFrame(list);
    std::string path = std::string(WV_BINARY_DIR) + "/setting_dialog.png";
    // The check covers rendering and writing; how the picture looks is left to the eye.
    EXPECT_TRUE(eng::RenderToPng(list, 720, 1280, path, eng::UiRenderer::ClearColor()));
}
