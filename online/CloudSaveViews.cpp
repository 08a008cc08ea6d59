/*
 * Builds the node trees of the cloud-save and profile dialogs in code and makes them available
 * under template names. Each builder adds its dialog component to the root first, has the shared
 * shell built around it, then fills the content node and stores handles to the parts the dialog
 * later changes. Buttons capture the raw dialog pointer and forward clicks to its methods, so the
 * layout here holds no state or flow of its own. The save dialog stacks its pages as tabs on one
 * content node, while the profile dialog switches between two menus inside one scroll area.
 * Templates and slots are tied together by matching name strings.
 */
#include "online/CloudSaveViews.h"

#include "engine/Engine.h"
#include "engine/ui/Image.h"
#include "engine/ui/InputField.h"
#include "engine/ui/ScrollRect.h"
#include "engine/ui/Selectable.h"
#include "engine/ui/Text.h"
#include "foundation/DialogController.h"
#include "foundation/DialogViews.h"
#include "foundation/UiKit.h"
#include "online/ProfileInfoDialog.h"
#include "online/SaveYourProgressDialog.h"

namespace CloudSaveViews {
namespace {
using eng::Node;
using eng::Vec2;
namespace P = UiKit::Palette;

// Both dialogs share this size. Positions are offsets from the parent's centre, so the panel spans
// x from -300 to 300 and y from -410 to 410.
constexpr Vec2 kPanel{600, 820};

// Each tab fills the whole content node and starts inactive, so the pages can overlap in the
// layout. After the build none of them shows until its stored handle is used to activate it.
Node* Tab(const char* name, Node* content) {
    Node* t = UiKit::Stretch(name, content);
    t->SetActive(false);
    return t;
}

// Returns a handle instead of the raw pointer, so the result can go straight into a dialog field.
// Callers that only need fixed text ignore it.
eng::Handle<eng::Text> Label(Node* parent, const char* name, const std::string& text, float size, Vec2 box, Vec2 pos,
                             eng::Color color = P::Body) {
    return eng::HandleOf(UiKit::Label(name, parent, text, size, box, pos, color));
}

// Keeps the argument order of this file's layouts and defaults to 300 x 80. Pairs of buttons side
// by side pass a narrower size: at x -130 and 130 a width of 220 leaves a 40 wide gap between
// them.
eng::Button* Btn(Node* parent, const char* name, const std::string& caption, Vec2 pos, eng::Color color,
                 std::function<void()> onClick, Vec2 size = {300, 80}) {
    return UiKit::MakeButton(name, parent, caption, size, pos, color, std::move(onClick));
}

// The box carries the background and the input component, and the placeholder and typed text are
// two labels laid over each other inside it. The default type suits the e-mail fields; the code
// field passes its own.
eng::InputField* Field(Node* parent, const char* name, const std::string& placeholder, Vec2 pos,
                       eng::InputField::ContentType type = eng::InputField::ContentType::EmailAddress) {
    Node* box = UiKit::Box(name, parent, {480, 72}, pos);
    UiKit::AddImage(box, "panel", eng::Color::White());
    auto* field = box->AddComponent<eng::InputField>();
    field->contentType = type;
    field->placeholder = eng::HandleOf(UiKit::Label("Placeholder", box, placeholder, 28, {450, 60}, {}, {0.6f, 0.6f, 0.6f, 1}));
    field->textComponent = eng::HandleOf(UiKit::Label("Text", box, "", 30, {450, 60}));
    // Neither label takes pointer hits, so a tap on the text lands on the box that owns the input
    // field.
    field->placeholder->raycastTarget = false;
    field->textComponent->raycastTarget = false;
    return field;
}

// All tabs are built up front and kept, so switching pages only changes which node is active. A
// new page needs its own tab handle in the dialog, otherwise nothing could show it.
void BuildSaveProgress(Node& root) {
    auto* d = root.AddComponent<SaveYourProgressDialog>();
    // The shell has to exist before the next step, because building it is what can fill the
    // dialog's title handle. The title is then narrowed to 600 - 200 = 400.
    auto shell = DialogViews::BuildShell(root, *d, kPanel, UiKit::Tr("save_progress_button_save_progress"), "");
    // The long title fits between the panel's edge and the close button.
    if (auto* title = d->title.get()) title->node()->sizeDelta.x = kPanel.x - 200;
    Node* c = shell.content;
    float top = kPanel.y / 2;
    // Hangs on the content node beside the tabs, not inside one, so it can be shown whichever tab
    // is active.
    Node* loading = UiKit::Box("Loading", c, {80, 80});
    loading->SetActive(false);
    d->loading = loading->handle();

    Node* signIn = Tab("SignIn", c);
    Label(signIn, "Info", UiKit::Tr("cloud_save_intro"), 30,
          {520, 160}, {0, 150});
    Btn(signIn, "Save", UiKit::Tr("save"), {0, -20}, P::Green, [d] { d->Login(); });
    Btn(signIn, "Restore", UiKit::Tr("restore"), {0, -130}, P::Orange, [d] { d->RestoreButtonClick(); });
    d->tabSignIn = signIn->handle();

    Node* save = Tab("SaveEmail", c);
    d->saveEmailInput = eng::HandleOf(Field(save, "Email", UiKit::Tr("enter_your_email"), {0, 120}));
    d->saveConfirmInput = eng::HandleOf(Field(save, "Confirm", UiKit::Tr("confirm_your_email"), {0, 20}));
    Btn(save, "Submit", UiKit::Tr("submit"), {0, -120}, P::Green, [d] { d->SaveEmailButtonClick(); });
    d->tabSave = save->handle();

    Node* restore = Tab("RestoreEmail", c);
    d->restoreEmailInput = eng::HandleOf(Field(restore, "Email", UiKit::Tr("enter_your_email"), {0, 80}));
    Btn(restore, "Send", UiKit::Tr("send_code"), {0, -60}, P::Green, [d] { d->RestoreEmailButtonClick(); });
    d->tabRestore = restore->handle();

    Node* verify = Tab("Verification", c);
    Label(verify, "Info", UiKit::Tr("code_sent_to"), 28, {520, 50}, {0, 200});
    // Starts empty; the dialog writes the address here through the handle.
    d->verifyAddressText = Label(verify, "Address", "", 30, {520, 50}, {0, 150}, P::Title);
    d->codeInput = eng::HandleOf(Field(verify, "Code", UiKit::Tr("enter_the_code"), {0, 60}, eng::InputField::ContentType::IntegerNumber));
    // The text sits in a box of its own so that the whole message can be switched on and off
    // through one node handle.
    Node* msg = UiKit::Box("Message", verify, {520, 40}, {0, 0});
    UiKit::Label("Text", msg, UiKit::Tr("code_resent"), 24, {520, 40});
    msg->SetActive(false);
    d->verifyMessage = msg->handle();
    // The button gets no caption of its own, because two separate labels share its face: the
    // resend caption and the timer.
    auto* resend = Btn(verify, "Resend", "", {-130, -110}, P::Orange, [d] { d->ResendCodeButtonClick(); }, {220, 76});
    d->resendButton = eng::HandleOf(resend);
    // Kept as a node handle, since this label is only shown or hidden, while the timer below is
    // kept as text because its content changes.
    d->resendLabel =
        UiKit::Label("ResendLabel", resend->node(), UiKit::Tr("resend"), 28, {200, 60}, {}, eng::Color::White())->node()->handle();
    auto timer = Label(resend->node(), "Timer", "", 28, {200, 60}, {}, eng::Color::White());
    // Hidden at first, so a freshly built button shows the resend caption and not both texts on
    // top of each other.
    timer->node()->SetActive(false);
    d->timerText = timer;
    d->verifyButton = eng::HandleOf(Btn(verify, "Verify", UiKit::Tr("verify"), {130, -110}, P::Green, [d] { d->VerifyButtonClick(); },
                                        {220, 76}));
    d->tabVerify = verify->handle();

    Node* result = Tab("Result", c);
    // Title and message are both blank, which lets one tab serve different outcomes.
    d->resultTitle = Label(result, "Title", "", 40, {540, 70}, {0, 150}, P::Title);
    d->resultMessage = Label(result, "Message", "", 30, {520, 200}, {0, 0});
    d->tabResult = result->handle();

    Node* exists = Tab("EmailExists", c);
    d->emailExistMessage = Label(exists, "Message", "", 30, {520, 220}, {0, 120});
    Btn(exists, "Restore", UiKit::Tr("restore"), {-130, -120}, P::Green, [d] { d->RestoreEmailExistClick(); }, {220, 76});
    Btn(exists, "Cancel", UiKit::Tr("cancel"), {130, -120}, P::Red, [d] { d->CancelEmailExistClick(); }, {220, 76});
    d->tabEmailExist = exists->handle();

    Node* signedIn = Tab("SignedIn", c);
    d->signedInMessage = Label(signedIn, "Message", "", 30, {520, 120}, {0, 140});
    // Runs the same handler as the restore button of the sign-in tab, so a change to
    // RestoreButtonClick affects both entries.
    Btn(signedIn, "Restore", UiKit::Tr("restore"), {0, 0}, P::Orange, [d] { d->RestoreButtonClick(); });
    Btn(signedIn, "SignOut", UiKit::Tr("sign_out"), {0, -110}, P::Red, [d] { d->SignOutClick(); });
    d->tabSignedIn = signedIn->handle();

    Node* outConfirm = Tab("SignOutConfirm", c);
    Label(outConfirm, "Message", UiKit::Tr("sign_out_question"), 32, {520, 120}, {0, 100});
    // The two calls run in this order: the sign-out itself first, then SignOutConfirm. Keep them
    // in one handler so that confirming cannot happen without the sign-out.
    Btn(outConfirm, "Yes", UiKit::Tr("yes"), {-130, -80}, P::Red,
        [d] {
            d->SignOut();
            d->SignOutConfirm();
        },
        {220, 76});
    // Declining closes the whole dialog instead of going back to the signed-in tab.
    Btn(outConfirm, "No", UiKit::Tr("no"), {130, -80}, P::Green, [d] { d->Close(); }, {220, 76});
    d->tabSignOutConfirm = outConfirm->handle();

    // Has no button of its own; the panel's close button is the way out of this page.
    Node* outDone = Tab("SignOutDone", c);
    Label(outDone, "Message", UiKit::Tr("signed_out"), 32, {520, 120}, {0, 60});
    d->tabSignOutDone = outDone->handle();

    Node* preview = Tab("Preview", c);
    // These are node names, not visible text; the visible captions come from the translation keys
    // below. Both arrays and the loop go by the same index, which also selects the entry in
    // localTexts and cloudTexts, so a new or moved row must change in all of them together.
    static const char* rows[10] = {"Level", "Score", "Stars", "Hints", "Pick-ups", "Bees", "Spins", "Flashes", "Rockets", "VIP"};
    static const char* rowKeys[10] = {"cloud_row_level", "cloud_row_score",   "cloud_row_stars",   "cloud_row_hints",
                                      "cloud_row_pickups", "cloud_row_bees", "cloud_row_spins", "cloud_row_flashes",
                                      "cloud_row_rockets", "home_vip"};
    // Two columns, device and cloud, with what each row counts between them.
    constexpr float side = 170;
    Label(preview, "Device", UiKit::Tr("this_device"), 28, {220, 40}, {-side, top - 140}, P::Title);
    Label(preview, "Cloud", UiKit::Tr("cloud_caps"), 28, {220, 40}, {side, top - 140}, P::Title);
    for (size_t i = 0; i < 10; ++i) {
        // With top at 410 the first row lies at y 220 and the tenth at 410 - 190 - 360 = -140,
        // which leaves the space below for the markers and buttons.
        float y = top - 190 - float(i) * 40;
        Label(preview, (std::string(rows[i]) + "Caption").c_str(), UiKit::Tr(rowKeys[i]), 20, {120, 36}, {0, y}, P::Title);
        d->localTexts[i] = Label(preview, rows[i], "", 24, {200, 36}, {-side, y});
        d->cloudTexts[i] = Label(preview, (std::string(rows[i]) + "Cloud").c_str(), "", 24, {200, 36}, {side, y});
    }
    // The on and off squares of one side are built at the same position, so which one is active
    // tells whether that side is chosen.
    auto marker = [&](const char* name, Vec2 pos, eng::Color col) {
        Node* m = UiKit::Box(name, preview, {40, 40}, pos);
        UiKit::AddImage(m, "panel", col);
        return m->handle();
    };
    // Gives -410 + 200 = -210, below the last row at -140. The pick buttons follow at -270 and the
    // continue button at -340.
    float markY = -top + 200;
    d->localOn = marker("LocalOn", {-side, markY}, P::Green);
    d->localOff = marker("LocalOff", {-side, markY}, {0.7f, 0.7f, 0.7f, 1});
    d->cloudOn = marker("CloudOn", {side, markY}, P::Green);
    d->cloudOff = marker("CloudOff", {side, markY}, {0.7f, 0.7f, 0.7f, 1});
    Btn(preview, "PickLocal", UiKit::Tr("keep_device"), {-side, markY - 60}, P::Orange, [d] { d->OnLocalButtonClick(); }, {230, 64});
    Btn(preview, "PickCloud", UiKit::Tr("keep_cloud"), {side, markY - 60}, P::Orange, [d] { d->OnCloudButtonClick(); }, {230, 64});
    auto* restoreBtn = Btn(preview, "Restore", UiKit::Tr("_continue"), {0, -top + 70}, P::Green, [d] { d->OnRestoreButtonClick(); });
    // Starts disabled, so the player cannot continue before the dialog enables it through the
    // handle below.
    restoreBtn->interactable = false;
    d->restoreButton = eng::HandleOf(restoreBtn);
    d->tabPreview = preview->handle();

    Node* overwrite = Tab("Overwrite", c);
    // Where the kept copy goes: onto this device (home), or up into the cloud (an arrow up).
    auto icon = [&](const char* name, const char* sprite, float turn) {
        Node* n = UiKit::Box(name, overwrite, {120, 120}, {0, 220});
        UiKit::AddImage(n, "circle", P::Orange);
        Node* glyph = UiKit::Box("Glyph", n, {72, 72});
        glyph->localRotation = turn;
        UiKit::AddImage(glyph, sprite, eng::Color::White())->raycastTarget = false;
        return n->handle();
    };
    d->iconSaveLocal = icon("SaveLocal", "home", 0);
    d->iconSaveCloud = icon("SaveCloud", "arrow", 90);
    d->overwriteTitle = Label(overwrite, "Title", "", 30, {540, 110}, {0, 90}, P::Title);
    d->overwriteMessage = Label(overwrite, "Message", "", 26, {520, 120}, {0, -30});
    // Built with an empty click handler, unlike its neighbours, because what confirming does
    // depends on the direction of the copy. The stored handle gives the dialog access to the
    // button.
    d->confirmButton = eng::HandleOf(Btn(overwrite, "Confirm", UiKit::Tr("confirm"), {-130, -170}, P::Green, {}, {220, 76}));
    Btn(overwrite, "Cancel", UiKit::Tr("cancel"), {130, -170}, P::Red, [d] { d->CancelOverwrite(); }, {220, 76});
    d->tabOverwrite = overwrite->handle();

    // Sits on the shell's panel and not on a tab, so it stays reachable on every page. Its centre
    // is at (260, 370), so its left edge at 228 clears the 400 wide title.
    UiKit::MakeButton("Close", shell.panel, "X", {64, 64}, {kPanel.x / 2 - 40, kPanel.y / 2 - 40}, P::Red,
                      [d] { d->Close(); });
}

// The component is added first because the layout below reads a size from it and writes handles
// into it. The profile page is the one left visible.
void BuildProfile(Node& root) {
    auto* d = root.AddComponent<ProfileInfoDialog>();
    auto shell = DialogViews::BuildShell(root, *d, kPanel, UiKit::Tr("profile"), "");
    Node* c = shell.content;
    float top = kPanel.y / 2;
    // Writes the selection bar and the label into the two handles passed by reference, so both
    // tabs get the same structure. The bar's centre at -36 puts it directly under the 64 high
    // button, from -32 to -40.
    auto tabButton = [&](const char* name, const std::string& caption, float x, std::function<void()> click,
                         eng::Handle<Node>& selected, eng::Handle<eng::Text>& label) {
        auto* b = UiKit::MakeButton(name, c, "", {240, 64}, {x, top - 130}, P::PanelEdge, std::move(click));
        Node* sel = UiKit::Box("Selected", b->node(), {240, 8}, {0, -36});
        UiKit::AddImage(sel, "panel", P::Orange);
        selected = sel->handle();
        label = eng::HandleOf(UiKit::Label("Label", b->node(), caption, 28, {220, 56}, {}, eng::Color::White()));
    };
    // The comma runs the two calls in order: the click handler first, then the switch of the menu.
    tabButton("ProfileTab", UiKit::Tr("profile"), -130, [d] { d->ProfileButtonClicked(), d->ShowProfileMenu(); }, d->profileSelected,
              d->profileLabel);
    tabButton("CollectionTab", UiKit::Tr("collection"), 130, [d] { d->CollectionButtonClicked(), d->ShowCollectionMenu(); },
              d->collectionSelected, d->collectionLabel);
    // Looked up by node name, so this must come after the collection tab is built and the name
    // must match the one given there. The offset puts the dot near the button's upper right
    // corner.
    Node* noti = UiKit::Box("Noti", c->Find("CollectionTab"), {24, 24}, {110, 26});
    UiKit::AddImage(noti, "panel", P::Red);
    noti->SetActive(false);
    d->noti = noti->handle();

    // The size comes from the dialog component, so the default lives in one place.
    Node* area = UiKit::Box("Scroll", c, d->normalSizeExtend, {0, -60});
    auto* scroll = area->AddComponent<eng::ScrollRect>();
    // Both directions start off, so the area stays still until one is enabled through the stored
    // handle.
    scroll->vertical = false;
    scroll->horizontal = false;
    d->scrollRectTransform = area->handle();
    d->scrollRect = eng::HandleOf(scroll);

    Node* profile = UiKit::Stretch("ProfileMenu", area);
    Node* collection = UiKit::Stretch("CollectionMenu", area);
    collection->SetActive(false);
    d->profileMenu = profile->handle();
    d->collectionMenu = collection->handle();
    // Must name the menu that is visible at the start; the scroll area would otherwise move the
    // hidden collection page.
    scroll->content = d->profileMenu;
    Label(collection, "Info", UiKit::Tr("collection_info"), 28, {500, 80}, {0, 200});

    // Measured inside the scroll area, whose centre lies 60 lower: the first line is centred at
    // 210 on the panel and reaches up to 230, while the selection bar ends at 240.
    float y = 270;  // below the tabs' selection bar
    // Takes y by reference and lowers it by 43 after each row, so the order of the calls is the
    // order on screen. The first row lands at 150 and the twelfth at 150 - 11 * 43 = -323.
    auto row = [&](const char* name, const char* captionKey, eng::Handle<eng::Text>& value) {
        Label(profile, name, UiKit::Tr(captionKey), 26, {300, 40}, {-110, y});
        value = Label(profile, (std::string(name) + "Value").c_str(), "", 26, {200, 40}, {170, y}, P::Title);
        y -= 43;
    };
    d->txtUserId = Label(profile, "UserId", "", 24, {520, 40}, {0, y});
    y -= 50;
    // The tick and the cross share one spot beside the cloud-save button, so only one of them
    // should be active at a time.
    Node* tick = UiKit::Box("GreenTick", profile, {36, 36}, {220, y});
    UiKit::AddImage(tick, "tick");
    Node* cross = UiKit::Box("RedX", profile, {36, 36}, {220, y});
    UiKit::AddImage(cross, "cross", P::Red);
    d->greenTick = tick->handle();
    d->redX = cross->handle();
    UiKit::MakeButton("CloudSave", profile, UiKit::Tr("cloud_save_caps"), {300, 64}, {-40, y}, P::Orange,
                      [d] { d->ShowDialogSaveProgress(); });
    y -= 70;
    row("KeyBronze", "profile_row_key_bronze", d->key1Text);
    row("KeySilver", "profile_row_key_silver", d->key2Text);
    row("KeyGold", "profile_row_key_gold", d->key3Text);
    row("Top1", "profile_row_top1", d->top1Text);
    row("Top2", "profile_row_top2", d->top2Text);
    row("Top3", "profile_row_top3", d->top3Text);
    row("DailyDays", "profile_row_daily_days", d->textDayPlayDaily);
    row("DailyStreak", "profile_row_daily_streak", d->textDailyStreak);
    row("DailyGifts", "profile_row_daily_items", d->textNumGift);
    row("Level", "cloud_row_level", d->currentLevelText);
    row("Score", "cloud_row_score", d->currentCalmnessText);
    row("Stars", "cloud_row_stars", d->currentStarText);

    UiKit::MakeButton("Close", shell.panel, "X", {64, 64}, {kPanel.x / 2 - 40, kPanel.y / 2 - 40}, P::Red,
                      [d] { d->Close(); });
}
}  // namespace

// Passes the builder functions, not finished trees. The names must stay identical to the strings
// in AssignSlots.
void RegisterTemplates() {
    eng::Templates::Register("Dialog/SaveProgressDialog", BuildSaveProgress);
    eng::Templates::Register("Dialog/ProfileInfoDialog", BuildProfile);
}

// The enum value is the index into the manager's slots, so renumbering DialogType moves these
// entries along with it.
void AssignSlots(DialogController& dialogs) {
    dialogs.baseDialogs[int(DialogType::SaveProgressDialog)] = "Dialog/SaveProgressDialog";
    dialogs.baseDialogs[int(DialogType::ProfileInfoDialog)] = "Dialog/ProfileInfoDialog";
}

}  // namespace CloudSaveViews
