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
#include "localisation/DataMultiLanguage.h"
#include "localisation/LanguageControl.h"
#include "shell/LogConfig.h"

namespace {

using eng::Node;
using eng::Vec2;

// A toggle row: a caption and a switch whose icon shows the stored state.
template <class T>
Node* ToggleRow(Node* parent, const char* name, const char* caption, float y) {
    Node* row = UiKit::Box(name, parent, {460, 70}, {0, y});
    UiKit::Label("Caption", row, caption, 30, {300, 60}, {-80, 0}, UiKit::Palette::Body, eng::TextAnchor::MiddleLeft);
    eng::Button* b = UiKit::MakeButton("Switch", row, "", {90, 60}, {170, 0}, UiKit::Palette::Green);
    eng::Image* icon = UiKit::AddImage(UiKit::Box("Icon", b->node(), {36, 36}), "check");
    icon->raycastTarget = false;
    auto* t = b->node()->AddComponent<T>();
    t->on = "check";
    t->off = "cross";
    t->buttonImage = eng::HandleOf(icon);
    return row;
}

void Build(Node& root) {
    auto* d = root.AddComponent<SettingDialog>();
    d->dialogType = DialogType::Setting;
    Vec2 size{560, 900};
    auto shell = DialogViews::BuildShell(root, *d, size, "Settings", "");
    Node* p = shell.panel;

    ToggleRow<ButtonSoundToggle>(p, "Sound", "Sound", 300);
    ToggleRow<ButtonMusicToggle>(p, "Music", "Music", 225);
    d->hapticFeedbackButton = ToggleRow<ButtonHapticFeedBackToggle>(p, "Haptics", "Vibration", 150)->handle();
    ToggleRow<ButtonNotificationToggle>(p, "Notifications", "Notifications", 75);
    d->textNameMusic = eng::HandleOf(UiKit::Label("MusicName", p, "", 24, {460, 40}, {0, 20}));

    // The entry list; its top row holds the small entries counted by the how-to-play check.
    // Rows are laid out top down, so hidden entries leave no gaps.
    Node* list = UiKit::Box("Entries", p, {480, 330}, {0, -190});
    list->AddComponent<eng::RectMask2D>();
    auto* scroll = list->AddComponent<eng::ScrollRect>();
    scroll->horizontal = false;
    Node* content = Node::Create("Content", list);
    content->anchorMin = {0, 1};
    content->anchorMax = {1, 1};
    content->pivot = {.5f, 1};
    content->sizeDelta = {0, 600};
    auto* rows = content->AddComponent<eng::VerticalLayoutGroup>();
    rows->spacing = 10;
    rows->childAlignment = eng::TextAnchor::UpperCenter;
    rows->childForceExpandWidth = rows->childForceExpandHeight = false;
    content->AddComponent<eng::ContentSizeFitter>()->verticalFit = eng::ContentSizeFitter::FitMode::PreferredSize;
    scroll->content = content->handle();
    d->scrollRect = eng::HandleOf(scroll);
    Node* top = UiKit::Box("TopBlock", content, {480, 80});
    auto* cols = top->AddComponent<eng::HorizontalLayoutGroup>();
    cols->spacing = 10;
    cols->childAlignment = eng::TextAnchor::MiddleCenter;
    cols->childForceExpandWidth = cols->childForceExpandHeight = false;
    d->topBlock = top->handle();
    auto entry = [&](Node* parent, const char* name, const char* caption, Vec2 sz, auto fn) {
        eng::Button* b = UiKit::MakeButton(name, parent, caption, sz, {}, UiKit::Palette::Orange, [d, fn] { (d->*fn)(); });
        return b->node()->handle();
    };
    Vec2 small{110, 70};
    d->howToplayBtn = entry(top, "HowToPlay", "Help", small, &SettingDialog::OnHowToPlayClick);
    entry(top, "Rate", "Rate", small, &SettingDialog::ButtonReview);
    entry(top, "Share", "Share", small, &SettingDialog::OnShareClick);
    entry(top, "Quest", "Quest", small, &SettingDialog::OnOpenQuestClick);
    Vec2 wide{420, 64};
    d->dictionaryBtn = entry(content, "Dictionary", "Dictionary", wide, &SettingDialog::OnOpenDictionaryClick);
    entry(content, "MusicSelect", "Choose music", wide, &SettingDialog::OnMusicClick);
    d->changeBackgroundButton =
        entry(content, "ChangeBackground", "Change background", wide, &SettingDialog::OnChangeBackgroundClick);
    d->newChangeBackground = UiKit::Box("New", d->changeBackgroundButton.get(), {28, 28}, {190, 20})->handle();
    UiKit::AddImage(d->newChangeBackground.get(), "count_badge")->raycastTarget = false;
    entry(content, "Privacy", "Privacy policy", wide, &SettingDialog::OnPrivacyPolicyClick);
    entry(content, "Contact", "Contact us", wide, &SettingDialog::OnContactUsClick);
    d->objSaveProgress = entry(content, "SaveProgress", "Save progress", wide, &SettingDialog::OnShowDialogSaveProgress);
    d->restoreIOS = entry(content, "Restore", "Restore purchases", wide, &SettingDialog::RestorePurchases);
    // Credits close the list: the word definitions' licence asks for its notice wherever they ship.
    eng::Text* credits = UiKit::Label("Credits", content, DataMultiLanguage::Get("credits_wordnet", LanguageControl::CurrentId()),
                                      18, {420, 56}, {}, UiKit::Palette::Body);
    credits->resizeTextForBestFit = false;

    d->homeButton = eng::HandleOf(UiKit::MakeButton("Home", p, "Home", {200, 70}, {0, -size.y / 2 + 60},
                                                    UiKit::Palette::Green, [d] { d->OnBackHome(); }));
    d->versionId = eng::HandleOf(UiKit::Label("Version", p, "", 20, {260, 30}, {-130, -size.y / 2 + 16}));
    // The user id line doubles as the hidden tap area of the developer panel.
    eng::Text* user = UiKit::Label("UserId", p, "", 20, {260, 30}, {130, -size.y / 2 + 16});
    d->userId = eng::HandleOf(user);
    user->raycastTarget = true;  // labels let touches through; this one is the tap area
    auto* tap = user->node()->AddComponent<eng::Button>();
    tap->transition = eng::Selectable::Transition::None;
    tap->onClick.Subscribe([d] { d->OnShowLogClick(); });
    d->logConfig = eng::HandleOf(UiKit::Box("LogConfig", &root, {})->AddComponent<LogConfig>());
}

}  // namespace

void SettingDialogView::Register() {
    if (!eng::Templates::Has(PATH)) eng::Templates::Register(PATH, Build);
}
