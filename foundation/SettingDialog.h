// The settings menu: the sound, music, haptics, notification and hard-level toggles, entries
// that open other dialogs, share, the privacy page, the feedback form, the way home and a hidden
// tap counter to the developer panel. It adapts its entries to the scene it opens on.
#pragma once
#include <string>

#include "foundation/Dialog.h"

namespace eng {
class Button;
class ScrollRect;
class Text;
}  // namespace eng
class LogConfig;

class SettingDialog : public Dialog {
public:
    // Setting: the privacy-policy page.
    static inline std::string privacyPolicyUrl = "https://halvorex.com/privacy";
    // Setting: where "Contact us" writes when no feedback form is on this device.
    static inline std::string contactUrl = "mailto:support@halvorex.com";
    static inline std::string lastOpenedUrl;

    eng::Handle<eng::Node> topBlock;
    eng::Handle<eng::Button> homeButton;
    eng::Handle<eng::Node> restoreIOS, howToplayBtn, hapticFeedbackButton, dictionaryBtn, objSaveProgress,
        changeBackgroundButton, newChangeBackground;
    eng::Handle<LogConfig> logConfig;
    eng::Handle<eng::Text> textNameMusic, versionId, userId;
    eng::Handle<eng::ScrollRect> scrollRect;
    int tapCountLog = 0;

    void OnHowToPlayClick();
    void ButtonReview();
    void OnShowWordList();
    void OnOpenDictionaryClick();
    void OnOpenQuestClick();
    void OnShowDialogSaveProgress();
    void OnMusicClick();
    void OnChangeBackgroundClick();
    void ShowDialogPromotion();
    void OnShareClick();
    void OnPrivacyPolicyClick();
    void OnContactUsClick();
    void ShowToastConnectInterNet();
    void RestorePurchases();
    void OnBackHome();
    void OnShowLogClick();
    void ChangeLanguage(int v);
    // Opens the language dialog in place of the settings.
    void OnLanguageClick();

    std::string TypeName() const override { return "SettingDialog"; }

protected:
    void Start() override;
};
