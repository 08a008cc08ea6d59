/*
 * Creates the node tree of the background dialog and registers it as a template for the dialog
 * controller. Build makes the two preview frames, the save buttons and three hidden overlays
 * (question, picker and cropper), then stores their handles in ChangeBackgroundDialog, whose
 * methods the buttons call. The dialog finds some nodes by position, such as the picture as a
 * frame's first child, so the order in which children are created matters here.
 */
#include "shell/ChangeBackgroundView.h"

#include "engine/Engine.h"
#include "engine/ui/Image.h"
#include "engine/ui/InputField.h"
#include "engine/ui/Selectable.h"
#include "engine/ui/Text.h"
#include "foundation/DialogController.h"
#include "foundation/DialogViews.h"
#include "foundation/UiKit.h"
#include "shell/ChangeBackgroundDialog.h"

namespace {

using eng::Color;
using eng::Node;
using eng::Vec2;
using UiKit::Tr;
namespace P = UiKit::Palette;

// A full-screen shade that takes every tap beneath it, with a panel in the middle.
Node* Overlay(Node* root, const char* name, Vec2 panelSize, float alpha, eng::Image** shade = nullptr) {
    // The shade is an image stretched over the whole root and the panel is its first child.
    // ShowConfirm and HideConfirm rely on this when they fade the one and scale the other.
    Node* n = UiKit::Stretch(name, root);
    auto* img = UiKit::AddImage(n, "", Color(0, 0, 0, alpha));
    if (shade) *shade = img;
    Node* box = UiKit::Box("Panel", n, panelSize);
    UiKit::AddImage(box, "panel", P::Panel);
    // Overlays start hidden, and the dialog activates each one when its step is reached.
    n->SetActive(false);
    return n;
}

// A preview frame that is also the choice button; its first child holds the picture.
Node* Frame(Node* parent, const char* name, Vec2 pos, ChangeBackgroundDialog* d, bool isDefault,
            eng::Handle<eng::Node>& mark) {
    // The closure keeps a plain pointer to the dialog. That holds because the dialog is a
    // component of the root that also contains this button.
    eng::Button* b = UiKit::MakeButton(name, parent, "", {252, 419}, pos, Color(0.2f, 0.2f, 0.25f, 1),
                                       [d, isDefault] { d->OnSelectBackground(isDefault); });
    Node* frame = b->node();
    Node* pic = UiKit::Box("Picture", frame, {252, 419});
    UiKit::AddImage(pic, "")->raycastTarget = false;
    // The button may already have children of its own, so the picture is moved to the front: Start
    // and the lookup in Build both take child 0 as the picture.
    pic->SetAsFirstSibling();
    Node* m = UiKit::Box("Mark", frame, {48, 48}, {0, 0});
    // Anchored to the frame's top right corner and inset by 28, so the mark stays in the corner
    // when Start resizes the frame.
    m->anchorMin = m->anchorMax = {1, 1};
    m->anchoredPosition = {-28, -28};
    UiKit::AddImage(m, "check", P::Green)->raycastTarget = false;
    mark = m->handle();
    return frame;
}

void Build(Node& root) {
    auto* d = root.AddComponent<ChangeBackgroundDialog>();
    d->dialogType = DialogType::ChangeBackgroundDialog;
    const Vec2 size{600, 920};
    auto shell = DialogViews::BuildShell(root, *d, size, Tr("change_bg_title"), "");
    // The shell comes with a message label, which this dialog has no text for.
    if (auto* m = d->message.get()) m->node()->SetActive(false);
    Node* p = shell.panel;
    DialogViews::CloseButton(p, size, d);

    // The frames take at most 419 of the height (the screen's shape, Start); their captions sit
    // clear beneath the tallest.
    d->defaultBGPanel = Frame(p, "DefaultBackground", {-140, 112}, d, true, d->defaultMark)->handle();
    Node* custom = Frame(p, "CustomBackground", {140, 112}, d, false, d->newMark);
    d->newBGPanel = custom->handle();
    d->newBackgroundImage = eng::HandleOf(custom->GetChild(0)->GetComponent<eng::Image>());
    // A frame at its tallest ends at 112 - 419 / 2 = -97.5. This caption's top edge is at -140 +
    // 18 = -122 and the pick button's at -145 + 32 = -113, so both stay clear of it.
    UiKit::Label("DefaultCaption", p, Tr("change_bg_default"), 24, {252, 36}, {-140, -140});
    UiKit::MakeButton("PickImage", p, Tr("change_bg_choose"), {252, 64}, {140, -145}, P::Orange, [d] { d->PickImage(); });
    // Two buttons share the same place, look and handler. OnSelectBackground shows one of them at
    // a time, and the save step reads the visible one as the player's choice, so they can't be
    // merged into one without storing that choice elsewhere.
    d->useDefaultButton = UiKit::MakeButton("UseDefault", p, Tr("change_bg_use"), {300, 84}, {0, -size.y / 2 + 90},
                                            P::Green, [d] { d->SaveCustomBackground(); })
                              ->node()
                              ->handle();
    d->useNewBackgroundButton = UiKit::MakeButton("UseNewBackground", p, Tr("change_bg_use"), {300, 84},
                                                  {0, -size.y / 2 + 90}, P::Green, [d] { d->SaveCustomBackground(); })
                                    ->node()
                                    ->handle();

    // The question before a saved picture is replaced.
    eng::Image* shade = nullptr;
    // The shade starts with alpha 0 because ShowConfirm fades it in; the other two overlays appear
    // at their final darkness.
    Node* confirm = Overlay(&root, "ConfirmPanel", {480, 300}, 0, &shade);
    d->confirmPanel = eng::HandleOf(shade);
    Node* cbox = confirm->Find("Panel");
    UiKit::Label("Message", cbox, Tr("change_bg_replace"), 32, {420, 120}, {0, 60});
    UiKit::MakeButton("Yes", cbox, Tr("yes"), {180, 76}, {-105, -80}, P::Green, [d] { d->ReSelectBackground(); });
    UiKit::MakeButton("No", cbox, Tr("no"), {180, 76}, {105, -80}, P::Red, [d] { d->HideConfirm(); });

    // The desktop picture source: drop a file on the window, or type its path.
    Node* picker = Overlay(&root, "PicturePicker", {560, 420}, 0.6f);
    d->pickerPanel = picker->handle();
    Node* pbox = picker->Find("Panel");
    UiKit::Label("Hint", pbox, Tr("change_bg_drop_hint"), 28, {480, 110}, {0, 115});
    Node* fieldBox = UiKit::Box("PathField", pbox, {480, 72}, {0, 10});
    UiKit::AddImage(fieldBox, "panel", Color::White());
    auto* field = fieldBox->AddComponent<eng::InputField>();
    field->placeholder = eng::HandleOf(
        UiKit::Label("Placeholder", fieldBox, Tr("change_bg_path_placeholder"), 24, {450, 60}, {}, {0.6f, 0.6f, 0.6f, 1}));
    field->textComponent = eng::HandleOf(UiKit::Label("Text", fieldBox, "", 22, {450, 60}));
    // The labels lie over the field's box, so they let taps through to the input field beneath.
    field->placeholder->raycastTarget = false;
    field->textComponent->raycastTarget = false;
    d->pathField = eng::HandleOf(field);
    UiKit::MakeButton("Open", pbox, Tr("change_bg_open"), {200, 76}, {-110, -130}, P::Green, [d] { d->OnPathEntered(); });
    UiKit::MakeButton("Cancel", pbox, Tr("cancel"), {200, 76}, {110, -130}, P::Red, [d] { d->ClosePicker(); });

    // The cropper: the picture with a frame of the screen's shape that a drag moves.
    Node* crop = Overlay(&root, "Cropper", {520, 860}, 0.8f);
    d->cropPanel = crop->handle();
    Node* kbox = crop->Find("Panel");
    UiKit::Label("Hint", kbox, Tr("change_bg_crop_hint"), 24, {460, 60}, {0, 380});
    // The cropper fits the picture into the size of this node, its parent. The size given to the
    // picture below is only a start value that LayoutCropper replaces.
    Node* area = UiKit::Box("Area", kbox, {460, 620}, {0, 30});
    Node* pic = UiKit::Box("Picture", area, {460, 620});
    // This image keeps taking raycasts, as a crop drag begins only when the press hits it.
    d->cropImage = eng::HandleOf(UiKit::AddImage(pic, ""));
    // As a child of the picture, the frame can be positioned by an offset from the picture's
    // middle. It ignores raycasts so that a press on it reaches the picture.
    Node* frame = UiKit::Box("Frame", pic, {100, 100});
    UiKit::AddImage(frame, "panel", Color(1, 1, 1, 0.35f))->raycastTarget = false;
    d->cropFrame = frame->handle();
    UiKit::MakeButton("Crop", kbox, Tr("change_bg_crop"), {200, 76}, {-110, -370}, P::Green, [d] { d->OnCropDone(true); });
    UiKit::MakeButton("Cancel", kbox, Tr("cancel"), {200, 76}, {110, -370}, P::Red, [d] { d->OnCropDone(false); });
}

}  // namespace

void ChangeBackgroundView::Register(DialogController* dialogs) {
    // The template is registered once, but the path is written to the controller on every call, so
    // a new controller also gets its entry.
    if (!eng::Templates::Has(PATH)) eng::Templates::Register(PATH, Build);
    if (dialogs) dialogs->baseDialogs[int(DialogType::ChangeBackgroundDialog)] = PATH;
}
