/*
 * Checks the screen fader's scene changes and loading overlay, and the toast queue and restore
 * dialog that share the app layer with it. The scene tests register two small scenes, ask CUtils
 * for a load and step time to look at the covering half, the switch and the uncovering half in
 * turn. The fader accepts one transition at a time. The toast test runs on the plain dialog
 * fixture, as it needs no scenes.
 */
#include "DialogFixture.h"
#include "engine/ui/Image.h"
#include "engine/ui/Text.h"
#include "foundation/CUtilsScene.h"
#include "foundation/RestoreDataDialog.h"
#include "foundation/ScreenFader.h"
#include "foundation/Toast.h"
#include "shell/BackGroundController.h"

namespace {
// Lives outside the fixture, so it outlasts a test and SetUp has to zero it. It shows that scene 3
// is built once, not just that it is active.
int g_built3 = 0;
}

class SceneFaderTest : public DialogTest {
protected:
    void SetUp() override {
        DialogTest::SetUp();
        g_built3 = 0;
        eng::SceneManager::Register(1, "Home", [] { eng::Node::Create("HomeRoot"); });
        eng::SceneManager::Register(3, "LevelSelect", [] {
            ++g_built3;
            eng::Node::Create("SelectRoot");
        });
        fader = ScreenFader::instance;
    }
    ScreenFader* fader = nullptr;
};

TEST_F(SceneFaderTest, FadedLoadEmptiesTheStackCoversLoadsAndUncovers) {
    dc->ShowDialog(DialogType(3));
    ASSERT_TRUE(dc->IsDialogShowing());
    CUtils::LoadScene(3, true);
    // The stack is emptied as soon as the load is requested, before the cover has faded in.
    EXPECT_EQ(dc->StackCount(), 0);
    EXPECT_TRUE(fader->transitioning);
    EXPECT_TRUE(fader->cover->enabled());
    EXPECT_EQ(fader->loadingTextTransition->text, "Loading.");
    // If this were queued or took over, the active scene at the end would be 1.
    CUtils::LoadScene(1, true);  // dropped: a transition runs
    Seconds(0.2f);
    EXPECT_EQ(eng::SceneManager::GetActiveSceneIndex(), 0) << "still covering";
    Seconds(0.3f);
    EXPECT_EQ(eng::SceneManager::GetActiveSceneIndex(), 3);
    EXPECT_EQ(g_built3, 1);
    EXPECT_TRUE(fader->transitioning) << "uncovering";
    EXPECT_FALSE(fader->fader);
    Seconds(0.5f);
    EXPECT_FALSE(fader->transitioning);
    EXPECT_FALSE(fader->cover->enabled());
    EXPECT_EQ(eng::SceneManager::GetActiveSceneIndex(), 3) << "the second request never ran";
    // Dialogs, fader and toast hang from this root, so a scene change must not remove it.
    EXPECT_NE(eng::Engine::Instance().FindRoot("AppLayer"), nullptr) << "the app layer survives";
}

TEST_F(SceneFaderTest, DirectLoadLeavesTheFaderIdle) {
    CUtils::LoadScene(3);
    Frames(2);
    EXPECT_EQ(eng::SceneManager::GetActiveSceneIndex(), 3);
    EXPECT_FALSE(fader->transitioning);
    CUtils::LoadScene(1, false, true);
    // After the same 0.2 s a faded load would still be covering, so the scene change here shows
    // that none was used.
    Seconds(0.2f);
    EXPECT_EQ(eng::SceneManager::GetActiveSceneIndex(), 1);
    EXPECT_FALSE(fader->transitioning);
}

TEST_F(SceneFaderTest, DialogAfterSceneLoad) {
    // The routine waits for scene 3 to load, so nothing may show in the frames before that. It
    // runs on the controller, which outlives the change.
    dc->StartRoutine(CUtils::ShowDialogAfterSceneLoad(3, DialogType(12)));
    Frames(3);
    EXPECT_FALSE(dc->IsDialogShowing());
    CUtils::LoadScene(3, true);
    Seconds(1.f);
    EXPECT_TRUE(dc->IsDialogShowing(DialogType(12)));
}

TEST_F(SceneFaderTest, LoadingOverlayTextsAndTiming) {
    eng::Node* overlay = fader->loadingOverlay.get();
    eng::Text* text = fader->loadingText.get();
    fader->ShowLoading(true, true);
    EXPECT_TRUE(overlay->activeSelf());
    EXPECT_EQ(text->text, "Loading.");
    // A dot is added each second; the extra 0.05 s puts the check just past the change.
    Seconds(1.05f);
    EXPECT_EQ(text->text, "Loading..");
    Seconds(1.f);
    EXPECT_EQ(text->text, "Loading...");
    Seconds(5.f);
    EXPECT_TRUE(overlay->activeSelf()) << "with text it never hides by itself";
    fader->HideLoading();
    EXPECT_FALSE(overlay->activeSelf());

    fader->ShowLoading(true, false);
    EXPECT_FALSE(text->node()->activeSelf());
    Seconds(4.f);
    fader->ShowLoading(true, false);  // restarts the 5 s
    // This is 8 s after the first call but 4 s after the second, so the overlay is still up only
    // if the timer restarted. The next 1.1 s reach 5.1 s and hide it.
    Seconds(4.f);
    EXPECT_TRUE(overlay->activeSelf());
    Seconds(1.1f);
    EXPECT_FALSE(overlay->activeSelf());
}

TEST_F(DialogTest, ToastAdmissionRules) {
    Toast* toast = Toast::instance;
    ASSERT_NE(toast, nullptr);
    Seconds(1.f);
    toast->ShowMessage("first", 1.5f);
    EXPECT_TRUE(toast->isShowing);
    Seconds(0.3f);
    toast->ShowMessage("second", 1.5f);
    EXPECT_TRUE(toast->queue.empty()) << "0.3 s after the last: dropped, not queued";
    // Now 0.6 s after the first message, which is long enough for a new one to be accepted.
    Seconds(0.3f);
    toast->ShowMessage("second", 1.5f);
    EXPECT_EQ(toast->queue.size(), 1u) << "queued behind the one showing";
    toast->ShowMessage("second", 1.5f);
    EXPECT_EQ(toast->queue.size(), 1u);
    // first: 1.5 s on screen, 1 s hiding; then second shows.
    Seconds(2.0f);
    // 0.3 + 0.3 + 2.0 is 2.6 s since the first message, just past the 2.5 s it takes to show and
    // hide.
    EXPECT_EQ(toast->lastMsg, "second");
    auto* text = toast->messageTransform->GetComponentInChildren<eng::Text>(true);
    EXPECT_EQ(text->text, "second");
    float shownAt = toast->lastShowTime;
    Seconds(2.f);
    toast->ShowMessage("second", 1.5f);
    EXPECT_TRUE(toast->queue.empty()) << "the same text 2 s after it showed: dropped";
    // A dropped message must not move the show time, or repeated attempts would keep pushing back
    // the moment the text is allowed again.
    EXPECT_FLOAT_EQ(toast->lastShowTime, shownAt);
    Seconds(2.f);
    EXPECT_FALSE(toast->isShowing);
    toast->ShowMessage("second", 1.5f);
    EXPECT_TRUE(toast->isShowing) << "4 s after, it shows again";
    EXPECT_TRUE(toast->backgroundTransform->activeSelf());
    EXPECT_LE(toast->backgroundTransform->size().x, 610.f);
}

TEST_F(SceneFaderTest, RestoreDialogShowsTheBackupAndGoesHomeAfterARestore) {
    dc->ShowDialog(DialogType::restoreData, DialogShow::REPLACE_CURRENT);
    auto* restore = dynamic_cast<RestoreDataDialog*>(Top());
    ASSERT_NE(restore, nullptr);
    Frames(1);
    EXPECT_EQ(restore->levelText->text, "Level 1");
    EXPECT_EQ(restore->goldText->text, "0 coins");
    // Stands in for the answer to a restore, so no real backup is needed. Success shows the toast
    // and closes the dialog at once, while the home scene follows after the wait.
    restore->OnRestoreDone(true);
    EXPECT_EQ(Toast::instance->lastMsg, "Restore Data success !");
    EXPECT_FALSE(restore->IsShowing());
    Seconds(0.5f);
    EXPECT_EQ(eng::SceneManager::GetActiveSceneIndex(), 1);
}

TEST_F(SceneFaderTest, TheCoverTakesTheThemeColourAndKeepsItsFade) {
    auto* bg = eng::Node::Create("Background")->AddComponent<BackGroundController>();
    Frames(1);
    const eng::Color theme = bg->FilledCell();
    CUtils::LoadScene(3, true);
    // Read right after the request, while the cover is still fading in. Red, green and blue come
    // from the theme, but alpha belongs to the fade and must stay low here.
    const eng::Color c = fader->transitionBackground->color;
    EXPECT_NEAR(c.r, theme.r, 1e-4f);
    EXPECT_NEAR(c.g, theme.g, 1e-4f);
    EXPECT_NEAR(c.b, theme.b, 1e-4f);
    EXPECT_LT(c.a, 0.5f) << "the covering half fades it in";
}
