/*
 * Builds the dialog templates and the app-wide layer in code. EnsureDialogLayer is the entry
 * point: on its first call it registers the templates and assembles one root that holds the sound,
 * the dialog manager, the dim, the toast and the screen fader. The registered builders run later,
 * each time a template is instantiated, and the dialog builders here start from BuildShell for the
 * canvas, panel, title, message and animator. Widgets are handed to components as handles, so a
 * callback can tell when its target is gone.
 */
#include "foundation/DialogViews.h"

#include <algorithm>

#include "engine/Engine.h"
#include "engine/anim/Animator.h"
#include "engine/anim/DialogClips.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/CanvasGroup.h"
#include "engine/ui/Image.h"
#include "engine/ui/Selectable.h"
#include "engine/ui/Text.h"
#include "foundation/Dialog.h"
#include "foundation/DialogController.h"
#include "foundation/DialogOverlay.h"
#include "foundation/ResolutionFixed3D.h"
#include "foundation/RestoreDataDialog.h"
#include "foundation/ScreenRatio.h"
#include "foundation/SettingDialogView.h"
#include "foundation/ScreenFader.h"
#include "foundation/Sound.h"
#include "foundation/Toast.h"
#include "foundation/UiKit.h"

using eng::Color;
using eng::Node;
using eng::Vec2;

namespace DialogViews {

// Fills in the dialog's title, message, anim and both clip lengths, so it must run after the
// dialog component is added and before code that uses those handles. The returned panel takes the
// buttons, and content is a layer stretched over the panel.
Shell BuildShell(Node& root, Dialog& dialog, Vec2 panelSize, const std::string& titleText,
                 const std::string& messageText) {
    UiKit::MakeCanvas(root, "Dialog", 0);
    auto* group = root.AddComponent<eng::CanvasGroup>();

    // The shared dim layer darkens the screen; these dialogs need no dim background of their own.

    Node* panel = UiKit::Box("Panel", &root, panelSize);
    UiKit::AddImage(panel, "panel", UiKit::Palette::Panel);
    dialog.title = eng::HandleOf(UiKit::TitleOnRibbon(panel, titleText));
    // The content lies over the ribbon and under the title.
    Node* content = UiKit::Stretch("Content", panel);
    content->SetSiblingIndex(dialog.title->node()->GetSiblingIndex());
    // The message box leaves 35 units at each side and 240 of height for title and buttons: a 560
    // by 440 panel gives 490 by 200.
    dialog.message = eng::HandleOf(
        UiKit::Label("Message", panel, messageText, 32, {panelSize.x - 70, panelSize.y - 240}, {0, 10}));

    auto* anim = root.AddComponent<eng::Animator>();
    eng::Handle<Node> panelH = panel->handle();
    // The clips scale the panel alone but fade the whole root through its canvas group. Both
    // setters hold handles, because the animator may outlive the nodes it moves.
    eng::DialogClips::Setup(
        *anim,
        [panelH](float s) {
            if (auto* p = panelH.get()) p->localScale = {s, s, 1};
        },
        [g = eng::HandleOf(group)](float a) {
            if (auto* cg = g.get()) cg->alpha = a;
        });
    dialog.anim = eng::HandleOf(anim);
    // Taken from the same constants as the clips, so the dialog's timing follows them. A
    // hidingAnimation left at 0 would mean that there is no hide clip.
    dialog.showAnimation = eng::DialogClips::OPEN_SECONDS;
    dialog.hidingAnimation = eng::DialogClips::CLOSE_SECONDS;
    return {panel, content};
}

// Moves the message so that its top edge lies 85 units below the panel's top. For a panel 480 high
// and a height of 100, y is 240 - 85 - 50 = 105, and the top edge is at 155.
void MessageUnderTitle(Dialog& dialog, Vec2 panelSize, float height) {
    if (auto* m = dialog.message.get()) {
        m->node()->SetSize({panelSize.x - 80, height});
        m->node()->anchoredPosition = {0, panelSize.y / 2 - 85 - height / 2};
    }
}

// Centres the button 40 units in from the top right corner, at (240, 200) on a 560 by 480 panel.
// The click keeps the plain pointer, so the dialog must live as long as the panel.
void CloseButton(Node* panel, Vec2 panelSize, Dialog* d) {
    UiKit::MakeButton("Close", panel, "X", {64, 64}, {panelSize.x / 2 - 40, panelSize.y / 2 - 40}, UiKit::Palette::Red,
                      [d] { d->Close(); });
}

namespace {

// The message starts empty; whoever opens the dialog can set it through dialog.message.
void BuildOk(Node& root) {
    auto* d = root.AddComponent<OkDialog>();
    Vec2 size{540, 420};
    auto shell = BuildShell(root, *d, size, UiKit::Tr("dialog_notice_title"), "");
    UiKit::MakeButton("OkButton", shell.panel, UiKit::Tr("ok"), {220, 84}, {0, -size.y / 2 + 80}, UiKit::Palette::Green,
                      [d] { d->OnOkClick(); });
}

// T must derive from Dialog and have OnYesClick and OnNoClick. The buttons are 200 wide and
// centred at -120 and 120, which leaves a gap of 40 between them.
template <class T>
void BuildYesNo(Node& root, const std::string& titleText, const std::string& messageText) {
    auto* d = root.AddComponent<T>();
    Vec2 size{560, 440};
    auto shell = BuildShell(root, *d, size, titleText, messageText);
    UiKit::MakeButton("YesButton", shell.panel, UiKit::Tr("yes"), {200, 84}, {-120, -size.y / 2 + 80}, UiKit::Palette::Green,
                      [d] { d->OnYesClick(); });
    UiKit::MakeButton("NoButton", shell.panel, UiKit::Tr("no"), {200, 84}, {120, -size.y / 2 + 80}, UiKit::Palette::Orange,
                      [d] { d->OnNoClick(); });
}

void BuildRestore(Node& root) {
    auto* d = root.AddComponent<RestoreDataDialog>();
    Vec2 size{560, 480};
    auto shell = BuildShell(root, *d, size, UiKit::Tr("restore_dialog_title"), UiKit::Tr("restore_dialog_message_1"));
    d->levelText = eng::HandleOf(UiKit::Label("Level", shell.panel, UiKit::Tr("level"), 34, {400, 50}, {0, -40}));
    d->goldText = eng::HandleOf(UiKit::Label("Gold", shell.panel, UiKit::Tr("dialog_amount_coins"), 34, {400, 50}, {0, -90}));
    // No click handler is attached here; the dialog receives the button's handle along with the
    // two labels.
    d->loadButton = eng::HandleOf(UiKit::MakeButton("LoadButton", shell.panel, UiKit::Tr("restore"), {240, 84},
                                                    {0, -size.y / 2 + 70}, UiKit::Palette::Green));
    CloseButton(shell.panel, size, d);
}

void BuildToast(Node& root) {
    // Order 50 puts the toast below the fader, which uses the same layer with order 100.
    UiKit::MakeCanvas(root, "EffectOnDialog", 50);
    auto* toast = root.AddComponent<Toast>();
    Node* bg = UiKit::Box("Background", &root, {300, 80});
    // Anchored to the middle of the bottom edge, so the toast keeps its height of 170 above it on
    // screens of any size.
    bg->anchorMin = bg->anchorMax = {0.5f, 0.f};
    bg->anchoredPosition = {0, 170};
    UiKit::AddImage(bg, "panel_small", Color(0.1f, 0.08f, 0.15f, 0.85f))->raycastTarget = false;
    Node* msg = UiKit::Stretch("Message", bg);
    auto* text = UiKit::Label("Text", msg, "", 30, {}, {}, Color::White());
    // The anchors stretch the text over its parent, which is why the label is made with an empty
    // size.
    text->node()->anchorMin = {0, 0};
    text->node()->anchorMax = {1, 1};
    text->resizeTextForBestFit = false;
    toast->backgroundTransform = bg->handle();
    toast->messageTransform = msg->handle();
    auto* group = bg->AddComponent<eng::CanvasGroup>();
    // Together with raycastTarget being off on the background, this lets taps reach whatever lies
    // under the toast.
    group->blocksRaycasts = false;
    auto* anim = root.AddComponent<eng::Animator>();
    auto alpha = [g = eng::HandleOf(group)](float a) {
        if (auto* cg = g.get()) cg->alpha = a;
    };
    eng::AnimationClip hidden("Hidden", 0.25f);
    hidden.AddFloat(alpha, {{0, 1}, {0.25f, 0}});
    eng::AnimationClip shown("Shown", 0.25f);
    shown.AddFloat(alpha, {{0, 0, eng::Ease::OutQuad}, {0.25f, 1}});
    anim->AddState("Hidden", std::move(hidden));
    anim->AddState("Shown", std::move(shown));
    // One bool, "show", drives both directions: setting it plays the fade in and clearing it plays
    // the fade out, 0.25 each.
    anim->AddTransition({"Hidden", "Shown", {{eng::Animator::Condition::IfTrue, "show"}}});
    anim->AddTransition({"Shown", "Hidden", {{eng::Animator::Condition::IfFalse, "show"}}});
    toast->animator = eng::HandleOf(anim);
}

void BuildFader(Node& root) {
    UiKit::MakeCanvas(root, "EffectOnDialog", 100);
    Node* cover = UiKit::FullScreen("Cover", &root);
    auto* coverImg = UiKit::AddImage(cover, "", Color(0.22f, 0.14f, 0.36f, 0));
    // Starts disabled as well as transparent, so the full-screen cover does not catch input while
    // no fade is running.
    coverImg->SetEnabled(false);
    auto* fader = root.AddComponent<ScreenFader>();
    fader->cover = eng::HandleOf(coverImg);
    // Both fields point to the same image, so a change made through one shows in the other.
    fader->transitionBackground = eng::HandleOf(coverImg);
    Node* title = UiKit::Box("Title", cover, {160, 160}, {0, 80});
    fader->titleImage = eng::HandleOf(UiKit::AddImage(title, "star", Color(1, 0.85f, 0.3f, 0)));
    fader->titleImage->raycastTarget = false;
    fader->loadingTextTransition =
        eng::HandleOf(UiKit::Label("LoadingText", cover, "", 36, {300, 60}, {0, -60}, Color(1, 1, 1, 0)));

    // Created after the cover as its sibling, so it is drawn above the cover.
    Node* overlay = UiKit::FullScreen("LoadingOverlay", &root);
    UiKit::AddImage(overlay, "", Color(0, 0, 0, 0.55f));
    fader->loadingText = eng::HandleOf(UiKit::Label("Text", overlay, UiKit::Tr("loading") + ".", 40, {400, 70}, {}, Color::White()));
    fader->loadingOverlay = overlay->handle();

    // The covering half fades the cover in, the uncovering half fades it out.
    auto* anim = root.AddComponent<eng::Animator>();
    // One setter moves the cover, the star and the loading text together, so they fade in step. It
    // copies handles from the fader, so those fields must be set before this line.
    auto setAlpha = [c = eng::HandleOf(coverImg), t = fader->titleImage, l = fader->loadingTextTransition](float a) {
        if (auto* i = c.get()) i->color.a = a;
        if (auto* i = t.get()) i->color.a = a;
        if (auto* i = l.get()) i->color.a = a;
    };
    // The clip takes its length from the fader's own field, which keeps the animation and the
    // component's timing equal.
    eng::AnimationClip out("FadeOut", fader->fadeOutClip);
    out.AddFloat(setAlpha, {{0, 0, eng::Ease::OutQuad}, {fader->fadeOutClip, 1}});
    eng::AnimationClip in("FadeIn", fader->fadeInClip);
    in.AddFloat(setAlpha, {{0, 1, eng::Ease::InQuad}, {fader->fadeInClip, 0}});
    anim->AddState("Idle");
    anim->AddState("FadeOut", std::move(out));
    anim->AddState("FadeIn", std::move(in));
    anim->AddTriggerTransition("", "FadeOut", "fade_out");
    anim->AddTriggerTransition("", "FadeIn", "fade_in");
    fader->animator = eng::HandleOf(anim);
}
}  // namespace

// Must run before the first request for these dialogs, because GetDialog gives null for a path
// that is not registered. The texts are looked up inside the builders, so each new dialog gets
// them afresh.
void RegisterTemplates() {
    eng::Templates::Register("Dialog/OkDialog", BuildOk);
    eng::Templates::Register("Dialog/YesNoDialog", [](Node& r) { BuildYesNo<YesNoDialog>(r, UiKit::Tr("dialog_are_you_sure"), ""); });
    eng::Templates::Register("Dialog/QuitGameDialog",
                             [](Node& r) { BuildYesNo<QuitGameDialog>(r, UiKit::Tr("quit_title"), UiKit::Tr("quit_message")); });
    eng::Templates::Register("Dialog/RestoreDataDialog", BuildRestore);
    SettingDialogView::Register();
}

Node* EnsureDialogLayer() {
    // Makes repeated calls harmless: each scene may ask for the layer, and only the first call
    // builds it.
    if (Node* existing = eng::Engine::Instance().FindRoot("AppLayer")) return existing;
    RegisterTemplates();
    // Built detached so that every component wakes with its widgets already in place.
    auto holder = Node::CreateDetached("AppLayer");
    Node* root = holder.get();
    root->AddComponent<Sound>();
    auto* dc = root->AddComponent<DialogController>();
    // Only these two slots get a path here; the controller can fill others on first use.
    dc->baseDialogs[int(DialogType::restoreData)] = "Dialog/RestoreDataDialog";
    dc->baseDialogs[int(DialogType::Setting)] = SettingDialogView::PATH;

    Node* overlay = Node::Create("DialogOverlay", root);
    // Order -1 keeps the dim under the dialogs, whose orders start at 0.
    UiKit::MakeCanvas(*overlay, "Dialog", -1);
    // The screen class for every scene; it watches this canvas and re-lays the screen (reloads
    // the scene) when the window changes size. The app-wide canvases follow the new class.
    auto* screen = root->AddComponent<ResolutionFixed3D>();
    screen->canvas = overlay->handle();
    overlay->AddComponent<DDOLCameraUI>();
    Node* dim = UiKit::FullScreen("Dim", overlay);
    auto* img = UiKit::AddImage(dim, "", Color(0, 0, 0, 0));
    img->SetEnabled(false);
    // Must sit on the same node as the image, since DialogOverlay finds it with GetComponent on
    // its own node.
    dim->AddComponent<DialogOverlay>();

    Node* toast = Node::Create("Toast", root);
    BuildToast(*toast);
    toast->AddComponent<DDOLCameraUI>();
    Node* fader = Node::Create("ScreenFader", root);
    BuildFader(*fader);
    fader->AddComponent<DDOLCameraUI>();
    // Ownership passes to the engine and holder is empty afterwards, so the code below goes on
    // with the plain root pointer.
    eng::Engine::Instance().AddRoot(std::move(holder));
    // Keeps the layer, with its open-dialog stack and fader, alive across scene loads.
    root->DontDestroyOnLoad();
    return root;
}

}  // namespace DialogViews
