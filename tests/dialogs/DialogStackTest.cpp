/*
 * Checks how the dialog controller stacks, replaces, drops and closes dialogs, and what the player
 * sees and hears meanwhile. The tests request dialogs by slot number, step simulated time past the
 * animations, then look at the current dialog, the stack count, the raised events and the shared
 * dim layer. Stack changes are expected at once, while fades and the destruction of a closed
 * dialog need time to pass. Later tests cover the button handlers, a rendered frame and the typed
 * lookups.
 */
#include <string>
#include <vector>

#include "DialogFixture.h"
#include "engine/ui/Image.h"
#include "engine/ui/Canvas.h"
#include "foundation/DialogOverlay.h"
#include "foundation/ConfigController.h"
#include "puzzle/TextPreview.h"
#include "events/LuckySpinDialog.h"
#include "shop/ShopDialog.h"
#include "engine/render/Renderer.h"
#include "engine/render/Window.h"
#include "engine/ui/UiRenderer.h"
#include "foundation/UiKit.h"
#include "engine/ui/Text.h"

TEST_F(DialogTest, StackHidesTheLowerDialogAndBringsItBack) {
    dc->ShowDialog(DialogType(3), DialogShow::REPLACE_CURRENT);
    Dialog* three = Top();
    ASSERT_NE(three, nullptr);
    Seconds(0.5f);
    // Subscribed after the first opening has finished, so the count covers only the return from
    // under the second dialog.
    int opened = 0;
    three->onDialogOpened.Subscribe([&](Dialog*) { ++opened; });
    dc->ShowDialog(DialogType(12), DialogShow::STACK);
    Dialog* twelve = Top();
    EXPECT_EQ(twelve->dialogType, DialogType(12));
    EXPECT_FALSE(three->node()->activeSelf());
    EXPECT_EQ(dc->StackCount(), 2);
    // The sorting order follows the place in the stack, so the second dialog draws above the
    // first.
    EXPECT_EQ(twelve->node()->GetComponent<eng::Canvas>()->sortingOrder, 2);
    Seconds(0.5f);

    // The raw pointer dangles once the close animation ends. The handle turns empty instead, which
    // is what the last check reads.
    auto twelveHandle = eng::HandleOf(twelve);
    twelve->Close();
    // The lower dialog is current and active as soon as Close returns; only the destruction of the
    // closed one waits.
    EXPECT_EQ(Top(), three);
    EXPECT_TRUE(three->node()->activeSelf());
    EXPECT_EQ(opened, 1) << "shown again with its open animation";
    EXPECT_EQ(dc->StackCount(), 1) << "not pushed a second time";
    Seconds(0.5f);
    EXPECT_FALSE(twelveHandle) << "destroyed after its close animation";
}

TEST_F(DialogTest, ReplaceCurrentRaisesClosedThenOpened) {
    // One shared list keeps the order between the two events, which separate counters would lose.
    std::vector<std::string> events;
    dc->onDialogsOpened.Subscribe([&] { events.push_back("opened"); });
    dc->onDialogsClosed.Subscribe([&] { events.push_back("closed"); });
    dc->ShowDialog(DialogType(3));
    Seconds(0.5f);
    dc->ShowDialog(DialogType(12));
    // No time is stepped after the second request, so both events have to be raised inside
    // ShowDialog itself.
    EXPECT_EQ(events, (std::vector<std::string>{"opened", "closed", "opened"}));
    EXPECT_EQ(Top()->dialogType, DialogType(12));
    EXPECT_EQ(dc->StackCount(), 1);
}

TEST_F(DialogTest, DontShowIfOthersShowingDiscardsButStillPlaysAndClearsThePreview) {
    auto* preview = eng::Node::Create("Preview")->AddComponent<TextPreview>();
    dc->ShowDialog(DialogType(3));
    // Set after the first dialog is up, so only the discarded request can be what clears it.
    preview->SetText("CAT");
    auto before = eng::Audio::Silent()->Entries().size();
    dc->ShowDialog(DialogType(12), DialogShow::DONT_SHOW_IF_OTHERS_SHOWING);
    EXPECT_EQ(Top()->dialogType, DialogType(3));
    EXPECT_EQ(dc->StackCount(), 1);
    EXPECT_GT(eng::Audio::Silent()->Entries().size(), before);
    EXPECT_EQ(preview->text, "");
}

TEST_F(DialogTest, TheSharedDimLayerFollowsTheStack) {
    auto* overlay = DialogOverlay::Instance;
    ASSERT_NE(overlay, nullptr);
    eng::Image* img = overlay->overlay.get();
    EXPECT_FALSE(img->enabled());
    dc->ShowDialog(DialogType(3));
    EXPECT_TRUE(img->enabled());
    // The shared layer rests at 200/255, about 0.78, unlike the 0.75 of a dialog's own background
    // further down.
    EXPECT_FLOAT_EQ(img->color.a, 200.f / 255.f);
    Top()->Close();
    // A quarter second lands inside the fade-out, so the alpha is strictly between the two ends.
    // The image is switched off only after the fade is over, at 0.55 s in total.
    Seconds(0.25f);
    EXPECT_GT(img->color.a, 0.f);
    EXPECT_LT(img->color.a, 200.f / 255.f);
    Seconds(0.3f);
    EXPECT_FALSE(img->enabled());
    // A dialog's own dim background fades to 0.75.
    eng::Templates::Register("Dialog/DimmedOk", [](eng::Node& r) {
        auto* d = r.AddComponent<OkDialog>();
        // Starts fully transparent, so the 0.75 checked below can only come from the dialog's
        // fade.
        d->overlayBackground = eng::HandleOf(UiKit::AddImage(UiKit::Stretch("Overlay", &r), "", {0, 0, 0, 0}));
    });
    // Slots hold template names that are looked up on showing, so changing the name affects the
    // next dialog of this type.
    dc->baseDialogs[3] = "Dialog/DimmedOk";
    dc->ShowDialog(DialogType(3));
    Frames(1);
    Seconds(0.3f);
    EXPECT_NEAR(Top()->overlayBackground->color.a, 0.75f, 1e-4);
}

TEST_F(DialogTest, TemplateSlotRules) {
    eng::Templates::Register("Dialog/CollectWordDialog", [](eng::Node& r) { r.AddComponent<OkDialog>(); });
    eng::Templates::Register("Dialog/CollectLeafDialog", [](eng::Node& r) { r.AddComponent<OkDialog>(); });
    // Slot 54 starts empty and is filled by the request. Asking for the leaf dialog then empties
    // it again and fills 55.
    EXPECT_TRUE(dc->baseDialogs[54].empty());
    dc->ShowDialog(DialogType::CollectWordDialog);
    EXPECT_EQ(dc->baseDialogs[54], "Dialog/CollectWordDialog");
    dc->ShowDialog(DialogType::CollectLeafDialog);
    EXPECT_TRUE(dc->baseDialogs[54].empty()) << "the collect slots keep one template between them";
    EXPECT_EQ(dc->baseDialogs[55], "Dialog/CollectLeafDialog");

    dc->CleanUpDialog();
    // The number is clamped only to pick the template; the dialog keeps the type it was asked for,
    // here -4.
    Dialog* low = dc->GetDialog(DialogType(-4));
    ASSERT_NE(low, nullptr) << "below the table: slot 0";
    EXPECT_EQ(int(low->dialogType), -4);
    // The last slot needs a template, or the request for 99 that ends up there would have nothing
    // to build.
    dc->baseDialogs[63] = "Dialog/OkDialog";
    Dialog* high = dc->GetDialog(DialogType(99));
    ASSERT_NE(high, nullptr) << "beyond the table: the last slot";
    EXPECT_EQ(int(high->dialogType), 99);

    eng::LogCapture cap;
    dc->ShowDialog(DialogType::Shop);
    EXPECT_TRUE(cap.Contains("ShowDialog ShopError by null"));
}

TEST_F(DialogTest, TutorialOfLevelOneIgnoresEveryRequest) {
    auto* config = layer->AddComponent<ConfigController>();
    // The flag has to be set before the request, which is then dropped without opening anything.
    config->IsShowingTutorialLevelOne = true;
    dc->ShowDialog(DialogType(3));
    EXPECT_FALSE(dc->IsDialogShowing());
}

TEST_F(DialogTest, OneBackPressClosesOnlyTheTopOfAnOverCurrentPair) {
    int closedAll = 0;
    // Counts how often the dialogs as a whole are reported closed. The first press leaves one
    // showing and must not raise it; the second empties the stack and raises it once.
    dc->onDialogsClosed.Subscribe([&] { ++closedAll; });
    dc->ShowDialog(DialogType(3));
    Dialog* lower = Top();
    Seconds(0.5f);
    dc->ShowDialog(DialogType(12), DialogShow::OVER_CURRENT);
    Dialog* upper = Top();
    EXPECT_TRUE(lower->node()->activeSelf()) << "the lower one stays visible";
    Seconds(0.5f);

    // The key goes through the input system, so frames have to run before a dialog can answer it.
    // Two frames also show that the same press doesn't reach the lower dialog afterwards.
    eng::Input::InjectKey("escape");
    Frames(2);
    EXPECT_FALSE(upper->IsShowing());
    EXPECT_TRUE(lower->IsShowing()) << "only the top dialog answers the press";
    EXPECT_EQ(Top(), lower);
    EXPECT_EQ(closedAll, 0);

    eng::Input::InjectKey("escape");
    Frames(2);
    EXPECT_FALSE(dc->IsDialogShowing());
    EXPECT_EQ(closedAll, 1);
    EXPECT_EQ(dc->StackCount(), 0);
}

TEST_F(DialogTest, ALowerDialogClosingFirstLeavesTheStackClean) {
    int closedAll = 0;
    dc->onDialogsClosed.Subscribe([&] { ++closedAll; });
    dc->ShowDialog(DialogType(3));
    Dialog* lower = Top();
    dc->ShowDialog(DialogType(12), DialogShow::OVER_CURRENT);
    Dialog* upper = Top();
    // Closes the dialog that isn't on top, so popping the last entry would remove the wrong one.
    lower->Close();
    EXPECT_EQ(dc->StackCount(), 1) << "removed wherever it sat";
    EXPECT_EQ(Top(), upper);
    upper->Close();
    EXPECT_EQ(dc->StackCount(), 0);
    EXPECT_FALSE(dc->IsDialogShowing());
    EXPECT_EQ(closedAll, 1);
    Seconds(0.5f);
    EXPECT_FALSE(DialogOverlay::Instance->overlay->enabled()) << "no dim layer left on an empty screen";
}

TEST_F(DialogTest, OkAndYesNoButtons) {
    dc->ShowDialog(DialogType(0));
    auto* ok = dynamic_cast<OkDialog*>(Top());
    ASSERT_NE(ok, nullptr);
    int got = 0;
    ok->onOkClick.Subscribe([&] { ++got; });
    Seconds(0.5f);
    // Counted just before the click, so sounds played while opening don't matter.
    auto before = eng::Audio::Silent()->PlaysOf("sounds/button").size();
    // Calls the handler directly. It notifies the subscriber and closes the dialog in the same
    // call.
    ok->OnOkClick();
    EXPECT_EQ(got, 1);
    EXPECT_EQ(eng::Audio::Silent()->PlaysOf("sounds/button").size(), before + 2) << "a click before and after";
    EXPECT_FALSE(ok->IsShowing());

    dc->ShowDialog(DialogType(5));
    auto* yn = dynamic_cast<YesNoDialog*>(Top());
    ASSERT_NE(yn, nullptr);
    bool yes = false;
    yn->onYesClick.Subscribe([&] { yes = true; });
    yn->OnYesClick();
    EXPECT_TRUE(yes);
    EXPECT_FALSE(dc->IsDialogShowing());
}

// Renders a dialog over the dim layer to a PNG in the build folder (for a look) and checks
// that the dim layer darkens the screen around the panel.
TEST_F(DialogTest, DialogOverTheDimLayerRenders) {
    eng::Node* backdrop = eng::Node::Create("Backdrop");
    // Canvas order 0 puts the sky behind the dialog and its dim layer.
    UiKit::MakeCanvas(*backdrop, "UI", 0);
    UiKit::AddImage(UiKit::Stretch("Sky", backdrop), "", eng::Color(0.45f, 0.75f, 0.95f, 1));
    dc->ShowDialog(DialogType(0));
    auto* ok = dynamic_cast<OkDialog*>(Top());
    ok->title->text = "Très <color=yellow>bien</color> !";
    ok->message->text = "Sehr <color=#66ccff>gut</color>! You found every word.";
    // Lets the opening animation and the dim fade finish, as the frame is built from the state at
    // that moment.
    Seconds(0.6f);
    eng::DrawList list;
    eng::UiRenderer::BuildFrame(list);
    std::string path = std::string(WV_BINARY_DIR) + "/dialog_over_dim.png";
    ASSERT_TRUE(eng::RenderToPng(list, 720, 1280, path, eng::UiRenderer::ClearColor()));
    // The picture is drawn a second time into an offscreen window, because the pixel checks read
    // back from a renderer.
    auto window = eng::Window::Offscreen(720, 1280);
    eng::Renderer r(window->Sdl());
    r.BeginFrame(eng::UiRenderer::ClearColor());
    r.Draw(list);
    // The sky's blue is 0.95 and the dim layer lets 55/255 of it through, about 0.2, so a limit of
    // 0.4 tells dimmed from undimmed with room to spare. The point is near the corner, clear of
    // the panel.
    eng::Color corner = r.ReadPixel(10, 10);
    // The middle of the 720 by 1280 frame, which the panel covers.
    eng::Color centre = r.ReadPixel(360, 640);
    EXPECT_LT(corner.b, 0.4f) << "the sky is dimmed";
    EXPECT_GT(centre.r, 0.8f) << "the panel is light";
}

TEST_F(DialogTest, TypedLookupsOfTheCurrentDialog) {
    eng::Templates::Register("Dialog/Shop", [](eng::Node& r) { r.AddComponent<ShopDialog>(); });
    eng::Templates::Register("Dialog/Spin", [](eng::Node& r) { r.AddComponent<LuckySpinDialog>(); });
    dc->baseDialogs[int(DialogType::Shop)] = "Dialog/Shop";
    dc->baseDialogs[int(DialogType::LuckySpin)] = "Dialog/Spin";
    // With nothing showing, both the controller and the shop seam answer null.
    EXPECT_EQ(dc->GetShopDialog(), nullptr);
    EXPECT_EQ(ShopSeam::CurrentShop(), nullptr);
    dc->ShowDialog(DialogType::Shop);
    EXPECT_NE(dc->GetShopDialog(), nullptr);
    EXPECT_EQ(ShopSeam::CurrentShop(), dc->GetShopDialog()) << "stored booster counts reach the open shop";
    EXPECT_EQ(dc->GetLuckySpinDialog(), nullptr);
    // Taken once the shop is open, so only the spin dialog's sound can add to it.
    auto before = eng::Audio::Silent()->PlaysOf("sounds/slide_in").size();
    dc->ShowDialog(DialogType::LuckySpin);
    EXPECT_NE(dc->GetLuckySpinDialog(), nullptr);
    // The lookups go by the current dialog's class, so replacing the shop makes its lookup null
    // again.
    EXPECT_EQ(dc->GetShopDialog(), nullptr);
    EXPECT_EQ(dc->GetVipDialog(), nullptr);
    EXPECT_EQ(eng::Audio::Silent()->PlaysOf("sounds/slide_in").size(), before + 1) << "the spin dialog's own open sound";
}
