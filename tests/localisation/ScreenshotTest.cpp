// Renders the language dialog in French and a banner to PNGs in the build folder (for a look),
// and checks that what should be on screen is.
#include <gtest/gtest.h>

#include <filesystem>

#include "engine/PrefStore.h"
#include "engine/render/Renderer.h"
#include "engine/render/Window.h"
#include "engine/ui/Text.h"
#include "engine/ui/UiRenderer.h"
#include "foundation/CPlayerPrefs.h"
#include "foundation/UiKit.h"
#include "localisation/DataMultiLanguage.h"
#include "localisation/LanguageControl.h"
#include "localisation/LanguageDialogView.h"
#include "localisation/LanguageSellectDialog.h"
#include "localisation/NotifyController.h"
#include "localisation/NotifyView.h"
#include "ui/UiFixture.h"

namespace {
// Puts a plain sky-coloured backdrop behind everything, so a pixel read tells whether something
// covers that spot. The stored preferences are emptied before and after each test, because the
// language choice is kept there and would otherwise reach other tests.
class Screenshot : public UiTest {
protected:
    void SetUp() override {
        UiTest::SetUp();
        eng::PrefStore::ResetForTests();
        PrefsSettings::ReloadForTests();
        eng::Node* backdrop = eng::Node::Create("Backdrop");
        UiKit::MakeCanvas(*backdrop, "UI", 0);
        UiKit::AddImage(UiKit::Stretch("Sky", backdrop), "", eng::Color(0.45f, 0.75f, 0.95f, 1));
        eng::Node::Create("Language")->AddComponent<LanguageControl>();
    }
    void TearDown() override {
        UiTest::TearDown();
        eng::PrefStore::ResetForTests();
    }
    // Writes the frame to `name` in the build folder and keeps it for pixel reads.
    void Shoot(const std::string& name) {
        // One draw list serves both outputs: the PNG file, and an offscreen window of the same
        // size that Pixel reads from.
        eng::UiRenderer::BuildFrame(list);
        std::string path = std::string(WV_BINARY_DIR) + "/" + name;
        // ASSERT_TRUE returns from the function it stands in, which is why Shoot has to be void.
        ASSERT_TRUE(eng::RenderToPng(list, 720, 1280, path, eng::UiRenderer::ClearColor()));
        // A low floor that catches an empty or cut-off file; it says nothing about the picture.
        EXPECT_GT(std::filesystem::file_size(path), 1000u);
        window = eng::Window::Offscreen(720, 1280);
        renderer = std::make_unique<eng::Renderer>(window->Sdl());
        renderer->BeginFrame(eng::UiRenderer::ClearColor());
        renderer->Draw(list);
    }
    // Needs an earlier Shoot in the same test, since the renderer is null until then, and reads
    // that frame, not the current state.
    eng::Color Pixel(int x, int y) { return renderer->ReadPixel(x, y); }
    // The backdrop has red 0.45 and blue 0.95, so it passes both bounds. A white panel has as much
    // blue but fails on red.
    static bool IsSky(eng::Color c) { return c.b > 0.85f && c.r < 0.55f; }

    eng::DrawList list;
    // Declared before the renderer: members are destroyed in reverse order, so at the end of a
    // test the renderer goes before the window it draws to.
    std::unique_ptr<eng::Window> window;
    std::unique_ptr<eng::Renderer> renderer;
};
}  // namespace

TEST_F(Screenshot, LanguageDialogInFrench) {
    // The choice is stored and applied before the dialog exists, so its texts are French from the
    // start.
    LanguageControl::SetStoredChoice(1);
    LanguageControl::ApplyStoredChoice();
    LanguageDialogView::RegisterTemplate();
    eng::Node* root = eng::Templates::Instantiate(LanguageDialogView::TEMPLATE, nullptr);
    auto* d = root->GetComponent<LanguageSellectDialog>();
    d->Show();
    eng::Engine::Instance().StepSeconds(0.6f);
    EXPECT_EQ(d->title->text, "LANGUE");
    Shoot("language_dialog_fr.png");
    EXPECT_FALSE(IsSky(Pixel(360, 640))) << "the panel covers the centre";

    // Asks for German without switching yet: the question is still in French and names the new
    // language in its own words.
    d->OnshowConfirm(2);
    eng::Engine::Instance().StepSeconds(0.4f);
    EXPECT_EQ(d->textMessagerLaguage->text, "Passer la langue en Deutsch");
    Shoot("language_dialog_fr_confirm.png");
}

TEST_F(Screenshot, Banner) {
    NotifyController* nc = NotifyView::Build();
    eng::Engine::Instance().StepFrames(1);
    nc->Show(DataMultiLanguage::Get("toast_swipe_the_letters", 1), "star", "GO", [] {}, 3.f);
    // Past the 0.25 s slide in and well within the 3 s hold, so the banner is at rest in the
    // picture.
    eng::Engine::Instance().StepSeconds(0.4f);
    Shoot("banner.png");
    EXPECT_FALSE(IsSky(Pixel(360, 80))) << "the banner hangs from the top edge";
    // The centre of the 720 by 1280 frame must stay free: the banner covers the top only.
    EXPECT_TRUE(IsSky(Pixel(360, 640)));
}
