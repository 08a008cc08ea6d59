/*
 * Builds the node tree of the settings dialog in code and registers the builder as a template.
 * Build puts a SettingDialog on the root first, because the shell, the buttons and the
 * subscriptions all need its pointer. It then fills the panel from the top down: toggle rows, a
 * scrolling list of entries, and a footer with the home button and two small labels. Nodes the
 * dialog has to reach later are handed to it as handles, while taps go the other way, through
 * callbacks bound to the dialog's methods.
 */
#include "foundation/SettingDialogView.h"

#include "engine/Engine.h"
#include "engine/ui/Image.h"
#include "engine/ui/Layout.h"
#include "engine/ui/Mask.h"
#include "engine/ui/ScrollRect.h"
#include "engine/ui/Selectable.h"
#include "engine/ui/Text.h"
#include "foundation/DialogViews.h"
#include "foundation/MyButton.h"
#include "foundation/SettingDialog.h"
#include "foundation/UiKit.h"
#include "shell/LogConfig.h"
#include "shell/PlatformPromptDialogs.h"

namespace {

using eng::Node;
using eng::Vec2;

// A toggle row: a caption and a switch: a green track with the knob on the right when on, a
// grey one with the knob on the left when off; the knob's icon says the same.
template <class T>
Node* ToggleRow(Node* parent, const char* name, const std::string& caption, float y) {
    // Offsets count from the row's centre: the caption covers x -230 to 90 and the switch 130 to
    // 230, so both fit the 460 wide row.
    Node* row = UiKit::Box(name, parent, {460, 62}, {0, y});
    UiKit::Label("Caption", row, caption, 30, {320, 60}, {-70, 0}, UiKit::Palette::Body, eng::TextAnchor::MiddleLeft);
    eng::Button* b = UiKit::MakeButton("Switch", row, "", {100, 56}, {180, 0}, UiKit::Palette::Green);
    Node* knob = UiKit::Box("Knob", b->node(), {46, 46}, {22, 2});
    // The knob and its icon lie over the switch, so they must let touches through or a tap on them
    // would miss the button.
    UiKit::AddImage(knob, "circle")->raycastTarget = false;
    eng::Image* icon = UiKit::AddImage(UiKit::Box("Icon", knob, {26, 26}), "check", UiKit::Palette::Body);
    icon->raycastTarget = false;
    // T brings the behaviour of one setting. It has to declare all the fields filled in below,
    // since the template sets them for each toggle type.
    auto* t = b->node()->AddComponent<T>();
    t->on = "check";
    t->off = "cross";
    t->buttonImage = eng::HandleOf(icon);
    t->track = eng::HandleOf(b->node()->GetComponent<eng::Image>());
    t->trackOn = UiKit::Palette::Green;
    t->trackOff = eng::Color{0.66f, 0.64f, 0.68f, 1};
    t->knob = knob->handle();
    // Matches the knob's starting x of 22 above; change the two together.
    t->knobSide = 22;
    return row;
}

// Offsets count from the panel's centre, so with a height of 900 the bottom edge is at -450. The
// blocks are placed by hand to fit: toggles 62 tall at steps of 65, the list from -30 to -350, the
// home button from -355 to -425. A new toggle row means moving what lies below it.
void Build(Node& root) {
    using UiKit::Tr;
    auto* d = root.AddComponent<SettingDialog>();
    d->dialogType = DialogType::Setting;
    Vec2 size{560, 900};
    auto shell = DialogViews::BuildShell(root, *d, size, Tr("setting_dialog_title"), "");
    Node* p = shell.panel;
    DialogViews::CloseButton(p, size, d);

    ToggleRow<ButtonSoundToggle>(p, "Sound", Tr("setting_dialog_sound_label"), 310);
    ToggleRow<ButtonMusicToggle>(p, "Music", Tr("setting_dialog_music_label"), 245);
    // The one toggle row whose handle the dialog keeps, so that it can reach the row as a whole.
    d->hapticFeedbackButton = ToggleRow<ButtonHapticFeedBackToggle>(p, "Haptics", Tr("setting_dialog_vibration_label"), 180)->handle();
    ToggleRow<ButtonNotificationToggle>(p, "Notifications", Tr("setting_dialog_notification_label"), 115);
    ToggleRow<ButtonLevelHardToggle>(p, "HardLevel", Tr("setting_dialog_hard_level_label"), 50);
    d->textNameMusic = eng::HandleOf(UiKit::Label("MusicName", p, "", 22, {460, 30}, {0, -5}));

    // The entry list; its top row holds the small entries counted by the how-to-play check.
    // Rows are laid out top down, so hidden entries leave no gaps.
    Node* list = UiKit::Box("Entries", p, {480, 320}, {0, -190});
    list->AddComponent<eng::RectMask2D>();
    auto* scroll = list->AddComponent<eng::ScrollRect>();
    scroll->horizontal = false;
    Node* content = Node::Create("Content", list);
    // Anchored and pivoted at the top edge, the content keeps its first row in place and grows
    // downwards as its height changes.
    content->anchorMin = {0, 1};
    content->anchorMax = {1, 1};
    content->pivot = {.5f, 1};
    content->sizeDelta = {0, 600};
    auto* rows = content->AddComponent<eng::VerticalLayoutGroup>();
    rows->spacing = 10;
    rows->childAlignment = eng::TextAnchor::UpperCenter;
    rows->childForceExpandWidth = rows->childForceExpandHeight = false;
    // Replaces the starting height of 600 with what the rows need. With all entries shown that is
    // 80 + 10 * 64 + 56 plus 11 gaps of 10, 886 in all, so the list has to scroll in its 320
    // window.
    content->AddComponent<eng::ContentSizeFitter>()->verticalFit = eng::ContentSizeFitter::FitMode::PreferredSize;
    scroll->content = content->handle();
    d->scrollRect = eng::HandleOf(scroll);
    // Four entries of 110 and three gaps of 10 take 470 of the 480 width; a fifth would need
    // smaller entries.
    Node* top = UiKit::Box("TopBlock", content, {480, 80});
    auto* cols = top->AddComponent<eng::HorizontalLayoutGroup>();
    cols->spacing = 10;
    cols->childAlignment = eng::TextAnchor::MiddleCenter;
    cols->childForceExpandWidth = cols->childForceExpandHeight = false;
    d->topBlock = top->handle();
    // The click callback outlives this call, so it copies the dialog pointer and the member
    // function instead of referring to locals. The returned handle lets the dialog address the
    // entry afterwards.
    auto entry = [&](Node* parent, const char* name, const std::string& caption, Vec2 sz, auto fn) {
        eng::Button* b = UiKit::MakeButton(name, parent, caption, sz, {}, UiKit::Palette::Orange, [d, fn] { (d->*fn)(); });
        return b->node()->handle();
    };
    Vec2 small{110, 70};
    d->howToplayBtn = entry(top, "HowToPlay", Tr("setting_dialog_help_button"), small, &SettingDialog::OnHowToPlayClick);
    entry(top, "Rate", Tr("setting_dialog_rate_button"), small, &SettingDialog::ButtonReview);
    entry(top, "Share", Tr("share"), small, &SettingDialog::OnShareClick);
    entry(top, "Quest", Tr("setting_dialog_quest_button"), small, &SettingDialog::OnOpenQuestClick);
    // The small entries share one caption size, small enough for the longest word of any language.
    for (auto& e : top->children())
        if (Node* t = e->Find("Text"))
            if (auto* text = t->GetComponent<eng::Text>()) {
                text->resizeTextForBestFit = true;
                text->resizeTextMaxSize = 22;
                text->resizeTextMinSize = 12;
            }
    Vec2 wide{420, 64};
    entry(content, "Language", Tr("setting_dialog_language_label"), wide, &SettingDialog::OnLanguageClick);
    d->dictionaryBtn = entry(content, "Dictionary", Tr("setting_dialog_dictionary_button"), wide, &SettingDialog::OnOpenDictionaryClick);
    entry(content, "MusicSelect", Tr("setting_dialog_select_music_label"), wide, &SettingDialog::OnMusicClick);
    d->changeBackgroundButton = entry(content, "ChangeBackground", Tr("setting_dialog_change_background"), wide,
                                      &SettingDialog::OnChangeBackgroundClick);
    d->newChangeBackground = UiKit::Box("New", d->changeBackgroundButton.get(), {28, 28}, {190, 20})->handle();
    // The badge overlaps the entry's right end and must not swallow taps meant for the entry.
    UiKit::AddImage(d->newChangeBackground.get(), "count_badge")->raycastTarget = false;
    entry(content, "Privacy", Tr("setting_dialog_privacy"), wide, &SettingDialog::OnPrivacyPolicyClick);
    {
        // Built without the entry helper because its tap goes to a component on the button itself,
        // not to a SettingDialog method. The subscription is tied to that component's lifetime.
        eng::Button* b = UiKit::MakeButton("AllowTracking", content, Tr("setting_dialog_allow_tracking"), wide, {},
                                           UiKit::Palette::Orange);
        auto* tracking = b->node()->AddComponent<AllowTrackingEntry>();
        b->onClick.Subscribe(tracking->lifetime(), [tracking] { tracking->Open(); });
    }
    entry(content, "Contact", Tr("setting_dialog_contact_us"), wide, &SettingDialog::OnContactUsClick);
    entry(content, "MoreGames", Tr("setting_dialog_more_games"), wide, &SettingDialog::ShowDialogPromotion);
    d->objSaveProgress = entry(content, "SaveProgress", Tr("save_progress_button_save_progress"), wide,
                               &SettingDialog::OnShowDialogSaveProgress);
    d->restoreIOS = entry(content, "Restore", Tr("setting_dialog_restore_purchase_button"), wide, &SettingDialog::RestorePurchases);
    // Credits close the list: the word definitions' licence asks for its notice wherever they ship.
    eng::Text* credits = UiKit::Label("Credits", content, Tr("credits_wordnet"), 18, {420, 56}, {}, UiKit::Palette::Body);
    // Keeps the notice at its size of 18 instead of fitting it to the box.
    credits->resizeTextForBestFit = false;

    d->homeButton = eng::HandleOf(UiKit::MakeButton("Home", p, Tr("setting_dialog_home_button"), {200, 70},
                                                    {0, -size.y / 2 + 60}, UiKit::Palette::Green, [d] { d->OnBackHome(); }));
    d->versionId = eng::HandleOf(UiKit::Label("Version", p, "", 20, {260, 30}, {-130, -size.y / 2 + 16}));
    // The user id line doubles as the hidden tap area of the developer panel.
    eng::Text* user = UiKit::Label("UserId", p, "", 20, {260, 30}, {130, -size.y / 2 + 16});
    d->userId = eng::HandleOf(user);
    user->raycastTarget = true;  // labels let touches through; this one is the tap area
    auto* tap = user->node()->AddComponent<eng::Button>();
    // No visual response to a press, so the label does not give itself away as a button.
    tap->transition = eng::Selectable::Transition::None;
    tap->onClick.Subscribe([d] { d->OnShowLogClick(); });
    d->logConfig = eng::HandleOf(UiKit::Box("LogConfig", &root, {})->AddComponent<LogConfig>());
}

}  // namespace

void SettingDialogView::Register() {
    // The check keeps the first registration when this is called again.
    if (!eng::Templates::Has(PATH)) eng::Templates::Register(PATH, Build);
}
