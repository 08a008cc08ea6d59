/*
 * Sets up the settings menu for the scene it opens on and turns taps into other dialogs, links or
 * scene loads. Start decides once which entries show, from the controllers that exist (a
 * HomeController means the home scene) and from flags kept in Prefs. Most handlers play the click
 * sound and then call Open, which replaces the current dialog unless told otherwise. Web and mail
 * addresses go through OpenLink, which reports a failure with a toast.
 */
#include "foundation/SettingDialog.h"

#include <algorithm>

#include "engine/Engine.h"
#include "engine/ui/ScrollRect.h"
#include "engine/ui/Selectable.h"
#include "engine/ui/Text.h"
#include "foundation/CUtilsGeneral.h"
#include "foundation/CUtilsPrefs.h"
#include "foundation/CUtilsScene.h"
#include "foundation/ConfigController.h"
#include "foundation/DialogController.h"
#include "foundation/Music.h"
#include "foundation/MyLog.h"
#include "foundation/Prefs.h"
#include "foundation/Sound.h"
#include "foundation/Toast.h"
#include "foundation/UiKit.h"
#include "level/MainController.h"
#include "localisation/DataMultiLanguageController.h"
#include "localisation/LanguageControl.h"
#include "online/GameAnalyticsController.h"
#include "online/KVSocial.h"
#include "platform/browser/Browser.h"
#include "shell/InternetConnectionManager.h"
#include "localisation/DataMultiLanguage.h"
#include "localisation/LanguageDialogView.h"
#include "shell/FeedbackForm.h"
#include "shell/HomeController.h"
#include "shell/LogConfig.h"
#include "shell/iOSHapticFeedback.h"

namespace {
constexpr int kTriviaScene = 4;

void Click() {
    if (Sound::instance) Sound::instance->PlayButton(Sound::Button::Default);
}
void Open(DialogType type, DialogShow show = DialogShow::REPLACE_CURRENT) {
    if (DialogController::instance) DialogController::instance->ShowDialog(type, show);
}
void SetActive(const eng::Handle<eng::Node>& h, bool on) {
    if (h) h->SetActive(on);
}
void ToastText(const char* key) {
    if (Toast::instance) Toast::instance->ShowMessage(UiKit::Tr(key), 1.5f);
}
// A web link leaves the game only when there is a network and a browser to take it; otherwise
// the player is told why nothing opened.
void OpenLink(const std::string& url) {
    // Stored before the checks, so it holds the last address asked for even when nothing opened.
    SettingDialog::lastOpenedUrl = url;
    // rfind with position 0 only tests the start of the string. Mail links skip the network check,
    // as writing a mail needs no connection.
    bool web = url.rfind("mailto:", 0) != 0;
    if (web && !InternetConnectionManager::IsConnectedToInternet()) {
        ToastText("iap_text_check_internet");
        return;
    }
    if (!plat::Browser::Open(url)) ToastText("setting_dialog_link_unavailable");
}
}  // namespace

void SettingDialog::Start() {
    Dialog::Start();
    if (scrollRect) {
        // Scrolling stays off until the opening animation is done. The callback holds its own
        // handle and does nothing if the scroll view has gone by then.
        scrollRect->vertical = false;
        eng::Handle<eng::ScrollRect> sr = scrollRect;
        onDialogCompleteShowing.Subscribe(lifetime(), [sr] {
            if (sr) sr->vertical = true;
        });
    }
    SetActive(hapticFeedbackButton, true);  // the haptics component is always there (made on demand)
    bool onHome = HomeController::instance != nullptr;
    if (homeButton) homeButton->node()->SetActive(!onHome);
    SetActive(dictionaryBtn, false);
    // The dictionary entry shows only when a game is running and has an open word.
    if (MainController::instance && MainController::instance->HasOpenWord) SetActive(dictionaryBtn, true);
    if (textNameMusic) {
        const auto& names = Music::instance ? Music::instance->nameMusicVip : Music::TrackNames();
        // A stored index may lie outside the list, for instance when the list is shorter than
        // before: 12 with 5 names becomes 4.
        int i = std::clamp(Prefs::IndexMusicItemVipSelected(), 0, int(names.size()) - 1);
        textNameMusic->text = Music::ShownName(size_t(i), names[size_t(i)]);
    }
    SetActive(changeBackgroundButton, onHome);
    // The first opening from home hides the home screen's newSetting node for good, through the
    // stored flag. Opening the settings elsewhere leaves the flag alone.
    if (onHome && !Prefs::NewSetting()) {
        Prefs::NewSetting(true);
        SetActive(HomeController::instance->newSetting, false);
    }
    // Shown until OnChangeBackgroundClick sets the same flag.
    SetActive(newChangeBackground, !Prefs::NewChangeBackground());
    if (versionId) versionId->text = UiKit::Tr("version") + " " + GameAnalyticsController::AppVersion();
    if (userId) userId->text = UiKit::Tr("setting_dialog_user_id") + GameAnalyticsController::GetAfUserId();
    SetActive(restoreIOS, false);
    SetActive(objSaveProgress, false);
    if (howToplayBtn && topBlock) {
        // Switched off before counting, so that it can't count itself, and counted after the other
        // entries have been set. It comes back only if at most 5 others are active, so the block
        // holds no more than 6 with it.
        howToplayBtn->SetActive(false);
        int active = int(CUtils::GetActiveChildren(topBlock.get()).size());
        if (active <= 5) howToplayBtn->SetActive(true);
    }
}

void SettingDialog::OnHowToPlayClick() {
    Click();
    Open(DialogType::HowtoPlay);
}

void SettingDialog::ButtonReview() {
    Click();
    // Set before the dialog is opened, so the flag is already true when that dialog starts.
    if (ConfigController::instance) ConfigController::instance->IsOpenRateSetting = true;
    Open(DialogType::Rate);
}

void SettingDialog::OnShowWordList() {
    Click();
    Open(DialogType::WordList);
}

void SettingDialog::OnOpenDictionaryClick() {
    Click();
    Close();
    Open(DialogType::dictionary);
}

void SettingDialog::OnOpenQuestClick() {
    Click();
    Close();
    Open(DialogType::AchivementDialog);
}

void SettingDialog::OnShowDialogSaveProgress() {
    Click();
    Close();
    Open(DialogType::SaveProgressDialog);
}

void SettingDialog::OnMusicClick() {
    Click();
    Open(DialogType::VipMusicSelect);
}

void SettingDialog::OnChangeBackgroundClick() {
    Click();
    Open(DialogType::ChangeBackgroundDialog, DialogShow::OVER_CURRENT);
    // This dialog stays open beneath the new one, so its marker is hidden here and not left to the
    // next Start.
    if (!Prefs::NewChangeBackground()) {
        Prefs::NewChangeBackground(true);
        SetActive(newChangeBackground, false);
    }
}

void SettingDialog::ShowDialogPromotion() { Open(DialogType::Promotion); }

void SettingDialog::OnShareClick() {
    if (GameAnalyticsController::instance) GameAnalyticsController::instance->SendShareEvent("ShareInPauseDialog");
    KVSocial::ShareOneLink();
    Click();
    Close();
}

void SettingDialog::OnPrivacyPolicyClick() {
    Click();
    MyLog::Log("[Setting] open " + privacyPolicyUrl);
    OpenLink(privacyPolicyUrl);
}

void SettingDialog::OnContactUsClick() {
    Click();
    Close();
    // The form, found by its tag, takes the message if the scene has one; otherwise contactUrl is
    // opened.
    if (eng::Node* n = eng::Engine::Instance().FindWithTag("Feedback"))
        if (auto* form = n->GetComponent<FeedbackForm>()) {
            form->Show();
            return;
        }
    OpenLink(contactUrl);
}

void SettingDialog::ShowToastConnectInterNet() {
    Click();
    // The key itself is the fallback text: it is shown when the table is missing, the language
    // index is out of range or the translation is empty.
    std::string msg = "iap_text_check_internet";
    if (auto* texts = DataMultiLanguageController::Instance) {
        int lang = LanguageControl::instance ? LanguageControl::instance->idLanguage : 0;
        const auto& row = texts->iap_text_check_internet;
        if (lang >= 0 && lang < int(row.size()) && !row[size_t(lang)].empty()) msg = row[size_t(lang)];
    }
    if (Toast::instance) Toast::instance->ShowMessage(msg, 1.5f);
}

void SettingDialog::RestorePurchases() { Click(); }

void SettingDialog::OnBackHome() {
    Click();
    // On the home scene there is nothing to load, so the dialog just closes. When leaving the
    // trivia scene the flag is stored before the load, so the next scene can already read it.
    if (!HomeController::instance) {
        if (eng::SceneManager::GetActiveSceneIndex() == kTriviaScene) Prefs::IsBackFromMiniGame(true);
        CUtils::LoadScene(1, true);
    }
    Close();
}

void SettingDialog::OnShowLogClick() {
    ++tapCountLog;
    int limit = ConfigController::instance && ConfigController::instance->FinalTestMode ? 3 : 30;
    // The count must pass the limit, so the panel opens on the 4th tap in FinalTestMode and on the
    // 31st otherwise. Counting then starts again from 0.
    if (tapCountLog > limit) {
        if (logConfig) logConfig->Show();
        tapCountLog = 0;
    }
}

// 0 is English and 1 is France; every other value ends up as Germany in TYPE, while idLanguage
// keeps the number as given. The id is passed to CUtils even when no LanguageControl exists.
void SettingDialog::ChangeLanguage(int v) {
    CUtils::SetIDLanguage(v);
    if (auto* lc = LanguageControl::instance) {
        lc->idLanguage = v;
        lc->TYPE = v == 1 ? LanguageControl::Language::France
                 : v == 0 ? LanguageControl::Language::English
                          : LanguageControl::Language::Germany;
    }
}

void SettingDialog::OnLanguageClick() {
    Click();
    auto* dc = DialogController::instance;
    if (!dc) return;
    // Registered before Instantiate, which looks the template up by name.
    LanguageDialogView::RegisterTemplate();
    eng::Node* made = eng::Templates::Instantiate(LanguageDialogView::TEMPLATE, nullptr);
    Dialog* lang = made ? made->GetComponent<Dialog>() : nullptr;
    if (!lang) {
        MyLog::LogError("[Setting] language dialog missing");
        // A node without a Dialog on it can't be shown, so it is destroyed and not left in the
        // scene.
        if (made) made->Destroy();
        return;
    }
    made->SetPosition(dc->node()->position());
    // The settings wait beneath: closing the language list brings them back.
    dc->ShowDialog(lang, DialogShow::STACK);
}
